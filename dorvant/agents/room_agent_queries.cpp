// Room information and permissions, the room's queries and the answers the agent keeps, the
// HTTP client's room data, and the red-packet requests.
#include "audience_bridge.h"
#include "dorvant/agents/room_agent.h"
#include "gearbin/logger.h"
#include "korvo/IKorvoCommon.h"
#include "korvo_common_holder.h"
#include "mic/mic_mode_agent.h"
#include "room_data.h"
#include "room_http.h"
#include "room_request_registry.h"
#include "thread_check.h"

#include <QDebug>
#include <QThread>

// --- Room information and permissions ----------------------------------------------------

int RoomAgent::slot_getShowChannelInfo(int channel_id) {
  VY_ASSERT_THREAD(thread());
  GetChannelInfoRequest_s request{};
  request.channel_id = static_cast<uint64_t>(static_cast<qint64>(channel_id));
  // The request kind and the client's return value go through registered together.
  // slot_getChannelWriteLimit treats the result as the sequence number its answer comes back with,
  // so a new query has to end the same way.
  return registered(e_GetChannelInfo, korvo_.common()->GetChannelInfo(&request));
}

// Turns the answer's text document into settings and passes them on as an answer. An error, a
// payload of another type or an empty document ends here: the settings held before stay in force
// and no signal goes out.
void RoomAgent::slot_onGetChannelInfo(QVariant res, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<GetChannelInfoResponse>()) return;
  const GetChannelInfoResponse answer = res.value<GetChannelInfoResponse>();
  if (answer._channel_set_msg.isEmpty()) return;
  ChannelInfoAndSet info = room_rules::channelDocument(answer._channel_set_msg);
  // Overwrites whatever spareInt the document gave, so this has to follow channelDocument and come
  // before the record is handed on.
  info.spareInt = answer._short_id;
  Logger::instance()->LogInfo(
      QStringLiteral("获取频道信息响应：ChannelId[%1],OW[%2]").arg(info.channelId).arg(info.userInitiator));
  applyChannelSettings(info, answer._channel_id, true, answer._short_id);
}

// The room's settings from an answer or a push: kept for the current room only, shown for any.
void RoomAgent::applyChannelSettings(const ChannelInfoAndSet& info, quint64 channelId, bool fromAnswer,
                                     qint64 shortId) {
  bool current = false;
  {
    QMutexLocker lock(&dataMutex_);
    current = channelId == data_->channel.channelId;
    if (current) {
      data_->channel.settings = info;
      data_->channel.channelName = info.channelName;
      data_->channel.userInitiator = info.userInitiator;
      // ownerNumber and headerPicId follow answers, not pushes. A push for room 12 while room 12
      // is open replaces settings, channelName and userInitiator and leaves these two at their
      // last value; the picture id inside settings does follow the push, so the two can differ.
      if (fromAnswer) {
        data_->channel.ownerNumber = static_cast<quint64>(shortId);
        data_->channel.headerPicId = info.headerPicId;
      }
    }
  }
  // Comes after the lock block because slot_getSupportTeams locks dataMutex_ itself, and a plain
  // mutex taken twice by one thread blocks for good. It also reads the room and userInitiator back
  // from data_, so the store has to be done by then. With an initiator of 0 the request is left
  // out.
  if (current && info.userInitiator != 0) slot_getSupportTeams();
  // Goes out for rooms other than the current one too, so a receiver has to check which room the
  // record is for before showing it as the open room's.
  emit sig_onGetChannelInfo(info);
  if (micAgent_ != nullptr) emit micAgent_->sig_onGetOrModifyChannelInfo();
}

int RoomAgent::slot_GetControlGlobal(const GetControlGlobalRequest& request) {
  VY_ASSERT_THREAD(thread());
  GetControlGlobalRequest_s record{};
  record.uid = request.uid;
  return registered(e_GetControlGlobal, korvo_.common()->GetControlGlobal(&record));
}

