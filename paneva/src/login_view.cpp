/*
 * Connects the sign-in window to the login, user, chat and buddy agents, and turns incoming
 * messages into the records the host shows. Window calls go to the login agent, and its answers
 * return through signals. Friend messages are looked up, stored and then announced; group messages
 * of three kinds are folded into one record type and one signal. The constructor has an order to
 * keep: the client makes its agents first, then the pointers are fetched, then the signals are
 * connected.
 */
#include "paneva/login_view.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/hubs/group_chat_sig_sender_for_ui.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/logger.h"
#include "poolrix/app_lifecycle.h"
#include "poolrix/hall_msg_process_view.h"
#include "webmule/webmule.h"

#include <QDateTime>

#include <limits>

namespace {

// A received group message as the host gets it; its time is when it arrived here.
RecvGroupMessage_UI groupMessage(quint64 groupId, quint64 senderId, int kind, const QString& content,
                                 const QString& second) {
  RecvGroupMessage_UI message;
  message.groupId = groupId;
  message.senderId = senderId;
  // Local time in a 24-hour form with fixed widths, such as 14:07:09 for the time part, so strings
  // of this form sort by time.
  message.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  message.msgType = kind;
  message.content = content;
  // The last parameter lands in fontHeader whatever the kind: text and picture messages pass their
  // font header, voice messages their extra text.
  message.fontHeader = second;
  return message;
}

}  // namespace

LoginView::LoginView(QObject* parent) : QObject(parent) {
  qRegisterMetaType<RecvGroupMessage_UI>("RecvGroupMessage_UI");
  VyClient* client = VyClient::instance();
  // Has to come before the getters below, because the agents are made in this call. Fetched
  // earlier, the pointers would be null and initConnect() would skip their connections.
  client->initConnect();
  m_pLoginAgent = client->getLoginAgent();
  m_pUserInfoAgent = client->getUserInfoAgent();
  m_pChatAgent = client->getChatAgent();
  m_pBuddyAgent = client->getBuddyAgent();
  HallMsgProcessView::instance();
  initConnect();
}

LoginView::~LoginView() = default;

void LoginView::initConnect() {
  if (m_pLoginAgent) {
    connect(m_pLoginAgent, &LoginAgent::sig_showLoginWindow, this, &LoginView::slot_showLoginWindow);
    connect(m_pLoginAgent, &LoginAgent::sig_updateSoft, this, &LoginView::slot_updateSoft);
    connect(m_pLoginAgent, &LoginAgent::sig_loginResponse, this, &LoginView::slot_loginResponse);
    connect(m_pLoginAgent, &LoginAgent::sig_onGetLoginRecords, this, &LoginView::sig_onGetLoginRecords);
    connect(m_pLoginAgent, &LoginAgent::sig_onPasswordNotRemembered, this, &LoginView::sig_onPasswordNotRemembered);
    connect(m_pLoginAgent, &LoginAgent::sig_KickUserOfflineUI, this, &LoginView::slot_KickUserOfflineUI);
  }
  // A queued signal copies its arguments, and Qt can do that only for registered types.
  // Registering before the connections below lets sig_recvMessage cross threads.
  qRegisterMetaType<Vy_RecvMsgData>("Vy_RecvMsgData");
  if (m_pChatAgent) {
    connect(m_pChatAgent, &ChatAgent::sig_recvMessage, this, &LoginView::slot_recvMessage);
    connect(m_pChatAgent, &ChatAgent::sig_recvMessageError, this, &LoginView::slot_recvMessageError);
  }
  GroupChatSigSenderForUI* groups = GroupChatSigSenderForUI::instance();
  connect(groups, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupTextMessage, this,
          &LoginView::slot_onNotifyGroupMessage);
  connect(groups, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupPictureMessage, this,
          &LoginView::slot_onNotifyGroupPicture);
  connect(groups, &GroupChatSigSenderForUI::sig_onNotifyRecvGroupVoiceMessage, this,
          &LoginView::slot_onNotifyGroupAudio);
}

void LoginView::loginVy(QString account, QString password, int state) {
  // Nothing is returned to the window; the outcome comes back through slot_loginResponse.
  if (m_pLoginAgent) emit m_pLoginAgent->getLogIp(account, password, state);
}

void LoginView::cancelLogin() {
  if (m_pLoginAgent) emit m_pLoginAgent->cancelLogin();
}

void LoginView::checkVersion(bool isShowHint) {
  if (m_pLoginAgent) emit m_pLoginAgent->checkVersion(isShowHint);
}

void LoginView::getLoginRecords() {
  if (m_pLoginAgent) m_pLoginAgent->getLoginRecords();
}

void LoginView::insertLoginRecord(QString account, QString password, bool remember, bool autoLogin, QString headImage,
                                  quint64 userId) {
  if (m_pLoginAgent) m_pLoginAgent->insertLoginRecord(account, password, remember, autoLogin, headImage, userId);
}

void LoginView::deleteLoginRecord(QString account) {
  if (m_pLoginAgent) m_pLoginAgent->deleteLoginRecord(account);
}

