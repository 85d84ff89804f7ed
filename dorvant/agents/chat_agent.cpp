#include "dorvant/agents/chat_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"

ChatAgent::ChatAgent() : QObject(nullptr) {
  registerSharedTypes();
  AgentThreadMgr::moveToAgentThread(this);
}
