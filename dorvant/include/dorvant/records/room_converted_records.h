// The room answers and pushes that the room hub carries as records of the agent library's own:
// plain values that own every text and list, so a queued signal can take them to the agents
// after the signalling client has freed its record. Each is named after the signalling record
// it is made from (without the "_s"); fields keep the room server's message names and widths.
// Texts are UTF-8 unless a field says "local 8-bit"; lists are QLists in the server's order.
// A push record begins with the push header of the group message that carried it.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>

// Where a room push came from: the group message that carried it.
struct PushHeader {
  quint64 group_id = 0;
  quint64 from_user_id = 0;
  quint32 message_pts = 0;
};

// --- Answers -----------------------------------------------------------------------------

struct GetChannelInfoResponse {
  quint64 _channel_id = 0;
  qint32 _short_id = 0;
  QString _channel_set_msg;  // the channel's settings document
  qint32 _channel_set_msg_len = 0;
};

// A user as the room server describes him; also each entry of the audience pages.
struct UserInfo {
  quint64 _uid = 0;
  QString _header_pic_id;
  QString _car_id;
  QString _grow_value;
  qint32 _gender = 0;
  qint32 _platform_type = 0;
  quint32 _vip_level = 0;
  quint32 _anchor_level = 0;
  qint32 _noble_level = 0;
  qint32 _channel_manage_level = 0;
  qint32 _anchor_type = 0;
  QString _calias;
  QString _rear_light_icon;  // a JSON object with "noblelevel", "anchortype", ...
  QString _cidiograph;
  quint64 _channel_id = 0;
  quint32 _government_level = 0;
  quint64 _vyid = 0;
  quint64 _car_type_id = 0;
};

// The 24 fields of the anchor message.
struct GetAnchorInfoResponse {
  quint64 _user_id = 0;
  QString _anchor_calias;
  QString _anchor_rear_light_icon;
  qint32 _anchor_type = 0;
  quint64 _anchor_union_id = 0;
  quint64 _anchor_grow_level = 0;
  quint64 _anchor_grow_value = 0;
  QString _anchor_header_pic_id;
  quint64 _anchor_rose_total = 0;
  quint64 _anchor_live_notify_total = 0;
  quint32 _anchor_contract = 0;
  quint32 _operate_opt = 0;
  quint32 _age = 0;
  quint32 _birthday_month = 0;
  quint32 _birthday_day = 0;
  QString _constellation;
  QString _address1;
  QString _address2;
  QString _address3;
  QString _person_explanation;
  quint64 _vyid = 0;
  quint32 _live_notify_me = 0;
  quint64 _current_level_begin_value = 0;
  quint64 _next_level_begin_value = 0;
};

struct ChannelManageUserInfo {
  quint64 _uid = 0;
  quint64 _vip_lvl = 0;
  quint64 _channel_id = 0;
  qint32 _gender = 0;
  quint32 _channel_manage_level = 0;
  QString _calias;
  QString _icontail;
  quint32 _set_opt = 0;
  quint64 _operator_uid = 0;
};

struct GetChannelManagerResponse {
  quint64 _channel_id = 0;
  qint32 count = 0;
  QList<ChannelManageUserInfo> manage_list;
};

struct GetChannelNoticeResponse {
  quint64 _uid = 0;
  quint64 _channel_id = 0;
  QString _channel_noitce;  // local 8-bit
};

struct GetUserBlackListResponse {
  quint64 _uid = 0;
  QList<quint64> hacker_msg_u;
  QList<quint64> hacker_voice_u;
  quint64 _operator_opt = 0;
};

// One entry of a channel's black list.
struct HackerUser {
  quint64 _uid = 0;
  QString _calias;
  quint64 _vyid = 0;
  quint64 _channel_id = 0;
  quint64 _hacker_u = 0;
  QString _hacker_calias;
  quint64 _hacker_vyid = 0;
  quint64 _set_opt = 0;
};

