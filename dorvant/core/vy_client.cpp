/*
 * Holds the single VyClient and builds its agents in two steps. Creating the client registers the
 * shared types, and initConnect then creates the agents, so the types are known before the first
 * agent connects anything.
 */
#include "vy_client.h"

#include "buddy_agent.h"
#include "chat_agent.h"
#include "group_chat_agent.h"
#include "http_agent.h"
#include "login_agent.h"
#include "process_agent.h"
#include "room_agent.h"
#include "room_chat_agent.h"
#include "room_manager_agent.h"
#include "shared_types.h"
#include "user_info_agent.h"
#include "util_agent.h"

#include <mutex>

VyClient* VyClient::m_pInstance = nullptr;

VyClient* VyClient::instance() {
  static std::once_flag once;
  std::call_once(once, [] { m_pInstance = new VyClient; });
  return m_pInstance;
}

VyClient::VyClient() { registerSharedTypes(); }

void VyClient::initConnect() {
  m_pChatAgent = new ChatAgent;
  m_pBuddyAgent = new BuddyAgent;
  m_pUserInfoAgent = new UserInfoAgent;
  m_pRoomAgent = new RoomAgent;
  m_pRoomManagerAgent = new RoomManagerAgent;
  m_pGroupChatAgent = new GroupChatAgent;
  m_pProcessAgent = new ProcessAgent;
  m_pHttpAgent = new HttpAgent;
  m_pUtilAgent = new UtilAgent;
  // Built on the calling thread, this agent moves itself to the agent thread in its constructor.
  m_pRoomChatAgent = new RoomChatAgent;
  m_pLoginAgent = new LoginAgent;
}
