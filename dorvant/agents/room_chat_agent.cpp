/*
 * Carries the room's public texts, private messages and broadcasts to the korvo client and reports
 * results and incoming messages as signals. A sending signal runs its slot on the agent's thread;
 * the client returns a sequence number, and a request that needs an answer is kept under it until
 * the hub reports back. The pending caches also hold other agents' requests, so a message's entry
 * is checked by type before it is taken. Private messages first wait in waiting_ until the buddy
 * agent reports on the receiver; waiting_ needs no lock because its slots stay on one thread.
 */
#include "dorvant/agents/room_chat_agent.h"

#include "fixed_text/fixed_text.h"

#include "agent_thread_mgr.h"
#include "dorvant/agents/buddy_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/hubs/chat_sig_sender.h"
#include "dorvant/hubs/group_chat_sig_sender.h"
#include "dorvant/records/group_callback_records.h"
#include "dorvant/records/room_callback_records.h"
#include "dorvant/vy_client.h"
#include "gearbin/logger.h"
#include "korvo/IKorvoCommon.h"
#include "korvo_common_holder.h"
#include "pending_request_cache.h"
#include "room_broadcast.h"
#include "room_rules.h"
#include "shared_types.h"
#include "thread_check.h"

#include <QThread>

#include <algorithm>
#include <cstring>

namespace {

// Public messages of the show form and the chat form.
constexpr uint32_t kShowFormMessage = 0;
constexpr uint32_t kChatFormMessage = 1;

// The kind of online-state look-up that asks for room users' addresses.
constexpr int kRoomUserStates = 2;

// The type is tested first because value() on another type quietly gives a default request.
// msgType then tells this agent's messages from one-to-one messages, which can lie in the same
// cache.
bool isRoomPrivateMessage(const QVariant& kept) {
  return kept.userType() == qMetaTypeId<Vy_SendMsgRequest>() &&
         kept.value<Vy_SendMsgRequest>().msgType == RoomPrivateMessage;
}

// Sends a text to the room's message group; returns the sequence number.
int uplinkGroupText(IKorvoCommon& client, quint64 senderId, quint64 groupNumber, uint32_t groupType,
                    uint32_t messageType, const QByteArray& text) {
  UplinkGroupMessageRequest_s request{};
  request.from_user_id = senderId;
  request.group_number = groupNumber;
  request.group_type = groupType;
  request.message_type = messageType;
  request.message_priority = 0;
  room_rules::copyText(request.message, text);
  // Measured on the copied field, not on text: if 900 bytes meet a field with room for 500, the
  // length has to match what is sent. strlen relies on copyText leaving a terminating zero.
  request.message_length = static_cast<uint32_t>(std::strlen(request.message));
  return client.UplinkGroupMessage(&request);
}

}  // namespace

// Null collaborators fall back to the shared instances; buddies_ and room_ may stay null and are
// then resolved at each use. The object has no parent because Qt refuses to move a child to
// another thread.
RoomChatAgent::RoomChatAgent(RoomChatAgentCollaborators c, QThread* home)
    : QObject(nullptr),
      korvo_(c.korvo != nullptr ? *c.korvo : *KorvoCommonHolder::instance()),
      buddies_(c.buddies),
      room_(c.room) {
  // Registered before the first connection, because a signal queued to another thread copies its
  // arguments by their registered type.
  registerSharedTypes();
  qRegisterMetaType<SendGroupMsgRequest>("SendGroupMsgRequest");
  qRegisterMetaType<Vy_SendShowGroupMessage>("Vy_SendShowGroupMessage");
  qRegisterMetaType<Vy_Response_SendShowGroupMessage>("Vy_Response_SendShowGroupMessage");
  connect(this, &RoomChatAgent::sendShowPublicChatMsg, this, &RoomChatAgent::slot_sendShowPublicChatMsg);
  initConnect(c.chatHub != nullptr ? *c.chatHub : *ChatSigSender::instance(),
              c.groupHub != nullptr ? *c.groupHub : *GroupChatSigSender::instance());
  // The move comes last, once the connections are made. Automatic connections choose direct or
  // queued delivery at each emit, so from here on the slots run on the new thread, as their
  // asserts require.
  if (home == nullptr)
    AgentThreadMgr::moveToAgentThread(this);
  else
    moveToThread(home);
}