void RoomAgent::slot_onGetControlGlobal(QString strJson, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0) return;
  // Parsed before the lock is taken, so the mutex is held for the assignment alone. The table is
  // replaced as a whole: nothing of the old one is merged in, and a failed answer leaves the old
  // one in place.
  const room_rules::PermissionTable table = room_rules::permissionDocument(strJson);
  QMutexLocker lock(&dataMutex_);
  data_->permissions = table;
}

// --- Queries ---------------------------------------------------------------------------------

int RoomAgent::slot_getAmusementTask(quint64 userId) {
  VY_ASSERT_THREAD(thread());
  GetAmusementTaskRequest_s request{};
  request.uid = userId;
  return registered(e_GetAmusementTask, korvo_.common()->GetAmusementTask(&request));
}

int RoomAgent::slot_getAnchorInfo() {
  VY_ASSERT_THREAD(thread());
  GetAnchorInfoRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = currentChannelId();
  request.uid2 = currentAnchorId();
  return registered(e_GetAnchorInfo, korvo_.common()->GetAnchorInfo(&request));
}

int RoomAgent::slot_getCarConfig() {
  VY_ASSERT_THREAD(thread());
  GetCarConfigRequest_s request{};
  request.uid = currentUser().userId;
  return registered(e_GetCarConfig, korvo_.common()->GetCarConfig(&request));
}

int RoomAgent::slot_getChannelLimitUserList() {
  VY_ASSERT_THREAD(thread());
  GetChannelLimitUserListRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = currentChannelId();
  return registered(e_GetChannelLimitUserList, korvo_.common()->GetChannelLimitUserList(&request));
}

int RoomAgent::slot_getChannelManager() {
  VY_ASSERT_THREAD(thread());
  GetChannelManagerRequest_s request{};
  request.channel_id = currentChannelId();
  return registered(e_GetChannelManager, korvo_.common()->GetChannelManager(&request));
}

int RoomAgent::slot_getChannelNotice(quint64 nUserId, quint64 nChannelId) {
  VY_ASSERT_THREAD(thread());
  GetChannelNoticeRequest_s request{};
  request.uid = nUserId;
  request.channel_id = nChannelId;
  return registered(e_GetChannelNotice, korvo_.common()->GetChannelNotice(&request));
}

int RoomAgent::slot_getChannelUnionList(qint64 user_id) {
  VY_ASSERT_THREAD(thread());
  GetChannelUnionListRequest_s request{};
  request.uid = static_cast<uint64_t>(user_id);
  return registered(e_GetChannelUnionList, korvo_.common()->GetChannelUnionList(&request));
}

// Asks for a room's write limit and notes the value of writeLimitChanges at the time of asking.
// slot_onGetChannelWriteLimit hands the number to takeWriteLimitRead and stores the limit only
// when that returns true, so a read asked at change 3 can be told from one that change 4 overtook.
int RoomAgent::slot_getChannelWriteLimit(quint64 user_id, quint64 channel_id) {
  VY_ASSERT_THREAD(thread());
  GetChannelWriteLimitRequest_s request{};
  request.uid = user_id;
  request.channel_id = channel_id;
  const int cseq = registered(e_GetChannelWriteLimit, korvo_.common()->GetChannelWriteLimit(&request));
  // Locked after the send, so the client isn't called with dataMutex_ held, and the number that
  // serves as key is known only now.
  QMutexLocker lock(&dataMutex_);
  data_->writeLimitReads.insert(cseq, data_->writeLimitChanges);
  return cseq;
}

int RoomAgent::slot_getExpendTopUser() {
  VY_ASSERT_THREAD(thread());
  GetExpendTopUserRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = currentChannelId();
  request.uid2 = currentAnchorId();
  return registered(e_GetExpendTopUser, korvo_.common()->GetExpendTopUser(&request));
}

int RoomAgent::slot_getGiftConfig() {
  VY_ASSERT_THREAD(thread());
  GetGiftRequest_s request{};
  request.uid = currentUser().userId;
  return registered(e_GetGift, korvo_.common()->GetGift(&request));
}

