// What the user does to a room: gifts, flowers and hearts, the microphone queue and menu, bans,
// limits, removals and managers, the channel's notice, settings, write limit and broadcast,
// the trumpet, live notices, leaving a union and the anchor's heartbeat.
#include "dorvant/agents/room_agent.h"
#include "gearbin/logger.h"
#include "korvo/IKorvoCommon.h"
#include "korvo_common_holder.h"
#include "mic/mic_agent_inbox.h"
#include "room_broadcast.h"
#include "room_data.h"
#include "room_request_registry.h"
#include "thread_check.h"

#include <QDateTime>
#include <QThread>

#include <vector>

// The gift goes from the current user to the room's current anchor. As with the other sends here,
// what the korvo call returns passes through registered() with the request's kind, and the caller
// gets that result back to match a later answer. gift_id must be decimal text: toInt() gives 0 for
// anything else, and the request would then go out with gift id 0.
int RoomAgent::slot_sendGift(QString gift_id, int count, int payType) {
  VY_ASSERT_THREAD(thread());
  SendGiftRequest_s request{};
  request.uid = currentUser().userId;
  request.ancher_uid = currentAnchorId();
  request.channel_id = currentChannelId();
  request.gift_id = static_cast<uint32_t>(gift_id.toInt());
  request.count = static_cast<uint32_t>(count);
  request.currency = static_cast<uint32_t>(payType);
  return registered(e_SendGift, korvo_.common()->SendGift(&request));
}

int RoomAgent::slot_sendFlower(int nFlowerCount) {
  VY_ASSERT_THREAD(thread());
  // One copy of the user serves both the id and the nickname below, so the two belong to the same
  // user record.
  const SHOW_USER_INFO user = currentUser();
  SetAmusementTaskFlowerRequest_s request{};
  request.channel_id = currentChannelId();
  request.uid = user.userId;
  room_rules::copyText(request.calias, user.nickName.toUtf8());
  request.operator_uid = currentAnchorId();
  // The count sent is what room_rules::flowerCount() makes of the argument. The signal below reads
  // it back from the request, so listeners hear of the number that went out, not the number asked
  // for.
  request.flower_count = room_rules::flowerCount(nFlowerCount);
  request.time = 0;
  const int cseq = registered(e_SetAmusementTaskFlower, korvo_.common()->SetAmusementTaskFlower(&request));
  emit sig_flowerSent(cseq, static_cast<int>(request.flower_count));
  return cseq;
}

// Spends the heart permit and sends one heart to the current anchor. Without a permit nothing is
// sent and -1 comes back. A second call straight after a successful one therefore gets -1, until
// code elsewhere sets heartPermit again.
int RoomAgent::slot_sendHeart() {
  VY_ASSERT_THREAD(thread());
  {
    // Test and clear sit under one lock, so two callers can't both spend the same permit. The
    // inner block releases dataMutex_ before the request is built, which keeps the lock from being
    // held across currentUser() and the korvo call.
    QMutexLocker lock(&dataMutex_);
    if (!data_->heartPermit) return -1;
    data_->heartPermit = false;
  }
  SetAmusementTaskHeartRequest_s request{};
  request.uid = currentUser().userId;
  request.operator_uid = currentAnchorId();
  request.channel_id = currentChannelId();
  request.heart_type = 0;
  return registered(e_SetAmusementTaskHeart, korvo_.common()->SetAmusementTaskHeart(&request));
}

// --- The microphone requests -------------------------------------------------------------------

// The views' microphone requests go out after what the microphone agent still does on its thread
// (above all its start: the media connection, then the room's queue asked for), as they did when
// it ran on this thread, so that their answers find the queue it asked for. The agent's own go
// out at once (mic_room_port.cpp). While the room's microphone state is asked the inbox holds
// them (mic_agent_inbox.h).
void RoomAgent::afterMicAgent(std::function<void()> send) {
  // With no microphone agent, or with one living on this thread, there is no other thread's work
  // to wait for, so send runs at once and has finished when this method returns.
  if (micAgent_ == nullptr || micHome_ == thread()) {
    send();
    return;
  }
  // Two hops: the outer lambda runs on the microphone agent's thread, behind the work already
  // queued there, and then posts send back to this object's thread. The return hop is needed
  // because the send methods assert that they run on thread(). In this case the method returns
  // before send has run.
  onMicHome([this, send = std::move(send)] { QMetaObject::invokeMethod(this, send); });
}

// The request is handed to the inbox as a closure, which may run later, so the arguments are
// captured by value. The user and channel are not captured: sendControlMicMenu() reads them when
// it runs. Nothing is returned, since no sequence number need exist yet. The slots below for the
// queue, free voice, the user lists and the heartbeat work the same way.
void RoomAgent::slot_sendControlMicMenuRequest(ControlMicMenuAction action, qulonglong nUserID) {
  VY_ASSERT_THREAD(thread());
  micInbox_->request([this, action, nUserID] { sendControlMicMenu(action, nUserID); });
}

