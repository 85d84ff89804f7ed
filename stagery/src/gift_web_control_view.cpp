/*
 * Passes heart and red packet requests to the room agent and repeats the agent's red packet
 * answers as its own signals. The agent is asked for anew with each request, and a request made
 * while there is none is dropped without notice.
 */
#include "stagery/gift_web_control_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"

namespace {

RoomAgent* rooms() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

GiftWebControlView::GiftWebControlView(QObject* parent) : QObject(parent) {
  RoomAgent* room = rooms();
  if (!room) return;
  connect(room, &RoomAgent::sig_SendRedPackResponse, this, &GiftWebControlView::sig_SendRedPackResponse);
  connect(room, &RoomAgent::sig_GetRedPacketListResponse, this, &GiftWebControlView::sig_GetRedPacketListResponse);
}

GiftWebControlView::~GiftWebControlView() = default;

void GiftWebControlView::sendHeart() {
  RoomAgent* room = rooms();
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  if (!room || !users) return;
  SHOW_USER_INFO me;
  users->getCurrentUserInfo(me);
  // Emitting the agent's signal leaves the sending to whatever is connected to it; with a
  // heartCount of 0 nothing goes out.
  if (me.heartCount > 0) emit room->sendHeart();
}

void GiftWebControlView::sendRedPackInfo(SendRedPackInfo info) {
  if (RoomAgent* room = rooms()) room->sendRedPacket(info);
}

void GiftWebControlView::getRedPackListInfo(GetRedPackListInfo info) {
  if (RoomAgent* room = rooms()) room->getRedPackListInfo(info);
}

void GiftWebControlView::getSendRedPacketConfig() {
  if (RoomAgent* room = rooms()) emit room->sig_getSendRedPacketConfig();
}