int RoomAgent::slot_getOnlineUserInfo(int nIndex) {
  VY_ASSERT_THREAD(thread());
  GetOnlineUserInfoRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = currentChannelId();
  // The index turns unsigned here: -1 would be sent as 4294967295, so callers have to pass zero or
  // more.
  request.index = static_cast<uint32_t>(nIndex);
  request.singlepack_count = 50;
  // The audience bridge hears of the page before the request leaves, with the room id taken from
  // the request. Calling currentChannelId() again could name another room if it changed in
  // between.
  audience_->pageAsked(AudienceBridge::Kind::Users, request.channel_id, nIndex);
  return registered(e_GetOnlineUserInfo, korvo_.common()->GetOnlineUserInfo(&request));
}

int RoomAgent::slot_getOnlineRebotInfo(int nIndex) {
  VY_ASSERT_THREAD(thread());
  GetOnlineRobotInfoRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = currentChannelId();
  request.index = static_cast<uint32_t>(nIndex);
  request.singlepack_count = 50;
  // The kind is what tells page 2 of the robots from page 2 of the users, as both are asked for in
  // packs of 50 for the same room.
  audience_->pageAsked(AudienceBridge::Kind::Robots, request.channel_id, nIndex);
  return registered(e_GetOnlineRebotInfo, korvo_.common()->GetOnlineRobotInfo(&request));
}

int RoomAgent::slot_getQueryAccountBalance() {
  VY_ASSERT_THREAD(thread());
  QueryAccountBalanceRequest_s request{};
  request.uid = currentUser().userId;
  request.currency = 0;
  return registered(e_QueryAccountBalance, korvo_.common()->QueryAccountBalance(&request));
}

int RoomAgent::slot_getSupportTeams() {
  VY_ASSERT_THREAD(thread());
  GetSupportTeamsRequest_s request{};
  request.uid = currentUser().userId;
  {
    // Room and initiator are read under one lock so that they belong together; two separate reads
    // could pair a new room with the initiator of the one before.
    QMutexLocker lock(&dataMutex_);
    request.channel_id = data_->channel.channelId;
    request.uid2 = data_->channel.userInitiator;
  }
  return registered(e_GetSupportTeams, korvo_.common()->GetSupportTeams(&request));
}

int RoomAgent::slot_getUserBlackList(const GetUserBlackListRequest& request) {
  VY_ASSERT_THREAD(thread());
  GetUserBlackListRequest_s record{};
  record.uid = request.uid;
  record.index = request.index;
  record.singlepack_count = request.singlepack_count;
  return registered(e_GetUserBlackList, korvo_.common()->GetUserBlackList(&record));
}

int RoomAgent::slot_getVipList(quint64 nChannelId) {
  VY_ASSERT_THREAD(thread());
  GetVipUsersRequest_s request{};
  request.uid = currentUser().userId;
  request.channel_id = nChannelId;
  return registered(e_GetVipList, korvo_.common()->GetVipUsers(&request));
}

int RoomAgent::slot_GetIntimate(const GetIntimateRequest& request) {
  VY_ASSERT_THREAD(thread());
  GetIntimateRequest_s record{};
  record.uid = request.uid;
  record.channel_id = request.channel_id;
  record.uid2 = request.uid2;
  return registered(e_GetIntimate, korvo_.common()->GetIntimate(&record));
}

int RoomAgent::slot_NotifyLiveStart(quint64 channel_id, quint64 anchor_id) {
  VY_ASSERT_THREAD(thread());
  NotifyLiveStartRequest_s request{};
  request.anchor_id = anchor_id;
  request.channel_id = channel_id;
  return registered(e_NotifyLiveStart, korvo_.common()->NotifyLiveStart(&request));
}

int RoomAgent::slot_getSendRedPacketConfig() {
  VY_ASSERT_THREAD(thread());
  GetRulesConfigRequest_t request{};
  request.user_id = currentUser().userId;
  return registered(e_GetSendRedPacketConfig, korvo_.common()->GetRulesConfig(&request));
}

// --- Answers ---------------------------------------------------------------------------------

