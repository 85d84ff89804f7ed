/*
 * Keeps one main worker group and any extra ones, and sends agents and messages alike through the
 * name lookup in GetGroup. Groups and timing are set up first; Start then runs the workers and
 * Stop ends them. The started flag is the gate: Start refuses while it is set, Stop while it is
 * clear.
 */
#include "agent_mgr.h"

#include <glog/logging.h>

#include <cstdlib>

#include "agent_base.h"
#include "agent_group.h"
#include "send.h"

namespace vywire {

AgentMgr* AgentMgr::instance() {
  static AgentMgr* const manager = new AgentMgr;
  return manager;
}

AgentMgr::AgentMgr() : main_group_(std::make_unique<AgentGroup>(this)) {}

// Once extra groups exist a later call does nothing. With n of 0 or less none is created, and
// GetGroup falls back to the main group.
void AgentMgr::CreateGroups(int n) {
  if (!extra_groups_.empty()) return;
  for (int i = 0; i < n; ++i) extra_groups_.push_back(std::make_unique<AgentGroup>(this));
}

AgentGroup* AgentMgr::GetGroup(const std::string& name) {
  if (name == kAgentTas || name == kAgentMts || extra_groups_.empty()) return main_group_.get();
  if (extra_groups_.size() == 1) return extra_groups_.front().get();
  return extra_groups_[static_cast<size_t>(std::rand()) % extra_groups_.size()].get();
}

int AgentMgr::AddAgent(std::unique_ptr<AgentBase> agent) {
  AgentGroup* group = GetGroup(agent->GetName());
  return group->Add(std::move(agent));
}

int AgentMgr::Post(MessagePtr message) {
  if (!message || !message->HasCurrent()) return -1;
  // The group is looked up before the message is moved into the call, so Current() can still be
  // read here.
  return GetGroup(message->Current().agent)->Post(std::move(message));
}

void AgentMgr::set_request_timeout(int seconds) { timing_.request_timeout_ms = static_cast<uint32_t>(seconds) * 1000; }

void AgentMgr::set_keepalive_interval(int seconds) { timing_.keepalive_ms = static_cast<uint32_t>(seconds) * 1000; }

int AgentMgr::Start() {
  if (!main_group_ || is_started()) return -1;
  LOG(INFO) << "vywire::AgentMgr::Start";
  started_.store(true, std::memory_order_release);
  main_group_->Start();
  for (auto& group : extra_groups_) group->Start();
  return 0;
}

int AgentMgr::Stop() {
  if (!main_group_ || !is_started()) return -1;
  if (vybase::Thread::Current() != nullptr) {
    LOG(INFO) << "vywire::AgentMgr::Stop refused on a worker thread";
    return -1;
  }
  LOG(INFO) << "vywire::AgentMgr::Stop";
  started_.store(false, std::memory_order_release);
  // All groups are woken before the first Join, so they wind down together instead of one after
  // another.
  main_group_->Wake();
  for (auto& group : extra_groups_) group->Wake();
  main_group_->Join();
  for (auto& group : extra_groups_) group->Join();
  return 0;
}

}  // namespace vywire
