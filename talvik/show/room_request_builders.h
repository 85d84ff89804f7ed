// Room request messages built from the host's records: channels, users, channel management,
// the microphone, gifts, levels and anchors. Pure functions: every field a record carries is set
// (present even when 0 or empty), and nothing else. A builder that returns an empty optional
// refuses the record (a value outside what the server accepts, or a list pointer missing for a
// count above 0): nothing may be sent for it.
#pragma once

#include <optional>

#include "korvo/room_records.h"
#include "roomserver.pb.h"

namespace talvik {

// The generic query: the command says what is asked, the record's shape which fields are set.
template <typename Record>
roomserver::cmd_req UserQuery(const Record& record) {
  roomserver::cmd_req message;
  message.set__uid(record.uid);
  return message;
}

template <typename Record>
roomserver::cmd_req ChannelQuery(const Record& record) {
  roomserver::cmd_req message = UserQuery(record);
  message.set__channel_id(record.channel_id);
  return message;
}

// uid2: the channel's anchor, or the second user of the query.
template <typename Record>
roomserver::cmd_req UserPairQuery(const Record& record) {
  roomserver::cmd_req message = ChannelQuery(record);
  message.set__uid2(record.uid2);
  return message;
}

// A page of the user's own list; 32-bit page fields are zero-extended.
template <typename Record>
roomserver::cmd_req UserPageQuery(const Record& record) {
  roomserver::cmd_req message = UserQuery(record);
  message.set__index(record.index);
  message.set__singlepack_count(record.singlepack_count);
  return message;
}

template <typename Record>
roomserver::cmd_req ChannelPageQuery(const Record& record) {
  roomserver::cmd_req message = UserPageQuery(record);
  message.set__channel_id(record.channel_id);
  return message;
}

// The channel alone; the record's uid is not sent.
template <typename Record>
roomserver::cmd_req_by_channel ChannelOnlyQuery(const Record& record) {
  roomserver::cmd_req_by_channel message;
  message.set__channel_id(record.channel_id);
  return message;
}

// Channels, users and channel management.
std::optional<roomserver::enter_info> BuildEnterChannel(const EnterChannelRequest_s& record);
std::optional<roomserver::channel_master_info> BuildSetChannelInfo(const SetChannelInfoRequest_s& record);
std::optional<roomserver::user_info> BuildSetUserInfo(const SetUserInfoRequest_s& record);
roomserver::hacker_user BuildSetChannelBlackList(const SetChannelBlackListRequest_s& record);
roomserver::amusement_task_flower BuildSetAmusementTaskFlower(const SetAmusementTaskFlowerRequest_s& record);
roomserver::channel_manage_req BuildGetChannelManager(const GetChannelManagerRequest_s& record);
roomserver::channel_base_info BuildSetChannelNotice(const SetChannelNoticeRequest_s& record);
roomserver::live_notify_me BuildSetLiveNotifyMe(const SetLiveNotifyMeRequest_s& record);
std::optional<roomserver::user_close> BuildExitChannel(const ExitChannelRequest_s& record);
roomserver::channel_master_req BuildGetChannelInfo(const GetChannelInfoRequest_s& record);
std::optional<roomserver::channel_manage_user_info> BuildSetChannelManageUserInfo(
    const SetChannelManageUserInfoRequest_s& record);
roomserver::user_collection_channel BuildSetCollectionUserChannel(const SetCollectionUserChannelRequest_s& record);
roomserver::amusement_task_heart BuildSetAmusementTaskHeart(const SetAmusementTaskHeartRequest_s& record);
roomserver::user_hacker_user_list BuildSetUserBlackList(const SetUserBlackListRequest_s& record);
roomserver::gift_expand_req BuildSendGift(const SendGiftRequest_s& record);

// The microphone, gifts, money, moderation, levels and anchors.
roomserver::mic_control_menu BuildControlMenuMic(const ControlMenuMicRequest_s& record);
std::optional<roomserver::control_mic> BuildControlMicQueue(const ControlMicQueueRequest_s& record);
roomserver::usr_account_query_req BuildQueryAccountBalance(const QueryAccountBalanceRequest_s& record);
roomserver::request_car_config BuildGetCarConfig(const GetCarConfigRequest_s& record);
roomserver::kick_channel_user BuildKickChannelUser(const KickChannelUserRequest_s& record);
std::optional<roomserver::channel_broadcast> BuildSetBroadcast(const SetBroadcastRequest_s& record);
roomserver::request_free_audio_users BuildGetFreeVoiceUserList(const GetFreeVoiceUserListRequest_s& record);
roomserver::request_free_audio BuildRequestFreeVoice(const RequestFreeVoiceRequest_s& record);
roomserver::shout_trumpet BuildShoutTrumpet(const ShoutTrumpetRequest_s& record);
roomserver::notify_live_start BuildNotifyLiveStart(const NotifyLiveStartRequest_s& record);
roomserver::channel_limit_user BuildSetChannelLimitUser(const SetChannelLimitUserRequest_s& record);
roomserver::channel_typewriting BuildSetChannelWriteLimit(const SetChannelWriteLimitRequest_s& record);
roomserver::global_gift_conf_request BuildGetGlobalGiftConf(const GetGlobalGiftConfRequest_s& record);
std::optional<roomserver::global_gift_info_request> BuildGetGlobalGiftInfo(const GetGlobalGiftInfoRequest_s& record);
std::optional<roomserver::level_control_vest_request> BuildGetLevelControlVest(
    const GetLevelControlVestRequest_s& record);
roomserver::level_control_vip_request BuildGetLevelControlVip(const GetLevelControlVipRequest_s& record);
roomserver::level_control_noble_request BuildGetLevelControlNoble(const GetLevelControlNobleRequest_s& record);
roomserver::level_control_anchor_request BuildGetLevelControlAnchor(const GetLevelControlAnchorRequest_s& record);
roomserver::live_anchor_req BuildGetLiveAnchorList(const GetLiveAnchorListRequest_s& record);
roomserver::quit_union_channel BuildUserQuitUnion(const UserQuitUnionRequest_s& record);
roomserver::anchor_heartbeat BuildAnchorHeartbeat(const AnchorHeartbeatRequest_s& record);

}  // namespace talvik
