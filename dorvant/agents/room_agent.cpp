#include "dorvant/agents/room_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"

RoomAgent::RoomAgent() : QObject(nullptr) {
  registerSharedTypes();
  AgentThreadMgr::moveToAgentThread(this);
}