SystemDbMgr* LoginView::getSystemDB() { return m_pLoginAgent ? m_pLoginAgent->getSystemDB() : nullptr; }

void LoginView::closeSystemDB() {
  if (m_pLoginAgent) m_pLoginAgent->closeSystemDB();
}

quint64 LoginView::getCurUserId() {
  // Without an agent the answer is the largest quint64, 18446744073709551615, not 0. Callers that
  // test for "no user" have to compare with that value.
  return m_pUserInfoAgent ? m_pUserInfoAgent->getCurrentUserId() : std::numeric_limits<quint64>::max();
}

void LoginView::getNoticeAnchorList() {
  if (!m_pLoginAgent || !m_pUserInfoAgent) return;
  // The agent's signal takes a signed id. The cast keeps the 64 bits, so ids up to 2^63 - 1 look
  // the same and larger ones travel as negative numbers.
  emit m_pLoginAgent->getNoticeAnchorList(2, qint64(m_pUserInfoAgent->getCurrentUserId()));
  // The answers go to the room agent.
  Webmule::instance()->getGlobalGiftConfig();
}

void LoginView::slot_showLoginWindow(bool isShowHint) { emit sig_showLoginWindow(isShowHint); }

void LoginView::slot_updateSoft(UpdateInfoDef updateInfo) { emit sig_updateSoft(updateInfo); }

void LoginView::slot_loginResponse(LoginResponseData loginResponseData) {
  // Ids keep their 64 bits: the record carries them unsigned.
  if (m_pUserInfoAgent) m_pUserInfoAgent->setCurrentUserId(loginResponseData.nUserId);
  // Emitted after the id is set, so that a listener that calls getCurUserId() while handling the
  // answer gets the new user.
  emit sig_loginResponse(loginResponseData);
}

void LoginView::slot_KickUserOfflineUI(KickUserOfflineData kickInfo) {
  // Only result 1 leads on to the restart; a notice with any other value is dropped here.
  if (kickInfo.nResult != 1) return;
  // When the restart is under way there is nothing left to tell the window. The log entry and the
  // signal below are for the failed case only, where the user stays in a client that is signed
  // out.
  if (AppLifecycle::restart(AppLifecycle::kQuitAfterRestartMs, AppLifecycle::Cause::SignedOutElsewhere)) return;
  Logger::instance()->LogError(QStringLiteral("signed out elsewhere, and the client could not be started again"));
  emit sig_signedOutWithoutRestart();
}

void LoginView::slot_recvMessage(Vy_RecvMsgData msg) {
  VY_ASSERT_THREAD(thread());
  if (!m_pBuddyAgent) return;
  Vy_FriendBaseInfoData friendInfo;
  bool found = false;
  m_pBuddyAgent->getFriendBaseInfo(msg.fromUserId, friendInfo, found);
  if (!found) return;  // only friends' messages are kept and shown
  // The user's own remark for a friend wins over the nickname: remark "Bobby" and nickname "Bob"
  // give "Bobby", an empty remark gives "Bob".
  const QString name = friendInfo.remark.isEmpty() ? friendInfo.nickName : friendInfo.remark;
  // The agent gave the message its time as it arrived; stored under the service's second, it is
  // known when the service lists it again at the next sign-in.
  ChatAgent::settleSentTime(msg);
  if (m_pChatAgent)
    emit m_pChatAgent->addMessageToDatabase(friendInfo.userId, name, false, msg.msgType, msg.content,
                                            QDateTime::fromSecsSinceEpoch(msg.seconds));
  // The listeners get the same msg whose seconds were stored, so the shown and the stored time
  // agree.
  emit sig_recvFriendMessage(msg, friendInfo);
}

// A message whose file could not be fetched: nothing is shown or kept.
void LoginView::slot_recvMessageError(Vy_RecvMsgData msg, QString str) {
  VY_ASSERT_THREAD(thread());
  Logger::instance()->LogError(
      QStringLiteral("LoginView: a message from %1 was dropped: %2").arg(msg.fromUserId).arg(str));
}

void LoginView::slot_onNotifyGroupMessage(GroupTextMessageNotify notify) {
  emit sig_recvGroupMessage(groupMessage(notify.groupId, notify.senderId, TextMessage, notify.text, notify.fontHeader));
}

void LoginView::slot_onNotifyGroupPicture(GroupPictureMessageNotify notify) {
  RecvGroupMessage_UI message =
      groupMessage(notify.groupId, notify.senderId, PictureMessage, notify.localPath, notify.fontHeader);
  message.spare = notify.spare;
  emit sig_recvGroupMessage(message);
}

void LoginView::slot_onNotifyGroupAudio(GroupVoiceMessageNotify notify) {
  RecvGroupMessage_UI message =
      groupMessage(notify.groupId, notify.senderId, VoiceMessage, notify.localPath, notify.extraText);
  // The fields that groupMessage() does not take are filled in afterwards. The duration is set for
  // voice messages only; pictures add just the spare field, and text messages neither.
  message.spare = notify.spare;
  message.duration = notify.duration;
  emit sig_recvGroupMessage(message);
}
