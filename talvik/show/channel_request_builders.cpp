// Requests of channels, users and channel management.
#include "common/record_text.h"
#include "show/enum_ranges.h"
#include "show/room_request_builders.h"

namespace talvik {

// The record's cmd goes out as a PlatformType. A number outside kPlatformTypes gives std::nullopt
// before any message is built, because static_cast changes the type without checking the value.
std::optional<roomserver::enter_info> BuildEnterChannel(const EnterChannelRequest_s& record) {
  if (!kPlatformTypes.Holds(record.cmd)) return std::nullopt;
  roomserver::enter_info message;
  message.set__channel_id(record.channel_id);
  message.set__uid(record.uid);
  message.set__cmd(static_cast<roomserver::PlatformType>(record.cmd));
  message.set__vyid(record.vyid);
  return message;
}

// The settings travel as a pointer and a length, the form FillChannelSettingsFields also gives a
// record. The caller must keep channel_set_msg_len readable bytes behind the pointer during the
// call; the message then holds its own copy.
std::optional<roomserver::channel_master_info> BuildSetChannelInfo(const SetChannelInfoRequest_s& record) {
  // A null pointer with a length of 5, say, promises bytes that are not there, so the record is
  // refused. Null with length 0 passes and sets an empty text, and the conditional below keeps
  // std::string from being built from a null pointer.
  if (record.channel_set_msg == nullptr && record.channel_set_msg_len > 0) return std::nullopt;
  roomserver::channel_master_info message;
  message.set__channel_id(record.channel_id);
  // The settings are bytes, zeros included.
  message.set__channel_set_msg(record.channel_set_msg == nullptr
                                   ? std::string()
                                   : std::string(record.channel_set_msg, record.channel_set_msg_len));
  return message;
}

// Sets the same eighteen fields that FillUserInfoFields copies out of a user_info, so a field
// added on one side has to be added on the other to make the round trip.
std::optional<roomserver::user_info> BuildSetUserInfo(const SetUserInfoRequest_s& record) {
  // The five enumerated fields are tested together before the message is made: one bad number
  // refuses the whole record. The levels vip_level, anchor_level and government_level are sent as
  // plain numbers and have no range here.
  if (!kGenderTypes.Holds(record.gender) || !kPlatformTypes.Holds(record.platform_type) ||
      !kNobleLevels.Holds(record.noble_level) || !kChannelManageLevels.Holds(record.channel_manage_level) ||
      !kAnchorTypes.Holds(record.anchor_type)) {
    return std::nullopt;
  }
  roomserver::user_info message;
  message.set__uid(record.uid);
  message.set__header_pic_id(FieldText(record.header_pic_id));
  message.set__car_id(FieldText(record.car_id));
  message.set__grow_value(FieldText(record.grow_value));
  message.set__gender(static_cast<roomserver::GenderType>(record.gender));
  message.set__platform_type(static_cast<roomserver::PlatformType>(record.platform_type));
  message.set__vip_level(record.vip_level);
  message.set__anchor_level(record.anchor_level);
  message.set__noble_level(static_cast<roomserver::NobleLel>(record.noble_level));
  message.set__channel_manage_level(static_cast<roomserver::manage_level>(record.channel_manage_level));
  message.set__anchor_type(static_cast<roomserver::AnchorType>(record.anchor_type));
  message.set__calias(FieldText(record.calias));
  message.set__rear_light_icon(FieldText(record.rear_light_icon));
  message.set__cidiograph(FieldText(record.cidiograph));
  message.set__channel_id(record.channel_id);
  message.set__government_level(record.government_level);
  message.set__vyid(record.vyid);
  message.set__car_type_id(record.car_type_id);
  return message;
}

// No field here is cast to an enumeration, so this returns a plain message and has no case to
// refuse. The why text goes out with the request, though FillBlackUserFields does not copy it into
// a record.
roomserver::hacker_user BuildSetChannelBlackList(const SetChannelBlackListRequest_s& record) {
  roomserver::hacker_user message;
  message.set__uid(record.uid);
  message.set__calias(FieldText(record.calias));
  message.set__vyid(record.vyid);
  message.set__channel_id(record.channel_id);
  message.set__hacker_u(record.hacker_u);
  message.set__hacker_calias(FieldText(record.hacker_calias));
  message.set__hacker_vyid(record.hacker_vyid);
  message.set__set_opt(record.set_opt);
  message.set__why(FieldText(record.why));
  return message;
}

// Two users are named, one by uid, calias and vyid and one by the operator_ fields. The time is
// the record's own value; no clock is read here.
roomserver::amusement_task_flower BuildSetAmusementTaskFlower(const SetAmusementTaskFlowerRequest_s& record) {
  roomserver::amusement_task_flower message;
  message.set__channel_id(record.channel_id);
  message.set__uid(record.uid);
  message.set__calias(FieldText(record.calias));
  message.set__vyid(record.vyid);
  message.set__operator_uid(record.operator_uid);
  message.set__operator_calias(FieldText(record.operator_calias));
  message.set__operator_vyid(record.operator_vyid);
  message.set__flower_count(record.flower_count);
  message.set__flower_type(record.flower_type);
  message.set__time(record.time);
  return message;
}

roomserver::channel_manage_req BuildGetChannelManager(const GetChannelManagerRequest_s& record) {
  roomserver::channel_manage_req message;
  message.set__channel_id(record.channel_id);
  return message;
}

roomserver::channel_base_info BuildSetChannelNotice(const SetChannelNoticeRequest_s& record) {
  roomserver::channel_base_info message;
  message.set__uid(record.uid);
  message.set__channel_id(record.channel_id);
  message.set__channel_noitce(FieldText(record.channel_noitce));
  return message;
}

roomserver::live_notify_me BuildSetLiveNotifyMe(const SetLiveNotifyMeRequest_s& record) {
  roomserver::live_notify_me message;
  message.set__uid(record.uid);
  message.set__channel_id(record.channel_id);
  message.set__ancher_uid(record.ancher_uid);
  message.set__check_opt(record.check_opt);
  return message;
}

// Only close_type_ can cause a refusal. The operator_ and by_operator_ values are two separate
// parties and must not be swapped, since nothing here compares them.
std::optional<roomserver::user_close> BuildExitChannel(const ExitChannelRequest_s& record) {
  if (!kCloseTypes.Holds(record.close_type_)) return std::nullopt;
  roomserver::user_close message;
  message.set__operator_uid(record.operator_uid);
  message.set__operator_nick_name(FieldText(record.operator_nick_name));
  message.set__operator_vyid(record.operator_vyid);
  message.set__channel_id(record.channel_id);
  message.set__by_operator_uid(record.by_operator_uid);
  message.set__by_operator_nick_name(FieldText(record.by_operator_nick_name));
  message.set__by_operator_vyid(record.by_operator_vyid);
  message.set__close_type_(static_cast<roomserver::close_type>(record.close_type_));
  return message;
}

roomserver::channel_master_req BuildGetChannelInfo(const GetChannelInfoRequest_s& record) {
  roomserver::channel_master_req message;
  message.set__channel_id(record.channel_id);
  return message;
}

// Sets the operator's and the managed user's ids and names, but not vip_lvl, gender or icontail,
// which FillManagerFields reads from the same message type.
std::optional<roomserver::channel_manage_user_info> BuildSetChannelManageUserInfo(
    const SetChannelManageUserInfoRequest_s& record) {
  if (!kChannelManageLevels.Holds(record.channel_manage_level)) return std::nullopt;
  roomserver::channel_manage_user_info message;
  message.set__operator_uid(record.operator_uid);
  message.set__uid(record.uid);
  message.set__channel_id(record.channel_id);
  // The message holds this level as a plain number, not as the enumeration that user_info uses,
  // hence the cast to uint32_t. The range test above therefore has to stand on its own: the
  // field's type would not show a wrong level.
  message.set__channel_manage_level(static_cast<uint32_t>(record.channel_manage_level));
  message.set__set_opt(record.set_opt);
  message.set__calias(FieldText(record.calias));
  message.set__vyid(record.vyid);
  message.set__operator_calias(FieldText(record.operator_calias));
  message.set__operator_vyid(record.operator_vyid);
  return message;
}

roomserver::user_collection_channel BuildSetCollectionUserChannel(const SetCollectionUserChannelRequest_s& record) {
  roomserver::user_collection_channel message;
  message.set__uid(record.uid);
  // The message's channel field is repeated while the record names one channel, so the list always
  // goes out with exactly one entry.
  message.add__channel_id(record.channel_id);
  message.set__set_opt(record.set_opt);
  message.set__remarks(FieldText(record.remarks));
  return message;
}

roomserver::amusement_task_heart BuildSetAmusementTaskHeart(const SetAmusementTaskHeartRequest_s& record) {
  roomserver::amusement_task_heart message;
  message.set__uid(record.uid);
  message.set__operator_uid(record.operator_uid);
  message.set__channel_id(record.channel_id);
  message.set__heart_type(record.heart_type);
  return message;
}

// The flags choose which of the message's two repeated lists receives hacker_uid. The record
// carries a single user, so a message holds at most one entry.
roomserver::user_hacker_user_list BuildSetUserBlackList(const SetUserBlackListRequest_s& record) {
  constexpr uint32_t kVoiceList = 0x1;
  // This is bit 4, the value 16, not the bit next to kVoiceList. Flags of 2 match neither list.
  constexpr uint32_t kMessageList = 0x10;
  roomserver::user_hacker_user_list message;
  message.set__uid(record.uid);
  // The voice list is tested first and wins: flags 0x11 add the user to the voice list alone, 0x10
  // to the message list. With neither bit set both lists stay empty, and the message is still
  // returned with uid and operator_opt.
  if ((record.flags & kVoiceList) != 0) {
    message.add__hacker_voice_u(record.hacker_uid);
  } else if ((record.flags & kMessageList) != 0) {
    message.add__hacker_msg_u(record.hacker_uid);
  }
  message.set__operator_opt(record.operator_opt);
  return message;
}

// The gift, count and currency are copied as they stand, and the plain return type means that this
// step has no way to refuse a record.
roomserver::gift_expand_req BuildSendGift(const SendGiftRequest_s& record) {
  roomserver::gift_expand_req message;
  message.set__uid(record.uid);
  message.set__ancher_uid(record.ancher_uid);
  message.set__channel_id(record.channel_id);
  message.set__gift_id(record.gift_id);
  message.set__count(record.count);
  message.set__currency(record.currency);
  return message;
}

}  // namespace talvik