struct GetChannelBlackListResponse {
  quint64 _channel_id = 0;
  QList<HackerUser> hacker_user;
};

// The acknowledgement of a setting request.
struct CommandAcknowledgement {
  quint64 _uid = 0;
  quint64 _channel_id = 0;
  quint64 _ancher_uid = 0;
  quint64 _process_flag = 0;
};
// Setting a user's or a channel's black list.
struct SetUserBlackListResponse : CommandAcknowledgement {};
struct SetLiveNotifyMeResponse : CommandAcknowledgement {};
struct SetChannelLimitUserResponse : CommandAcknowledgement {};

struct GetAmusementTaskResponse {
  quint64 _uid = 0;
  quint64 _time = 0;
  quint32 _amusement_level = 0;
  quint32 _amusement_value = 0;
  quint32 _amusement_task_level = 0;
  quint32 _amusement_current_task_step = 0;
  quint32 _amusement_current_task_number = 0;
  quint32 _flower = 0;
  quint32 _heart = 0;
  quint32 _current_level_start_value = 0;
  quint32 _next_level_start_value = 0;
};

struct SetAmusementTaskFlowerResponse {
  quint64 _user_id = 0;
  quint64 _anchor_id = 0;
  quint32 _amusement_inc_value = 0;
  GetAmusementTaskResponse _task;
};

struct SetAmusementTaskHeartResponse {
  quint64 _user_id = 0;
  quint64 _anchor_id = 0;
  quint32 _intimate_level = 0;
  quint32 _intimate_value = 0;
  quint32 _rank = 0;
  quint32 _intimate_inc_value = 0;
  quint32 _amusement_inc_value = 0;
  quint32 _anchor_grow_inc_value = 0;
  GetAmusementTaskResponse _task;
};

struct NotifyLiveStartResponse {
  qint32 _result = 0;
  quint64 _anchor_id = 0;
  quint64 _channel_id = 0;
};

struct SupportingTeamUser {
  quint64 _user_id = 0;
  QString _calias;
  quint64 _vyid = 0;
  quint32 _intimate_level = 0;
  quint32 _intimate_value = 0;
};

struct GetSupportTeamsResponse {
  quint64 _ancher_uid = 0;
  qint32 count = 0;
  QList<SupportingTeamUser> supporting_team_list;
};

struct GetIntimateResponse {
  quint64 _user_id = 0;
  quint64 _ancher_uid = 0;
  quint32 _intimate_level = 0;
  quint32 _intimate_value = 0;
  quint32 _rank = 0;
};

// One top spender of a room.
struct ExpendTopUser {
  quint64 _uid = 0;
  quint64 _channel_id = 0;
  quint64 _ancher_uid = 0;
  quint64 _expend_kb_sum = 0;
  qint32 _noble_level = 0;
  quint32 _guard_level = 0;
  QString _calias;
  quint64 _vyid = 0;
  QString _header_pic_id;
  QString _ancher_calias;
  quint64 _ancher_vyid = 0;
};

struct GetExpendTopUserResponse {
  qint32 count = 0;
  QList<ExpendTopUser> users;
};

struct UnionChannel {
  quint64 _channel_id = 0;
  quint64 _channel_integral = 0;
  qint32 _channel_manage_level = 0;
  QString _channel_name;
};

struct GetChannelUnionListResponse {
  quint64 _uid = 0;
  qint32 count = 0;
  QList<UnionChannel> union_channel_list;
};

// A page of the audience, or of the robots.
struct GetOnlineUserInfoResponse {
  quint64 _channel_id = 0;
  quint64 _index = 0;
  quint32 _singlepack_count = 0;
  quint32 _online_count = 0;
  qint32 count = 0;
  QList<UserInfo> online_user_info;
};

struct AccountInfo {
  double _remain = 0;
  quint32 _currency = 0;
};

