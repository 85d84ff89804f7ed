// Fields that a room push and the room answer made from the same message fill alike, whatever
// record holds them: the push records put the push header in front and may carry a few fields
// more, which their own fill adds. Enumerations arrive as their number.
#pragma once

#include "common/record_text.h"
#include "records/room_event_fills.h"
#include "roomserver.pb.h"

namespace talvik {

template <typename Record>
void FillUserInfoFields(const roomserver::user_info& message, Record& record) {
  record.uid = message._uid();
  CopyText(record.header_pic_id, message._header_pic_id());
  CopyText(record.car_id, message._car_id());
  CopyText(record.grow_value, message._grow_value());
  record.gender = NumberOf(message._gender());
  record.platform_type = NumberOf(message._platform_type());
  record.vip_level = message._vip_level();
  record.anchor_level = message._anchor_level();
  record.noble_level = NumberOf(message._noble_level());
  record.channel_manage_level = NumberOf(message._channel_manage_level());
  record.anchor_type = NumberOf(message._anchor_type());
  CopyText(record.calias, message._calias());
  CopyText(record.rear_light_icon, message._rear_light_icon());
  CopyText(record.cidiograph, message._cidiograph());
  record.channel_id = message._channel_id();
  record.government_level = message._government_level();
  record.vyid = message._vyid();
  record.car_type_id = message._car_type_id();
}

// A black-listed user: who listed whom, in which channel.
template <typename Record>
void FillBlackUserFields(const roomserver::hacker_user& message, Record& record) {
  record.uid = message._uid();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  record.channel_id = message._channel_id();
  record.hacker_u = message._hacker_u();
  CopyText(record.hacker_calias, message._hacker_calias());
  record.hacker_vyid = message._hacker_vyid();
  record.set_opt = message._set_opt();
}

// A channel manager as every manager record holds it; the pushes add the ids and names.
template <typename Record>
void FillManagerFields(const roomserver::channel_manage_user_info& message, Record& record) {
  record.uid = message._uid();
  record.vip_lvl = message._vip_lvl();
  record.channel_id = message._channel_id();
  record.gender = NumberOf(message._gender());
  record.channel_manage_level = message._channel_manage_level();
  CopyText(record.calias, message._calias());
  CopyText(record.icontail, message._icontail());
  record.set_opt = message._set_opt();
  record.operator_uid = message._operator_uid();
}

// A user's spending on an anchor, as the ranking and its change push hold it.
template <typename Record>
void FillTopSpenderFields(const roomserver::expend_top_user& message, Record& record) {
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  record.ancher_uid = message._ancher_uid();
  record.expend_kb_sum = message._expend_kb_sum();
  record.noble_level = NumberOf(message._noble_level());
  record.guard_level = message._guard_level();
  CopyText(record.calias, message._calias());
  record.vyid = message._vyid();
  CopyText(record.header_pic_id, message._header_pic_id());
  CopyText(record.ancher_calias, message._ancher_calias());
  record.ancher_vyid = message._ancher_vyid();
}

// The anchor's card, which both the anchor information and the anchor on the microphone carry.
template <typename Message, typename Record>
void FillAnchorCardFields(const Message& message, Record& record) {
  record.user_id = message._user_id();
  CopyText(record.anchor_calias, message._anchor_calias());
  CopyText(record.anchor_rear_light_icon, message._anchor_rear_light_icon());
  record.anchor_type = NumberOf(message._anchor_type());
  record.anchor_union_id = message._anchor_union_id();
  record.anchor_grow_level = message._anchor_grow_level();
  record.anchor_grow_value = message._anchor_grow_value();
  CopyText(record.anchor_header_pic_id, message._anchor_header_pic_id());
  record.anchor_rose_total = message._anchor_rose_total();
  record.anchor_live_notify_total = message._anchor_live_notify_total();
  record.vyid = message._vyid();
  record.current_level_begin_value = message._current_level_begin_value();
  record.next_level_begin_value = message._next_level_begin_value();
}

// The anchor information: the card with the anchor's contract, profile and address.
template <typename Record>
void FillAnchorInfoFields(const roomserver::anchor_info& message, Record& record) {
  FillAnchorCardFields(message, record);
  record.anchor_contract = message._anchor_contract();
  record.operate_opt = message._operate_opt();
  record.age = message._age();
  record.birthday_month = message._birthday_month();
  record.birthday_day = message._birthday_day();
  CopyText(record.constellation, message._constellation());
  CopyText(record.address1, message._address1());
  CopyText(record.address2, message._address2());
  CopyText(record.address3, message._address3());
  CopyText(record.person_explanation, message._person_explanation());
  record.live_notify_me = message._live_notify_me();
}

// A channel's settings text, pointed to rather than copied.
template <typename Record>
void FillChannelSettingsFields(const roomserver::channel_master_info& message, Record& record) {
  record.channel_id = message._channel_id();
  record.channel_set_msg = message._channel_set_msg().c_str();
  record.channel_set_msg_len = LengthOf(message._channel_set_msg());
}

}  // namespace talvik