void RoomAgent::slot_sendControlMicQueueRequest(MicControlType_e type, int action) {
  VY_ASSERT_THREAD(thread());
  micInbox_->request([this, type, action] { sendControlMicQueue(type, action); });
}

void RoomAgent::slot_sendFreeVoiceRequest(FreeVoiceAction type) {
  VY_ASSERT_THREAD(thread());
  micInbox_->request([this, type] { sendFreeVoice(type); });
}

void RoomAgent::slot_sendGetFreeVoiceUserListRequest() {
  VY_ASSERT_THREAD(thread());
  micInbox_->request([this] { sendGetFreeVoiceUserList(); });
}

void RoomAgent::slot_sendGetMicUserListRequest() {
  VY_ASSERT_THREAD(thread());
  micInbox_->request([this] { sendGetMicUserList(); });
}

// The start and length are fixed at the call, while the channel and anchor ids are read only when
// the inbox lets the heartbeat out.
void RoomAgent::slot_sendSetAnchorHeartBeat(qulonglong nStart, qulonglong nTimeLen) {
  VY_ASSERT_THREAD(thread());
  micInbox_->request([this, nStart, nTimeLen] { sendAnchorHeartBeat(nStart, nTimeLen); });
}

void RoomAgent::sendControlMicMenu(ControlMicMenuAction action, quint64 userId) {
  VY_ASSERT_THREAD(thread());
  ControlMenuMicRequest_s request{};
  request.operator_id = currentUser().userId;
  request.to_uid = userId;
  request.channel_id = currentChannelId();
  request.action_ = static_cast<uint32_t>(action);
  Logger::instance()->LogInfo(QStringLiteral("Send ControlMicMenu Request:action[%1]").arg(static_cast<int>(action)));
  registered(e_ControlMenuMic, korvo_.common()->ControlMenuMic(&request));
}

void RoomAgent::sendControlMicQueue(MicControlType_e type, int action) {
  VY_ASSERT_THREAD(thread());
  QString guid;
  // getGUID() fills guid through its reference parameter. Each request gets a fresh one, from
  // which the serial number is derived.
  getGUID(guid);
  ControlMicQueueRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = currentChannelId();
  request.type = static_cast<int32_t>(type);
  request.action = static_cast<uint32_t>(action);
  request.serial_num = room_rules::serialNumber(guid);
  Logger::instance()->LogInfo(
      QStringLiteral("Send ControlMicQueue Request:type[%1]action[%2]").arg(static_cast<int>(type)).arg(action));
  registered(e_ControlMicQueue, korvo_.common()->ControlMicQueue(&request));
}

void RoomAgent::sendFreeVoice(FreeVoiceAction type) {
  VY_ASSERT_THREAD(thread());
  RequestFreeVoiceRequest_s request{};
  request.user_id = currentUser().userId;
  request.channel_id = currentChannelId();
  // Going through qint64 first spells out the sign extension: an action of -1 would fill all 64
  // bits, not just the lower 32.
  request.action = static_cast<uint64_t>(static_cast<qint64>(type));
  Logger::instance()->LogInfo(QStringLiteral("Send FreeVoice Request!"));
  registered(e_RequestFreeSpeak, korvo_.common()->RequestFreeVoice(&request));
}

void RoomAgent::sendGetFreeVoiceUserList() {
  VY_ASSERT_THREAD(thread());
  GetFreeVoiceUserListRequest_s request{};
  request.user_id = currentUser().userId;
  request.channel_id = currentChannelId();
  registered(e_GetFreeVoiceUserList, korvo_.common()->GetFreeVoiceUserList(&request));
}

void RoomAgent::sendGetMicUserList() {
  VY_ASSERT_THREAD(thread());
  GetMicUserListRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = currentChannelId();
  registered(e_GetMicUserList, korvo_.common()->GetMicUserList(&request));
}

void RoomAgent::sendAnchorHeartBeat(quint64 start, quint64 length) {
  VY_ASSERT_THREAD(thread());
  AnchorHeartbeatRequest_s request{};
  request.channelId = currentChannelId();
  // The current user's id is sent as the anchor's, so this is meant to run only while the user is
  // the one on air.
  request.anchorId = currentUser().userId;
  request.beginTime = start;
  request.duration = length;
  Logger::instance()->LogInfo(QStringLiteral("send heart beat!%1--%2").arg(start).arg(length));
  // Unlike the other sends, the result is neither registered nor returned, so no answer is tracked
  // for a heartbeat.
  korvo_.common()->AnchorHeartbeat(&request);
}

