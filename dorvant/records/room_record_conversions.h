// Builds the room hub's own records (dorvant/records/room_converted_records.h) from the
// signalling client's callback records. Each function copies everything it keeps, so what it
// returns stays valid after the callback has returned and the client has freed its record.
// Fixed texts are read up to their first zero and never past their field; counted lists are
// read up to their count (none when the count is 0 or less, or the pointer is null).
//
// Threads: pure functions, callable from any thread.
#pragma once

#include "dorvant/records/room_converted_records.h"

#include "korvo/notify_records.h"
#include "korvo/room_records.h"

namespace convert {

// Answers.
GetChannelInfoResponse from(const GetChannelInfoResponse_s& r);
UserInfo from(const UserInfo_s& r);
GetAnchorInfoResponse from(const GetAnchorInfoResponse_s& r);
GetChannelManagerResponse from(const GetChannelManagerResponse_s& r);
GetChannelNoticeResponse from(const GetChannelNoticeResponse_s& r);
GetUserBlackListResponse from(const GetUserBlackListResponse_s& r);
GetChannelBlackListResponse from(const GetChannelBlackListResponse_s& r);
GetAmusementTaskResponse from(const GetAmusementTaskResponse_s& r);
SetAmusementTaskFlowerResponse from(const SetAmusementTaskFlowerResponse_s& r);
SetAmusementTaskHeartResponse from(const SetAmusementTaskHeartResponse_s& r);
NotifyLiveStartResponse from(const NotifyLiveStartResponse_s& r);
GetSupportTeamsResponse from(const GetSupportTeamsResponse_s& r);
GetIntimateResponse from(const GetIntimateResponse_s& r);
GetExpendTopUserResponse from(const GetExpendTopUserResponse_s& r);
GetChannelUnionListResponse from(const GetChannelUnionListResponse_s& r);
GetOnlineUserInfoResponse from(const GetOnlineUserInfoResponse_s& r);
QueryAccountBalanceResponse from(const QueryAccountBalanceResponse_s& r);
GetVipUsersResponse from(const GetVipUsersResponse_s& r);
GetChannelLimitUserListResponse from(const GetChannelLimitUserListResponse_s& r);
// The acknowledgements that share the setting requests' answer record.
template <typename Acknowledgement>
Acknowledgement acknowledgement(const cmd_resp& r) {
  Acknowledgement a;
  a._uid = r.uid;
  a._channel_id = r.channel_id;
  a._ancher_uid = r.ancher_uid;
  a._process_flag = r.process_flag;
  return a;
}
SetChannelLimitUserResponse from(const SetChannelLimitUserResponse_s& r);

// Pushes.
UserOnlineNotify from(const UserOnlineNotify_s& r);
ExitChannelNotify from(const ExitChannelNotify_s& r);
SupportingTeamNotify from(const SupportingTeamNotify_s& r);
ChangeSupportingTeamNotify from(const ChangeSupportingTeamNotify_s& r);
SendFlowerNotify from(const SendFlowerNotify_s& r);
ClickHeartNotify from(const ClickHeartNotify_s& r);
SendGiftNotify from(const SendGiftNotify_s& r);
GiftContinueEndNotify from(const GiftContinueEndNotify_s& r);
SetGiftNotify from(const SetGiftNotify_s& r);
SetChannelInfoNotify from(const SetChannelInfoNotify_s& r);
SetChannelBaseInfoNotify from(const SetChannelBaseInfoNotify_s& r);
SetChannelManagerNotify from(const SetChannelManagerNotify_s& r);
ChannelManageUserInfoNotify from(const ChannelManageUserInfoNotify_s& r);
SetChannelBlackUserNotify from(const SetChannelBlackUserNotify_s& r);
SetChannelLimitUserNotify from(const SetChannelLimitUserNotify_s& r);
ChannelWriteLimitNotify from(const ChannelWriteLimitNotify_s& r);
SetAnchorInfoNotify from(const SetAnchorInfoNotify_s& r);
ExpendTopUserChangeNotify from(const ExpendTopUserChangeNotify_s& r);
KickChannelUserNotify from(const KickChannelUserNotify_s& r);
ShoutTrumpetNotify from(const ShoutTrumpetNotify_s& r);
FrozenChannelNotify from(const FrozenChannelNotify_s& r);
FrozenUserNotify from(const FrozenUserNotify_s& r);
SetNobleNotify from(const SetNobleNotify_s& r);
RenewNobleNotify from(const RenewNobleNotify_s& r);
LiveStartedNotify from(const LiveStartedNotify_s& r);
SubscribeLiveCountNotify from(const SubscribeLiveCountNotify_s& r);
QuitUnionChannelNotify from(const QuitUnionChannelNotify_s& r);
UpdateCarConfigNotify from(const UpdateCarConfigNotify_s& r);
SetBroadcastNotify from(const SetBroadcastNotify_s& r);

// Red packets.
GrabRedPackResponse from(const GrabRedPackResponse_t& r);
OpenRedPackResponse from(const OpenRedPackResponse_t& r);
GetRedPackListResponse from(const GetRedPackListResponse_t& r);
GetRPLuckyListResponse from(const GetLuckyListResponse_t& r);
OpenRedPackNotify from(const OpenRedPackNotify_t& r);
SendRedPackNotify from(const SendRedPackNotify_t& r);
// The all-channel notice of a red packet: sender, money, and the channel that receivers_info
// names ("channelId" and "channelName", numbers taken as their decimal text).
ChannelNotifyInfo channelNotice(const SendRedPackNotify& notify);

// The texts the text answers carry: the document a record points to, empty when there is none.
QString text(const char* bytes, qint64 length);
QString text(const char* zeroTerminated);

}  // namespace convert
