// Records of the channel, user and moderation events.

#include "records/room_event_fills.h"

#include "common/record_text.h"
#include "records/room_record_fields.h"

namespace talvik {

namespace {

// Both manager pushes name the manager and the operator too.
template <typename Record>
void FillManagerPushFields(const roomserver::channel_manage_user_info& message, Record& record) {
  // The fields common to manager records come first from FillManagerFields; the lines below add
  // what the two pushes carry beyond them, the manager's vyid and the operator's name and vyid.
  FillManagerFields(message, record);
  record.vyid = message._vyid();
  CopyText(record.operator_calias, message._operator_calias());
  record.operator_vyid = message._operator_vyid();
}

}  // namespace

// A thin wrapper that gives the shared template a fixed message and record type, so that the event
// has a plain function of its own.
void FillUserOnline(const roomserver::user_info& message, UserOnlineNotify_s& record) {
  FillUserInfoFields(message, record);
}

void FillOnlineUserCount(const roomserver::online_user_count& message, OnlineUserCountNotify_s& record) {
  record.user_count = message._user_count();
}

// All the work is in FillChannelSettingsFields, so a change there also affects whatever other
// records are filled through it.
void FillSetChannelInfo(const roomserver::channel_master_info& message, SetChannelInfoNotify_s& record) {
  FillChannelSettingsFields(message, record);
}

// Two parallel groups of id, name and vyid, told apart only by the prefixes operator_ and
// by_operator_. Each is copied under its own name; mixing them up would compile and exchange the
// two users.
void FillExitChannel(const roomserver::user_close& message, ExitChannelNotify_s& record) {
  record.operator_uid = message._operator_uid();
  CopyText(record.operator_nick_name, message._operator_nick_name());
  record.operator_vyid = message._operator_vyid();
  record.channel_id = message._channel_id();
  record.by_operator_uid = message._by_operator_uid();
  CopyText(record.by_operator_nick_name, message._by_operator_nick_name());
  record.by_operator_vyid = message._by_operator_vyid();
  // The close type is the one enumeration in this message and is stored as its number.
  record.close_type_ = NumberOf(message._close_type_());
}

void FillSubscribeLiveCount(const roomserver::live_notify_me_count& message, SubscribeLiveCountNotify_s& record) {
  record.ancher_uid = message._ancher_uid();
  record.channel_id = message._channel_id();
  record.count = message._count();
}

// The notice is borrowed rather than copied: the record is usable only while the message lives
// unchanged, but the text is not cut to a field size.
void FillSetChannelBaseInfo(const roomserver::channel_base_info& message, SetChannelBaseInfoNotify_s& record) {
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  record.channel_noitce = message._channel_noitce().c_str();
  // The length is taken from the same string as the pointer, in bytes and without the terminating
  // zero.
  record.channel_noitce_len = LengthOf(message._channel_noitce());
}

// Same message type and same fields as FillChannelManageUserInfo. Only the record type differs,
// which is why both go through one template.
void FillSetChannelManager(const roomserver::channel_manage_user_info& message, SetChannelManagerNotify_s& record) {
  FillManagerPushFields(message, record);
}

void FillChannelManageUserInfo(const roomserver::channel_manage_user_info& message,
                               ChannelManageUserInfoNotify_s& record) {
  FillManagerPushFields(message, record);
}

// The text stays in the message and the record holds its address, unlike FillSetBroadcast, which
// copies its text into the record.
void FillSetChannelBroadcast(const roomserver::channel_sys_broadcast& message, SetChannelBroadcastNotify_s& record) {
  record.channel_id = message._channel_id();
  record.broadcast_msg = message._broadcast_msg().c_str();
  record.broadcast_msg_len = LengthOf(message._broadcast_msg());
}

// The reason is added here because FillBlackUserFields covers only what this record shares with
// others.
void FillSetChannelBlackUser(const roomserver::hacker_user& message, SetChannelBlackUserNotify_s& record) {
  FillBlackUserFields(message, record);
  CopyText(record.why, message._why());
}

// Holds the kicked user and the operator side by side, each with id, name and vyid; the fields
// without a prefix are the kicked user's.
void FillKickChannelUser(const roomserver::kick_user_notify& message, KickChannelUserNotify_s& record) {
  record.uid = message._uid();
  record.operator_uid = message._operator_uid();
  CopyText(record.calias, message._calias());
  CopyText(record.operator_calias, message._operator_calias());
  record.vyid = message._vyid();
  record.operator_vyid = message._operator_vyid();
  record.channel_id = message._channel_id();
  record.duration = message._duration();
  CopyText(record.reason, message._reason());
}

// All five texts are copied into fixed fields, so a long content or url arrives shortened, with
// nothing in the record to show it. The three times are passed on as they came, without checking
// their order.
void FillBroadcastMsg(const roomserver::broadcast_msg& message, BroadcastMsgNotify_s& record) {
  record.uid = message._uid();
  CopyText(record.title, message._title());
  CopyText(record.content, message._content());
  CopyText(record.url, message._url());
  CopyText(record.pic, message._pic());
  record.type = message._type();
  record.addtime = message._addtime();
  record.pubtime = message._pubtime();
  record.endtime = message._endtime();
  record.stat = message._stat();
  CopyText(record.putname, message._putname());
}

// The one filler in this file that can fail, because it is the only one with a list. The list is
// tried right after the channel id, so on false nothing else has been written.
bool FillSetBroadcast(const roomserver::channel_broadcast& message, SetBroadcastNotify_s& record,
                      CallbackArrays& arrays) {
  record.channel_id = message._channel_id();
  // protobuf hands out the elements of a repeated enumeration as int, so the converter takes an
  // int and casts it. Each level takes 4 bytes of the budget, so three levels take 12.
  const auto levels = CopyList<uint32_t>(message._channel_manage_level(), arrays,
                                         [](int level, uint32_t& element) { element = static_cast<uint32_t>(level); });
  if (!levels) return false;
  // With no levels in the message the count is 0 and the pointer null, and the function goes on to
  // fill the rest and returns true.
  record.channel_manage_level_count = levels->count;
  record.channel_manage_level = levels->elements;
  record.font = message._font();
  record.font_size = message._font_size();
  record.font_colour = message._font_colour();
  // Copied and cut to the field, so this text, unlike the list above, needs neither the message
  // nor the arrays later.
  CopyText(record.broadcast_msg, message._broadcast_msg());
  record.uid = message._uid();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  return true;
}

// The message text and the name are both copied into the record, so it can be read without the
// message.
void FillShoutTrumpet(const roomserver::shout_trumpet& message, ShoutTrumpetNotify_s& record) {
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  CopyText(record.msg, message._msg());
  record.time = message._time();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
}

// The duration is copied without conversion or check; its unit is whatever the message uses.
void FillFrozenChannel(const roomserver::frozen_channel& message, FrozenChannelNotify_s& record) {
  record.channelid = message._channelid();
  record.operator_uid = message._operator_uid();
  CopyText(record.reason, message._reason());
  record.duration = message._duration();
}

// Names the limited user and the operator. operator_type and operator_opt are assigned directly,
// without the NumberOf step that enumerations get elsewhere in this file.
void FillSetChannelLimitUser(const roomserver::channel_limit_user& message, SetChannelLimitUserNotify_s& record) {
  record.channelid = message._channelid();
  record.uid = message._uid();
  record.operator_uid = message._operator_uid();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  CopyText(record.operator_calias, message._operator_calias());
  record.operator_vyid = message._operator_vyid();
  record.operator_type = message._operator_type();
  record.operator_opt = message._operator_opt();
}

// Close to FillSetChannelLimitUser, but this record has no operator id or name, only operator_opt.
void FillChannelWriteLimit(const roomserver::channel_typewriting& message, ChannelWriteLimitNotify_s& record) {
  record.channelid = message._channelid();
  record.uid = message._uid();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  record.operator_opt = message._operator_opt();
}

void FillUserUpdateVyid(const roomserver::user_apply_vyid& message, UserUpdateVyidNotify_s& record) {
  record.uid = message._uid();
  record.vyid = message._vyid();
}

void FillUserSignVip(const roomserver::user_sign_vip_notify& message, UserSignVipNotify_s& record) {
  record.uid = message._uid();
  record.vip_level = message._vip_level();
}

// The record has no marker for fields the message left out: an unset name or picture arrives as an
// empty text, the same as one set to empty.
void FillUserUpdateBaseInfo(const roomserver::set_user_base_info& message, UserUpdateBaseInfoNotify_s& record) {
  record.uid = message._uid();
  CopyText(record.calias, message._calias());
  record.gerder = NumberOf(message._gerder());
  CopyText(record.header_pic_id, message._header_pic_id());
  CopyText(record.cidiograph, message._cidiograph());
}

void FillUserUpdateCar(const roomserver::user_update_car& message, UserUpdateCarNotify_s& record) {
  record.uid = message._uid();
  record.car_type_id = message._car_type_id();
}

// The user counterpart of FillFrozenChannel, with the same operator, duration and reason.
void FillFrozenUser(const roomserver::frozen_user& message, FrozenUserNotify_s& record) {
  record.uid = message._uid();
  record.operator_uid = message._operator_uid();
  record.duration = message._duration();
  CopyText(record.reason, message._reason());
}

void FillQuitUnionChannel(const roomserver::quit_union_notify& message, QuitUnionChannelNotify_s& record) {
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
}

// opt is passed on uninterpreted, so short_id is filled the same way whatever opt says.
void FillShortId(const roomserver::shortId_notify& message, ShortIdNotify_s& record) {
  record.channel_id = message._channel_id();
  record.opt = message._opt();
  record.short_id = message._short_id();
}

}  // namespace talvik
