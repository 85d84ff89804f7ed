/*
 * Asks the web service for the user record of the own user or of the room's current anchor; the
 * answers are not received in this class.
 */
#include "stagery/tip_box_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"
#include "own_user.h"
#include "webmule/webmule.h"

TipBoxView::TipBoxView(QObject* parent) : QObject(parent) {}

void TipBoxView::getActuserLevelRequest() {
  Webmule::instance()->getUserInfo(ownUserId(VyClient::instance()->getUserInfoAgent()));
}

void TipBoxView::getAnchorLevleRequest() {
  ANCHOR_INFO anchor;
  VyClient::instance()->getRoomAgent()->getCurrentAnchorInfo(anchor);
  Webmule::instance()->getUserInfo(anchor.anchorId);
}
