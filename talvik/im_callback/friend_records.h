// Callback records of sign-in, friends, branches, online states and user profiles, made from the
// terminal access server's messages. Pure functions; texts are cut to their field, integers wider
// than their field keep their low 16 bits, absent fields stay 0 or empty. A list that would take
// more than the memory budget of one callback makes no record.
#pragma once

#include <optional>

#include "korvo/im_records.h"
#include "records/callback_arrays.h"
#include "records/record_block.h"
#include "terminal_protocol.pb.h"

namespace talvik {

using FriendIdListBlock = RecordBlock<FriendIdList_s, uint64_t>;
using FriendBaseInfoListBlock = RecordBlock<FriendBaseInfoList_s, FriendBaseInfo_s>;
using FriendStateListBlock = RecordBlock<FriendStateList_s, FriendOnlineState_s>;
using UserOnlineStateListBlock = RecordBlock<UserOnlineStateList_s, UserOnlineState_s>;

// The branch list with the arrays its pointers refer to: the branches and every branch's users,
// counted against one budget. Moving it keeps every pointer valid (the arrays do not move).
struct BranchListRecord {
  BranchList_s list{};
  CallbackArrays arrays{sizeof(BranchList_s)};
};

inline const char* RecordAddress(const BranchListRecord& record) { return reinterpret_cast<const char*>(&record.list); }

LoginResponse_s MakeLoginResponse(const TerminalProtocol::LoginResponse& message);
LogoutResponse_s MakeLogoutResponse(const TerminalProtocol::LogoutResponse& message);
KickUserOffline_s MakeKickUserOffline(const TerminalProtocol::KickUserOffline& message);
std::optional<FriendIdListBlock> MakeFriendIdList(const TerminalProtocol::GetFriendListResponse& message);
std::optional<FriendBaseInfoListBlock> MakeFriendBaseInfoList(
    const TerminalProtocol::GetFriendBasicInfoResponse& message);
AddFriendResponse_s MakeAddFriendResponse(const TerminalProtocol::AddFriendResponse& message);
// Also the record of a verification request replayed from the stored notices.
FriendVerificationRequest_s MakeFriendVerificationRequest(const TerminalProtocol::AddFriendVerifyRequest& message);
FriendVerificationResponse_s MakeFriendVerificationResponse(const TerminalProtocol::AddFriendVerifyResponse& message);
// Also the record of a friend notice replayed from the stored notices, where `type` is then 0.
AddFriendNotify_s MakeAddFriendNotify(const TerminalProtocol::AddFriendNotify& message);
DeleteFriendNotify_s MakeDeleteFriendNotify(const TerminalProtocol::DeleteFriendNotify& message);
FriendSetting_s MakeFriendSetting(const TerminalProtocol::GetFriendVerifyInfoResponse& message);
FriendOnlineState_s MakeFriendOnlineState(const TerminalProtocol::FriendOnlineStateNotify& message);
// The header counts the entries present, not the message's cur_num.
std::optional<FriendStateListBlock> MakeFriendStateList(const TerminalProtocol::FriendsOnlineStateNotify& message);
std::optional<UserOnlineStateListBlock> MakeUserOnlineStateList(
    const TerminalProtocol::GetUserOnlineStateResponse& message);
AddBranchResponse_s MakeAddBranchResponse(const TerminalProtocol::AddBranchResponse& message);
std::optional<BranchListRecord> MakeBranchList(const TerminalProtocol::GetBranchListResponse& message);
UserProfile_s MakeUserProfile(const TerminalProtocol::GetUserInfoResponse& message);

}  // namespace talvik
