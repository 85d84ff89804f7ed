/*
 * Carries one conversation: it sends text, pictures and sound to a single friend and turns the
 * agents' answers into signals for the chat window. A send looks the friend up, passes a request
 * to the chat agent and ends in slot_recvSendMessageResponse, which stores the message and only
 * then emits it for display. History pages come by way of HistoryPages. Both sources also answer
 * for other friends, so the slots compare the id with m_friendId first.
 */
#include "paneva/chat_view.h"

#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "dorvant/thread_check.h"
#include "dorvant/vy_client.h"
#include "gearbin/common_fun.h"
#include "history_pages.h"
#include "view_records.h"

#include <QDateTime>

ChatView::ChatView(quint64 friendId, QObject* parent) : QObject(parent), m_friendId(friendId) {
  registerViewRecords();
  VyClient* client = VyClient::instance();
  m_pChatAgent = client->getChatAgent();
  m_pBuddyAgent = client->getBuddyAgent();
  // This copy stays as the fallback for getFriendBaseInfo once the buddy agent no longer finds the
  // friend; sending does not use it.
  if (m_pBuddyAgent != nullptr) m_pBuddyAgent->getFriendBaseInfo(friendId, m_friendInfo, m_friendFound);
  if (m_pChatAgent != nullptr) {
    connect(m_pChatAgent, &ChatAgent::sig_onSendChatMessage, this, &ChatView::slot_recvSendMessageResponse);
    connect(m_pChatAgent, &ChatAgent::sig_onGetDBMessageCount, this, &ChatView::sig_onGetDBMessageCount);
  }
  connect(HistoryPages::instance(), &HistoryPages::sig_friendPage, this, &ChatView::slot_onGetDBMessages);
  if (m_pBuddyAgent != nullptr) {
    // As the friend page follows them: state notices, remarks set, the friend list read again.
    connect(m_pBuddyAgent, &BuddyAgent::sig_friendStateNotify, this, [this](const Vy_FriendStateInfo& state) {
      if (state.userId == m_friendId) emit sig_friendChanged();
    });
    connect(m_pBuddyAgent, &BuddyAgent::sig_updateFriendRemarkResponse, this,
            [this](const Vy_ChatResult& result, const Vy_UpdateFriendRemarkRequest& request) {
              if (result.code == 0 && request.friendId == m_friendId) emit sig_friendChanged();
            });
    // These two name no friend, so sig_friendChanged can come when nothing about this friend
    // changed; a receiver should simply read the data again.
    connect(m_pBuddyAgent, &BuddyAgent::sig_getFriendBaseInfoListResponse, this, &ChatView::sig_friendChanged);
    connect(m_pBuddyAgent, &BuddyAgent::sig_getBranchListAndDetailInfo, this, &ChatView::sig_friendChanged);
  }
}

ChatView::~ChatView() = default;

// The first argument is ignored: the receiver is m_friendId. A duration of -1 marks a message
// without one.
void ChatView::sendText(QString, QString content) { send(TextMessage, content, -1); }

void ChatView::sendPicture(QString, QString filePath) { send(PictureMessage, filePath, -1); }

void ChatView::sendSound(QString, QString filePath, int seconds) { send(VoiceMessage, filePath, seconds); }

