// Requests of the microphone, gifts, money, moderation, levels and anchors.
#include "common/record_text.h"
#include "show/enum_ranges.h"
#include "show/room_request_builders.h"

namespace talvik {

roomserver::mic_control_menu BuildControlMenuMic(const ControlMenuMicRequest_s& record) {
  roomserver::mic_control_menu message;
  message.set__operator_id(record.operator_id);
  message.set__to_uid(record.to_uid);
  message.set__channel_id(record.channel_id);
  message.set__action_(record.action_);
  return message;
}

// Refuses a type outside 0 to 5 before any message is built: 5 passes, while 6 or -1 gives an
// empty optional. action and serial_num are not tested.
std::optional<roomserver::control_mic> BuildControlMicQueue(const ControlMicQueueRequest_s& record) {
  if (!kMicControlTypes.Holds(record.type)) return std::nullopt;
  roomserver::control_mic message;
  message.set__uid(record.uid);
  message.set__channel_id(record.channel_id);
  // The setter takes the enum, and C++ does not convert an integer to one implicitly, hence the
  // cast. It relies on the range test above; if the enum gains a value, kMicControlTypes has to
  // grow with it or that value stays refused.
  message.set__type(static_cast<roomserver::mic_control_type>(record.type));
  message.set__action(record.action);
  message.set__serial_num(record.serial_num);
  return message;
}

// The currency is sent as the host gave it, with no range test, unlike the enumerated fields
// elsewhere among these builders.
roomserver::usr_account_query_req BuildQueryAccountBalance(const QueryAccountBalanceRequest_s& record) {
  roomserver::usr_account_query_req message;
  message.set__uid(record.uid);
  message.set__currency(record.currency);
  return message;
}

roomserver::request_car_config BuildGetCarConfig(const GetCarConfigRequest_s& record) {
  roomserver::request_car_config message;
  message.set__uid(record.uid);
  return message;
}

// time and duration are copied in whatever unit the record uses; nothing is converted here. uid
// and operator_uid are separate fields of the same message, so take care not to swap them.
roomserver::kick_channel_user BuildKickChannelUser(const KickChannelUserRequest_s& record) {
  roomserver::kick_channel_user message;
  message.set__uid(record.uid);
  message.set__operator_uid(record.operator_uid);
  message.set__channel_id(record.channel_id);
  message.set__time(record.time);
  message.set__duration(record.duration);
  message.set__reason(FieldText(record.reason));
  return message;
}

// Filters the list of manager levels first and sets the remaining fields only if something is
// left. With levels {2, 9, 2} the 9 is dropped and the message carries 2, 2; with {9} alone the
// record is refused. The range used is the full one, 0 to 8, not the narrower
// kChannelManageLevels.
std::optional<roomserver::channel_broadcast> BuildSetBroadcast(const SetBroadcastRequest_s& record) {
  // Must come before the loop, which reads levels[0] as soon as level_count is above 0. A null
  // pointer with a count of 0 gets past this line, but the loop then reads nothing and the size
  // test below refuses the record.
  if (record.levels == nullptr && record.level_count > 0) return std::nullopt;
  roomserver::channel_broadcast message;
  // Levels the server does not know are left out; duplicates go out as often as given.
  for (int32_t i = 0; i < record.level_count; ++i) {
    // Taken as a plain integer so that it can be range-tested before it is turned into the enum.
    const int32_t level = record.levels[i];
    if (kManageLevels.Holds(level)) message.add__channel_manage_level(static_cast<roomserver::manage_level>(level));
  }
  // Tests what was actually added, not level_count, so it catches an empty list as well as one
  // whose levels were all out of range. Without it a broadcast would go out that names no level.
  if (message._channel_manage_level_size() == 0) return std::nullopt;
  message.set__channel_id(record.channel_id);
  message.set__font(record.font);
  message.set__font_size(record.font_size);
  message.set__font_colour(record.font_colour);
  message.set__broadcast_msg(FieldText(record.broadcast_msg));
  message.set__uid(record.uid);
  message.set__calias(FieldText(record.calias));
  message.set__vyid(record.vyid);
  return message;
}

roomserver::request_free_audio_users BuildGetFreeVoiceUserList(const GetFreeVoiceUserListRequest_s& record) {
  roomserver::request_free_audio_users message;
  message.set__user_id(record.user_id);
  message.set__channel_id(record.channel_id);
  return message;
}

roomserver::request_free_audio BuildRequestFreeVoice(const RequestFreeVoiceRequest_s& record) {
  roomserver::request_free_audio message;
  message.set__user_id(record.user_id);
  message.set__channel_id(record.channel_id);
  message.set__action(record.action);
  return message;
}

roomserver::shout_trumpet BuildShoutTrumpet(const ShoutTrumpetRequest_s& record) {
  roomserver::shout_trumpet message;
  message.set__uid(record.uid);
  message.set__channel_id(record.channel_id);
  message.set__msg(FieldText(record.msg));
  message.set__time(record.time);
  message.set__calias(FieldText(record.calias));
  message.set__vyid(record.vyid);
  return message;
}

roomserver::notify_live_start BuildNotifyLiveStart(const NotifyLiveStartRequest_s& record) {
  roomserver::notify_live_start message;
  message.set__anchor_id(record.anchor_id);
  message.set__channel_id(record.channel_id);
  return message;
}

// Both parties are described in one message: the plain uid, calias and vyid, and the same three
// with the operator_ prefix. operator_type and operator_opt are copied untested.
roomserver::channel_limit_user BuildSetChannelLimitUser(const SetChannelLimitUserRequest_s& record) {
  roomserver::channel_limit_user message;
  message.set__channelid(record.channelid);
  message.set__uid(record.uid);
  message.set__operator_uid(record.operator_uid);
  message.set__calias(FieldText(record.calias));
  message.set__vyid(record.vyid);
  message.set__operator_calias(FieldText(record.operator_calias));
  message.set__operator_vyid(record.operator_vyid);
  message.set__operator_type(record.operator_type);
  message.set__operator_opt(record.operator_opt);
  return message;
}

roomserver::channel_typewriting BuildSetChannelWriteLimit(const SetChannelWriteLimitRequest_s& record) {
  roomserver::channel_typewriting message;
  message.set__uid(record.uid);
  message.set__channelid(record.channelid);
  message.set__calias(FieldText(record.calias));
  message.set__vyid(record.vyid);
  message.set__operator_opt(record.operator_opt);
  return message;
}

roomserver::global_gift_conf_request BuildGetGlobalGiftConf(const GetGlobalGiftConfRequest_s& record) {
  roomserver::global_gift_conf_request message;
  message.set__uid(record.uid);
  message.set__channel_id(record.channel_id);
  return message;
}

// A request for no gifts is refused, not sent empty. The ids themselves are not checked: {5, 5, 8}
// goes out as 5, 5, 8, in the order given and with the duplicate kept.
std::optional<roomserver::global_gift_info_request> BuildGetGlobalGiftInfo(const GetGlobalGiftInfoRequest_s& record) {
  if (record.gift_count == 0) return std::nullopt;
  // Keeps the loop below from reading through a null list.
  if (record.gift_ids == nullptr && record.gift_count > 0) return std::nullopt;
  roomserver::global_gift_info_request message;
  message.set__uid(record.uid);
  message.set__channel_id(record.channel_id);
  for (int32_t i = 0; i < record.gift_count; ++i) message.add__gift_id(record.gift_ids[i]);
  return message;
}

// An unknown level is refused here, whereas the noble and anchor builders fall back to level 0.
// For example 8 is sent and 9 gives an empty optional, so the caller has to handle the missing
// message.
std::optional<roomserver::level_control_vest_request> BuildGetLevelControlVest(
    const GetLevelControlVestRequest_s& record) {
  if (!kManageLevels.Holds(record.manage_level)) return std::nullopt;
  roomserver::level_control_vest_request message;
  message.set__uid(record.uid);
  message.set__manage_level(static_cast<roomserver::manage_level>(record.manage_level));
  return message;
}

// vip_level is a plain number in this message, not an enum, so it needs no cast and is sent
// without a range test.
roomserver::level_control_vip_request BuildGetLevelControlVip(const GetLevelControlVipRequest_s& record) {
  roomserver::level_control_vip_request message;
  message.set__uid(record.uid);
  message.set__vip_level(record.vip_level);
  return message;
}

// The noble and anchor tables are asked for level 0 when the level is unknown.
roomserver::level_control_noble_request BuildGetLevelControlNoble(const GetLevelControlNobleRequest_s& record) {
  roomserver::level_control_noble_request message;
  message.set__uid(record.uid);
  // Both branches yield the same enum type, so the field is set either way: 7 is sent as it is,
  // while 8 or -1 becomes null_lvl. The caller gets no sign that its value was replaced.
  message.set__noble_level(kNobleLevels.Holds(record.noble_level)
                               ? static_cast<roomserver::NobleLel>(record.noble_level)
                               : roomserver::null_lvl);
  return message;
}

// Follows the same pattern as the noble table, with the shorter range 0 to 3: an anchor_type of 4
// is asked for as anchor_null.
roomserver::level_control_anchor_request BuildGetLevelControlAnchor(const GetLevelControlAnchorRequest_s& record) {
  roomserver::level_control_anchor_request message;
  message.set__uid(record.uid);
  message.set__anchor_type(kAnchorTypes.Holds(record.anchor_type)
                               ? static_cast<roomserver::AnchorType>(record.anchor_type)
                               : roomserver::anchor_null);
  return message;
}

roomserver::live_anchor_req BuildGetLiveAnchorList(const GetLiveAnchorListRequest_s& record) {
  roomserver::live_anchor_req message;
  message.set__uid(record.uid);
  return message;
}

roomserver::quit_union_channel BuildUserQuitUnion(const UserQuitUnionRequest_s& record) {
  roomserver::quit_union_channel message;
  message.set__uid(record.uid);
  message.set__channel_id(record.channel_id);
  return message;
}

// The record's camel-case names (channelId, beginTime) map to all-lowercase message fields. The
// sender is given as anchorId; there is no uid field to fill.
roomserver::anchor_heartbeat BuildAnchorHeartbeat(const AnchorHeartbeatRequest_s& record) {
  roomserver::anchor_heartbeat message;
  message.set__channelid(record.channelId);
  message.set__anchorid(record.anchorId);
  message.set__begintime(record.beginTime);
  message.set__duration(record.duration);
  return message;
}

}  // namespace talvik