struct QueryAccountBalanceResponse {
  quint64 _uid = 0;
  qint32 count = 0;
  QList<AccountInfo> info;
};

struct VipTopUser {
  quint64 _uid = 0;
  quint64 _channel_id = 0;
  quint64 _ancher_uid = 0;
  qint32 _noble_level = 0;
  quint32 _guard_level = 0;
  QString _calias;
  quint64 _vyid = 0;
};

struct GetVipUsersResponse {
  quint64 _channel_id = 0;
  qint32 count = 0;
  QList<VipTopUser> vip_user;
};

struct GetChannelLimitUserListResponse {
  quint64 _channelid = 0;
  qint32 limit_msg_count = 0;
  QList<quint64> limit_msg_u;
  qint32 limit_voice_count = 0;
  QList<quint64> limit_voice_u;
};

// --- Pushes ------------------------------------------------------------------------------

// A user came online in the room, or a user's data changed.
struct UserOnlineNotify : PushHeader, UserInfo {};

struct ExitChannelNotify : PushHeader {
  quint64 _operator_uid = 0;
  QString _operator_nick_name;
  quint64 _operator_vyid = 0;
  quint64 _channel_id = 0;
  quint64 _by_operator_uid = 0;
  QString _by_operator_nick_name;
  quint64 _by_operator_vyid = 0;
  quint32 _close_type_ = 0;
};

struct SupportingTeamNotify : PushHeader {
  quint64 _ancher_uid = 0;
  qint32 count = 0;
  QList<SupportingTeamUser> supporting_team_list;
};

struct ChangeSupportingTeamNotify : PushHeader {
  quint64 _ancher_uid = 0;
  quint64 _user_id = 0;
  QString _calias;
  quint64 _vyid = 0;
  quint32 _intimate_level = 0;
  quint32 _intimate_value = 0;
};

struct SendFlowerNotify : PushHeader {
  quint64 _uid = 0;
  quint64 _channel_id = 0;
  quint64 _operator_uid = 0;
  QString _calias;
  quint64 _vyid = 0;
  QString _operator_calias;
  quint64 _operator_vyid = 0;
  quint32 _flower_count = 0;  // the task's count
  quint64 _time = 0;
  quint32 _vip_level = 0;
  quint64 flower_count = 0;  // the push's own count
};

struct ClickHeartNotify : PushHeader {
  quint64 _uid = 0;
  quint64 _channel_id = 0;
  quint64 _operator_uid = 0;
  QString _calias;
  quint64 _vyid = 0;
  QString _operator_calias;
  quint64 _operator_vyid = 0;
  quint64 _time = 0;
  quint64 _anchor_grow_level = 0;
  quint64 _anchor_grow_value = 0;
  quint64 _current_level_begin_value = 0;
  quint64 _next_level_begin_value = 0;
};

// A gift given in the room, and the end of a run of the same gift.
struct SendGiftNotify : PushHeader {
  quint64 _uid = 0;
  QString _calias;
  quint64 _vyid = 0;
  quint32 _usr_noble_level = 0;
  quint64 _ancher_uid = 0;
  QString _ancher_calias;
  quint64 _ancher_vyid = 0;
  quint32 _gift_id = 0;
  quint32 _count = 0;
  quint64 _channel_id = 0;
  bool _continus_pay = false;
  quint32 _continue_count = 0;
};
struct GiftContinueEndNotify : SendGiftNotify {};

struct SetGiftNotify : PushHeader {
  QString gift_json;  // the gift configuration document
};

struct SetChannelInfoNotify : PushHeader {
  quint64 _channel_id = 0;
  QString _channel_set_msg;
  qint32 _channel_set_msg_len = 0;
};

struct SetChannelBaseInfoNotify : PushHeader {
  quint64 _uid = 0;
  quint64 _channel_id = 0;
  QString _channel_noitce;  // local 8-bit
  qint32 _channel_noitce_len = 0;
};

