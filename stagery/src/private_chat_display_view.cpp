/*
 * Runs the private chat pane: it tracks the current partner and turns sent and received messages
 * into lines for display. An incoming message, or the accepted answer to a sent one, goes through
 * showMessage, which makes the other side the current partner before the line is signalled. The
 * partner id is guarded by m_mutex and announced at each change made through
 * setCurPirvateChatUser. Entering or leaving a channel clears it.
 */
#include "stagery/private_chat_display_view.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/common_fun.h"
#include "own_user.h"
#include "poolrix/shared_view_sig_sender.h"
#include "public_stagery_data_mgr.h"

namespace {

const QString kChoosePartner = QStringLiteral("请选择私聊对象");

RoomAgent* room() { return VyClient::instance()->getRoomAgent(); }

}  // namespace

PrivateChatDisplayView* PrivateChatDisplayView::m_pInstance = nullptr;

PrivateChatDisplayView* PrivateChatDisplayView::instance() {
  // The first call creates the object, which then belongs to the calling thread; the slots assert
  // that same thread.
  if (!m_pInstance) m_pInstance = new PrivateChatDisplayView();
  return m_pInstance;
}

PrivateChatDisplayView::PrivateChatDisplayView() : QObject(nullptr) {
  m_curPrivateChatUserId = 0;
  // Both message types are registered so that they can pass through a queued connection from the
  // chat agent's thread.
  qRegisterMetaType<Vy_RecvMsgData>("Vy_RecvMsgData");
  qRegisterMetaType<Vy_SendMsgRequest>("Vy_SendMsgRequest");
  RoomChatAgent* chat = VyClient::instance()->getRoomChatAgent();
  SharedViewSigSender* hub = SharedViewSigSender::instance();
  using View = PrivateChatDisplayView;
  connect(chat, &RoomChatAgent::sig_recvPrivateMessage, this, &View::slot_recvPrivateMessage);
  connect(chat, &RoomChatAgent::sig_onSendShowPrivateChatMessage, this, &View::slot_onSendShowPrivateChatMessage);
  connect(hub, &SharedViewSigSender::showSendPrivateMsg, this, &View::slot_showSendPrivateMsg);
  connect(hub, &SharedViewSigSender::sig_ShowPrivateChatMsg, this, &View::slot_ShowPrivateChatMsg);
  // A partner belongs to the room he was met in: the next room starts without one.
  connect(hub, &SharedViewSigSender::sig_exitChannel, this, &View::slot_forgetPartner);
  connect(hub, &SharedViewSigSender::sig_enterChannelSucced, this, &View::slot_forgetPartner);
}

void PrivateChatDisplayView::slot_forgetPartner() {
  VY_ASSERT_THREAD(thread());
  // Leaving one room and entering the next both come here; the check lets only the first of them
  // announce the change, as the second finds 0 already.
  if (getCurPirvateChatUser() != 0) setCurPirvateChatUser(0);
}

quint64 PrivateChatDisplayView::getCurPirvateChatUser() {
  QMutexLocker lock(&m_mutex);
  return m_curPrivateChatUserId;
}

void PrivateChatDisplayView::setCurPirvateChatUser(quint64 userId) {
  {
    // The lock ends with this inner block, before the signal: a directly connected listener that
    // calls getCurPirvateChatUser would otherwise wait on a mutex its own thread holds.
    QMutexLocker lock(&m_mutex);
    m_curPrivateChatUserId = userId;
  }
  emit sig_setCurPrivateChatUser(userId);
}

bool PrivateChatDisplayView::getUserInfoByID(SHOW_USER_INFO& info, quint64 userId) {
  return room()->getAudienceInfo(info, userId);
}

// The second text goes in front of the first: first "hello" and second "F" are sent as "Fhello".
// Nothing is shown yet; the line appears when slot_onSendShowPrivateChatMessage gets a zero result
// code.
void PrivateChatDisplayView::sendPrivateMsg(quint64 toUserId, QString first, QString second) {
  emit VyClient::instance()->getRoomChatAgent()->sendShowPrivateMessage(
      VyClient::instance()->getUserInfoAgent()->getCurrentUserId(), toUserId, second + first);
}

void PrivateChatDisplayView::showMessage(const QString& text, bool own, QString nickname, quint64 partner) {
  const QString line = CommonFun::generateShowPrivateChatHtml(text, own, nickname);
  // Set before the lines go out, so a listener that asks for the partner gets the one this message
  // belongs to.
  setCurPirvateChatUser(partner);
  emit sig_recvPrivateMsg(line, nickname);
  emit sig_recvPrivateMsg();
}

void PrivateChatDisplayView::slot_recvPrivateMessage(Vy_RecvMsgData msgData) {
  VY_ASSERT_THREAD(thread());
  // Comes before everything else, so a rejected sender cannot become the current partner either.
  if (PublicStageryDataMgr::instance()->containsILimitWordUser(msgData.fromUserId)) return;
  SHOW_USER_INFO sender;
  // A sender the audience does not hold (not filed yet in a large room, or gone) is named by his
  // number: the name his text carries is his own say and could be anyone's.
  if (!getUserInfoByID(sender, msgData.fromUserId)) sender.nickName = QString::number(msgData.fromUserId);
  showMessage(msgData.content, false, sender.nickName, msgData.fromUserId);
}

void PrivateChatDisplayView::slot_onSendShowPrivateChatMessage(Vy_ChatResult result, Vy_SendMsgRequest request) {
  VY_ASSERT_THREAD(thread());
  if (result.code != 0) return;
  // The line carries the user's own name, but the partner is the receiver, so an answer typed next
  // goes to the same person.
  showMessage(request.content, true, ownUserRecord().nickName, request.toUserId);
}

void PrivateChatDisplayView::slot_ShowPrivateChatMsg(qulonglong nUserId, QString msg) {
  VY_ASSERT_THREAD(thread());
  QString line;
  SHOW_USER_INFO user;
  // For a user the audience does not hold, the signal still goes out, with an empty line.
  if (getUserInfoByID(user, nUserId)) {
    QString nickname = ownUserRecord().nickName;
    line = CommonFun::generateShowPrivateChatHtml(msg, true, nickname);
  }
  emit sig_showPrivateChatHtml(line);
}

void PrivateChatDisplayView::slot_showSendPrivateMsg(qulonglong userID) {
  VY_ASSERT_THREAD(thread());
  QString name = kChoosePartner;
  SHOW_USER_INFO user;
  // An unknown user leaves the current partner as it was, and the pane gets the prompt to choose
  // one instead of a name.
  if (getUserInfoByID(user, userID)) {
    name = user.nickName;
    setCurPirvateChatUser(userID);
  }
  emit sig_showPrivateNickName(true, name);
}
