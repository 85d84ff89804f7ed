// The IM half of the library object: each request slot builds its message from the host's record
// and sends it through one shared step.
#pragma once

#include "common/frame_sender.h"
#include "korvo/IKorvoCommon.h"

// The host reaches these methods through the IKorvoCommon table, so the slot order it relies on is
// set by the interface and not by the order of the lines here. Because each one is marked
// override, a changed parameter type fails to compile instead of quietly adding a new virtual
// method beside the slot. The class adds no state but the reference to its sender, and that
// reference also rules out copy assignment.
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

  int JoinGroup(const JoinGroupRequest_s* record) override;
  int ExitGroup(const ExitGroupRequest_s* record) override;
  int GetGroupUserList(const GetGroupUserListRequest_s* record) override;
  int GetGroupUserInfo(const GetGroupUserInfoRequest_s* record) override;
  int KickoutGroupUser(const KickoutGroupUserRequest_s* record) override;
  int SetGroupManager(const SetGroupManagerRequest_s* record) override;
  int CreateGroup(const CreateGroupRequest_s* record) override;
  int DeleteGroup(const DeleteGroupRequest_s* record) override;
  int UpdateGroupRemark(const UpdateGroupRemarkRequest_s* record) override;
  int UpdateGroupInfo(const UpdateGroupInfoRequest_s* record) override;
  int UpdateGroupOption(const UpdateGroupOptionRequest_s* record) override;
  int GetGroupInfo(const GetGroupInfoRequest_s* record) override;
  int UpdateGroupNotice(const UpdateGroupNoticeRequest_s* record) override;
  int GetGroupUserCard(const GetGroupUserCardRequest_s* record) override;
  // Takes a GroupCard_s, the one record in this group of slots not named after a request.
  // BuildUpdateGroupUserCardRequest uses its user_id for both the requester and the member.
  int UpdateGroupUserCard(const GroupCard_s* record) override;
  int SetGroupMsgMode(const SetGroupMsgModeRequest_s* record) override;
  int SetGroupTalkMode(const SetGroupTalkModeRequest_s* record) override;
  int GetGroupOption(const GetGroupOptionRequest_s* record) override;
  int GetGroupManagerList(const GetGroupManagerListRequest_s* record) override;
  int JoinGroupVerify(const JoinGroupVerifyRequest_s* record) override;
  int JoinGroupConfirm(const JoinGroupConfirmRequest_s* record) override;
  int InviteJoinGroup(const InviteJoinGroupRequest_s* record) override;
  int InviteJoinGroupReply(const InviteJoinGroupReply_s* record) override;

  int UpdateUserInfo(const UpdateUserInfoRequest_s* record) override;
  int UpdateUserMood(const UpdateUserMoodRequest_s* record) override;
  int UpdateUserNickName(const UpdateUserNickNameRequest_s* record) override;
  int UpdateAvatar(const UpdateAvatarRequest_s* record) override;

  int UplinkMessage(const UplinkMessageRequest_s* record) override;
  int UplinkGroupMessage(const UplinkGroupMessageRequest_s* record) override;
  int RegisterInterestGroupId(const InterestGroupIdRequest_s* record) override;
  // Shares its record type with RegisterInterestGroupId, so the slot called, not the type of the
  // record, decides which of the two requests is meant.
  int UnRegisterInterestGroupId(const InterestGroupIdRequest_s* record) override;
  int HistoryMessageCountInfo(const HistoryMessageCountInfoRequest_s* record) override;
  int HistoryMessageFromUser(const HistoryMessageFromUserRequest_s* record) override;
  int HistoryGroupMessage(const HistoryGroupMessageRequest_s* record) override;
  int HistoryMessageFromUser2(const HistoryMessageFromUserRequest_s* record) override;

  // Follows every slot of the interface; the library deletes its object through it in Release.
  virtual ~CCommonIM() = default;

 protected:
  // Delegates to the constructor below. That one takes a non-const reference, to which a temporary
  // could not bind, so TransportFrameSender() has to hand out an existing object.
  CCommonIM() : CCommonIM(talvik::TransportFrameSender()) {}
  // Lets a derived class choose the sender. Only the reference is kept, so the sender must outlive
  // this object.
  explicit CCommonIM(talvik::FrameSender& sender) : sender_(sender) {}

  // Where the request slots of this object send; the room slots use it too.
  talvik::FrameSender& frame_sender() const { return sender_; }

 private:
  // Not owned: bound once at construction, never re-seated, and left alone by the destructor.
  // frame_sender() can be const and still return a mutable sender, since const on the object does
  // not reach through a reference.
  talvik::FrameSender& sender_;
};
