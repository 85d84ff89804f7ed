#include "dorvant/agents/process_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"

ProcessAgent::ProcessAgent() : QObject(nullptr) {
  registerSharedTypes();
  AgentThreadMgr::moveToAgentThread(this);
}
