/*
 * Stands between the interface and the user, room and room manager agents for profiles, head
 * pictures and channels. Requests go out as agent calls or as the room agent's signals, and only
 * the own user number is returned directly. Answers come into the slots, which assert this
 * object's thread and emit a signal of the same name as the agent's. Nothing is kept here but the
 * three agent pointers, taken once at construction.
 */
#include "stagery/user_info_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_manager_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/common_fun.h"
#include "own_user.h"

namespace {

// The picture number of a head picture of the user's own.
constexpr int kOwnPicture = -1;

}  // namespace

UserInfoView::UserInfoView(QObject* parent)
    : QObject(parent),
      m_userInfoAgent(VyClient::instance()->getUserInfoAgent()),
      m_roomAgent(VyClient::instance()->getRoomAgent()),
      m_roomManagerAgent(VyClient::instance()->getRoomManagerAgent()) {
  // The connects below all belong to the user agent; the two room agents serve only outgoing
  // requests, so leaving here loses nothing of theirs.
  if (!m_userInfoAgent) return;
  UserInfoAgent* users = m_userInfoAgent;
  connect(users, &UserInfoAgent::sig_onGetUserVcard, this, &UserInfoView::slot_onGetUserVcard);
  connect(users, &UserInfoAgent::sig_headPixmap, this, &UserInfoView::slot_headPixmap);
  connect(users, &UserInfoAgent::sig_onGetSelfVcard, this, &UserInfoView::slot_onGetSelfVcard);
  connect(users, &UserInfoAgent::sig_selfHeadPixmap, this, &UserInfoView::slot_selfHeadPixmap);
  connect(users, &UserInfoAgent::sig_onGetProvince, this, &UserInfoView::slot_onGetProvince);
  connect(users, &UserInfoAgent::sig_onGetCity, this, &UserInfoView::slot_onGetCity);
  connect(users, &UserInfoAgent::sig_onGetMyChanlList, this, &UserInfoView::slot_onGetMyChanlList);
}

void UserInfoView::getUserInfo(quint64 userId) {
  if (m_userInfoAgent) m_userInfoAgent->getUserInfo(userId);
}

void UserInfoView::getCurUserInfo() {
  if (m_userInfoAgent) m_userInfoAgent->getUserInfo(m_userInfoAgent->getCurrentUserId());
}

quint64 UserInfoView::getCurUserId() { return ownUserId(m_userInfoAgent); }

void UserInfoView::editSimpleUserInfo(QString nickname, QString signature) {
  // The number is the signed-in user's, so a caller cannot pick whom to edit. editUserInfo
  // differs: it hands on the record just as the caller filled it.
  if (m_userInfoAgent) m_userInfoAgent->editSimpleUserInfo(m_userInfoAgent->getCurrentUserId(), nickname, signature);
}

void UserInfoView::editUserInfo(SHOW_USER_INFO info) {
  if (m_userInfoAgent) m_userInfoAgent->editUserInfo(info);
}

void UserInfoView::getProvince() {
  if (m_userInfoAgent) m_userInfoAgent->getProvince();
}

void UserInfoView::getCity(int provinceId) {
  if (m_userInfoAgent) m_userInfoAgent->getCity(provinceId);
}

void UserInfoView::getUnionList(quint64 userId) {
  if (m_userInfoAgent) m_userInfoAgent->getUnionList(userId);
}

void UserInfoView::enterChannel(quint64 channelId) {
  // This emits a signal of the room agent rather than calling it, so the request is carried out by
  // whatever is connected to that signal.
  if (m_roomAgent) emit m_roomAgent->enterChannel(channelId);
}

void UserInfoView::exitChannel(quint64 id) {
  if (m_roomManagerAgent) m_roomManagerAgent->exitUnion(id);
}

void UserInfoView::exitUnion(quint64 id) {
  if (m_roomAgent) emit m_roomAgent->setUserQuitUnion(id);
}

void UserInfoView::uploadCustomHeadIcon(quint64 userId, const QPixmap& picture) {
  // The number -1 goes along in place of a system picture's index, which tells the agent that the
  // pixels are the user's own.
  if (m_userInfoAgent) m_userInfoAgent->uploadUserPhoto(userId, kOwnPicture, picture);
}

void UserInfoView::uploadSystemHeadIcon(quint64 userId, int index) {
  // Both the index and the picture looked up for it are sent, so the two must stay in step: index
  // 3 goes with GetUserSysIcon(3).
  if (m_userInfoAgent) m_userInfoAgent->uploadUserPhoto(userId, index, CommonFun::GetUserSysIcon(index));
}

void UserInfoView::slot_onGetUserVcard(SHOW_USER_INFO userinfo) {
  // The connects use Qt's default type, which queues a signal emitted on another thread to this
  // object's thread. A direct connection would break that and trip the check here and in the slots
  // below.
  VY_ASSERT_THREAD(thread());
  emit sig_onGetUserVcard(userinfo);
}

void UserInfoView::slot_onGetSelfVcard(SHOW_USER_INFO userinfo) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetSelfVcard(userinfo);
}

void UserInfoView::slot_selfHeadPixmap(QPixmap headPic) {
  VY_ASSERT_THREAD(thread());
  emit sig_selfHeadPixmap(headPic);
}

void UserInfoView::slot_headPixmap(QPixmap headPic, qulonglong userId) {
  VY_ASSERT_THREAD(thread());
  emit sig_headPixmap(headPic, userId);
}

void UserInfoView::slot_onGetProvince(QMap<int, QString> provinceMap) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetProvince(provinceMap);
}

void UserInfoView::slot_onGetCity(QMap<int, QString> cityMap) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetCity(cityMap);
}

void UserInfoView::slot_onGetMyChanlList(QList<CHANLLISTCELLINFO> myChannelInfoList, qulonglong userId) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetMyChanlList(myChannelInfoList, userId);
}
