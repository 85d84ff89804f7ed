// The IM half of the library object: each request slot builds its message from the host's record
// and sends it through one shared step. Chat-group and message slots join this class as they land.
#pragma once

#include "common/frame_sender.h"
#include "korvo/IKorvoCommon.h"

class CCommonIM : public IKorvoCommon {
 public:
  int Login(const LoginRequest_s* record) override;
  int Logout(const LogoutRequest_s* record) override;
  int GetFriendList(const GetFriendListRequest_s* record) override;
  int GetFriendBasicInfo(const GetFriendBasicInfoRequest_s* record) override;
  int GetGroupList(const GetGroupListRequest_s* record) override;
  int AddFriend(const AddFriendRequest_s* record) override;
  int AddFriendVerify(const FriendVerificationRequest_s* record) override;
  int DeleteFriend(const DeleteFriendRequest_s* record) override;
  int AddFriendConfirm(const AddFriendConfirmRequest_s* record) override;
  int UpdateFriendBranch(const UpdateFriendBranchRequest_s* record) override;
  int GetUserInfo(const GetUserInfoRequest_s* record) override;
  int UpdateFriendRemark(const UpdateFriendRemarkRequest_s* record) override;
  int SetFriendOption(const SetFriendOptionRequest_s* record) override;
  int GetFriendVerifyInfo(const GetFriendVerifyInfoRequest_s* record) override;
  int GetUserOnlineState(const GetUserOnlineStateRequest_s* record) override;
  int AddBranch(const AddBranchRequest_s* record) override;
  int DeleteBranch(const DeleteBranchRequest_s* record) override;
  int UpdateBranchName(const UpdateBranchNameRequest_s* record) override;
  int GetBranchList(const GetBranchListRequest_s* record) override;
  int ChangeOnlineState(const ChangeOnlineStateRequest_s* record) override;

  int UpdateUserInfo(const UpdateUserInfoRequest_s* record) override;
  int UpdateUserMood(const UpdateUserMoodRequest_s* record) override;
  int UpdateUserNickName(const UpdateUserNickNameRequest_s* record) override;
  int UpdateAvatar(const UpdateAvatarRequest_s* record) override;

  // Follows every slot of the interface; the library deletes its object through it in Release.
  virtual ~CCommonIM() = default;

 protected:
  CCommonIM() : CCommonIM(talvik::TransportFrameSender()) {}
  explicit CCommonIM(talvik::FrameSender& sender) : sender_(sender) {}

  // Where the request slots of this object send; the room slots use it too.
  talvik::FrameSender& frame_sender() const { return sender_; }

 private:
  talvik::FrameSender& sender_;
};