void RoomAgent::slot_onGetAmusementTask(QVariant res, int, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<GetAmusementTaskResponse>()) {
    Logger::instance()->LogError(QStringLiteral("获取个人娱乐任务心响应失败，err_no=%1").arg(err_no));
    return;
  }
  const GetAmusementTaskResponse task = res.value<GetAmusementTaskResponse>();
  const SHOW_USER_INFO user = currentUser();
  // An answer for another account, as after a change of login while the request was under way,
  // must not touch this user's hearts.
  if (task._uid != user.userId) return;
  setSentHeart(static_cast<int>(task._heart));
  storeCurrentUser(user);
  // The answer counts the hearts already sent, while the signal carries what is left, worked out
  // from the user's level and that count.
  emit sig_updateHeartCount(room_rules::remainingHearts(user.userLevel, task._heart));
}

void RoomAgent::slot_onGetAnchorInfo(QVariant res, int, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  // The text "200" decides the log line and nothing more; whether the answer is used hangs on
  // err_no and the payload's type.
  if (err_msg == QLatin1String("200"))
    qDebug() << "Get_Anchor_Info Success !";
  else
    qDebug().noquote() << "Get_Anchor_Info Err_Code :" << err_msg;
  if (err_no != 0 || !res.canConvert<GetAnchorInfoResponse>()) return;
  const GetAnchorInfoResponse a = res.value<GetAnchorInfoResponse>();
  ANCHOR_INFO anchor;
  quint64 channelId = 0;
  {
    QMutexLocker lock(&dataMutex_);
    // The stored anchor is updated in place, so a field not assigned below keeps its earlier
    // value. The finished record is copied out before the lock ends, and the HTTP calls and
    // signals use the copy: a receiver called directly may need dataMutex_ itself.
    ANCHOR_INFO& current = data_->anchor;
    current.userId = a._user_id;
    current.anchorId = a._user_id;
    current.anchorAlias = a._anchor_calias.trimmed();
    current.nickName = current.anchorAlias;
    current.vyNum = static_cast<int>(a._vyid);
    // An alias that is blank after trimming gives way to the number in both name fields: "  " with
    // vyNum 4321 shows as "4321". vyNum therefore has to be set before this line.
    if (current.anchorAlias.isEmpty()) current.anchorAlias = current.nickName = QString::number(current.vyNum);
    const QJsonObject rearLight = room_rules::rearLightObject(a._anchor_rear_light_icon);
    // The vip and noble levels are read as optionals: one that the icon document doesn't give
    // leaves the stored level as it was instead of setting it to 0.
    if (const auto vip = room_rules::rearLightLevel(rearLight, "viplevel")) current.vipLevel = *vip;
    if (const auto noble = room_rules::rearLightLevel(rearLight, "noblelevel")) current.nobleLevel = *noble;
    if (const auto type = room_rules::rearLightLevel(rearLight, "anchortype"))
      current.anchorType = room_rules::anchorType(*type);
    current.anchorType = room_rules::anchorType(a._anchor_type);
    current.unionId = static_cast<int>(a._anchor_union_id);
    current.growLevel = static_cast<qint64>(a._anchor_grow_level);
    current.anchorLevel = static_cast<int>(a._anchor_grow_level);
    current.anchorHeaderPicId = a._anchor_header_pic_id;
    current.roseTotal = static_cast<qint64>(a._anchor_rose_total);
    current.liveNotifyTotal = static_cast<int>(a._anchor_live_notify_total);
    current.liveNotifyMe = static_cast<int>(a._live_notify_me);
    anchor = current;
    channelId = data_->channel.channelId;
  }
  http_.getUserInfo(anchor.anchorId);
  emit sig_updateShowActAnchorInfo(QVariant::fromValue(anchor));
  http_.getChnlActivityInfo(channelId, anchor.anchorId);
  emit sig_updateAnchorFlowerTotalNum(anchor.roseTotal);
  // Sent when the viewer has no noble level, but with the anchor's record, not the viewer's.
  if (currentUser().nobleLevel == 0) emit sig_unNobleCome(QVariant::fromValue(anchor));
  emit sig_gotAnchorInfo();
}

void RoomAgent::slot_onGetChannelUnionList(QVariant, int, int, QString) { VY_ASSERT_THREAD(thread()); }