void RoomChatAgent::initConnect(ChatSigSender& chatHub, GroupChatSigSender& groupHub) {
  connect(this, &RoomChatAgent::sendShowPublicMessage, this, &RoomChatAgent::slot_sendShowPublicMessage);
  connect(&groupHub, &GroupChatSigSender::sig_onSendGroupMsg, this,
          [this](int cseq, Result_t result) { slot_onSendGroupMsg(cseq, result); });
  connect(&groupHub, &GroupChatSigSender::sig_onNotifyRecvGroupMsg, this,
          [this](RecvGroupMsgRequest_t message) { slot_onNotifyRecvGroupMsg(message); });
  connect(this, &RoomChatAgent::sendBroadcastRequest, this, &RoomChatAgent::slot_sendBroadcastRequest);
  connect(&groupHub, &GroupChatSigSender::sig_onSetBroadcast, this, &RoomChatAgent::slot_onSetBroadcast);
  connect(&groupHub, &GroupChatSigSender::sig_onNotifySetBroadcast, this, &RoomChatAgent::slot_onNotifySetBroadcast);
  connect(this, &RoomChatAgent::sendShowPrivateMessage, this, &RoomChatAgent::slot_sendShowPrivateMessage);
  connect(&chatHub, &ChatSigSender::sig_onSendChatMessage, this, &RoomChatAgent::slot_sendMessageResponse);
  connect(&chatHub, &ChatSigSender::sig_requestFailed, this, &RoomChatAgent::slot_requestFailed);
  connect(&chatHub, &ChatSigSender::sig_RecvMsg_RecvMessage, this, &RoomChatAgent::slot_recvMessage);
  // The buddy agent has to be available by now: these connections are made once, and without them
  // a waiting private message would not learn its receiver's address.
  if (BuddyAgent* states = buddies()) {
    connect(states, &BuddyAgent::sig_showUserOnlineStateInfo, this, &RoomChatAgent::slot_showUserOnlineStateInfo);
    connect(states, &BuddyAgent::sig_showUserOnlineStateNotFound, this,
            &RoomChatAgent::slot_showUserOnlineStateNotFound);
    connect(states, &BuddyAgent::sig_requestFailed, this, &RoomChatAgent::slot_stateRequestFailed);
  }
}

BuddyAgent* RoomChatAgent::buddies() const {
  return buddies_ != nullptr ? buddies_ : VyClient::instance()->getBuddyAgent();
}

RoomAgent* RoomChatAgent::room() const { return room_ != nullptr ? room_ : VyClient::instance()->getRoomAgent(); }

// --- Public messages ---------------------------------------------------------------------------

void RoomChatAgent::slot_sendShowPublicChatMsg(SendGroupMsgRequest request) {
  VY_ASSERT_THREAD(thread());
  QByteArray text = request.text.toUtf8();
  // length counts UTF-8 bytes, not characters: of three Chinese characters (9 bytes) a length of 6
  // keeps two. A negative or larger value sends the whole text.
  if (request.length >= 0 && request.length < text.size()) text.truncate(request.length);
  // The sequence number is dropped: no request is kept for the chat form, so slot_onSendGroupMsg
  // passes over its result.
  uplinkGroupText(*korvo_.common(), request.senderId, request.groupId, static_cast<uint32_t>(request.groupType),
                  kChatFormMessage, text);
}

void RoomChatAgent::slot_sendShowPublicMessage(Vy_SendShowGroupMessage request) {
  VY_ASSERT_THREAD(thread());
  // secondText travels in front of firstText as one message; the response gives the two back
  // separately, from the kept request.
  const int cseq = uplinkGroupText(*korvo_.common(), request.senderId, request.groupNumber, CompereGroup,
                                   kShowFormMessage, (request.secondText + request.firstText).toUtf8());
  // Below 1 nothing was sent and no answer will come, so the sender is told at once.
  if (cseq >= 1)
    GroupPendingRequestCache::instance()->insert(cseq, QVariant::fromValue(request));
  else
    answerPublicMessage(request, kRequestNotSent, QStringLiteral("the message could not be sent"));
}

void RoomChatAgent::slot_onSendGroupMsg(int cseq, const Result_t& result) {
  VY_ASSERT_THREAD(thread());
  QVariant kept;
  // value looks without taking. The entry is taken only after its type shows that it is this
  // agent's; taking it right away would lose a chat group's request.
  GroupPendingRequestCache::instance()->value(cseq, &kept);
  if (kept.userType() != qMetaTypeId<Vy_SendShowGroupMessage>()) return;  // a chat group's, or the chat form
  GroupPendingRequestCache::instance()->take(cseq, &kept);
  answerPublicMessage(kept.value<Vy_SendShowGroupMessage>(), result.code, fixed_text::utf8(result.text));
}

