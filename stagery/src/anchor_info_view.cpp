/*
 * Passes signals of the room agent and the user info agent on, signal to signal and with their
 * arguments unchanged, so that a window can connect to this one object. The connections are made
 * once, in the constructor, and no state is kept.
 */
#include "stagery/anchor_info_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"

AnchorInfoView::AnchorInfoView(QObject* parent) : QObject(parent) {
  RoomAgent* room = VyClient::instance()->getRoomAgent();
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  connect(room, &RoomAgent::sig_updateShowActAnchorInfo, this, &AnchorInfoView::sig_updateShowActAnchorInfo);
  connect(users, &UserInfoAgent::sig_selfHeadPixmap, this, &AnchorInfoView::sig_selfHeadPixmap);
  connect(users, &UserInfoAgent::sig_onGetSelfVcard, this, &AnchorInfoView::sig_onGetSelfVcard);
  connect(users, &UserInfoAgent::sig_onGetUserVcard, this, &AnchorInfoView::sig_onGetUserVcard);
  connect(room, &RoomAgent::sig_hideAnchor, this, &AnchorInfoView::sig_hideAnchor);
}
