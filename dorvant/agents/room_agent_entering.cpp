// Entering and leaving a room: the black-list pages (and checking another channel by them), the
// enter request, the user's own record, the room's message groups and follow-up requests, the
// microphone state, and the exit.
#include "audience_bridge.h"
#include "device_scan_ahead.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/records/room_callback_records.h"
#include "gearbin/logger.h"
#include "korvo/IKorvoCommon.h"
#include "korvo_common_holder.h"
#include "mic/mic_agent_inbox.h"
#include "mic/mic_mode_agent.h"
#include "room_data.h"
#include "room_http.h"
#include "room_record_conversions.h"
#include "room_request_registry.h"
#include "thread_check.h"

#include <QThread>

namespace {

// The message groups every room member follows: the room's own and the all-rooms group.
constexpr quint64 kAllRoomsGroup = ~quint64(0);
constexpr int kPlatformPc = 6;

const QString kEnterFailed = QStringLiteral("进入频道失败！");
const QString kBanned = QStringLiteral("您被封了ID，暂时不能进入此频道，请联系频道管理员！");

// What one black-list page of the channel says about entering it.
enum class PageVerdict {
  Enterable,  // the last page, and the user is not on it
  NextPage,   // a full page without the user: the next one decides
  Banned,     // the user is on the channel's black list
  Unusable,   // more than a page holds: the server is not to be trusted with this room
};

PageVerdict judgePage(const GetChannelBlackListResponse& page, quint64 userId, quint64 channelId) {
  for (const HackerUser& entry : page.hacker_user)
    if (entry._hacker_u == userId && entry._channel_id == channelId) return PageVerdict::Banned;
  if (page.hacker_user.size() < RoomAgent::kBlackListPageSize) return PageVerdict::Enterable;
  if (page.hacker_user.size() == RoomAgent::kBlackListPageSize) return PageVerdict::NextPage;
  return PageVerdict::Unusable;
}

QString enterRefusal(const QString& status) {
  static const QMap<QString, QString> texts{
      {QStringLiteral("401"), QStringLiteral("参数错误！")},
      {QStringLiteral("402"), QStringLiteral("用户数据错误！")},
      {QStringLiteral("403"), QStringLiteral("您被踢出此频道，暂时不能进入，请联系频道管理员！")},
      {QStringLiteral("404"), QStringLiteral("此频道被冻结，不能使用。如有疑问，请联系Vy客服！")},
      {QStringLiteral("405"), QStringLiteral("频道人数已满，不能进入，如有疑问，请联系Vy客服！")},
      {QStringLiteral("406"), QStringLiteral("进入频道密码错误！")},
  };
  return texts.value(status, kEnterFailed);
}

}  // namespace

// The engine's module loads beside the room's window and signalling, so that the first picture
// does not wait for it.
void RoomAgent::slot_headForRoom() {
  VY_ASSERT_THREAD(thread());
  if (loadsEngineAhead_) DeviceScanAhead::afterEngineLoad(micHome_);
}

void RoomAgent::slot_enterChannel(quint64 channelId) {
  VY_ASSERT_THREAD(thread());
  slot_headForRoom();
  const SHOW_USER_INFO user = currentUser();
  {
    QMutexLocker lock(&dataMutex_);
    data_->channel = CHANNEL_INFO();
    data_->channel.channelId = channelId;
    data_->blackListPage = 0;
  }
  enteringCseq_ =
      getChannelBlackList(static_cast<qint64>(user.userId), static_cast<qint64>(channelId), 0, kBlackListPageSize);
}

int RoomAgent::getChannelBlackList(qint64 userId, qint64 channelId, int pageIndex, int pageSize) {
  GetChannelBlackListRequest_s request{};
  request.uid = static_cast<uint64_t>(userId);
  request.channel_id = static_cast<uint64_t>(channelId);
  request.index = static_cast<uint64_t>(pageIndex);
  request.singlepack_count = static_cast<uint64_t>(pageSize);
  return registered(e_GetChannelBlackList, korvo_.common()->GetChannelBlackList(&request));
}

int RoomAgent::sendEnterChannelRequest(qint64 channelId, qint64 userId) {
  EnterChannelRequest_s request{};
  request.channel_id = static_cast<uint64_t>(channelId);
  request.uid = static_cast<uint64_t>(userId);
  request.cmd = kPlatformPc;
  request.vyid = 0;
  return registered(e_EnterChannel, korvo_.common()->EnterChannel(&request));
}

// The entering road ends without a room: the hall comes back with the failure text.
void RoomAgent::failEntering() {
  enteringCseq_ = 0;
  {
    QMutexLocker lock(&dataMutex_);
    data_->blackListPage = 0;
  }
  emit sig_closeShowOpenHall();
  emit sig_tipContent(kEnterFailed);
}

