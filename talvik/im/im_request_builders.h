// Request messages of the IM side built from the host's records: friends, branches, online
// states, the user's own profile, and the sign-in and sign-out data. Pure functions: every field a
// record carries is set (present even when 0 or empty), and nothing else.
#pragma once

#include "korvo/im_records.h"
#include "terminal_protocol.pb.h"

namespace talvik {

// Declares the conversion step between a host record and the protobuf message that goes out. The
// constant rows in im_requests.h hold the address of a builder next to its command and route, and
// SendImRequest calls it through that pointer once it has checked the record for null, so a
// builder gets a valid reference. Both template types of a row are deduced from the signature
// here: one record by const reference in, one message by value out. Returning a plain message
// rather than an optional means a non-null record is not refused at this step.
TerminalProtocol::LoginRequest BuildLoginRequest(const LoginRequest_s& record);
TerminalProtocol::LogoutRequest BuildLogoutRequest(const LogoutRequest_s& record);
TerminalProtocol::GetFriendListRequest BuildGetFriendListRequest(const GetFriendListRequest_s& record);
TerminalProtocol::GetFriendBasicInfoRequest BuildGetFriendBasicInfoRequest(const GetFriendBasicInfoRequest_s& record);
TerminalProtocol::GetGroupListRequest BuildGetGroupListRequest(const GetGroupListRequest_s& record);
TerminalProtocol::AddFriendRequest BuildAddFriendRequest(const AddFriendRequest_s& record);
// Takes the same record type that MakeFriendVerificationRequest fills for the host when such a
// request arrives, so a change to that struct affects both directions.
TerminalProtocol::AddFriendVerifyRequest BuildAddFriendVerifyRequest(const FriendVerificationRequest_s& record);
TerminalProtocol::DeleteFriendRequest BuildDeleteFriendRequest(const DeleteFriendRequest_s& record);
TerminalProtocol::AddFriendConfirmRequest BuildAddFriendConfirmRequest(const AddFriendConfirmRequest_s& record);
TerminalProtocol::UpdateFriendBranchRequest BuildUpdateFriendBranchRequest(const UpdateFriendBranchRequest_s& record);
TerminalProtocol::GetUserInfoRequest BuildGetUserInfoRequest(const GetUserInfoRequest_s& record);
TerminalProtocol::UpdateFriendRemarkRequest BuildUpdateFriendRemarkRequest(const UpdateFriendRemarkRequest_s& record);
TerminalProtocol::SetFriendOptionRequest BuildSetFriendOptionRequest(const SetFriendOptionRequest_s& record);
// The answer to this request reaches the host as a FriendSetting_s, made by MakeFriendSetting.
TerminalProtocol::GetFriendVerifyInfoRequest BuildGetFriendVerifyInfoRequest(
    const GetFriendVerifyInfoRequest_s& record);
TerminalProtocol::GetUserOnlineStateRequest BuildGetUserOnlineStateRequest(const GetUserOnlineStateRequest_s& record);
TerminalProtocol::AddBranchRequest BuildAddBranchRequest(const AddBranchRequest_s& record);
TerminalProtocol::DeleteBranchRequest BuildDeleteBranchRequest(const DeleteBranchRequest_s& record);
TerminalProtocol::UpdateBranchNameRequest BuildUpdateBranchNameRequest(const UpdateBranchNameRequest_s& record);
TerminalProtocol::GetBranchListRequest BuildGetBranchListRequest(const GetBranchListRequest_s& record);
// Overloading a builder's name would break its row, because the template arguments could no longer
// be deduced from its address.
TerminalProtocol::ChangeOnlineStateRequest BuildChangeOnlineStateRequest(const ChangeOnlineStateRequest_s& record);
TerminalProtocol::UpdateUserInfoRequest BuildUpdateUserInfoRequest(const UpdateUserInfoRequest_s& record);
TerminalProtocol::UpdateUserMoodRequest BuildUpdateUserMoodRequest(const UpdateUserMoodRequest_s& record);
TerminalProtocol::UpdateUserNickNameRequest BuildUpdateUserNickNameRequest(const UpdateUserNickNameRequest_s& record);
TerminalProtocol::UpdateAvatarRequest BuildUpdateAvatarRequest(const UpdateAvatarRequest_s& record);

}  // namespace talvik
