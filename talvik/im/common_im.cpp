/*
 * Turns each instant-messaging call of CCommonIM into one SendImRequest call, which gets the
 * object's frame_sender(), a request description from talvik::im_requests and the caller's record.
 * The methods check nothing and keep no state, so they differ only in the description they name
 * and the record type they take. The int they return is whatever SendImRequest returns; the
 * server's answer is not handled here. When adding a method, the pairing of record type and
 * description is what has to be right.
 */
#include "im/common_im.h"

#include "im/group_requests.h"
#include "im/im_requests.h"

using talvik::SendImRequest;
namespace requests = talvik::im_requests;

// Not an ordinary request: the command table gives Login a sent kind of its own, and sign-in data
// is handed to the terminal access agent instead of being written to the server as a request.
int CCommonIM::Login(const LoginRequest_s* record) { return SendImRequest(frame_sender(), requests::kLogin, record); }

// Like Login, this has its own sent kind in the command table: the frame reaches the terminal
// access agent as a sign-out order.
int CCommonIM::Logout(const LogoutRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kLogout, record);
}

int CCommonIM::GetFriendList(const GetFriendListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetFriendList, record);
}

int CCommonIM::GetFriendBasicInfo(const GetFriendBasicInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetFriendBasicInfo, record);
}

int CCommonIM::GetGroupList(const GetGroupListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGroupList, record);
}

int CCommonIM::AddFriend(const AddFriendRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kAddFriend, record);
}

// The record type does not follow the method's name here: it is FriendVerificationRequest_s. The
// command, 0x410F, is separate from AddFriend, 0x4107.
int CCommonIM::AddFriendVerify(const FriendVerificationRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kAddFriendVerify, record);
}

int CCommonIM::DeleteFriend(const DeleteFriendRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kDeleteFriend, record);
}

// Command 0x4143, distinct from AddFriendVerify. The neighbouring AddFriendNotify, 0x4142, is sent
// only by the server and so has no method here.
int CCommonIM::AddFriendConfirm(const AddFriendConfirmRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kAddFriendConfirm, record);
}

int CCommonIM::UpdateFriendBranch(const UpdateFriendBranchRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateFriendBranch, record);
}

// This is the messaging command 0x410A, whose frames reach the Im dispatcher. GetUserInfo2,
// 0x3102, belongs to the room side and is not interchangeable with it.
int CCommonIM::GetUserInfo(const GetUserInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetUserInfo, record);
}

int CCommonIM::UpdateFriendRemark(const UpdateFriendRemarkRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateFriendRemark, record);
}

int CCommonIM::SetFriendOption(const SetFriendOptionRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetFriendOption, record);
}

int CCommonIM::GetFriendVerifyInfo(const GetFriendVerifyInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetFriendVerifyInfo, record);
}

// Asks for a state with 0x4149. FriendOnlineState and FriendStateList carry states too, but the
// command table marks them as never sent by the client.
int CCommonIM::GetUserOnlineState(const GetUserOnlineStateRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetUserOnlineState, record);
}

int CCommonIM::AddBranch(const AddBranchRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kAddBranch, record);
}

int CCommonIM::DeleteBranch(const DeleteBranchRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kDeleteBranch, record);
}

int CCommonIM::UpdateBranchName(const UpdateBranchNameRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateBranchName, record);
}

int CCommonIM::GetBranchList(const GetBranchListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetBranchList, record);
}

int CCommonIM::ChangeOnlineState(const ChangeOnlineStateRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kChangeOnlineState, record);
}

int CCommonIM::JoinGroup(const JoinGroupRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kJoinGroup, record);
}

int CCommonIM::ExitGroup(const ExitGroupRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kExitGroup, record);
}

int CCommonIM::GetGroupUserList(const GetGroupUserListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGroupUserList, record);
}

// Easy to confuse with its neighbours: the user list is 0x4123, this call is 0x4131 and the user's
// card is 0x412D.
int CCommonIM::GetGroupUserInfo(const GetGroupUserInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGroupUserInfo, record);
}

int CCommonIM::KickoutGroupUser(const KickoutGroupUserRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kKickoutGroupUser, record);
}

int CCommonIM::SetGroupManager(const SetGroupManagerRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetGroupManager, record);
}

int CCommonIM::CreateGroup(const CreateGroupRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kCreateGroup, record);
}

