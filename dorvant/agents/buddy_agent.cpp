#include "dorvant/agents/buddy_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"

BuddyAgent::BuddyAgent() : QObject(nullptr) {
  registerSharedTypes();
  AgentThreadMgr::moveToAgentThread(this);
}
