/*
 * Fills protobuf messages from the host's records for login, friends, friend branches, online
 * state and the user's own profile. Every builder follows one path: create an empty message, copy
 * the record's fields into it, with text going through FieldText, and return it by value. None of
 * them refuses a record or reports an error, so checks on the values have to happen elsewhere.
 * They share no state and need no order among themselves.
 */
#include "im/im_request_builders.h"

#include "common/record_text.h"

namespace talvik {

// Identifies the user by login_name and login_type; no user_id is set, unlike in the requests that
// follow. A different server address in the record changes nothing in the message.
TerminalProtocol::LoginRequest BuildLoginRequest(const LoginRequest_s& record) {
  // server_ip and server_port stay unread: the address was set beforehand.
  TerminalProtocol::LoginRequest message;
  message.set_login_name(FieldText(record.login_name));
  message.set_login_type(record.login_type);
  message.set_password(FieldText(record.password));
  message.set_online_state(record.online_state);
  message.set_terminal_type(record.terminal_type);
  message.set_mac_addr(FieldText(record.mac_addr));
  message.set_has_camera(record.has_camera);
  return message;
}

TerminalProtocol::LogoutRequest BuildLogoutRequest(const LogoutRequest_s& record) {
  TerminalProtocol::LogoutRequest message;
  message.set_user_id(record.user_id);
  // Sent with the user_id here and in BuildChangeOnlineStateRequest, so that both requests name a
  // terminal as well as a user.
  message.set_terminal_type(record.terminal_type);
  return message;
}

TerminalProtocol::GetFriendListRequest BuildGetFriendListRequest(const GetFriendListRequest_s& record) {
  TerminalProtocol::GetFriendListRequest message;
  message.set_user_id(record.user_id);
  // Copied as it stands. A 0 is still sent as a present value, so the receiver can tell it from a
  // field that was never set.
  message.set_version_id(record.version_id);
  return message;
}

TerminalProtocol::GetFriendBasicInfoRequest BuildGetFriendBasicInfoRequest(const GetFriendBasicInfoRequest_s& record) {
  TerminalProtocol::GetFriendBasicInfoRequest message;
  message.set_user_id(record.user_id);
  // Adds the ids in record order without removing duplicates. A friend_count of 2 with 5, 8 adds 5
  // and then 8; a count of 0 skips the loop and leaves only the user_id in the message.
  for (uint32_t i = 0; i < record.friend_count; ++i) message.add_friend_id(record.friend_id[i]);
  return message;
}

// Carries no version_id, in contrast to the requests for the friend list and the branch list.
TerminalProtocol::GetGroupListRequest BuildGetGroupListRequest(const GetGroupListRequest_s& record) {
  TerminalProtocol::GetGroupListRequest message;
  message.set_user_id(record.user_id);
  return message;
}

// Only the two ids travel here. The verification text and its types are sent by
// BuildAddFriendVerifyRequest as a request of its own.
TerminalProtocol::AddFriendRequest BuildAddFriendRequest(const AddFriendRequest_s& record) {
  TerminalProtocol::AddFriendRequest message;
  message.set_user_id(record.user_id);
  message.set_friend_id(record.friend_id);
  return message;
}

// The record's name differs from that of the message, so look for the pair by this signature and
// not by name.
TerminalProtocol::AddFriendVerifyRequest BuildAddFriendVerifyRequest(const FriendVerificationRequest_s& record) {
  TerminalProtocol::AddFriendVerifyRequest message;
  message.set_user_id(record.user_id);
  message.set_friend_id(record.friend_id);
  message.set_type(record.type);
  message.set_question_type(record.question_type);
  message.set_verify_msg(FieldText(record.verify_msg));
  return message;
}

TerminalProtocol::DeleteFriendRequest BuildDeleteFriendRequest(const DeleteFriendRequest_s& record) {
  TerminalProtocol::DeleteFriendRequest message;
  message.set_user_id(record.user_id);
  message.set_friend_id(record.friend_id);
  return message;
}

TerminalProtocol::AddFriendConfirmRequest BuildAddFriendConfirmRequest(const AddFriendConfirmRequest_s& record) {
  TerminalProtocol::AddFriendConfirmRequest message;
  message.set_user_id(record.user_id);
  message.set_friend_id(record.friend_id);
  // The outcome sits in a nested Result, which mutable_result creates and marks as present. A code
  // of 0 with an empty text therefore still gives a present result. The message owns the nested
  // object, so the pointer must not be kept beyond this function. BuildJoinGroupConfirmRequest
  // fills its result in the same way.
  TerminalProtocol::Result* result = message.mutable_result();
  result->set_code(record.result_code);
  result->set_msg(FieldText(record.result_msg));
  return message;
}

TerminalProtocol::UpdateFriendBranchRequest BuildUpdateFriendBranchRequest(const UpdateFriendBranchRequest_s& record) {
  TerminalProtocol::UpdateFriendBranchRequest message;
  message.set_user_id(record.user_id);
  message.set_friend_id(record.friend_id);
  message.set_branch_id(record.branch_id);
  return message;
}

// user_id is the one asking and friend_id the one asked about; both are set even when they are
// equal.
TerminalProtocol::GetUserInfoRequest BuildGetUserInfoRequest(const GetUserInfoRequest_s& record) {
  TerminalProtocol::GetUserInfoRequest message;
  message.set_user_id(record.user_id);
  message.set_friend_id(record.friend_id);
  return message;
}

TerminalProtocol::UpdateFriendRemarkRequest BuildUpdateFriendRemarkRequest(const UpdateFriendRemarkRequest_s& record) {
  TerminalProtocol::UpdateFriendRemarkRequest message;
  message.set_user_id(record.user_id);
  message.set_friend_id(record.friend_id);
  // An empty remark is set as well, so it goes out as a present empty text and not as a missing
  // field.
  message.set_remark(FieldText(record.remark));
  return message;
}

TerminalProtocol::SetFriendOptionRequest BuildSetFriendOptionRequest(const SetFriendOptionRequest_s& record) {
  TerminalProtocol::SetFriendOptionRequest message;
  message.set_user_id(record.user_id);
  message.set_verify_type(record.verify_type);
  message.set_question_type(record.question_type);
  // Set whatever verify_type and question_type say; the builder does not drop the answer for types
  // that might not use one.
  message.set_answer(FieldText(record.answer));
  return message;
}

TerminalProtocol::GetFriendVerifyInfoRequest BuildGetFriendVerifyInfoRequest(
    const GetFriendVerifyInfoRequest_s& record) {
  TerminalProtocol::GetFriendVerifyInfoRequest message;
  message.set_user_id(record.user_id);
  return message;
}

// Has no requester: user_id is the repeated list of users whose state is wanted. A count of 0
// gives a message with no fields set at all.
TerminalProtocol::GetUserOnlineStateRequest BuildGetUserOnlineStateRequest(const GetUserOnlineStateRequest_s& record) {
  TerminalProtocol::GetUserOnlineStateRequest message;
  // The index is signed here, while BuildGetFriendBasicInfoRequest counts with an unsigned one. If
  // the type of the record's count changes, change the index with it so that the comparison does
  // not mix signed and unsigned values.
  for (int32_t i = 0; i < record.user_count; ++i) message.add_user_id(record.user_id[i]);
  return message;
}

// No branch_id is set, unlike in the requests that delete or rename a branch.
TerminalProtocol::AddBranchRequest BuildAddBranchRequest(const AddBranchRequest_s& record) {
  TerminalProtocol::AddBranchRequest message;
  message.set_user_id(record.user_id);
  message.set_branch_name(FieldText(record.branch_name));
  message.set_branch_sort(record.branch_sort);
  return message;
}

TerminalProtocol::DeleteBranchRequest BuildDeleteBranchRequest(const DeleteBranchRequest_s& record) {
  TerminalProtocol::DeleteBranchRequest message;
  message.set_user_id(record.user_id);
  message.set_branch_id(record.branch_id);
  return message;
}

TerminalProtocol::UpdateBranchNameRequest BuildUpdateBranchNameRequest(const UpdateBranchNameRequest_s& record) {
  TerminalProtocol::UpdateBranchNameRequest message;
  message.set_user_id(record.user_id);
  message.set_branch_id(record.branch_id);
  message.set_branch_name(FieldText(record.branch_name));
  // The sort value goes along with every rename. A host that only wants a new name still has to
  // put the current sort value into the record, because whatever stands there is sent.
  message.set_branch_sort(record.branch_sort);
  return message;
}

TerminalProtocol::GetBranchListRequest BuildGetBranchListRequest(const GetBranchListRequest_s& record) {
  TerminalProtocol::GetBranchListRequest message;
  message.set_user_id(record.user_id);
  message.set_version_id(record.version_id);
  return message;
}

TerminalProtocol::ChangeOnlineStateRequest BuildChangeOnlineStateRequest(const ChangeOnlineStateRequest_s& record) {
  TerminalProtocol::ChangeOnlineStateRequest message;
  message.set_user_id(record.user_id);
  message.set_terminal_type(record.terminal_type);
  message.set_online_state(record.online_state);
  return message;
}

// Sends the full profile each time: all thirteen fields are set, whether or not the host changed
// them. A record with only the city filled in also carries empty texts and zero numbers for the
// rest, so start from the current profile when changing one entry.
TerminalProtocol::UpdateUserInfoRequest BuildUpdateUserInfoRequest(const UpdateUserInfoRequest_s& record) {
  TerminalProtocol::UpdateUserInfoRequest message;
  message.set_user_id(record.user_id);
  message.set_email(FieldText(record.email));
  message.set_nick_name(FieldText(record.nick_name));
  message.set_sign(FieldText(record.sign));
  message.set_sex(record.sex);
  message.set_constellation(record.constellation);
  // Copied independently of birthday, which is text; neither is derived from or checked against
  // the other.
  message.set_age(record.age);
  message.set_birthday(FieldText(record.birthday));
  message.set_city(FieldText(record.city));
  message.set_mobile(FieldText(record.mobile));
  message.set_personal_desc(FieldText(record.personal_desc));
  message.set_like(FieldText(record.like));
  message.set_real_name(FieldText(record.real_name));
  return message;
}

TerminalProtocol::UpdateUserMoodRequest BuildUpdateUserMoodRequest(const UpdateUserMoodRequest_s& record) {
  TerminalProtocol::UpdateUserMoodRequest message;
  message.set_user_id(record.user_id);
  message.set_mood(FieldText(record.mood));
  return message;
}

// The nickname alone, for a change that should not touch the rest of the profile;
// BuildUpdateUserInfoRequest sends the same field together with all the others.
TerminalProtocol::UpdateUserNickNameRequest BuildUpdateUserNickNameRequest(const UpdateUserNickNameRequest_s& record) {
  TerminalProtocol::UpdateUserNickNameRequest message;
  message.set_user_id(record.user_id);
  message.set_nick_name(FieldText(record.nick_name));
  return message;
}

// Both forms of the avatar are sent, the number and the text. The builder does not pick one, so a
// record that uses only avatar_id still sends avatar as a present empty text.
TerminalProtocol::UpdateAvatarRequest BuildUpdateAvatarRequest(const UpdateAvatarRequest_s& record) {
  TerminalProtocol::UpdateAvatarRequest message;
  message.set_user_id(record.user_id);
  message.set_avatar_id(record.avatar_id);
  message.set_avatar(FieldText(record.avatar));
  return message;
}

}  // namespace talvik
