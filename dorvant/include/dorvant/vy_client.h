// The agent library's door for the view libraries: creates the eleven agents once and
// hands them out. instance() may be called from any thread; initConnect runs once, on
// the UI thread, before any other thread uses the agents. The agents live until the
// process ends.
#pragma once

#include "dorvant/export.h"

class ChatAgent;
class BuddyAgent;
class UserInfoAgent;
class RoomAgent;
class RoomManagerAgent;
class GroupChatAgent;
class ProcessAgent;
class HttpAgent;
class UtilAgent;
class RoomChatAgent;
class LoginAgent;

class DORVANT_EXPORT VyClient {
 public:
  static VyClient* instance();

  // Creates the agents in this order: ChatAgent, BuddyAgent, UserInfoAgent, RoomAgent,
  // RoomManagerAgent, GroupChatAgent, ProcessAgent, HttpAgent, UtilAgent, RoomChatAgent,
  // LoginAgent. Each moves itself to the agent thread, except HttpAgent, which stays on
  // the calling thread. Later calls change nothing.
  void initConnect();

  // Null before initConnect.
  ChatAgent* getChatAgent() const { return m_pChatAgent; }
  BuddyAgent* getBuddyAgent() const { return m_pBuddyAgent; }
  UserInfoAgent* getUserInfoAgent() const { return m_pUserInfoAgent; }
  RoomAgent* getRoomAgent() const { return m_pRoomAgent; }
  RoomManagerAgent* getRoomManagerAgent() const { return m_pRoomManagerAgent; }
  GroupChatAgent* getGroupChatAgent() const { return m_pGroupChatAgent; }
  ProcessAgent* getProcessAgent() const { return m_pProcessAgent; }
  HttpAgent* getHttpAgent() const { return m_pHttpAgent; }
  UtilAgent* getUtilAgent() const { return m_pUtilAgent; }
  RoomChatAgent* getRoomChatAgent() const { return m_pRoomChatAgent; }
  LoginAgent* getLoginAgent() const { return m_pLoginAgent; }

 private:
  VyClient();
  ~VyClient() = default;  // never destroyed: the agents end with the process

  static VyClient* m_pInstance;

  ChatAgent* m_pChatAgent = nullptr;
  BuddyAgent* m_pBuddyAgent = nullptr;
  UserInfoAgent* m_pUserInfoAgent = nullptr;
  RoomAgent* m_pRoomAgent = nullptr;
  RoomManagerAgent* m_pRoomManagerAgent = nullptr;
  GroupChatAgent* m_pGroupChatAgent = nullptr;
  ProcessAgent* m_pProcessAgent = nullptr;
  HttpAgent* m_pHttpAgent = nullptr;
  UtilAgent* m_pUtilAgent = nullptr;
  RoomChatAgent* m_pRoomChatAgent = nullptr;
  LoginAgent* m_pLoginAgent = nullptr;
};