// A manager appointed, changed or removed; both pushes carry the same fields.
struct SetChannelManagerNotify : PushHeader {
  quint64 _uid = 0;
  quint64 _vip_lvl = 0;
  quint64 _channel_id = 0;
  quint32 _gender = 0;
  quint32 _channel_manage_level = 0;
  QString _calias;
  quint64 _vyid = 0;
  QString _icontail;
  quint32 _set_opt = 0;
  quint64 _operator_uid = 0;
  QString _operator_calias;
  quint64 _operator_vyid = 0;
};
struct ChannelManageUserInfoNotify : SetChannelManagerNotify {};

struct SetChannelBlackUserNotify : PushHeader {
  quint64 _uid = 0;  // the manager
  QString _calias;
  quint64 _vyid = 0;
  quint64 _channel_id = 0;
  quint64 _hacker_u = 0;  // the user banned or let in again
  QString _hacker_calias;
  quint64 _hacker_vyid = 0;
  quint64 _set_opt = 0;  // 1 added to the black list
  QString _why;
};

struct SetChannelLimitUserNotify : PushHeader {
  quint64 _channelid = 0;
  quint64 _uid = 0;
  quint64 _operator_uid = 0;
  QString _calias;
  quint64 _vyid = 0;
  QString _operator_calias;
  quint64 _operator_vyid = 0;
  quint64 _operator_type = 0;
  quint64 _operator_opt = 0;
};

struct ChannelWriteLimitNotify : PushHeader {
  quint64 _channelid = 0;
  quint64 _uid = 0;  // the manager who set it
  QString _calias;
  quint64 _vyid = 0;
  quint64 _operator_opt = 0;  // the limit
};

struct SetAnchorInfoNotify : PushHeader, GetAnchorInfoResponse {};

struct ExpendTopUserChangeNotify : PushHeader, ExpendTopUser {};

struct KickChannelUserNotify : PushHeader {
  quint64 _uid = 0;
  quint64 _operator_uid = 0;
  QString _calias;
  QString _operator_calias;
  quint64 _vyid = 0;
  quint64 _operator_vyid = 0;
  quint64 _channel_id = 0;
  quint32 _duration = 0;  // seconds
  QString _reason;
};

struct ShoutTrumpetNotify : PushHeader {
  quint64 _uid = 0;
  quint64 _channel_id = 0;
  QString _msg;  // local 8-bit
  quint64 _time = 0;
  QString _calias;
  quint64 _vyid = 0;
};

struct FrozenChannelNotify : PushHeader {
  quint64 _channelid = 0;
  quint64 _operator_uid = 0;
  QString _reason;
  quint64 _duration = 0;
};

struct FrozenUserNotify : PushHeader {
  quint64 _uid = 0;
  quint64 _operator_uid = 0;
  QString _reason;
};

// A noble rank bought, or renewed; both pushes carry the same fields.
struct SetNobleNotify : PushHeader {
  quint64 _uid = 0;
  QString _calias;
  quint64 _vyid = 0;
  quint64 _channel_id = 0;
  quint32 _noble_level = 0;
  quint64 _anchor_id = 0;
  quint64 _time = 0;
};
struct RenewNobleNotify : SetNobleNotify {};

struct LiveStartedNotify : PushHeader {
  quint64 _anchor_id = 0;
  quint64 _channel_id = 0;
  QString _anchor_calias;
  QString _anchor_header_pic_id;
  quint64 _vyid = 0;
  quint64 _anchor_union_id = 0;
  quint32 _view_type = 0;
};

struct SubscribeLiveCountNotify : PushHeader {
  quint64 _ancher_uid = 0;
  quint64 _channel_id = 0;
  quint64 _count = 0;
};

struct QuitUnionChannelNotify : PushHeader {
  quint64 _uid = 0;
  quint64 _channel_id = 0;
  QString _calias;
  quint64 _vyid = 0;
};

