#include "dorvant/agents/group_chat_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"

GroupChatAgent::GroupChatAgent() : QObject(nullptr) {
  registerSharedTypes();
  AgentThreadMgr::moveToAgentThread(this);
}
