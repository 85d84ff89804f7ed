/*
 * Gives the process one VyClient, created on the first call of instance(), and one set of agents,
 * created on the first call of initConnect. The client's constructor registers the shared types,
 * so they are known before an agent is built.
 */
#include "dorvant/vy_client.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/agents/http_agent.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/process_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "dorvant/agents/room_manager_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/agents/util_agent.h"
#include "shared_types.h"

#include <mutex>

VyClient* VyClient::m_pInstance = nullptr;

VyClient* VyClient::instance() {
  static std::once_flag once;
  std::call_once(once, [] { m_pInstance = new VyClient; });
  return m_pInstance;
}

VyClient::VyClient() { registerSharedTypes(); }

void VyClient::initConnect() {
  // The first pointer assigned stands for the whole set: a second call finds it set and leaves all
  // eleven as they are.
  if (m_pChatAgent != nullptr) return;  // one set of agents per process, however often asked
  m_pChatAgent = new ChatAgent;
  m_pBuddyAgent = new BuddyAgent;
  m_pUserInfoAgent = new UserInfoAgent;
  m_pRoomAgent = new RoomAgent;
  m_pRoomManagerAgent = new RoomManagerAgent;
  m_pGroupChatAgent = new GroupChatAgent;
  m_pProcessAgent = new ProcessAgent;
  m_pHttpAgent = new HttpAgent;
  m_pUtilAgent = new UtilAgent;
  m_pRoomChatAgent = new RoomChatAgent;
  m_pLoginAgent = new LoginAgent;
}