int CCommonIM::DeleteGroup(const DeleteGroupRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kDeleteGroup, record);
}

int CCommonIM::UpdateGroupRemark(const UpdateGroupRemarkRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateGroupRemark, record);
}

int CCommonIM::UpdateGroupInfo(const UpdateGroupInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateGroupInfo, record);
}

int CCommonIM::UpdateGroupOption(const UpdateGroupOptionRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateGroupOption, record);
}

int CCommonIM::GetGroupInfo(const GetGroupInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGroupInfo, record);
}

int CCommonIM::UpdateGroupNotice(const UpdateGroupNoticeRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateGroupNotice, record);
}

int CCommonIM::GetGroupUserCard(const GetGroupUserCardRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGroupUserCard, record);
}

// Takes the card record GroupCard_s itself, where the other update methods take a request record.
int CCommonIM::UpdateGroupUserCard(const GroupCard_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateGroupUserCard, record);
}

int CCommonIM::SetGroupMsgMode(const SetGroupMsgModeRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetGroupMsgMode, record);
}

int CCommonIM::SetGroupTalkMode(const SetGroupTalkModeRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kSetGroupTalkMode, record);
}

int CCommonIM::GetGroupOption(const GetGroupOptionRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGroupOption, record);
}

int CCommonIM::GetGroupManagerList(const GetGroupManagerListRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kGetGroupManagerList, record);
}

int CCommonIM::JoinGroupVerify(const JoinGroupVerifyRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kJoinGroupVerify, record);
}

// Command 0x414C, while JoinGroupVerify is 0x414B. JoinGroupNotify, 0x414D, only arrives from the
// server.
int CCommonIM::JoinGroupConfirm(const JoinGroupConfirmRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kJoinGroupConfirm, record);
}

int CCommonIM::InviteJoinGroup(const InviteJoinGroupRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kInviteJoinGroup, record);
}

// Although called a reply, it goes out as a request with its own number, 0x4152, and not as an
// answer frame to InviteJoinGroup, 0x4151.
int CCommonIM::InviteJoinGroupReply(const InviteJoinGroupReply_s* record) {
  return SendImRequest(frame_sender(), requests::kInviteJoinGroupReply, record);
}

int CCommonIM::UpdateUserInfo(const UpdateUserInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateUserInfo, record);
}

int CCommonIM::UpdateUserMood(const UpdateUserMoodRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateUserMood, record);
}

int CCommonIM::UpdateUserNickName(const UpdateUserNickNameRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateUserNickName, record);
}

int CCommonIM::UpdateAvatar(const UpdateAvatarRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateAvatar, record);
}

// From here down the commands travel on the message transfer server's connection (Mts in the
// command table), not the terminal access server's. That connection's sign-in, MtsLogin, is sent
// by an agent of its own accord, so no method here does it.
int CCommonIM::UplinkMessage(const UplinkMessageRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUplinkMessage, record);
}

int CCommonIM::UplinkGroupMessage(const UplinkGroupMessageRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUplinkGroupMessage, record);
}

int CCommonIM::RegisterInterestGroupId(const InterestGroupIdRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kRegisterInterestGroupId, record);
}

// Shares its record type with RegisterInterestGroupId, so the type cannot reveal a mix-up; only
// the description separates 0x4212 from 0x4211.
int CCommonIM::UnRegisterInterestGroupId(const InterestGroupIdRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUnRegisterInterestGroupId, record);
}

int CCommonIM::HistoryMessageCountInfo(const HistoryMessageCountInfoRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kHistoryMessageCountInfo, record);
}

// History answers are told apart by the first stored kind they repeat: 3 lies within 0 to 6 and
// means chat contents, while 5002 is a stored notice.
int CCommonIM::HistoryMessageFromUser(const HistoryMessageFromUserRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kHistoryMessageFromUser, record);
}

int CCommonIM::HistoryGroupMessage(const HistoryGroupMessageRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kHistoryGroupMessage, record);
}

// Takes the same record as HistoryMessageFromUser, and the command table has a single row of that
// name, 0x4232. What sets the two calls apart is the description alone, so keep both names
// distinct.
int CCommonIM::HistoryMessageFromUser2(const HistoryMessageFromUserRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kHistoryMessageFromUser2, record);
}
