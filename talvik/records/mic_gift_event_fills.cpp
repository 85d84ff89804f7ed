// Records of the microphone, gift, amusement, anchor, nobility and configuration events, and the
// elements of their lists.

#include "common/record_text.h"
#include "records/room_event_fills.h"
#include "records/room_record_fields.h"

namespace talvik {

namespace {

// Both gift records open with the same twelve fields.
template <typename Record>
void FillGiftFields(const roomserver::purchase_action_broadcast& message, Record& record) {
  // Record is a template parameter because the two gift records are unrelated types that share
  // only field names. A field renamed in one of them stops that instantiation from compiling
  // rather than leaving the field unfilled.
  record.uid = message._uid();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  // The level is an enumeration in the message and a plain number in the record, hence NumberOf;
  // the ids and counts around it need no conversion.
  record.usr_noble_level = NumberOf(message._usr_noble_level());
  record.ancher_uid = message._ancher_uid();
  CopyText(record.ancher_calias, message._ancher_calias());
  record.ancher_vyid = message._ancher_vyid();
  record.gift_id = message._gift_id();
  record.count = message._count();
  record.channel_id = message._channel_id();
  // Spelled out as 1 or 0 because the message holds a bool and the record a number.
  record.continus_pay = message._continus_pay() ? 1 : 0;
  record.continue_count = message._continue_count();
}

// Both nobility records hold the same fields.
template <typename Message, typename Record>
void FillNobleFields(const Message& message, Record& record) {
  // Message is a template parameter too, since set_noble and renew_noble are separate message
  // types whose accessors happen to have the same names.
  record.uid = message._uid();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  record.channel_id = message._channel_id();
  record.noble_level = NumberOf(message._noble_level());
  record.anchor_id = message._anchor_id();
  record.time = message._time();
}

// A member of an anchor's supporting team, in the list and in the change push alike.
template <typename Message, typename Record>
void FillSupporterFields(const Message& message, Record& record) {
  // The anchor is deliberately not set here: in the list it stands once on the enclosing record,
  // in the change push it stands beside these fields, so each caller writes it where its record
  // has it.
  record.user_id = message._user_id();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  record.intimate_level = message._intimate_level();
  record.intimate_value = message._intimate_value();
}

// Both amusement tasks, flower and heart, name the user and the operator alike.
template <typename Task, typename Record>
void FillAmusementTaskFields(const Task& task, Record& record) {
  // Task is the message nested inside the push, not the push itself. Fields that only one task
  // has, and those of the surrounding push, are left to the caller.
  record.channel_id = task._channel_id();
  record.uid = task._uid();
  record.vyid = task._vyid();
  CopyText(record.calias, task._calias());
  record.user_level = task._user_level();
  record.user_noble = NumberOf(task._user_noble());
  record.operator_uid = task._operator_uid();
  record.operator_vyid = task._operator_vyid();
  CopyText(record.operator_calias, task._operator_calias());
  record.time = task._time();
}

// Copies the mic queue for both microphone pushes. False means the queue does not fit what is left
// of the callback's budget; the count and pointer are then not written. An empty queue is a
// success, with count 0 and a null pointer.
template <typename Message, typename Record>
bool FillMicUsers(const Message& message, Record& record, CallbackArrays& arrays) {
  // CopyList calls FillQueueMicUser once for each user, in the message's order, on elements that
  // start zero-filled. The function is defined further down, so this line relies on its
  // declaration in the header.
  const auto users = CopyList<QueueMicUser_s>(message._mic_users(), arrays, &FillQueueMicUser);
  if (!users) return false;
  // Only the count and the pointer are taken from the local result. The elements belong to arrays,
  // so they outlive this function but not that object.
  record.mic_users_count = users->count;
  record.mic_users = users->elements;
  return true;
}

}  // namespace

// Outside the anonymous namespace because other code fills the same element. Gender, manage level
// and noble level are enumerations and go through NumberOf; anchor_type is assigned directly.
void FillQueueMicUser(const roomserver::queue_mic_user& message, QueueMicUser_s& record) {
  record.uid = message._uid();
  record.gender = NumberOf(message._gender());
  record.channel_manage_level = NumberOf(message._channel_manage_level());
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  CopyText(record.rear_light_icon, message._rear_light_icon());
  CopyText(record.header_pic_id, message._header_pic_id());
  record.noble_level = NumberOf(message._noble_level());
  record.anchor_type = message._anchor_type();
}

// A plain function around the template: CopyList deduces the type of its converter, which it could
// not do from the bare name of a function template.
void FillSupportingTeam(const roomserver::supporting_team& message, SupportingTeam_s& record) {
  FillSupporterFields(message, record);
}

// The anchor is written before the list is tried, so after false the record is partly filled and
// the return value is what tells it from a complete one.
bool FillSupportingTeamList(const roomserver::supporting_team_list& message, SupportingTeamNotify_s& record,
                            CallbackArrays& arrays) {
  record.ancher_uid = message._ancher_uid();
  // Budget is taken for the whole team at once, before the first member is converted. The list
  // therefore arrives complete or not at all, never shortened to what fits.
  const auto team = CopyList<SupportingTeam_s>(message._supporting_team_list(), arrays, &FillSupportingTeam);
  if (!team) return false;
  record.supporting_team_list_count = team->count;
  record.supporting_team_list = team->elements;
  return true;
}

// The record is flat while the message has two levels: user, operator, picture and flower type
// come from the nested task, the VIP level from the push around it.
void FillSendFlower(const roomserver::send_flower_notify& message, SendFlowerNotify_s& record) {
  // If the push carries no task, protobuf returns the default instance here, so the task fields
  // come out as zeros and empty texts rather than through a null reference.
  const roomserver::amusement_task_flower& task = message._flower_task();
  FillAmusementTaskFields(task, record);
  CopyText(record.header_pic_id, task._header_pic_id());
  // Two different counts reach the record. This one is the task's own; flower_count below is the
  // one on the push. Swapping them would still compile.
  record.task_flower_count = task._flower_count();
  record.flower_type = task._flower_type();
  record.vip_level = message._vip_level();
  record.flower_count = message._flower_count();
}

// Built like FillSendFlower: the shared task fields and heart_type come from the nested task, the
// anchor's level and growth values from the push itself.
void FillClickHeart(const roomserver::click_heart_notify& message, ClickHeartNotify_s& record) {
  const roomserver::amusement_task_heart& task = message._heart_task();
  FillAmusementTaskFields(task, record);
  record.heart_type = task._heart_type();
  record.anchor_grow_level = message._anchor_grow_level();
  record.anchor_grow_value = message._anchor_grow_value();
  record.current_level_begin_value = message._current_level_begin_value();
  record.next_level_begin_value = message._next_level_begin_value();
}

// The queue comes last, so the result of FillMicUsers is the result of the whole function, and the
// other fields are already filled even when it is false.
bool FillControlMic(const roomserver::notify_control_mic& message, ControlMicNotify_s& record, CallbackArrays& arrays) {
  record.uid = message._uid();
  CopyText(record.nick_name, message._nick_name());
  record.vyid = message._vyid();
  record.channnel_id = message._channnel_id();
  // The type is an enumeration and is turned into its number; action is assigned without
  // conversion.
  record.type = NumberOf(message._type());
  record.action = message._action();
  return FillMicUsers(message, record, arrays);
}

// Names two users: operator_id, nick_name and vyid describe the operator, and the fields starting
// with to_ the other one. As in FillControlMic, only the queue can make it fail.
bool FillMicControlMenu(const roomserver::notify_mic_control_menu& message, MicControlMenuNotify_s& record,
                        CallbackArrays& arrays) {
  record.operator_id = message._operator_id();
  CopyText(record.nick_name, message._nick_name());
  record.vyid = message._vyid();
  record.to_uid = message._to_uid();
  CopyText(record.to_nick_name, message._to_nick_name());
  record.to_vyid = message._to_vyid();
  record.channel_id = message._channel_id();
  record.action_ = message._action_();
  return FillMicUsers(message, record, arrays);
}

// Adds the user's picture, the action text and the user's level to the twelve shared fields.
void FillSendGift(const roomserver::purchase_action_broadcast& message, SendGiftNotify_s& record) {
  FillGiftFields(message, record);
  CopyText(record.user_header_pic_id, message._user_header_pic_id());
  CopyText(record.action_desc, message._action_desc());
  record.user_level = message._user_level();
}

// Reads the same message type as FillSendGift but keeps only the shared fields. Picture, action
// text and user level are dropped because this function does not copy them, even when the message
// has them.
void FillGiftContinueEnd(const roomserver::purchase_action_broadcast& message, GiftContinueEndNotify_s& record) {
  FillGiftFields(message, record);
}

void FillExpendTopUserChange(const roomserver::expend_top_user& message, ExpendTopUserChangeNotify_s& record) {
  FillTopSpenderFields(message, record);
}

void FillSetAnchorInfo(const roomserver::anchor_info& message, SetAnchorInfoNotify_s& record) {
  FillAnchorInfoFields(message, record);
}

// One member in the same shape as an element of the supporting-team list, with the anchor's id
// placed on the record itself.
void FillChangeSupportingTeam(const roomserver::change_supporting_team& message, ChangeSupportingTeamNotify_s& record) {
  record.ancher_uid = message._ancher_uid();
  FillSupporterFields(message, record);
}

// The list is copied whatever result says, so a result other than the expected one can still come
// with user ids.
bool FillVoiceUserChanged(const roomserver::free_audio_response& message, VoiceUserChangedNotify_s& record,
                          CallbackArrays& arrays) {
  record.result = message._result();
  record.channel_id = message._channel_id();
  // Ids are plain numbers, so the converter only assigns. With 64 bytes of the 64 MiB budget
  // already used, (67108864 - 64) / 8 = 8388600 ids fit and one more is refused. Binding a
  // reference to an element is fine here: it lies in an aligned array, not in a packed record.
  const auto users =
      CopyList<uint64_t>(message._user_ids(), arrays, [](uint64_t id, uint64_t& element) { element = id; });
  if (!users) return false;
  record.user_ids_count = users->count;
  record.user_ids = users->elements;
  return true;
}

void FillAnchorMicStarted(const roomserver::mic_anchor_info& message, AnchorMicStartedNotify_s& record) {
  FillAnchorCardFields(message, record);
}

void FillSetNoble(const roomserver::set_noble& message, SetNobleNotify_s& record) { FillNobleFields(message, record); }

void FillRenewNoble(const roomserver::renew_noble& message, RenewNobleNotify_s& record) {
  FillNobleFields(message, record);
}

void FillLiveStarted(const roomserver::live_started_notify& message, LiveStartedNotify_s& record) {
  record.anchor_id = message._anchor_id();
  record.channel_id = message._channel_id();
  CopyText(record.anchor_calias, message._anchor_calias());
  CopyText(record.anchor_header_pic_id, message._anchor_header_pic_id());
  record.vyid = message._vyid();
  record.anchor_union_id = message._anchor_union_id();
  record.view_type = message._view_type();
}

// This record names only the channel; unlike FillForbidAnchorMic it carries no user name or vyid.
void FillForbidChannelMic(const roomserver::forbid_channel_mic& message, ForbidChannelMicNotify_s& record) {
  record.channelid = message._channelid();
  record.duration = message._duration();
  CopyText(record.cause, message._cause());
}

void FillForbidAnchorMic(const roomserver::forbid_anchor_mic_notify& message, ForbidAnchorMicNotify_s& record) {
  record.anchor_id = message._anchor_id();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  record.duration = message._duration();
  CopyText(record.cause, message._cause());
}

// The JSON is not copied. The record points into the message's own string, so the message must
// stay alive and unchanged for as long as the record is read.
void FillSetGift(const roomserver::global_gift_conf& message, SetGiftNotify_s& record) {
  record.gift_json = message._gift_json().c_str();
  // The length counts bytes without the terminating zero. For an empty text it is 0, while the
  // pointer is still valid and leads to that zero.
  record.gift_json_len = LengthOf(message._gift_json());
}

// Borrows its text from the message under the same lifetime rule as FillSetGift.
void FillSetControlGlobal(const roomserver::level_control& message, SetControlGlobalNotify_s& record) {
  record.json = message._json().c_str();
  record.json_len = LengthOf(message._json());
}

// Pointer and length must come from the same string, here _json(), since the length is the only
// sign of where the text ends if it contains a zero byte.
void FillUpdateCarConfig(const roomserver::global_car_config& message, UpdateCarConfigNotify_s& record) {
  record.json = message._json().c_str();
  record.json_len = LengthOf(message._json());
}

// Also borrowed. The JSON is passed on unread, so malformed text reaches the handler just as it
// arrived.
void FillSetUpdateConfig(const roomserver::global_update_conf& message, SetUpdateConfigNotify_s& record) {
  record.update_json = message._update_json().c_str();
  record.update_json_len = LengthOf(message._update_json());
}

}  // namespace talvik