// Returns silently when either agent is missing. An unknown friend is reported by
// sig_sendMsgFailed before this method returns, so a caller must be ready for the failure during
// its own call.
void ChatView::send(int kind, const QString& content, int seconds) {
  UserInfoAgent* self = VyClient::instance()->getUserInfoAgent();
  if (m_pChatAgent == nullptr || self == nullptr) return;
  Vy_SendMsgRequest request;
  request.fromUserId = self->getCurrentUserId();
  request.toUserId = m_friendId;
  request.msgType = kind;
  request.content = content;
  request.duration = seconds;
  Vy_FriendBaseInfoData friendInfo;
  bool found = false;
  if (m_pBuddyAgent != nullptr) m_pBuddyAgent->getFriendBaseInfo(m_friendId, friendInfo, found);
  if (!found) {
    Vy_ChatResult failure;
    failure.code = kRequestUserNotFound;
    failure.msg = QStringLiteral("the receiver is not a friend");
    // Both codes are filled, as in a failed answer from the agent, so receivers of
    // sig_sendMsgFailed can treat the two alike.
    failure.spareCode = kSpareSendFailed;
    failure.spareMsg = failure.msg;
    emit sig_sendMsgFailed(failure, request);
    return;
  }
  // The address as it is now: the friend may have signed in elsewhere since the window opened.
  request.mtsIp = friendInfo.mtsIp;
  request.mtsPort = friendInfo.mtsPort;
  switch (kind) {
    case TextMessage: emit m_pChatAgent->sendText(request); break;
    case PictureMessage: emit m_pChatAgent->sendPicture(request); break;
    // Only VoiceMessage gets here, as the three callers pass no other kind; a new kind needs its
    // own case or it would go out as sound.
    default: emit m_pChatAgent->sendSound(request); break;
  }
}

void ChatView::getDBMessageCount() {
  if (m_pChatAgent != nullptr) emit m_pChatAgent->getDBMessageCount(m_friendId);
}

void ChatView::getDBMessages(int page, int count) { HistoryPages::instance()->askFriendPage(m_friendId, page, count); }

bool ChatView::getFriendBaseInfo(Vy_FriendBaseInfoData& out) {
  bool found = false;
  if (m_pBuddyAgent != nullptr) m_pBuddyAgent->getFriendBaseInfo(m_friendId, out, found);
  // False does not mean that out is empty: it then holds the details read in the constructor.
  if (!found) out = m_friendInfo;
  return found;
}

QString ChatView::selfDisplayName() const {
  SHOW_USER_INFO self;
  if (UserInfoAgent* agent = VyClient::instance()->getUserInfoAgent()) agent->getCurrentUserInfo(self);
  return self.nickName.isEmpty() ? self.userName : self.nickName;
}

void ChatView::slot_recvSendMessageResponse(Vy_ChatResult response, Vy_SendMsgRequest requestData) {
  VY_ASSERT_THREAD(thread());
  const int kind = requestData.msgType;
  // The agent's signal reaches each open chat view. Without the id test, a message to one friend
  // would also be stored and shown under another.
  if (requestData.toUserId != m_friendId || (kind != TextMessage && kind != PictureMessage && kind != VoiceMessage))
    return;
  // Both codes must be 0: code 0 with spareCode 5 still counts as a failure, and nothing is
  // stored.
  if (response.code != 0 || response.spareCode != 0) {
    emit sig_sendMsgFailed(response, requestData);
    return;
  }
  // Taken once, so the stored time and the displayed one agree. It is the local time at which the
  // answer is handled, not when the user pressed send.
  const QDateTime sentAt = QDateTime::currentDateTime();
  const QString time = sentAt.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
  const QString name = selfDisplayName();
  // No null check is needed, since this slot is connected only when the chat agent exists.
  emit m_pChatAgent->addMessageToDatabase(m_friendId, name, true, kind, requestData.content, sentAt);
  if (kind == TextMessage) {
    emit sig_sendTextMsg(CommonFun::getChatContentInfo(time, requestData.content, name, QString()));
  } else if (kind == PictureMessage) {
    emit sig_sendPictureMsg(ChatPicInfo{CommonFun::getFriendChatTittle(time, name), requestData.content});
  } else {
    emit sig_sendSoundMsg(ChatVoiceInfo{CommonFun::getFriendChatTittle(time, name),
                                        QString::number(requestData.duration), requestData.content});
  }
}

void ChatView::slot_onGetDBMessages(quint64 friendId, QList<MessageInfo> page) {
  VY_ASSERT_THREAD(thread());
  if (friendId == m_friendId) emit sig_onGetDBMessages(page);
}
