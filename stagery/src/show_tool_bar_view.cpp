/*
 * Asks the user agent for the current user's record and relays its head picture signal; without
 * that agent both do nothing.
 */
#include "stagery/show_tool_bar_view.h"

#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"

ShowToolBarView::ShowToolBarView(QObject* parent) : QObject(parent) {
  if (UserInfoAgent* users = VyClient::instance()->getUserInfoAgent())
    connect(users, &UserInfoAgent::sig_selfHeadPixmap, this, &ShowToolBarView::sig_selfHeadPixmap);
}

void ShowToolBarView::getCurUserInfo() {
  if (UserInfoAgent* users = VyClient::instance()->getUserInfoAgent()) users->getUserInfo(users->getCurrentUserId());
}
