/*
 * Relays between the UI and the client's agents for the signed-in user's own card, picture and
 * online state, the channel search and the version check. Requests go down as calls on an agent or
 * as emits of an agent's request signal; answers come back as agent signals, which the views
 * re-emit, filtered or reshaped where needed. The agent pointers are fetched once, in the
 * constructors, and not looked up again, so the agents have to exist before a view is made.
 */
#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/room_manager_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "paneva/current_user_info_view.h"
#include "paneva/main_head_view.h"
#include "paneva/vy_menu_view.h"
#include "webmule/webmule.h"

// --- MainHeadView -----------------------------------------------------------------------------

MainHeadView::MainHeadView(QObject* parent) : QObject(parent) {
  VyClient* client = VyClient::instance();
  m_pBuddyAgent = client->getBuddyAgent();
  m_pUserInfoAgent = client->getUserInfoAgent();
  m_pRoomManagerAgent = client->getRoomManagerAgent();
  connect(m_pBuddyAgent, &BuddyAgent::sig_updateOnlineStateResponse, this,
          &MainHeadView::slot_updateOnlineStateResponse);
  connect(m_pUserInfoAgent, &UserInfoAgent::sig_onGetSelfVcard, this, &MainHeadView::slot_onGetSelfVcard);
  connect(m_pUserInfoAgent, &UserInfoAgent::sig_selfHeadPixmap, this, &MainHeadView::slot_selfHeadPixmap);
  // Connected signal to signal, so the answer passes on unchanged. Each MainHeadView connected to
  // this agent forwards it, whichever of them asked for the search.
  connect(m_pRoomManagerAgent, &RoomManagerAgent::sig_searchChannel, this, &MainHeadView::sig_searchChannel);
}

MainHeadView::~MainHeadView() = default;

void MainHeadView::getCurUserInfo() {
  if (m_pUserInfoAgent != nullptr) m_pUserInfoAgent->getUserInfo(m_pUserInfoAgent->getCurrentUserId());
}

void MainHeadView::editSimpleUserInfo(QString nickname, QString signature) {
  if (m_pUserInfoAgent != nullptr)
    m_pUserInfoAgent->editSimpleUserInfo(m_pUserInfoAgent->getCurrentUserId(), nickname, signature);
}

void MainHeadView::searchChannel(QString text) {
  if (m_pRoomManagerAgent != nullptr) m_pRoomManagerAgent->searchChannel(text);
}

// The request leaves as a signal of the buddy agent and nothing is returned here. The outcome
// arrives in slot_updateOnlineStateResponse together with the request, which is why the wanted
// state need not be remembered in the view.
void MainHeadView::updateOnlineState(quint16 state) {
  emit m_pBuddyAgent->updateOnlineStateRequest(
      Vy_UpdateOnlineStateRequest{m_pUserInfoAgent->getCurrentUserId(), 0, state});
}

// Both codes have to be 0 for success: code 0 with spareCode 3 is still an error. The state
// announced is the one from the request, as the result carries only the codes used here.
void MainHeadView::slot_updateOnlineStateResponse(Vy_ChatResult result, Vy_UpdateOnlineStateRequest request) {
  VY_ASSERT_THREAD(thread());
  if (result.code != 0 || result.spareCode != 0)
    emit sig_updateOnlineStateError();
  else
    emit sig_onlineStateUpdated(request.onlineState);
}

void MainHeadView::slot_onGetSelfVcard(SHOW_USER_INFO vCardInfo) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetSelfVcard(vCardInfo);
}

void MainHeadView::slot_selfHeadPixmap(QPixmap headPic) {
  VY_ASSERT_THREAD(thread());
  emit sig_updateSelfPicture(headPic);
}

// --- CurrentUserInfoView ----------------------------------------------------------------------

CurrentUserInfoView::CurrentUserInfoView(QObject* parent) : QObject(parent) {
  m_pUserInfoAgent = VyClient::instance()->getUserInfoAgent();
  connect(m_pUserInfoAgent, &UserInfoAgent::sig_onGetSelfVcard, this, &CurrentUserInfoView::sig_onGetSelfVcard);
  // The agent announces the own picture as its self picture; a picture of the own id under the
  // other signal counts too.
  connect(m_pUserInfoAgent, &UserInfoAgent::sig_selfHeadPixmap, this, &CurrentUserInfoView::slot_selfHeadPixmap);
  connect(m_pUserInfoAgent, &UserInfoAgent::sig_headPixmap, this, &CurrentUserInfoView::slot_headPixmap);
}

CurrentUserInfoView::~CurrentUserInfoView() = default;

GenderType CurrentUserInfoView::getCurUserGender() { return m_pUserInfoAgent->getCurrentUserGender(); }

void CurrentUserInfoView::reloadCurUserInfo(quint64 userId) { m_pUserInfoAgent->getUserInfo(userId); }

void CurrentUserInfoView::slot_selfHeadPixmap(QPixmap headPic) {
  VY_ASSERT_THREAD(thread());
  emit sig_selfHeadPixmap(headPic, m_pUserInfoAgent->getCurrentUserId());
}

// This signal brings pictures of other users as well, so only one whose id equals the current
// user's passes. The id is read at each call, so a change of user is followed without
// reconnecting.
void CurrentUserInfoView::slot_headPixmap(QPixmap headPic, quint64 userId) {
  VY_ASSERT_THREAD(thread());
  if (userId == m_pUserInfoAgent->getCurrentUserId()) emit sig_selfHeadPixmap(headPic, userId);
}

// --- VyMenuView, RoomMicView ------------------------------------------------------------------

VyMenuView::VyMenuView(QObject* parent) : QObject(parent) {}

VyMenuView::~VyMenuView() = default;

void VyMenuView::checkVersion(bool isShowHint) { Webmule::instance()->checkVersion(isShowHint); }

RoomMicView::RoomMicView(QObject* parent) : QObject(parent) {}

RoomMicView::~RoomMicView() = default;
