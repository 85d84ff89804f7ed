/*
 * Turns one parsed group message into a plain record and passes the record's address to one method
 * of the host's notify interface. Each handler at the bottom names a maker and a callback, and one
 * of two templates joins them: EnvelopeEvent when the group message alone holds what the record
 * needs, PayloadEvent when a second message must first be decoded from its bytes. The route table
 * in group_push.cpp picks the handler by message type. No state is kept between events, and a
 * record lives only as long as the template call that made it.
 */
#include "im_callback/group_events.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "common/record_text.h"
#include "im_callback/im_handler.h"
#include "im_callback/reused_message.h"
#include "korvo/im_group_records.h"
#include "user_management_service.pb.h"

namespace talvik {

namespace {

using Push = vy_mts::DownlinkGroupMessageRequest;
using N = IKorvoCallBackNotify;

// The leading decimal number of a text: white space skipped, an optional sign, then digits up to
// the first other byte; 0 without digits, the nearest bound of int32 beyond its range.
int32_t LeadingInt32(std::string_view text) {
  // Besides the space, bytes 9 to 13 (tab to carriage return) are skipped, whatever the process
  // locale.
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  // One sign at most is taken: in "+-5" the plus is consumed, the minus then counts as the first
  // other byte, and the result is 0.
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // Accumulated as a magnitude that stops growing just past the widest bound.
  constexpr int64_t kCap = int64_t{std::numeric_limits<int32_t>::max()} + 1;
  // 64 bits leave room for the step past the cap: at most 2147483648 * 10 + 9, which would
  // overflow an int32.
  int64_t magnitude = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Once the cap is reached, further digits leave it there, so a text of any length cannot
    // overflow.
    magnitude = std::min(kCap, magnitude * 10 + (text[i] - '0'));
  }
  // The cap is the magnitude of the lowest int32, so "-99999999999" ends at -2147483648 without a
  // lower clamp. The same digits without the sign give 2147483648, which the min below brings to
  // 2147483647.
  const int64_t value = negative ? -magnitude : magnitude;
  return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

// Serves both joining and leaving. The record does not say which it was; only the callback it is
// passed to does. The member is the sender of the group message.
GroupMemberEvent_s MakeMemberEvent(const Push& push) {
  GroupMemberEvent_s record{};
  record.group_id = push.group_id().number();
  record.user_id = push.from_user_id();
  return record;
}

// The group comes from the group message, while the member removed and the administrator come from
// the payload; the sender of the group message is not used.
KickoutGroupMemberNotify_s MakeKickoutNotify(const Push& push,
                                             const umsProtocol::NotifyKickoutGroupUserRequest& payload) {
  KickoutGroupMemberNotify_s record{};
  record.group_id = push.group_id().number();
  record.group_user_id = payload.group_user_id();
  record.admin_user_id = payload.admin_user_id();
  return record;
}

SetGroupManagerNotify_s MakeManagerNotify(const Push& push, const umsProtocol::NotifySetGroupManagerRequest& payload) {
  SetGroupManagerNotify_s record{};
  record.group_id = push.group_id().number();
  record.group_user_id = payload.group_user_id();
  record.super_admin_user_id = payload.super_admin_user_id();
  // Only the low 16 bits survive, so 65537 would reach the host as 1.
  record.control_value = Low16(payload.control_value());
  return record;
}

DropGroupNotify_s MakeDropNotify(const Push& push, const umsProtocol::NotifyDeleteGroupRequest& payload) {
  DropGroupNotify_s record{};
  record.super_admin_user_id = payload.super_admin_user_id();
  record.group_id = push.group_id().number();
  return record;
}

// The remark is about group_user_id; admin_user_id comes from the payload too, not from the sender
// of the group message.
UpdateGroupUserRemarkNotify_s MakeRemarkNotify(const Push& push,
                                               const umsProtocol::NotifyUpdateGroupRemarkRequest& payload) {
  UpdateGroupUserRemarkNotify_s record{};
  record.admin_user_id = payload.admin_user_id();
  record.group_user_id = payload.group_user_id();
  record.group_id = push.group_id().number();
  CopyText(record.remark, payload.remark());
  return record;
}

// Here the user is the sender of the group message, as the payload is read only for the group's
// own data. The texts are cut to their fields, the numbers are assigned without Low16.
UpdateGroupInfoNotify_s MakeInfoNotify(const Push& push, const umsProtocol::NotifyUpdateGroupInfoRequest& payload) {
  UpdateGroupInfoNotify_s record{};
  record.user_id = push.from_user_id();
  record.group_id = push.group_id().number();
  CopyText(record.group_name, payload.group_name());
  CopyText(record.remark, payload.remark());
  record.type = payload.type();
  CopyText(record.group_intro, payload.group_intro());
  CopyText(record.group_notice, payload.group_notice());
  CopyText(record.avatar, payload.avatar());
  record.sub_type = payload.sub_type();
  record.avatar_id = payload.avatar_id();
  return record;
}

UpdateGroupSettingNotify_s MakeOptionNotify(const Push& push,
                                            const umsProtocol::NotifyUpdateGroupOptionRequest& payload) {
  UpdateGroupSettingNotify_s record{};
  record.group_id = push.group_id().number();
  record.user_id = push.from_user_id();
  // The verify type is narrowed to 16 bits, the channel id below is not.
  record.verify_type = Low16(payload.verify_type());
  record.channel_id = payload.channel_id();
  return record;
}

UpdateGroupNoticeNotify_s MakeNoticeNotify(const Push& push,
                                           const umsProtocol::NotifyUpdateGroupNoticeRequest& payload) {
  UpdateGroupNoticeNotify_s record{};
  record.user_id = push.from_user_id();
  record.group_id = push.group_id().number();
  CopyText(record.notice, payload.notice());
  return record;
}

UpdateGroupCardNotify_s MakeCardNotify(const Push& push, const umsProtocol::NotifyUpdateGroupCardRequest& payload) {
  UpdateGroupCardNotify_s record{};
  record.group_user_id = payload.group_user_id();
  record.admin_user_id = payload.admin_user_id();
  record.group_id = push.group_id().number();
  CopyText(record.nick_name, payload.nick_name());
  CopyText(record.tel, payload.tel());
  CopyText(record.email, payload.email());
  CopyText(record.remark, payload.remark());
  return record;
}

GroupUserStateNotify_s MakeStateNotify(const Push& push) {
  GroupUserStateNotify_s record{};
  record.user_id = push.from_user_id();
  record.group_id = push.group_id().number();
  // The state travels as decimal text, not as an encoded payload: "2" gives 2. An empty or
  // non-numeric text gives 0, which the host cannot tell from a state sent as "0".
  record.state = LeadingInt32(push.message());
  return record;
}

// The text as group chat would keep it (up to its first zero byte), cut to the content field.
PushNotify_s MakePushText(const Push& push) {
  // The record is given the sender and the text but no group, so the host does not learn from it
  // which group the text was pushed to.
  PushNotify_s record{};
  record.user_id = push.from_user_id();
  CopyText(record.content, push.message());
  return record;
}

// An event read from the group message alone.
template <auto make, ServerRequestCallback callback>
void EnvelopeEvent(const Push& push, const ImContext& context) {
  // The record is a local of this call, so the address is good only until the callback returns; a
  // host that needs the data later has to copy it.
  const auto record = make(push);
  (context.notify.*callback)(RecordAddress(record));
}

// Finds the payload type from the maker's own signature, so a route cannot pair a maker with the
// wrong message. The general form is left undefined: a maker that does not take exactly the group
// message and one payload, both by const reference, fails to compile.
template <typename Maker>
struct PayloadOf;
template <typename Record, typename Payload>
struct PayloadOf<Record (*)(const Push&, const Payload&)> {
  using Type = Payload;
};

// An event whose payload is the group message's bytes, whole.
template <auto make, ServerRequestCallback callback>
void PayloadEvent(const Push& push, const ImContext& context) {
  ReusedMessage<typename PayloadOf<decltype(make)>::Type> payload;
  // On failure the host gets no event callback; all it has seen is the notice that
  // OnGroupMessagePush gives before parsing.
  if (!payload.Parse(push.message())) return;
  const auto record = make(push, *payload);
  (context.notify.*callback)(RecordAddress(record));
}

}  // namespace

void OnMemberJoined(const Push& push, const ImContext& context) {
  EnvelopeEvent<&MakeMemberEvent, &N::RecvMsg_JoinGroupNotify>(push, context);
}

// Shares the maker with OnMemberJoined, so a field added to that record shows up in both events.
void OnMemberLeft(const Push& push, const ImContext& context) {
  EnvelopeEvent<&MakeMemberEvent, &N::RecvMsg_QuitGroupNotify>(push, context);
}

void OnMemberKickedOut(const Push& push, const ImContext& context) {
  PayloadEvent<&MakeKickoutNotify, &N::RecvMsg_KickoutGroupMemberNotify>(push, context);
}

void OnManagerSet(const Push& push, const ImContext& context) {
  PayloadEvent<&MakeManagerNotify, &N::RecvMsg_SetGroupManagerNotify>(push, context);
}

void OnGroupDropped(const Push& push, const ImContext& context) {
  PayloadEvent<&MakeDropNotify, &N::RecvMsg_DropGroupNotify>(push, context);
}

void OnMemberRemarkChanged(const Push& push, const ImContext& context) {
  PayloadEvent<&MakeRemarkNotify, &N::RecvMsg_UpdateGroupUserRemarkNotify>(push, context);
}

void OnGroupInfoChanged(const Push& push, const ImContext& context) {
  PayloadEvent<&MakeInfoNotify, &N::RecvMsg_UpdateGroupInfoNotify>(push, context);
}

// The server's option is the host's setting; this pairing is where the two names meet.
void OnGroupOptionChanged(const Push& push, const ImContext& context) {
  PayloadEvent<&MakeOptionNotify, &N::RecvMsg_UpdateGroupSettingNotify>(push, context);
}

// A notice can also reach the host as the group_notice field of OnGroupInfoChanged, through a
// different callback and record.
void OnGroupNoticeChanged(const Push& push, const ImContext& context) {
  PayloadEvent<&MakeNoticeNotify, &N::RecvMsg_UpdateGroupNoticeNotify>(push, context);
}

void OnMemberCardChanged(const Push& push, const ImContext& context) {
  PayloadEvent<&MakeCardNotify, &N::RecvMsg_UpdateGroupCardNotify>(push, context);
}

void OnMemberState(const Push& push, const ImContext& context) {
  EnvelopeEvent<&MakeStateNotify, &N::RecvMsg_GroupUserStateNotify>(push, context);
}

void OnGroupPushText(const Push& push, const ImContext& context) {
  // Logged for each pushed text, without the group, the sender or the text.
  LOG(INFO) << " CMD_PUSH_NOTIFY";
  EnvelopeEvent<&MakePushText, &N::RecvMsg_GroupPushNotify>(push, context);
}

}  // namespace talvik