struct UpdateCarConfigNotify : PushHeader {
  QString json;  // the car configuration document
};

struct SetBroadcastNotify : PushHeader {
  quint64 _channel_id = 0;
  qint32 channel_manage_level_count = 0;
  QList<quint32> _channel_manage_level;
  quint32 _font = 0;
  quint32 _font_size = 0;
  quint32 _font_colour = 0;
  QString _broadcast_msg;
  quint64 _uid = 0;
  QString _calias;
  quint64 _vyid = 0;
};

// --- Red packets -------------------------------------------------------------------------

// A user as the red-packet service describes him.
struct PackUserInfo {
  quint64 user_id = 0;
  quint64 user_vy = 0;
  QString nickname;
  QString avatar_id;
  quint32 gender = 0;
  quint64 cute_vy = 0;
  quint32 noble_level = 0;
  quint32 vip_level = 0;
};

// One red packet, with its sender.
struct PackInfoItem : PackUserInfo {
  QString pack_id;
  quint32 send_time = 0;  // seconds
  QString wishing;
  quint32 status = 0;
};

// What one receiver got.
struct FortuneInfoItem : PackUserInfo {
  quint32 receive_time = 0;   // seconds
  QString receive_time_text;  // local "yyyy-MM-dd HH:mm:ss", in lucky lists only
  double money = 0;
  bool best_flag = false;
};

struct GrabRedPackResponse {
  qint32 code = 0;  // the service's result, 0 for success
  QString msg;
  quint64 user_id = 0;
  QString pack_id;
};

struct OpenRedPackResponse {
  qint32 code = 0;
  QString msg;
  quint64 user_id = 0;
  QString pack_id;
  double money = 0;
  quint32 time = 0;
};

struct GetRedPackListResponse {
  qint32 code = 0;
  QString msg;
  QList<PackInfoItem> red_packs;
  quint64 user_id = 0;
  quint64 channel_id = 0;
  quint32 from_position = 0;
  qint32 count = 0;
};

struct GetRPLuckyListResponse {
  qint32 code = 0;
  QString msg;
  quint64 user_id = 0;
  QString pack_id;
  double total_money = 0;
  quint32 total_num = 0;
  quint32 receive_number = 0;
  quint32 spend_time = 0;
  quint32 from_position = 0;
  qint32 count = 0;
  QList<FortuneInfoItem> pack_fortunes;
};

// Carries no sender of the group message.
struct OpenRedPackNotify {
  quint64 group_id = 0;
  quint32 message_pts = 0;
  PackUserInfo sender;
  qint32 best_fortunes_count = 0;
  QList<FortuneInfoItem> best_fortunes;
};

struct SendRedPackNotify : PushHeader {
  PackInfoItem red_pack;
  bool is_notify_all_channel = false;
  double total_money = 0;
  quint32 receiver_type = 0;
  qint32 receivers_info_len = 0;
  QString receivers_info;  // a JSON object naming the channel ("channelId", "channelName")
};

// A notice to every channel: a group push notice of the service (kind told by `cmd`: "OpenNobility",
// "KeepNobility", "GetGift", ...) or a red packet announced by the room server ("RedPacket").
// The last three fields are filled for red packets only.
struct ChannelNotifyInfo {
  QString cmd;
  quint64 userId = 0;  // the sender of a red packet
  quint64 channelId = 0;
  qint32 showType = 0;
  qint32 notifyType = 0;  // 3 for red packets
  QString nickName;
  qint32 time = 0;
  qint32 nobility = 0;
  qint32 giftId = 0;
  qint32 count = 0;
  qint32 group = 0;
  double total_money = 0;
  QString channelIdText;
  QString channelName;
};

