#include "agent_group.h"

#include <glog/logging.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "agent_base.h"
#include "agent_mgr.h"
#include "clock.h"
#include "commands/command_table.h"

namespace vywire {

AgentGroup::AgentGroup(AgentMgr* owner)
    : owner_(owner), last_timer_tick_(vybase::NowTick()), wake_fd_(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

AgentGroup::~AgentGroup() {
  Join();
  // An agent leaves its group's registry when destroyed; detach them first so that tearing
  // down does not walk a map that shrinks under it.
  std::map<std::string, std::unique_ptr<AgentBase>> agents;
  {
    std::lock_guard<std::recursive_mutex> lock(registry_lock_);
    agents.swap(registry_);
  }
  for (auto& [name, agent] : agents) agent->SetGroup(nullptr);
  agents.clear();
  if (wake_fd_ >= 0) close(wake_fd_);
}

int AgentGroup::Add(std::unique_ptr<AgentBase> agent) {
  std::lock_guard<std::recursive_mutex> lock(registry_lock_);
  const std::string name = agent->GetName();
  if (registry_.count(name) != 0) {
    LOG(INFO) << "vywire::AgentGroup::Add " << name << " is registered already";
    return -1;
  }
  agent->SetGroup(this);
  registry_.emplace(name, std::move(agent));
  LOG(INFO) << "vywire::AgentGroup::Add"
            << " " << name << " " << registry_.size();
  return 0;
}

int AgentGroup::Remove(AgentBase* agent) {
  std::lock_guard<std::recursive_mutex> lock(registry_lock_);
  const std::string name = agent->GetName();
  const auto it = registry_.find(name);
  if (it == registry_.end() || it->second.get() != agent) return -1;
  it->second.release();  // the caller owns the agent now
  registry_.erase(it);
  agent->SetGroup(nullptr);
  LOG(INFO) << "vywire::AgentGroup::Remove" << name << " " << registry_.size();
  return 0;
}

AgentBase* AgentGroup::Find(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(registry_lock_);
  const auto it = registry_.find(name);
  return it == registry_.end() ? nullptr : it->second.get();
}

AgentGroup::Queue AgentGroup::QueueFor(const MessageItem& item) {
  if (item.kind != kRecv) return kQueueOther;
  const vycmd::Command* command = vycmd::Find(item.packet.header.cmd_id);
  if (command == nullptr) return kQueueReceived;
  switch (command->queue) {
    case vycmd::Queue::kGifts: return kQueueGifts;
    case vycmd::Queue::kRoom: return kQueueRoom;
    case vycmd::Queue::kReceived: break;
  }
  return kQueueReceived;
}

int AgentGroup::Post(MessagePtr message) {
  if (!message || !message->HasCurrent()) return -1;
  if (SendHere(message)) return 0;
  const Queue queue = QueueFor(message->Current());
  {
    std::lock_guard<std::mutex> lock(queue_lock_);
    queues_[queue].push_back(std::move(message));
  }
  Wake();
  return 0;
}

bool AgentGroup::SendHere(MessagePtr& message) {
  if (message->Current().kind != kSend || Current() == this || !owner_->is_started()) return false;
  std::unique_lock<std::recursive_mutex> registry(registry_lock_, std::try_to_lock);
  if (!registry.owns_lock()) return false;  // the loop is in a turn: it takes the message in order
  {
    std::lock_guard<std::mutex> lock(queue_lock_);
    for (const std::deque<MessagePtr>& queue : queues_) {
      if (!queue.empty()) return false;  // what was posted before goes first
    }
  }
  const auto it = registry_.find(message->Current().agent);
  if (it == registry_.end()) return false;
  AgentBase* agent = it->second.get();
  const int descriptor = agent->descriptor();
  if (!agent->OnMessage(message) && message) InternalMessage::Advance(std::move(message));
  // The loop waits on the sockets as it last saw them: output left queued, or a socket the send
  // closed, is for it to see now.
  if (agent->HasPendingOutput() || agent->descriptor() != descriptor) Wake();
  return true;
}

size_t AgentGroup::queued(Queue queue) {
  std::lock_guard<std::mutex> lock(queue_lock_);
  return queues_[queue].size();
}

int AgentGroup::DispatchOne(Queue queue) {
  MessagePtr message;
  {
    std::lock_guard<std::mutex> lock(queue_lock_);
    if (queues_[queue].empty()) return -1;
    message = std::move(queues_[queue].front());
    queues_[queue].pop_front();
  }
  const std::string& name = message->Current().agent;
  const auto it = registry_.find(name);
  if (it == registry_.end()) {
    message->SetError(kErrorNoAgent);
    message->SetErrorText("object isn't exist: " + name);
    return 1;  // the message ends here
  }
  // An agent that leaves a kind to nobody passes the message on.
  if (!it->second->OnMessage(message) && message) InternalMessage::Advance(std::move(message));
  return 1;
}

bool AgentGroup::DispatchAll() {
  static constexpr Queue kServiceOrder[] = {kQueueOther, kQueueReceived, kQueueRoom, kQueueGifts};
  const uint32_t begun = vybase::NowTick();
  const uint32_t budget = owner_->timing().dispatch_budget_ms;
  while (owner_->is_started()) {
    bool served = false;
    for (const Queue queue : kServiceOrder) served |= DispatchOne(queue) == 1;
    if (!served) return false;
    if (vybase::NowTick() - begun > budget) return true;
  }
  return false;
}

void AgentGroup::OnTimer() {
  const uint32_t now = vybase::NowTick();
  if (now - last_timer_tick_ < owner_->timing().timer_period_ms) return;
  last_timer_tick_ = now;
  for (auto& [name, agent] : registry_) agent->OnTimer();
}

int AgentGroup::MillisecondsToTimer() const {
  const uint32_t period = owner_->timing().timer_period_ms;
  const uint32_t since = vybase::NowTick() - last_timer_tick_;
  return since >= period ? 0 : static_cast<int>(period - since);
}

void AgentGroup::Run() {
  while (owner_->is_started()) {
    bool left = false;
    {
      std::lock_guard<std::recursive_mutex> lock(registry_lock_);
      Poll();
      left = DispatchAll();
      OnTimer();
      PrepareWait(wake_fd_);
    }
    CountTurn();
    // A post from another thread writes the wake descriptor, so one that arrives after the
    // queues were drained still ends the wait; a ready socket does too, its readiness lasting.
    const bool turn_wanted = turns() < wanted_turns_.load(std::memory_order_acquire);
    WaitPrepared(left || turn_wanted ? 0 : MillisecondsToTimer());
    // One read takes the whole count of an eventfd's wakes.
    uint64_t drained = 0;
    if (WakeSeen() && read(wake_fd_, &drained, sizeof drained) < 0) {
      // EAGAIN: another reader cannot exist; nothing to do.
    }
  }
  LOG(INFO) << "thread exit";
}

void AgentGroup::Wake() {
  const uint64_t one = 1;
  if (wake_fd_ >= 0 && write(wake_fd_, &one, sizeof one) < 0) {
    // EAGAIN: the counter is saturated, so a wake is pending anyway.
  }
}

void AgentGroup::CountTurn() {
  {
    std::lock_guard<std::mutex> lock(turn_lock_);
    ++turns_;
  }
  turn_done_.notify_all();
}

uint64_t AgentGroup::turns() {
  std::lock_guard<std::mutex> lock(turn_lock_);
  return turns_;
}

bool AgentGroup::WaitForTurns(uint64_t target, std::chrono::milliseconds limit) {
  uint64_t wanted = wanted_turns_.load(std::memory_order_relaxed);
  while (wanted < target && !wanted_turns_.compare_exchange_weak(wanted, target, std::memory_order_acq_rel)) {
  }
  Wake();
  std::unique_lock<std::mutex> lock(turn_lock_);
  return turn_done_.wait_for(lock, limit, [&] { return turns_ >= target; });
}

}  // namespace vywire
