#include "im/common_im.h"

#include "im/im_requests.h"

using talvik::SendImRequest;
namespace requests = talvik::im_requests;

int CCommonIM::Login(const LoginRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kLogin, record);
}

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

int CCommonIM::AddFriendVerify(const FriendVerificationRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kAddFriendVerify, record);
}

int CCommonIM::DeleteFriend(const DeleteFriendRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kDeleteFriend, record);
}

int CCommonIM::AddFriendConfirm(const AddFriendConfirmRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kAddFriendConfirm, record);
}

int CCommonIM::UpdateFriendBranch(const UpdateFriendBranchRequest_s* record) {
  return SendImRequest(frame_sender(), requests::kUpdateFriendBranch, record);
}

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
