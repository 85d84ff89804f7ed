/*
 * Turns the host's plain group records into protobuf messages, one builder for each kind of
 * request. A builder reads its record by const reference, fills a fresh message and returns it by
 * value, so the message owns its data and does not depend on the record afterwards. Text goes
 * through FieldText, numbers are copied as they are, and lists of ids are copied by a counted
 * loop. Nothing is shared between the builders and they may run in any order. The rows in
 * im/group_requests.h tie each builder to its command.
 */
#include "im/group_request_builders.h"

#include "common/record_text.h"

namespace talvik {

// The setters are independent of each other: protobuf writes fields by their numbers in the
// schema, so the order of the lines here and in the other builders does not affect what is sent.
TerminalProtocol::JoinGroupRequest BuildJoinGroupRequest(const JoinGroupRequest_s& record) {
  TerminalProtocol::JoinGroupRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  return message;
}

TerminalProtocol::ExitGroupRequest BuildExitGroupRequest(const ExitGroupRequest_s& record) {
  TerminalProtocol::ExitGroupRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  return message;
}

TerminalProtocol::GetGroupUserListRequest BuildGetGroupUserListRequest(const GetGroupUserListRequest_s& record) {
  TerminalProtocol::GetGroupUserListRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  return message;
}

// Here user_id is the repeated list of members asked about, not the requester as in the
// neighbouring requests. No requester is put into this message.
TerminalProtocol::GetGroupUserInfoRequest BuildGetGroupUserInfoRequest(const GetGroupUserInfoRequest_s& record) {
  TerminalProtocol::GetGroupUserInfoRequest message;
  message.set_group_id(record.group_id);
  // Ids keep the record's order and duplicates are kept: a user_count of 3 with 7, 9, 7 adds 7, 9,
  // 7. A count of 0 reads no element and leaves the list empty.
  for (uint32_t i = 0; i < record.user_count; ++i) message.add_user_id(record.user_id[i]);
  return message;
}

// Two users appear: user_id is the requester and group_user_id the member to be removed. Mixing
// them up would make the request name the wrong person.
TerminalProtocol::KickoutGroupUserRequest BuildKickoutGroupUserRequest(const KickoutGroupUserRequest_s& record) {
  TerminalProtocol::KickoutGroupUserRequest message;
  message.set_user_id(record.user_id);
  message.set_group_user_id(record.group_user_id);
  message.set_group_id(record.group_id);
  return message;
}

TerminalProtocol::SetGroupManagerRequest BuildSetGroupManagerRequest(const SetGroupManagerRequest_s& record) {
  TerminalProtocol::SetGroupManagerRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  message.set_group_user_id(record.group_user_id);
  // Passed on unchanged and without a range check, so the meaning of each value is a matter
  // between the host and the server.
  message.set_control_value(record.control_value);
  return message;
}

// The only builder in this file that sets no group_id. The name, icon and intro are text and go
// through FieldText, while avatar_id is a separate number that is sent alongside the icon, not
// instead of it.
TerminalProtocol::CreateGroupRequest BuildCreateGroupRequest(const CreateGroupRequest_s& record) {
  TerminalProtocol::CreateGroupRequest message;
  message.set_user_id(record.user_id);
  message.set_group_name(FieldText(record.group_name));
  message.set_group_type(record.group_type);
  message.set_group_icon(FieldText(record.group_icon));
  message.set_verify_type(record.verify_type);
  message.set_group_intro(FieldText(record.group_intro));
  message.set_avatar_id(record.avatar_id);
  message.set_sub_type(record.sub_type);
  return message;
}

TerminalProtocol::DeleteGroupRequest BuildDeleteGroupRequest(const DeleteGroupRequest_s& record) {
  TerminalProtocol::DeleteGroupRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  return message;
}

// This remark belongs to one member, named by group_user_id. The remark in
// BuildUpdateGroupInfoRequest comes without a member id.
TerminalProtocol::UpdateGroupRemarkRequest BuildUpdateGroupRemarkRequest(const UpdateGroupRemarkRequest_s& record) {
  TerminalProtocol::UpdateGroupRemarkRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  message.set_group_user_id(record.group_user_id);
  message.set_remark(FieldText(record.remark));
  return message;
}

// Sends the whole set, not a difference. A record in which only group_name was filled in still
// yields ten set fields, so the message cannot tell a text left untouched from one emptied on
// purpose. The host has to fill in every field it wants to keep.
TerminalProtocol::UpdateGroupInfoRequest BuildUpdateGroupInfoRequest(const UpdateGroupInfoRequest_s& record) {
  TerminalProtocol::UpdateGroupInfoRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  message.set_group_name(FieldText(record.group_name));
  message.set_remark(FieldText(record.remark));
  message.set_type(record.type);
  message.set_group_intro(FieldText(record.group_intro));
  message.set_group_notice(FieldText(record.group_notice));
  message.set_avatar(FieldText(record.avatar));
  message.set_avatar_id(record.avatar_id);
  message.set_sub_type(record.sub_type);
  return message;
}

TerminalProtocol::UpdateGroupOptionRequest BuildUpdateGroupOptionRequest(const UpdateGroupOptionRequest_s& record) {
  TerminalProtocol::UpdateGroupOptionRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  // The one option this request carries; the same field name is used in BuildCreateGroupRequest
  // for the initial value.
  message.set_verify_type(record.verify_type);
  return message;
}

TerminalProtocol::GetGroupInfoRequest BuildGetGroupInfoRequest(const GetGroupInfoRequest_s& record) {
  TerminalProtocol::GetGroupInfoRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  return message;
}

// The message type has no Request suffix, unlike the record, and the builder is named after the
// message. The text goes into notice here but into group_notice in BuildUpdateGroupInfoRequest.
TerminalProtocol::UpdateGroupNotice BuildUpdateGroupNotice(const UpdateGroupNoticeRequest_s& record) {
  TerminalProtocol::UpdateGroupNotice message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  message.set_notice(FieldText(record.notice));
  return message;
}

TerminalProtocol::GetGroupUserCardRequest BuildGetGroupUserCardRequest(const GetGroupUserCardRequest_s& record) {
  TerminalProtocol::GetGroupUserCardRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  return message;
}

TerminalProtocol::UpdateGroupUserCardRequest BuildUpdateGroupUserCardRequest(const GroupCard_s& record) {
  TerminalProtocol::UpdateGroupUserCardRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  message.set_nickname(FieldText(record.nickname));
  message.set_tel(FieldText(record.tel));
  message.set_email(FieldText(record.email));
  message.set_remark(FieldText(record.remark));
  // Second use of the same id: a record with user_id 42 gives user_id 42 and group_user_id 42.
  // Dropping this line would leave the member absent from the message.
  message.set_group_user_id(record.user_id);
  return message;
}

TerminalProtocol::SetGroupMsgModeRequest BuildSetGroupMsgModeRequest(const SetGroupMsgModeRequest_s& record) {
  TerminalProtocol::SetGroupMsgModeRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  message.set_msg_mode(record.msg_mode);
  return message;
}

TerminalProtocol::SetGroupTalkModeRequest BuildSetGroupTalkModeRequest(const SetGroupTalkModeRequest_s& record) {
  TerminalProtocol::SetGroupTalkModeRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  message.set_talk_mode(record.talk_mode);
  return message;
}

TerminalProtocol::GetGroupOptionRequest BuildGetGroupOptionRequest(const GetGroupOptionRequest_s& record) {
  TerminalProtocol::GetGroupOptionRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  return message;
}

TerminalProtocol::GetGroupManagerListRequest BuildGetGroupManagerListRequest(
    const GetGroupManagerListRequest_s& record) {
  TerminalProtocol::GetGroupManagerListRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  return message;
}

TerminalProtocol::JoinGroupVerifyRequest BuildJoinGroupVerifyRequest(const JoinGroupVerifyRequest_s& record) {
  TerminalProtocol::JoinGroupVerifyRequest message;
  message.set_user_id(record.user_id);
  message.set_group_id(record.group_id);
  message.set_verify_type(record.verify_type);
  message.set_verify_msg(FieldText(record.verify_msg));
  // Set even when the record holds 0, so the receiver sees a present 0 and not a missing field.
  message.set_group_manager_id(record.group_manager_id);
  return message;
}

TerminalProtocol::JoinGroupConfirmRequest BuildJoinGroupConfirmRequest(const JoinGroupConfirmRequest_s& record) {
  TerminalProtocol::JoinGroupConfirmRequest message;
  // mutable_result creates the nested message and marks it present, so even a code of 0 with an
  // empty text arrives as a result. The pointer belongs to the message and is used only before the
  // message is returned.
  TerminalProtocol::Result* result = message.mutable_result();
  result->set_code(record.result_code);
  result->set_msg(FieldText(record.result_msg));
  message.set_user_id(record.user_id);
  message.set_group_user_id(record.group_user_id);
  message.set_group_id(record.group_id);
  return message;
}

// The one builder here that can refuse. It returns an optional, so its caller has to handle the
// case of no message; the plain return at the end wraps the finished one.
std::optional<TerminalProtocol::InviteJoinGroupRequest> BuildInviteJoinGroupRequest(
    const InviteJoinGroupRequest_s& record) {
  // Must come before the loop, which would otherwise read through the null pointer. Null with a
  // count of 3 is refused, while null with a count of 0 passes and gives a message without invited
  // users.
  if (record.user_id == nullptr && record.user_count > 0) return std::nullopt;
  TerminalProtocol::InviteJoinGroupRequest message;
  message.set_admin_id(record.admin_id);
  message.set_group_id(record.group_id);
  for (uint32_t i = 0; i < record.user_count; ++i) message.add_user_id(record.user_id[i]);
  return message;
}

// Carries a single user_id, where the invitation has a list under the same name. The reason is set
// whatever the reply_code, so an empty reason is sent as present and empty.
TerminalProtocol::InviteJoinGroupReply BuildInviteJoinGroupReply(const InviteJoinGroupReply_s& record) {
  TerminalProtocol::InviteJoinGroupReply message;
  message.set_admin_id(record.admin_id);
  message.set_group_id(record.group_id);
  message.set_user_id(record.user_id);
  message.set_reply_code(record.reply_code);
  message.set_reason(FieldText(record.reason));
  return message;
}

}  // namespace talvik
