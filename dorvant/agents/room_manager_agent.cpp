#include "dorvant/agents/room_manager_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"

RoomManagerAgent::RoomManagerAgent() : QObject(nullptr) {
  registerSharedTypes();
  AgentThreadMgr::moveToAgentThread(this);
}
