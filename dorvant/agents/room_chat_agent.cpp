#include "dorvant/agents/room_chat_agent.h"

#include "agent_thread_mgr.h"
#include "shared_types.h"

RoomChatAgent::RoomChatAgent() : QObject(nullptr) {
  registerSharedTypes();
  AgentThreadMgr::moveToAgentThread(this);
}
