/*
 * Passes three agent signals about the user's own record, picture and card straight on as the
 * view's own, signal to signal, without slots or stored state in between.
 */
#include "stagery/my_info_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"

MyInfoView::MyInfoView(QObject* parent) : QObject(parent) {
  RoomAgent* room = VyClient::instance()->getRoomAgent();
  UserInfoAgent* users = VyClient::instance()->getUserInfoAgent();
  connect(room, &RoomAgent::sig_updateShowActUserInfo, this, &MyInfoView::sig_updateShowActUserInfo);
  connect(users, &UserInfoAgent::sig_selfHeadPixmap, this, &MyInfoView::sig_selfHeadPixmap);
  connect(users, &UserInfoAgent::sig_onGetSelfVcard, this, &MyInfoView::sig_onGetSelfVcard);
}