void RoomChatAgent::answerPublicMessage(const Vy_SendShowGroupMessage& request, int code, const QString& text) {
  Vy_Response_SendShowGroupMessage response;
  response.senderId = request.senderId;
  response.groupNumber = request.groupNumber;
  response.firstText = request.firstText;
  response.secondText = request.secondText;
  response.code = code;
  response.text = code == 0 ? QStringLiteral("success") : text;
  emit sig_onSendGroupMsg(response);
}

void RoomChatAgent::slot_onNotifyRecvGroupMsg(const RecvGroupMsgRequest_t& message) {
  VY_ASSERT_THREAD(thread());
  if (message.group_type != CompereGroup) return;
  // The declared length is capped at the bytes present: 300 declared with 120 received reads 120.
  // The cap comes before the cast to int, so a huge length can't turn negative.
  const QString text = QString::fromUtf8(message.message.left(
      static_cast<int>(std::min<quint64>(message.message_len, static_cast<quint64>(message.message.size())))));
  // The split falls behind the first brace: {"size":12}hello gives 11, the header {"size":12} and
  // the text hello. Without a brace the header is empty and the whole message is text.
  const int headerEnd = text.indexOf(QLatin1Char('}')) + 1;  // 0 without a "}"
  GroupTextMessageNotify notify;
  notify.groupId = message.group_id;
  notify.senderId = message.from_user_id;
  notify.time = static_cast<int>(message.message_pts);
  notify.fontHeader = text.left(headerEnd);
  notify.text = text.mid(headerEnd);
  emit sig_onNotifyRecvGroupMsg(notify);
}

// --- Private messages ----------------------------------------------------------------------------

void RoomChatAgent::slot_sendShowPrivateMessage(qulonglong fromId, qulonglong toUserId, QString conntent) {
  VY_ASSERT_THREAD(thread());
  // Queued before the look-up is asked for, so an answer that comes at once finds the message.
  // Messages to one receiver keep their order.
  waiting_[toUserId].append({fromId, conntent});
  if (BuddyAgent* states = buddies()) emit states->getShowUserOnlineStateInfo(toUserId);
}

Vy_SendMsgRequest RoomChatAgent::privateRequest(const PrivateMessage& message, quint64 receiverId) {
  Vy_SendMsgRequest request;
  request.fromUserId = message.fromId;
  request.toUserId = receiverId;
  request.msgType = RoomPrivateMessage;
  request.content = message.text;
  request.duration = -1;  // a text
  return request;
}

// A receiver who is signed out comes without an address: her messages still go out, and the
// message server answers them and keeps them for her.
void RoomChatAgent::slot_showUserOnlineStateInfo(Vy_UserOnlineStateInfo state) {
  VY_ASSERT_THREAD(thread());
  // Taking the list empties the receiver's queue. Two messages to user 7 ask twice; the first
  // answer sends both, and a second one finds an empty list and repeats nothing.
  const QList<PrivateMessage> messages = waiting_.take(state.userId);
  for (const PrivateMessage& message : messages) {
    Vy_SendMsgRequest request = privateRequest(message, state.userId);
    request.mtsIp = state.mtsIp;
    request.mtsPort = state.mtsPort;
    sendPrivateMessage(request);
  }
}

// Without the receiver's address the messages waiting for it cannot leave: each is answered
// with the look-up's failure instead of waiting for good.
void RoomChatAgent::slot_showUserOnlineStateNotFound(quint64 userId) {
  VY_ASSERT_THREAD(thread());
  Vy_ChatResult result;
  result.code = kRequestUserNotFound;
  result.msg = QStringLiteral("the receiver could not be found");
  failWaiting(userId, result);
}

void RoomChatAgent::slot_stateRequestFailed(Vy_ChatResult result, QVariant request) {
  VY_ASSERT_THREAD(thread());
  // Failures of other buddy requests can arrive here too, so the request's type and then the kind
  // of look-up are checked. One look-up may name several users; an id with no waiting messages
  // yields an empty list.
  if (request.userType() != qMetaTypeId<Vy_GetUserOnlineStateRequest>()) return;
  const Vy_GetUserOnlineStateRequest lookUp = request.value<Vy_GetUserOnlineStateRequest>();
  if (lookUp.type != kRoomUserStates) return;
  for (const quint64 receiverId : lookUp.userIds) failWaiting(receiverId, result);
}

void RoomChatAgent::failWaiting(quint64 receiverId, const Vy_ChatResult& result) {
  // Detached from waiting_ before the signals go out: a receiver that retries at once adds to a
  // new queue, not to the list being walked.
  const QList<PrivateMessage> messages = waiting_.take(receiverId);
  for (const PrivateMessage& message : messages)
    emit sig_onSendShowPrivateChatMessage(result, privateRequest(message, receiverId));
}