Q_DECLARE_METATYPE(GetChannelInfoResponse)
Q_DECLARE_METATYPE(UserInfo)
Q_DECLARE_METATYPE(GetAnchorInfoResponse)
Q_DECLARE_METATYPE(GetChannelManagerResponse)
Q_DECLARE_METATYPE(GetChannelNoticeResponse)
Q_DECLARE_METATYPE(GetUserBlackListResponse)
Q_DECLARE_METATYPE(GetChannelBlackListResponse)
Q_DECLARE_METATYPE(SetUserBlackListResponse)
Q_DECLARE_METATYPE(SetLiveNotifyMeResponse)
Q_DECLARE_METATYPE(SetChannelLimitUserResponse)
Q_DECLARE_METATYPE(GetAmusementTaskResponse)
Q_DECLARE_METATYPE(SetAmusementTaskFlowerResponse)
Q_DECLARE_METATYPE(SetAmusementTaskHeartResponse)
Q_DECLARE_METATYPE(NotifyLiveStartResponse)
Q_DECLARE_METATYPE(GetSupportTeamsResponse)
Q_DECLARE_METATYPE(GetIntimateResponse)
Q_DECLARE_METATYPE(GetExpendTopUserResponse)
Q_DECLARE_METATYPE(GetChannelUnionListResponse)
Q_DECLARE_METATYPE(GetOnlineUserInfoResponse)
Q_DECLARE_METATYPE(QueryAccountBalanceResponse)
Q_DECLARE_METATYPE(GetVipUsersResponse)
Q_DECLARE_METATYPE(GetChannelLimitUserListResponse)
Q_DECLARE_METATYPE(UserOnlineNotify)
Q_DECLARE_METATYPE(ExitChannelNotify)
Q_DECLARE_METATYPE(SupportingTeamNotify)
Q_DECLARE_METATYPE(ChangeSupportingTeamNotify)
Q_DECLARE_METATYPE(SendFlowerNotify)
Q_DECLARE_METATYPE(ClickHeartNotify)
Q_DECLARE_METATYPE(SendGiftNotify)
Q_DECLARE_METATYPE(GiftContinueEndNotify)
Q_DECLARE_METATYPE(SetGiftNotify)
Q_DECLARE_METATYPE(SetChannelInfoNotify)
Q_DECLARE_METATYPE(SetChannelBaseInfoNotify)
Q_DECLARE_METATYPE(SetChannelManagerNotify)
Q_DECLARE_METATYPE(ChannelManageUserInfoNotify)
Q_DECLARE_METATYPE(SetChannelBlackUserNotify)
Q_DECLARE_METATYPE(SetChannelLimitUserNotify)
Q_DECLARE_METATYPE(ChannelWriteLimitNotify)
Q_DECLARE_METATYPE(SetAnchorInfoNotify)
Q_DECLARE_METATYPE(ExpendTopUserChangeNotify)
Q_DECLARE_METATYPE(KickChannelUserNotify)
Q_DECLARE_METATYPE(ShoutTrumpetNotify)
Q_DECLARE_METATYPE(FrozenChannelNotify)
Q_DECLARE_METATYPE(FrozenUserNotify)
Q_DECLARE_METATYPE(SetNobleNotify)
Q_DECLARE_METATYPE(RenewNobleNotify)
Q_DECLARE_METATYPE(LiveStartedNotify)
Q_DECLARE_METATYPE(SubscribeLiveCountNotify)
Q_DECLARE_METATYPE(QuitUnionChannelNotify)
Q_DECLARE_METATYPE(UpdateCarConfigNotify)
Q_DECLARE_METATYPE(SetBroadcastNotify)
Q_DECLARE_METATYPE(GrabRedPackResponse)
Q_DECLARE_METATYPE(OpenRedPackResponse)
Q_DECLARE_METATYPE(GetRedPackListResponse)
Q_DECLARE_METATYPE(GetRPLuckyListResponse)
Q_DECLARE_METATYPE(OpenRedPackNotify)
Q_DECLARE_METATYPE(SendRedPackNotify)
Q_DECLARE_METATYPE(ChannelNotifyInfo)