void RoomAgent::slot_onGetChannelWriteLimit(QVariant res, int cseq, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  {
    QMutexLocker lock(&dataMutex_);
    // Runs before the error checks, so a failed answer goes through takeWriteLimitRead too. When
    // it returns false the stored limit is left alone, yet the limited users are still asked for
    // below.
    const bool current = data_->takeWriteLimitRead(cseq);
    if (err_no != 0 || !res.canConvert<GetChannelWriteLimitResponse_s>()) return;
    const GetChannelWriteLimitResponse_s answer = res.value<GetChannelWriteLimitResponse_s>();
    // The user may have changed rooms while the question was open: a limit of room 12 must not be
    // stored for room 13. Returning here also skips the request for the limited users.
    if (answer.channelid != data_->channel.channelId) return;
    if (current) data_->writeLimit = static_cast<int>(answer.type);
  }
  slot_getChannelLimitUserList();
}

// Passes the answer on untouched, failures included, so receivers have to look at err_no before
// reading res. The black-list and live-start answers below are handled the same way.
void RoomAgent::slot_onGetIntimate(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetIntimate(res, cseq, err_no, err_msg);
}

void RoomAgent::slot_onGetUserBlackList(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  emit sig_onGetUserBlackList(res, cseq, err_no, err_msg);
}

void RoomAgent::slot_onLiveStart(QVariant res, int cseq, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  emit sig_onLiveStart(res, cseq, err_no, err_msg);
}

void RoomAgent::slot_onKickChannelUser(QVariant res, int cseq, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0 || !res.canConvert<KickChannelUserResponse_s>()) return;
  RoomData::Removal target;
  {
    // The answer's number leads back to the user who was to be removed, and taking the entry out
    // means a repeated answer is announced once. contains has to come first, because take on an
    // unknown number gives a default Removal instead of a failure.
    QMutexLocker lock(&dataMutex_);
    if (!data_->kickTargets.contains(cseq)) return;  // not a removal this client asked for
    target = data_->kickTargets.take(cseq);
  }
  SHOW_USER_INFO kicked;
  // Read before the leave signal goes out, so the name doesn't depend on what the signal's
  // receivers do to the audience records. If the audience doesn't know the user, the nickname
  // noted with the removal is used.
  const QString name = getAudienceInfo(kicked, target.userId) ? kicked.nickName : target.nickName;
  emit audience_->sig_AudienceLeave(target.userId);
  emit sig_showPublicKickUserTip(name, currentUser().nickName, currentChannelName(), target.reason);
}

void RoomAgent::slot_onGetLiveNoticeList(QList<qint64> anchorList) {
  VY_ASSERT_THREAD(thread());
  // Stored before the empty check, so an empty answer replaces the earlier list and merely starts
  // no registrations. A list of three anchors sends three requests, one for each anchor's id.
  setNoticeAnchorList(anchorList);
  if (anchorList.isEmpty()) return;
  const quint64 userId = currentUser().userId;
  for (const qint64 anchor : anchorList)
    SendMsg_RegisterInterestGroupIdRequest(userId, 1, LiveNotifyGroup, static_cast<quint64>(anchor));
}

void RoomAgent::slot_onGetglobalGiftConfig(QMap<int, QString> giftMap) {
  VY_ASSERT_THREAD(thread());
  QMutexLocker lock(&dataMutex_);
  data_->giftConfig = giftMap;
}

// The user's record from a user push, when the push is for the current room.
bool RoomAgent::analysisAudienceEnterAndModifyInfo(const QVariant& res, SHOW_USER_INFO& out) const {
  if (!res.canConvert<UserOnlineNotify>()) return false;
  const UserOnlineNotify n = res.value<UserOnlineNotify>();
  // A false result leaves out untouched, whether the payload has another type or the push is for
  // another room, so the caller has to test it before reading the record.
  if (n.group_id != currentChannelId()) return false;
  out = AudienceBridge::userRecord(n, currentUser());
  return true;
}

// --- Red packets, on the caller's thread ---------------------------------------------------