int RoomAgent::slot_setBroadcast(SetBroadcastRequest broadcast_info) {
  VY_ASSERT_THREAD(thread());
  // sendRoomBroadcast() builds and sends the request itself; its result is registered just like
  // that of a direct korvo call.
  return registered(e_SetBroadcast, sendRoomBroadcast(*korvo_.common(), currentChannelId(), broadcast_info));
}

// Both user ids and the channel come from the caller's struct, not from the agent's current user
// and room. After sending, the target is noted so that the answer can be tied to a person and a
// reason.
int RoomAgent::slot_setChannelBlackList(SetChannelBlackListRequest r) {
  VY_ASSERT_THREAD(thread());
  SetChannelBlackListRequest_s request{};
  request.uid = r.uid;
  room_rules::copyText(request.calias, r.calias.toUtf8());
  request.channel_id = r.channel_id;
  request.hacker_u = r.hacker_u;
  room_rules::copyText(request.hacker_calias, r.hacker_calias.toUtf8());
  request.set_opt = r.set_opt;
  room_rules::copyText(request.why, r.why.toUtf8());
  Logger::instance()->LogDebug(QStringLiteral("设置黑名单请求，操作者用户id:%1,房间id：%2，被设置用户id:%3")
                                   .arg(r.uid)
                                   .arg(r.channel_id)
                                   .arg(r.hacker_u));
  const int cseq = registered(e_SetChannelBlackList, korvo_.common()->SetChannelBlackList(&request));
  SHOW_USER_INFO target;
  // The nickname is looked up before dataMutex_ is taken, so that only the map write happens under
  // the lock. Keep that order, as getAudienceInfo() may need room data itself.
  getAudienceInfo(target, r.hacker_u);
  QMutexLocker lock(&dataMutex_);
  // Keyed by sequence number, so two bans awaiting answers keep their own target and reason.
  data_->banTargets[cseq] = RoomData::Removal{r.hacker_u, r.why, target.nickName};
  return cseq;
}

int RoomAgent::slot_setUserBlackList(SetUserBlackListRequest r) {
  VY_ASSERT_THREAD(thread());
  SetUserBlackListRequest_s request{};
  request.uid = r.uid;
  request.hacker_uid = r.hacker_uid;
  request.flags = r.flags;
  request.operator_opt = r.operator_opt;
  return registered(e_SetUserBlackList, korvo_.common()->SetUserBlackList(&request));
}

int RoomAgent::slot_setKickChannelUser(qlonglong user_id, int duration, QString reason) {
  VY_ASSERT_THREAD(thread());
  KickChannelUserRequest_s request{};
  request.uid = static_cast<uint64_t>(user_id);
  request.operator_uid = currentUser().userId;
  request.channel_id = currentChannelId();
  request.time = static_cast<uint32_t>(QDateTime::currentMSecsSinceEpoch());
  // The request counts in units sixty times smaller than the argument's: a duration of 5 goes out
  // as 300. The product is formed as an int, so duration must stay at or below 35791394.
  request.duration = static_cast<uint32_t>(duration * 60);
  room_rules::copyText(request.reason, reason.toUtf8());
  const int cseq = registered(e_KickChannelUser, korvo_.common()->KickChannelUser(&request));
  SHOW_USER_INFO target;
  getAudienceInfo(target, static_cast<quint64>(user_id));
  QMutexLocker lock(&dataMutex_);
  // The removed user's id, reason and nickname are kept under this request's number, as for bans,
  // because the answer may come when the user is no longer in the audience.
  data_->kickTargets[cseq] = RoomData::Removal{static_cast<quint64>(user_id), reason, target.nickName};
  return cseq;
}

int RoomAgent::slot_setChannelLimitUser(qlonglong uid, qlonglong operator_type, qlonglong operator_opt) {
  VY_ASSERT_THREAD(thread());
  SetChannelLimitUserRequest_s request{};
  request.channelid = currentChannelId();
  request.uid = static_cast<uint64_t>(uid);
  request.operator_uid = currentUser().userId;
  request.operator_type = static_cast<uint64_t>(operator_type);
  request.operator_opt = static_cast<uint64_t>(operator_opt);
  const int cseq = registered(e_SetChannelLimitUser, korvo_.common()->SetChannelLimitUser(&request));
  QMutexLocker lock(&dataMutex_);
  // Keyed by user id, not by sequence number as bans and removals are: a second change for the
  // same user replaces the first one's entry.
  data_->limitChanges[static_cast<quint64>(uid)] = qMakePair(operator_type, operator_opt);
  return cseq;
}

