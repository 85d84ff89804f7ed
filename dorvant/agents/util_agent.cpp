#include "dorvant/agents/util_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"

UtilAgent::UtilAgent() : QObject(nullptr) {
  registerSharedTypes();
  AgentThreadMgr::moveToAgentThread(this);
}