void RoomChatAgent::sendPrivateMessage(const Vy_SendMsgRequest& request) {
  UplinkMessageRequest_s record{};
  record.from_user_id = request.fromUserId;
  record.to_user_id = request.toUserId;
  record.is_online = 1;
  room_rules::copyText(record.mts_ip, request.mtsIp.toUtf8());
  record.mts_port = static_cast<uint32_t>(request.mtsPort);
  record.message_type = RoomPrivateMessage;
  room_rules::copyText(record.message, request.content.toUtf8());
  record.message_length = static_cast<uint32_t>(std::strlen(record.message));
  const int cseq = korvo_.common()->UplinkMessage(&record);
  // The request is either kept here for answerPrivateMessage or answered below, not both, so the
  // sender doesn't hear two results.
  if (cseq >= 1) {
    PendingRequestCache::instance()->insert(cseq, QVariant::fromValue(request));
    return;
  }
  Vy_ChatResult result;
  result.code = kRequestNotSent;
  result.msg = QStringLiteral("the message could not be sent");
  emit sig_onSendShowPrivateChatMessage(result, request);
}

// Server answers and hub failures both end here. Whichever comes first takes the entry, so a later
// one for the same number finds none and the sender is answered once.
void RoomChatAgent::answerPrivateMessage(int cseq, const Vy_ChatResult& result) {
  QVariant kept;
  PendingRequestCache::instance()->value(cseq, &kept);
  if (!isRoomPrivateMessage(kept)) return;  // the one-to-one chat agent's
  PendingRequestCache::instance()->take(cseq, &kept);
  emit sig_onSendShowPrivateChatMessage(result, kept.value<Vy_SendMsgRequest>());
}

void RoomChatAgent::slot_sendMessageResponse(int cseq, Vy_ChatResult result) {
  VY_ASSERT_THREAD(thread());
  answerPrivateMessage(cseq, result);
}

// The hub's failures aren't limited to room messages; answerPrivateMessage sorts them out by the
// kept request, so the first argument isn't needed.
void RoomChatAgent::slot_requestFailed(int, int cseq, int code) {
  VY_ASSERT_THREAD(thread());
  Vy_ChatResult result;
  result.code = code;
  result.msg = code == kRequestTimedOut ? QStringLiteral("the server did not answer in time")
                                        : QStringLiteral("the message could not be sent");
  answerPrivateMessage(cseq, result);
}

void RoomChatAgent::slot_recvMessage(Vy_RecvMsgData message) {
  VY_ASSERT_THREAD(thread());
  if (message.msgType == RoomPrivateMessage) emit sig_recvPrivateMessage(message);
}

// --- Broadcasts ----------------------------------------------------------------------------------

void RoomChatAgent::slot_sendBroadcastRequest(SetBroadcastRequest request) {
  VY_ASSERT_THREAD(thread());
  CHANNEL_INFO channel;
  // The broadcast goes to the room that is current when this slot runs, which may be later than
  // the moment the signal was sent.
  if (RoomAgent* current = room()) current->getCurrentChannelInfo(channel);
  const int cseq = sendRoomBroadcast(*korvo_.common(), channel.channelId, request);
  GroupPendingRequestCache::instance()->insert(cseq, QVariant::fromValue(request));
}

void RoomChatAgent::slot_onSetBroadcast(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0) {
    Logger::instance()->LogError(
        QStringLiteral("RoomChatAgent::slot_onSetBroadcast()-->error,err_no=%1,err_msg:%2").arg(err_no).arg(err_msg));
    return;
  }
  if (!res.canConvert<SetBroadcastResponse_s>()) return;
  QVariant kept;
  // Taken just to clear the entry: the signal that follows carries no data.
  GroupPendingRequestCache::instance()->take(cseq, &kept);
  emit sig_onSetBroadcast();
}

// A push has no sequence number, so no kept request is looked up and the record goes straight to
// the receivers.
void RoomChatAgent::slot_onNotifySetBroadcast(QVariant res, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0) {
    Logger::instance()->LogError(
        QStringLiteral("RoomChatAgent::slot_onNotifySetBroadcast()-->error,err_no=%1,err_msg:%2")
            .arg(err_no)
            .arg(err_msg));
    return;
  }
  if (res.canConvert<SetBroadcastNotify>()) emit sig_onNotifySetBroadcast(res.value<SetBroadcastNotify>());
}
