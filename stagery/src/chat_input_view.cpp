/*
 * Turns what the user sends from the chat input into request signals on the agents: flowers go to
 * the room agent, private and public messages to the chat agent. Without the agent in question the
 * request is dropped silently.
 */
#include "stagery/chat_input_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "dorvant/vy_client.h"
#include "poolrix/room_common_data_mgr.h"

ChatInputView::ChatInputView(QObject* parent) : QObject(parent) {
  if (RoomAgent* rooms = VyClient::instance()->getRoomAgent())
    connect(rooms, &RoomAgent::sig_updateShowActUserInfo, this, &ChatInputView::sig_updateShowActUserInfo);
}

ChatInputView::~ChatInputView() = default;

void ChatInputView::sendFlower(int count) {
  if (RoomAgent* rooms = VyClient::instance()->getRoomAgent()) emit rooms->sendFlower(count);
}

void ChatInputView::sendShowPrivateChatMsg(quint64 toUserId, QString text) {
  SHOW_USER_INFO me;
  // The sender's id is filled in here from the shared room data, whereas a public message arrives
  // as a finished request.
  RoomCommonDataMgr::instance()->getCurrentUserInfo(me);
  if (RoomChatAgent* chat = VyClient::instance()->getRoomChatAgent())
    emit chat->sendShowPrivateMessage(me.userId, toUserId, text);
}

void ChatInputView::sendShowPublicChatMsg(SendGroupMsgRequest request) {
  if (RoomChatAgent* chat = VyClient::instance()->getRoomChatAgent()) emit chat->sendShowPublicChatMsg(request);
}