int RoomAgent::sendRedPacket(SendRedPackInfo info) { return slot_sendRetPacketInfo(info); }
int RoomAgent::openRedPacket(OpenRedPackInfo info) { return slot_openRedPacketInfo(info); }
int RoomAgent::grabRedPacket(GrabRedPackInfo info) { return slot_grabRedPacketInfo(info); }
int RoomAgent::getRPLuckyList(GetRPLuckyListInfo info) { return slot_getRPLuckyListInfo(info); }
int RoomAgent::getRedPackListInfo(GetRedPackListInfo info) { return slot_getRedPackListInfo(info); }

// The red-packet slots have no VY_ASSERT_THREAD because the functions above enter them directly on
// the caller's thread. They work on their argument and a local record and leave data_ alone; code
// added here that reads the room's state would have to lock dataMutex_. User and room come from
// info, not from currentUser() or currentChannelId().
int RoomAgent::slot_sendRetPacketInfo(const SendRedPackInfo& info) {
  qDebug().noquote() << "\n----------SendRedPackRequest----------";
  qDebug() << "user_id:" << info.user_id;
  qDebug() << "vyid:" << info.user_vy;
  qDebug() << "receivers:" << info.receivers;
  qDebug() << "receiver_type:" << info.receiver_type;
  qDebug() << "rule_id:" << info.rule_id;
  qDebug() << "total_money:" << info.total_money;
  qDebug() << "total_num:" << info.total_num;
  qDebug() << "source:" << info.source;
  qDebug() << "wishing:" << info.wishing;
  qDebug().noquote() << "-----------------------------------------";
  SendRedPackRequest_t request{};
  request.sender = info.user_id;
  request.sender_vy = info.user_vy;
  // The bytes are copied into the record itself, since the temporary UTF-8 array is gone when this
  // statement ends, before the request is sent.
  room_rules::copyText(request.receivers, info.receivers.toUtf8());
  request.receiver_type = info.receiver_type;
  request.rule_id = info.rule_id;
  request.total_money = info.total_money;
  request.total_num = info.total_num;
  request.source = info.source;
  room_rules::copyText(request.wishing, info.wishing.toUtf8());
  return registered(e_SendRedPacket, korvo_.common()->SendRedPack(&request));
}

int RoomAgent::slot_openRedPacketInfo(const OpenRedPackInfo& info) {
  OpenRedPackRequest_t request{};
  request.user_id = info.user_id;
  request.user_vy = info.user_vy;
  room_rules::copyText(request.pack_id, info.pack_id.toUtf8());
  request.source = info.source;
  return registered(e_OpenRedPacket, korvo_.common()->OpenRedPack(&request));
}

int RoomAgent::slot_grabRedPacketInfo(const GrabRedPackInfo& info) {
  GrabRedPackRequest_t request{};
  request.user_id = info.user_id;
  room_rules::copyText(request.pack_id, info.pack_id.toUtf8());
  return registered(e_GrabRedPacket, korvo_.common()->GrabRedPack(&request));
}

int RoomAgent::slot_getRPLuckyListInfo(const GetRPLuckyListInfo& info) {
  GetLuckyListRequest_t request{};
  request.user_id = info.user_id;
  room_rules::copyText(request.pack_id, info.pack_id.toUtf8());
  // Position and count turn unsigned, like the page index of the audience queries, so both have to
  // be zero or more.
  request.from_position = static_cast<uint32_t>(info.from_position);
  request.count = static_cast<uint32_t>(info.count);
  return registered(e_GetRPLuckyList, korvo_.common()->GetRedPackLuckyList(&request));
}

// Keyed by the room, where slot_getRPLuckyListInfo is keyed by a single packet; both take a start
// position and a count.
int RoomAgent::slot_getRedPackListInfo(const GetRedPackListInfo& info) {
  GetRedPackListRequest_t request{};
  request.user_id = info.user_id;
  request.channel_id = info.channel_id;
  request.from_position = static_cast<uint32_t>(info.from_position);
  request.count = static_cast<uint32_t>(info.count);
  return registered(e_GetRedPackList, korvo_.common()->GetRedPackList(&request));
}
