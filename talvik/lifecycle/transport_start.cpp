/*
 * Assembles the transport in one pass: groups, then agents, then settings, with Start last so that
 * the settings are in place before it. The started state of the shared AgentMgr turns a second
 * call away before it changes anything.
 */
#include "lifecycle/transport_start.h"

#include <glog/logging.h>

#include <memory>

#include "transport/agent_mgr.h"
#include "transport/agent_mq.h"
#include "transport/agent_mts.h"
#include "transport/agent_tas.h"

namespace vywire {
namespace {

constexpr int kClientKind = 4;
constexpr int kRequestTimeoutSeconds = 10;
constexpr int kKeepAliveSeconds = 30;

}  // namespace

bool Init(IMessageHandler* handler) {
  AgentMgr* manager = AgentMgr::instance();
  if (manager->is_started()) {
    LOG(INFO) << "vywire::Init"
              << " AgentMgr::instance()->is_started()!";
    return false;
  }
  // The agents join their groups before the threads start, so no lock is needed here.
  manager->CreateGroups(1);
  manager->AddAgent(std::make_unique<AgentTAS>());
  manager->AddAgent(std::make_unique<AgentMTS>());
  // The raw pointer passes no ownership: CKorvoCommonImpl::Init lets go of its unique_ptr only
  // after true comes back.
  manager->AddAgent(std::make_unique<AgentMQ>(handler));
  manager->set_client_kind(kClientKind);
  manager->set_request_timeout(kRequestTimeoutSeconds);
  manager->set_keepalive_interval(kKeepAliveSeconds);
  manager->Start();
  return true;
}

}  // namespace vywire