void RoomAgent::slot_requestFailed(int, int cseq, int) {
  VY_ASSERT_THREAD(thread());
  // Only the entering road and a channel check wait: a lost page or answer would leave the user
  // looking at a room that never opens, or at one she can never leave for another.
  if (cseq == 0) return;
  if (cseq == enteringCseq_) failEntering();
  if (cseq == check_.cseq) endCheck(kEnterFailed);
  // The microphone requests held for its answer (a grab) go out without it.
  if (micInbox_->asksState(cseq)) {
    Logger::instance()->LogError(
        QStringLiteral("RoomAgent::slot_requestFailed()-->the microphone state was not answered (cseq %1)").arg(cseq));
    micInbox_->endStateAsk(MicAgentInbox::StateEnd::GivenUp);
  }
}

void RoomAgent::slot_onGetChannelBlackList(QVariant res, int cseq, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  if (cseq != 0 && cseq == check_.cseq) {
    onCheckedPage(res, err_no);
    return;
  }
  if (cseq == 0 || cseq != enteringCseq_) return;  // a stale page
  // An error answer carries no page (its channel is 0): its status alone ends the road.
  if (err_no != 0 || !res.canConvert<GetChannelBlackListResponse>()) {
    failEntering();
    return;
  }
  const GetChannelBlackListResponse page = res.value<GetChannelBlackListResponse>();
  const quint64 channelId = currentChannelId();
  if (page._channel_id != channelId) return;  // another room's
  const SHOW_USER_INFO user = currentUser();
  Logger::instance()->LogDebug(
      QStringLiteral("获取频道黑名单列表响应，用户id:%1,房间id：%2").arg(user.userId).arg(channelId));
  switch (judgePage(page, user.userId, channelId)) {
    case PageVerdict::Enterable: {
      {
        QMutexLocker lock(&dataMutex_);
        data_->blackListPage = 0;
      }
      enteringCseq_ = sendEnterChannelRequest(static_cast<qint64>(channelId), static_cast<qint64>(user.userId));
      return;
    }
    case PageVerdict::Banned: {
      enteringCseq_ = 0;
      {
        QMutexLocker lock(&dataMutex_);
        data_->blackListPage = 0;
        data_->channel = CHANNEL_INFO();
      }
      Logger::instance()->LogInfo(QStringLiteral("RecvMsg_GetChannelBlackList:INIT CHANNEL_INFO"));
      emit sig_forbidEnterRoom(ForbidBanned);
      emit sig_closeShowOpenHall();
      emit sig_tipContent(kBanned);
      return;
    }
    case PageVerdict::NextPage: {
      int next = 0;
      {
        QMutexLocker lock(&dataMutex_);
        next = ++data_->blackListPage;
      }
      enteringCseq_ = getChannelBlackList(static_cast<qint64>(user.userId), static_cast<qint64>(channelId), next,
                                          kBlackListPageSize);
      return;
    }
    case PageVerdict::Unusable: failEntering(); return;
  }
}

void RoomAgent::slot_checkChannel(quint64 channelId) {
  VY_ASSERT_THREAD(thread());
  check_ = ChannelCheck{channelId, 0, 0};
  check_.cseq = getChannelBlackList(static_cast<qint64>(currentUser().userId), static_cast<qint64>(channelId), 0,
                                    kBlackListPageSize);
}

void RoomAgent::onCheckedPage(const QVariant& res, int err_no) {
  if (err_no != 0 || !res.canConvert<GetChannelBlackListResponse>()) {
    endCheck(kEnterFailed);
    return;
  }
  const GetChannelBlackListResponse page = res.value<GetChannelBlackListResponse>();
  const quint64 userId = currentUser().userId;
  // The answer to this very request names another channel: nothing of it can be trusted.
  if (page._channel_id != check_.channelId) {
    endCheck(kEnterFailed);
    return;
  }
  switch (judgePage(page, userId, check_.channelId)) {
    case PageVerdict::Enterable: endCheck(QString()); return;
    case PageVerdict::Banned: endCheck(kBanned); return;
    case PageVerdict::NextPage:
      check_.cseq = getChannelBlackList(static_cast<qint64>(userId), static_cast<qint64>(check_.channelId),
                                        ++check_.page, kBlackListPageSize);
      return;
    case PageVerdict::Unusable: endCheck(kEnterFailed); return;
  }
}

void RoomAgent::endCheck(const QString& refusal) {
  const quint64 channelId = check_.channelId;
  check_ = ChannelCheck();
  emit sig_channelChecked(channelId, refusal);
}

