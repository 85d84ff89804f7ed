/*
 * Turns parsed protobuf answers about user limits, levels, rankings, visits, live anchors and
 * anchor details into the plain records that a callback receives. Answers without lists are
 * returned by value. For an answer with a list, the array is built through answer.arrays, and its
 * count and element pointer are then stored in answer.record. When the array does not fit, the
 * function returns false and the record is not complete. The functions keep no state of their own;
 * results leave through the return value or the ListAnswer passed in.
 */
#include "show_callback/level_answers.h"

#include "common/record_text.h"
#include "records/room_record_fields.h"

namespace talvik {

namespace {

// Row filler that MakeTopSpenders hands to ElementList. FillTopSpenderFields writes the common
// part and grow_level is added here, so a new member belongs in one of these two places.
void FillTopSpender(const roomserver::expend_top_user& message, ExpendTopUser_s& record) {
  FillTopSpenderFields(message, record);
  record.grow_level = message._grow_level();
}

void FillVisit(const roomserver::user_visit_record& message, UserVisitRecord_s& record) {
  record.uid = message._uid();
  record.channel_id = message._channel_id();
  // The record holds a number, so the flag is written as exactly 1 or 0.
  record.live_b = message._live_b() ? 1 : 0;
  CopyText(record.channel_name, message._channel_name());
  record.visit_time = message._visit_time();  // zero-extended from 32 bits
}

// The four level tables share one shape: who asked, the level, its name, its functions.
template <typename Record, typename Message>
bool MakeLevelTable(const Message& message, ListAnswer<Record>& answer) {
  // The array comes first so that a refusal returns before this function has written to the
  // record. Record and Message are deduced from the arguments: a further level table needs the
  // same three accessors and the same four members, and its caller sets whatever else it has.
  const auto functions = NumberList(answer.arrays, message._functionlist());
  if (!functions) return false;
  answer.record.uid = message._uid();
  CopyText(answer.record.name, message._name());
  answer.record.function_count = functions->count;
  answer.record.functionlist = functions->elements;
  return true;
}

}  // namespace

bool MakeChannelLimits(const roomserver::channel_limit_user_list& message,
                       ListAnswer<GetChannelLimitUserListResponse_s>& answer) {
  // Users limited in sending messages first, then those limited in voice.
  const auto by_message = NumberList(answer.arrays, message._limit_msg_u());
  // Both lists draw on the same answer.arrays. This one is attempted even when the first was
  // refused; the single test below then rejects the pair, so one list is never handed over without
  // the other.
  const auto by_voice = NumberList(answer.arrays, message._limit_voice_u());
  if (!by_message || !by_voice) return false;
  answer.record.channelid = message._channelid();
  answer.record.limit_msg_count = by_message->count;
  answer.record.limit_msg_u = by_message->elements;
  answer.record.limit_voice_count = by_voice->count;
  answer.record.limit_voice_u = by_voice->elements;
  return true;
}

GetChannelWriteLimitResponse_s MakeWriteLimit(const roomserver::channel_typewriting_info& message) {
  // The braces zero the record first, so a member that is not assigned below does not carry
  // leftover memory to the callback.
  GetChannelWriteLimitResponse_s record{};
  record.channelid = message._channelid();
  record.type = message._type();
  return record;
}

// Stores what only this table has and leaves the rest to MakeLevelTable, whose result it passes
// on. The level and icon are written before the list is tried, so after false the record can hold
// these two without any functions.
bool MakeVestLevel(const roomserver::level_control_vest_responce& message,
                   ListAnswer<GetLevelControlVestResponse_s>& answer) {
  answer.record.manage_level = message._manage_level();
  CopyText(answer.record.icon, message._icon());
  return MakeLevelTable(message, answer);
}

bool MakeVipLevel(const roomserver::level_control_vip_responce& message,
                  ListAnswer<GetLevelControlVipResponse_s>& answer) {
  answer.record.vip_level = message._vip_level();
  return MakeLevelTable(message, answer);
}

bool MakeNobleLevel(const roomserver::level_control_noble_responce& message,
                    ListAnswer<GetLevelControlNobleResponse_s>& answer) {
  answer.record.noble_level = message._noble_level();
  return MakeLevelTable(message, answer);
}

bool MakeAnchorLevel(const roomserver::level_control_anchor_responce& message,
                     ListAnswer<GetLevelControlAnchorResponse_s>& answer) {
  answer.record.anchor_type = message._anchor_type();
  return MakeLevelTable(message, answer);
}

LevelControl_s MakeControlGlobal(const roomserver::level_control_list& message) {
  // With documents A and B, json leads to the text of A inside the message. With no document, the
  // size test keeps element 0 from being read and json stays null.
  LevelControl_s record{};
  // Only the first document counts.
  if (message._manage_function_list_size() > 0) record.json = message._manage_function_list(0)._json().c_str();
  return record;
}

bool MakeTopSpenders(const roomserver::expend_top_user_list& message, ListAnswer<GetExpendTopUserResponse_s>& answer) {
  // The repeated field called _calias is the list of users itself; each of its elements becomes
  // one ExpendTopUser_s.
  const auto users = ElementList<ExpendTopUser_s>(answer.arrays, message._calias(), &FillTopSpender);
  if (!users) return false;
  answer.record.count = users->count;
  answer.record.users = users->elements;
  return true;
}

bool MakeVisitRecords(const roomserver::user_visit_record_list& message, ListAnswer<GetVisitRecordResponse_s>& answer) {
  const auto visits = ElementList<UserVisitRecord_s>(answer.arrays, message._visit_record(), &FillVisit);
  if (!visits) return false;
  answer.record.uid = message._uid();
  answer.record.count = visits->count;
  answer.record.visit_record = visits->elements;
  return true;
}

bool MakeLiveAnchors(const roomserver::live_anchor_resp& message, ListAnswer<GetLiveAnchorListResponse_s>& answer) {
  // Anchor ids are plain numbers, so NumberList is enough and no row filler is needed.
  const auto anchors = NumberList(answer.arrays, message._anchor_id_list());
  if (!anchors) return false;
  answer.record.uid = message._uid();
  answer.record.count = anchors->count;
  answer.record.anchor_id_list = anchors->elements;
  return true;
}

bool MakeSupportTeams(const roomserver::supporting_team_list& message, ListAnswer<GetSupportTeamsResponse_s>& answer) {
  const auto team = ElementList<SupportingTeam_s>(answer.arrays, message._supporting_team_list(), &FillSupportingTeam);
  if (!team) return false;
  answer.record.ancher_uid = message._ancher_uid();
  answer.record.count = team->count;
  answer.record.supporting_team_list = team->elements;
  return true;
}

GetIntimateResponse_s MakeIntimacy(const roomserver::anchor_intimate& message) {
  GetIntimateResponse_s record{};
  record.user_id = message._user_id();
  record.ancher_uid = message._ancher_uid();
  record.intimate_level = message._intimate_level();
  record.intimate_value = message._intimate_value();
  record.rank = message._rank();
  return record;
}

GetAnchorInfoResponse_s MakeAnchorInfo(const roomserver::anchor_info& message) {
  GetAnchorInfoResponse_s record{};
  FillAnchorInfoFields(message, record);
  return record;
}

}  // namespace talvik
