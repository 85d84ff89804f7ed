/*
 * Turns parsed server messages into the records handed to the host. Answers of fixed shape are
 * returned by value from a zeroed record. Answers with lists fill a ListAnswer instead: the
 * elements are built in its arrays first, then its record receives the pointer and count along
 * with the single fields. These builders return false when a list could not be built, and in that
 * case they have not touched the record. The record points into the arrays, so the two have to be
 * kept together for as long as the host reads them.
 */
#include "show_callback/channel_answers.h"

#include "common/record_text.h"
#include "records/room_record_fields.h"

namespace talvik {

namespace {

// Fills one element; MakeChannelUnions passes it to ElementList as the per-element step. It sets
// the fields it knows and does not clear the record itself.
void FillUnionChannel(const roomserver::union_channel& message, UnionChannel_s& record) {
  record.channel_id = message._channel_id();
  record.channel_integral = message._channel_integral();
  record.channel_manage_level = message._channel_manage_level();
  CopyText(record.channel_name, message._channel_name());
  record.channel_short_id = message._channel_short_id();
}

}  // namespace

// errno goes through Low16 on its way to err_no, while the other fields are assigned as they
// arrive.
EnterChannelResponse_s MakeEnterChannel(const roomserver::enter_info_resp& message) {
  EnterChannelResponse_s record{};
  record.channel_id = message._channel_id();
  record.uid = message._uid();
  record.sys_timer = message._sys_timer();
  record.err_no = Low16(message._errno());
  return record;
}

// The close type is passed on as received: unlike values going out to the server, it is not
// range-tested here.
ExitChannelResponse_s MakeExitChannel(const roomserver::user_close_resp& message) {
  ExitChannelResponse_s record{};
  record.operator_uid = message._operator_uid();
  record.channel_id = message._channel_id();
  record.by_operator_uid = message._by_operator_uid();
  record.close_type = message._close_type_();
  return record;
}

// The shared filler sets the channel settings, and short_id is added separately afterwards. A new
// settings field belongs in the filler, not here.
GetChannelInfoResponse_s MakeChannelInfo(const roomserver::channel_master_info& message) {
  GetChannelInfoResponse_s record{};
  FillChannelSettingsFields(message, record);
  record.short_id = message._short_id();
  return record;
}

GetChannelNoticeResponse_s MakeChannelNotice(const roomserver::channel_base_info& message) {
  GetChannelNoticeResponse_s record{};
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  CopyText(record.channel_noitce, message._channel_noitce());
  return record;
}

// The record type is named as a request although it is filled from a received message here; just
// the channel and the text are set.
SendSysBroadcastMsgRequest_s MakeSysBroadcast(const roomserver::channel_sys_broadcast& message) {
  SendSysBroadcastMsgRequest_s record{};
  record.channel_id = message._channel_id();
  CopyText(record.broadcast_msg, message._broadcast_msg());
  return record;
}

// Uses the same filler as the elements of MakeOnlineUsers, so a single user and a listed user
// carry the same fields, and a change to the filler reaches both.
UserInfo_s MakeUserInfo(const roomserver::user_info& message) {
  UserInfo_s record{};
  FillUserInfoFields(message, record);
  return record;
}

// count is taken from the built list, together with the element pointer, so the two agree.
// online_count and all_online_count are the server's own figures and may differ from it; a reader
// of online_user_info must stop at count.
bool MakeOnlineUsers(const roomserver::online_user_info& message, ListAnswer<GetOnlineUserInfoResponse_s>& answer) {
  const auto users =
      ElementList<UserInfo_s>(answer.arrays, message._online_user_info(), &FillUserInfoFields<UserInfo_s>);
  // Leaves before the first write to the record, so a failed list cannot leave a count without its
  // elements.
  if (!users) return false;
  GetOnlineUserInfoResponse_s& record = answer.record;
  record.channel_id = message._channel_id();
  record.index = message._index();
  record.online_count = message._online_count();
  record.count = users->count;
  record.all_online_count = message._all_online_count();
  record.online_user_info = users->elements;
  return true;
}

bool MakeChannelBlackList(const roomserver::hacker_user_list& message,
                          ListAnswer<GetChannelBlackListResponse_s>& answer) {
  const auto users = ElementList<HackerUser_s>(answer.arrays, message._hacker_u(), &FillBlackUserFields<HackerUser_s>);
  if (!users) return false;
  answer.record.channel_id = message._channel_id();
  answer.record.count = users->count;
  answer.record.hacker_u = users->elements;
  return true;
}

bool MakeUserBlackList(const roomserver::user_hacker_user_list& message,
                       ListAnswer<GetUserBlackListResponse_s>& answer) {
  // Message-blocked users first, then voice-blocked ones.
  const auto by_message = NumberList(answer.arrays, message._hacker_msg_u());
  // Both lists go into the same arrays, and the first list's pointer is read only after this one
  // has been added. The storage must therefore not move earlier lists when it takes a new one.
  const auto by_voice = NumberList(answer.arrays, message._hacker_voice_u());
  // One failed list fails the whole answer; the host is not given half of the blocked users.
  if (!by_message || !by_voice) return false;
  GetUserBlackListResponse_s& record = answer.record;
  record.uid = message._uid();
  // The two lists are separate arrays with a count each, so neither length may be used for the
  // other.
  record.hacker_msg_count = by_message->count;
  record.hacker_voice_count = by_voice->count;
  record.hacker_msg_u = by_message->elements;
  record.hacker_voice_u = by_voice->elements;
  record.operator_opt = message._operator_opt();
  return true;
}

bool MakeChannelManagers(const roomserver::channel_manage_list& message,
                         ListAnswer<GetChannelManagerResponse_s>& answer) {
  // The filler is a template, so its instance for this element type has to be named; ElementList
  // calls it to fill the elements.
  const auto managers = ElementList<ChannelManageUserInfo_s>(answer.arrays, message._manage_list(),
                                                             &FillManagerFields<ChannelManageUserInfo_s>);
  if (!managers) return false;
  answer.record.channel_id = message._channel_id();
  answer.record.count = managers->count;
  answer.record.manage_list = managers->elements;
  return true;
}

// Also used for the task nested in the flower and heart answers, so a field added here appears in
// all three records.
GetAmusementTaskResponse_s MakeAmusementTask(const roomserver::amusement_task& message) {
  GetAmusementTaskResponse_s record{};
  record.uid = message._uid();
  record.time = message._time();
  record.amusement_level = message._amusement_level();
  record.amusement_value = message._amusement_value();
  record.amusement_task_level = message._amusement_task_level();
  record.amusement_current_task_step = message._amusement_current_task_step();
  record.amusement_current_task_number = message._amusement_current_task_number();
  record.flower = message._flower();
  record.heart = message._heart();
  record.current_level_start_value = message._current_level_start_value();
  record.next_level_start_value = message._next_level_start_value();
  return record;
}

SetAmusementTaskFlowerResponse_s MakeFlowerAnswer(const roomserver::send_flower_response& message) {
  SetAmusementTaskFlowerResponse_s record{};
  record.user_id = message._user_id();
  record.anchor_id = message._anchor_id();
  record.amusement_inc_value = message._amusement_inc_value();
  // An absent task reads as its default: all zero.
  record.task = MakeAmusementTask(message._task());
  return record;
}

// Carries the intimacy values, the rank and the anchor's growth beside the amusement gain that the
// flower answer also has.
SetAmusementTaskHeartResponse_s MakeHeartAnswer(const roomserver::click_heart_response& message) {
  SetAmusementTaskHeartResponse_s record{};
  record.user_id = message._user_id();
  record.anchor_id = message._anchor_id();
  record.intimate_level = message._intimate_level();
  record.intimate_value = message._intimate_value();
  record.rank = message._rank();
  record.intimate_inc_value = message._intimate_inc_value();
  record.amusement_inc_value = message._amusement_inc_value();
  record.anchor_grow_inc_value = message._anchor_grow_inc_value();
  // Converted by the same function as in the flower answer, so an unset task gives zeros here too,
  // and the host cannot tell it from a task whose values are really 0.
  record.task = MakeAmusementTask(message._task());
  return record;
}

bool MakeCollectedChannels(const roomserver::user_collection_channel& message,
                           ListAnswer<GetCollectionUserChannelResponse_s>& answer) {
  const auto channels = NumberList(answer.arrays, message._channel_id());
  if (!channels) return false;
  GetCollectionUserChannelResponse_s& record = answer.record;
  record.uid = message._uid();
  CopyText(record.remarks, message._remarks());
  // channel_id is a pointer to the list of collected channels in this record, not a single id, and
  // is read together with count.
  record.channel_id = channels->elements;
  record.count = channels->count;
  return true;
}

bool MakeChannelUnions(const roomserver::union_channel_list& message,
                       ListAnswer<GetChannelUnionListResponse_s>& answer) {
  // FillUnionChannel is an ordinary function local to this source file, so it is passed without a
  // template argument, unlike the shared fillers.
  const auto unions = ElementList<UnionChannel_s>(answer.arrays, message._union_channel_list(), &FillUnionChannel);
  if (!unions) return false;
  answer.record.uid = message._uid();
  answer.record.count = unions->count;
  answer.record.union_channel_list = unions->elements;
  return true;
}

}  // namespace talvik