void RoomAgent::slot_onEnterChannel(QVariant, int cseq, int, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  if (cseq == enteringCseq_) enteringCseq_ = 0;
  if (err_msg != QLatin1String("200")) {
    emit sig_closeShowOpenHall();
    emit sig_tipContent(enterRefusal(err_msg));
    return;
  }
  createGUID();
  enteringCseq_ = slot_getUserInfo();
  const quint64 channelId = currentChannelId();
  emit audience_->sig_ChangeChannel();
  emit sig_enterChannelSucced(static_cast<qint64>(channelId));
  {
    QMutexLocker lock(&dataMutex_);
    data_->inRoom = true;
  }
  http_.getChannelInfoAddRecnetList(channelId, currentUser().userId, 0);
}

int RoomAgent::slot_getUserInfo() {
  VY_ASSERT_THREAD(thread());
  GetUserInfo2Request_s request{};
  request.uid = currentUser().userId;
  request.channel_id = currentChannelId();
  return registered(e_GetUserInfo, korvo_.common()->GetUserInfo2(&request));
}

void RoomAgent::slot_onGetUserInfo(QVariant res, int cseq, int err_no, QString) {
  VY_ASSERT_THREAD(thread());
  const bool entering = cseq != 0 && cseq == enteringCseq_;
  if (entering) enteringCseq_ = 0;
  // Without the user's own record the room would stay without its groups and follow-ups.
  if (entering && (err_no != 0 || !res.canConvert<UserInfo>())) {
    failEntering();
    return;
  }
  SHOW_USER_INFO user = currentUser();
  if (!res.canConvert<UserInfo>()) return;
  const UserInfo info = res.value<UserInfo>();
  if (info._uid != user.userId) return;
  const quint64 channelId = currentChannelId();
  room_rules::applyRoomUser(user, info);
  user.nickName = info._calias.trimmed();
  if (user.nickName.isEmpty()) user.nickName = QString::number(info._vyid);
  Logger::instance()->LogDebug(
      QStringLiteral("获取用户信息响应，用户id:%1,房间id：%2,马甲等级[%3],贵族等级为：%4，登录设备为：%5")
          .arg(user.userId)
          .arg(channelId)
          .arg(user.manageLevel)
          .arg(user.nobleLevel)
          .arg(info._platform_type));
  const QJsonObject rearLight = room_rules::rearLightObject(info._rear_light_icon);
  if (const auto noble = room_rules::rearLightLevel(rearLight, "noblelevel")) user.nobleLevel = *noble;
  if (const auto anchor = room_rules::rearLightLevel(rearLight, "anchortype"))
    user.anchorType = room_rules::anchorType(*anchor);
  storeCurrentUser(user);
  http_.getUserInfo(user.userId);
  emit sig_updateShowActUserInfo(QVariant::fromValue(user));
  emit sig_enterChannle(channelId);
  sendEnterChnlRequests();
}

void RoomAgent::sendEnterChnlRequests() {
  const quint64 userId = currentUser().userId;
  const quint64 channelId = currentChannelId();
  SendMsg_RegisterInterestGroupIdRequest(userId, 1, CompereGroup, channelId);
  SendMsg_RegisterInterestGroupIdRequest(userId, 1, CompereGroup, kAllRoomsGroup);
  slot_getShowChannelInfo(static_cast<int>(channelId));
  slot_getChannelWriteLimit(userId, channelId);
  slot_getQueryAccountBalance();
  slot_getChannelManager();
  slot_getGiftConfig();
  slot_getAmusementTask(userId);
  slot_getVipList(channelId);
  slot_getExpendTopUser();
  slot_getChannelNotice(userId, channelId);
  slot_getMicStateInfo(userId, channelId);
  http_.getVideoBg(channelId);
}

int RoomAgent::slot_getMicStateInfo(quint64 userId, quint64 channelId) {
  VY_ASSERT_THREAD(thread());
  Logger::instance()->LogDebug(QStringLiteral("RoomAgent::发送获取麦状态请求。%1,%2").arg(userId).arg(channelId));
  GetMicStateInfoRequest_s request{};
  request.uid = userId;
  request.channel_id = channelId;
  const int cseq = korvo_.common()->GetMicStateInfo(&request);
  micInbox_->stateAsked(cseq);
  return cseq;
}