int RoomAgent::slot_setChannelManageUserInfo(qulonglong nUserId, int level, int gender, int eVip, int action) {
  VY_ASSERT_THREAD(thread());
  SetChannelManageUserInfoRequest_s request{};
  request.operator_uid = currentUser().userId;
  request.uid = nUserId;
  request.channel_id = currentChannelId();
  request.reserved1 = static_cast<uint64_t>(static_cast<qint64>(eVip));  // the VIP level
  request.channel_manage_level = level;
  // The gender travels in the second reserved field, as the VIP level does in the first. Both are
  // easy to mistake for unused fields.
  request.reserved2 = gender;
  request.set_opt = static_cast<uint32_t>(action);
  const int cseq = registered(e_SetChannelManageUserInfo, korvo_.common()->SetChannelManageUserInfo(&request));
  QMutexLocker lock(&dataMutex_);
  // Only the user and the level are remembered; the action is not, so code that reads this entry
  // can't tell from it which action was asked for.
  data_->managerChanges[cseq] = qMakePair(static_cast<quint64>(nUserId), level);
  return cseq;
}

int RoomAgent::slot_setChannelNotice(qulonglong nUserId, qulonglong nChannelId, QString strChannelNotice) {
  VY_ASSERT_THREAD(thread());
  SetChannelNoticeRequest_s request{};
  request.uid = nUserId;
  request.channel_id = nChannelId;
  // The notice is encoded in the system's local 8-bit code page, whereas ban and removal reasons
  // go out as UTF-8. The two differ for non-ASCII text, so the conversions are not
  // interchangeable.
  room_rules::copyText(request.channel_noitce, strChannelNotice.toLocal8Bit());
  return registered(e_SetChannelNotice, korvo_.common()->SetChannelNotice(&request));
}

int RoomAgent::slot_setChannelWriteLimit(qulonglong user_id, qulonglong channel_id, qlonglong limitType) {
  VY_ASSERT_THREAD(thread());
  {
    QMutexLocker lock(&dataMutex_);
    // The local write limit changes before the request is sent, without waiting for an answer. The
    // block ends the lock before the korvo call.
    data_->changeWriteLimit(static_cast<int>(limitType));
  }
  SetChannelWriteLimitRequest_s request{};
  request.uid = user_id;
  request.channelid = channel_id;
  request.operator_opt = static_cast<uint64_t>(limitType);
  return registered(e_SetChannelWriteLimit, korvo_.common()->SetChannelWriteLimit(&request));
}

int RoomAgent::slot_setShowChannelInfo(int channel_id, QString strJson) {
  VY_ASSERT_THREAD(thread());
  const QByteArray text = strJson.toUtf8();  // terminated, and alive until the call returns
  SetChannelInfoRequest_s request{};
  request.channel_id = static_cast<uint64_t>(static_cast<qint64>(channel_id));
  request.channel_set_msg = text.constData();
  // The length is in UTF-8 bytes, without the terminator, and not in characters: a two-character
  // Chinese text normally counts as 6.
  request.channel_set_msg_len = static_cast<uint32_t>(text.size());
  return registered(e_SetChannelInfo, korvo_.common()->SetChannelInfo(&request));
}

// The channel and anchor are the caller's, so the setting can be changed for a room other than the
// current one; only the user is taken from the agent.
int RoomAgent::slot_setLiveNotifyMe(qulonglong chanelid, qulonglong nanchorid, int nState) {
  VY_ASSERT_THREAD(thread());
  SetLiveNotifyMeRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = chanelid;
  request.ancher_uid = nanchorid;
  request.check_opt = static_cast<uint32_t>(nState);
  return registered(e_SetLiveNotifyMe, korvo_.common()->SetLiveNotifyMe(&request));
}

int RoomAgent::slot_setUserQuitUnion(qulonglong ChannelID) {
  VY_ASSERT_THREAD(thread());
  UserQuitUnionRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = ChannelID;
  const int cseq = registered(e_UserQuitUnion, korvo_.common()->UserQuitUnion(&request));
  QMutexLocker lock(&dataMutex_);
  // A single value, not a map: a second call before the first is answered replaces the channel
  // remembered here.
  data_->unionExit = ChannelID;
  return cseq;
}

int RoomAgent::slot_shoutTrumpet(QString content) {
  VY_ASSERT_THREAD(thread());
  const SHOW_USER_INFO user = currentUser();
  ShoutTrumpetRequest_s request{};
  request.uid = user.userId;
  request.channel_id = currentChannelId();
  room_rules::copyText(request.msg, content.toLocal8Bit());
  // The nickname uses the local 8-bit encoding here, like the message beside it, while
  // slot_sendFlower() sends the same nickname as UTF-8.
  room_rules::copyText(request.calias, user.nickName.toLocal8Bit());
  return registered(e_ShoutTrumpet, korvo_.common()->ShoutTrumpet(&request));
}