void RoomAgent::slot_onGetMicStateInfo(QVariant res, int, int err_no, QString err_msg) {
  VY_ASSERT_THREAD(thread());
  if (err_no != 0) {
    micInbox_->endStateAsk(MicAgentInbox::StateEnd::GivenUp);
    Logger::instance()->LogError(
        QStringLiteral("RoomAgent::slot_onGetMicStateInfo()-->error,err_no=%1,err_msg:%2").arg(err_no).arg(err_msg));
    return;
  }
  if (!res.canConvert<carried::GetMicStateInfoResponse_s>()) {
    micInbox_->endStateAsk(MicAgentInbox::StateEnd::GivenUp);
    return;
  }
  const ::GetMicStateInfoResponse_s answer = res.value<carried::GetMicStateInfoResponse_s>().record;
  // The answer for a room left before may come after the next room's ask: that room's agent is
  // made from its own state, and its pushes are kept until then.
  const quint64 channelId = currentChannelId();
  if (answer.channel_id != channelId) {
    Logger::instance()->LogError(QStringLiteral("RoomAgent::slot_onGetMicStateInfo()-->the state of room %1 "
                                                "came while in room %2: dropped")
                                     .arg(answer.channel_id)
                                     .arg(channelId));
    return;
  }
  MicStateInfo state;
  state.channelId = answer.channel_id;
  state.currentMicMode = answer.current_mic_mode;
  state.currentLinkMicMode = answer.current_link_mic_mode != 0;
  state.controlMicState = answer.control_mic_state != 0;
  state.forbidMicState = answer.forbid_mic_state != 0;
  state.anchorUpMicTime = static_cast<int>(answer.anchor_up_mic_time);
  state.anchorRemainMicTime = static_cast<int>(answer.anchor_remain_mic_time);
  state.currentFirstUpMicId = answer.current_first_up_mic_id;
  state.firstIdMediaState = static_cast<int>(answer.first_id_media_state);
  state.currentLinkMicId = answer.current_link_mic_id;
  state.linkIdMediaState = static_cast<int>(answer.link_id_media_state);
  if (state.currentLinkMicId == 0 && state.currentLinkMicMode) {
    state.currentLinkMicMode = false;
    state.linkIdMediaState = 0;
  }
  if (state.currentFirstUpMicId != 0) {
    {
      QMutexLocker lock(&dataMutex_);
      data_->anchor.anchorId = state.currentFirstUpMicId;
    }
    slot_getAnchorInfo();
  }
  replaceMicAgent(state.currentMicMode, false);
  if (micAgent_ == nullptr) {
    micInbox_->endStateAsk(MicAgentInbox::StateEnd::GivenUp);
    return;
  }
  QString host;
  int port = 0;
  {
    QMutexLocker lock(&mediaServerMutex_);
    host = mediaHost_;
    port = mediaPort_;
  }
  emit micAgent_->saveHostWnd(hostWnd_);
  emit micAgent_->saveLinkerWnd(linkerWnd_);
  emit micAgent_->saveGroupChatWnd(groupChatWnd_);
  emit micAgent_->saveAVSrvIPPORT(host, port);
  emit micAgent_->saveMicVolumeWnd(micVolumeWnd_);
  // Whether to connect is judged where the agents connect and report it, after what the agent
  // before this one still does there.
  emit micAgent_->micStateArrived(host, port, state);
  // The answer may be older than the pushes that came meanwhile: the agent hears them after it.
  micInbox_->endStateAsk(MicAgentInbox::StateEnd::Answered);
}

int RoomAgent::slot_setExitChannel(quint64 operator_uid, quint64 channel_id, quint64 by_operator_uid, uint close_type) {
  VY_ASSERT_THREAD(thread());
  const SHOW_USER_INFO user = currentUser();
  const quint64 current = currentChannelId();
  enteringCseq_ = 0;
  micInbox_->endStateAsk(MicAgentInbox::StateEnd::RoomLeft);
  closeRoom(current);
  SendMsg_UnRegisterInterestGroupIdRequest(static_cast<qint64>(user.userId), 1, CompereGroup,
                                           static_cast<qint64>(current));
  SendMsg_UnRegisterInterestGroupIdRequest(static_cast<qint64>(user.userId), 1, CompereGroup,
                                           static_cast<qint64>(kAllRoomsGroup));
  ExitChannelRequest_s request{};
  request.operator_uid = operator_uid;
  request.channel_id = channel_id;
  request.by_operator_uid = by_operator_uid;
  request.close_type_ = static_cast<int32_t>(close_type);
  const int cseq = registered(e_ExitChannel, korvo_.common()->ExitChannel(&request));
  resetRoomData();
  return cseq;
}

void RoomAgent::resetRoomData() {
  {
    QMutexLocker lock(&dataMutex_);
    data_->leave();
  }
  audience_->clearAll();
}

void RoomAgent::slot_onExitChannel(QVariant, int, int, QString) { VY_ASSERT_THREAD(thread()); }

void RoomAgent::slot_goBackToHall() {
  VY_ASSERT_THREAD(thread());
  emit sig_goBackToHall();
}
