/*
 * Converts protobuf messages from the server into the plain structs handed to the host's
 * callbacks. Fixed-size answers become a zero-initialised struct returned by value. Flat lists
 * become one block with a header followed by its entries, while the branch list, which nests users
 * within branches, uses separately allocated arrays linked by pointers. The list makers return an
 * empty optional when the memory cannot be granted, so their callers must test the result. The
 * routes in friend_routes.cpp name these functions as template arguments, next to the callback
 * that takes the record.
 */
#include "im_callback/friend_records.h"

#include "common/record_text.h"

namespace talvik {

namespace {

// Shared by the single notice and the list, so that a friend's state reads the same in both. It
// assigns fields one by one into a record the caller owns.
void FillFriendOnlineState(const TerminalProtocol::FriendOnlineStateNotify& message, FriendOnlineState_s& record) {
  record.user_id = message.user_id();
  record.terminal_type = message.terminal_type();
  // Keeps the low 16 bits: 65537 would arrive as 1, and 65536 as 0.
  record.online_state = Low16(message.online_state());
  CopyText(record.mts_ip, message.mts_ip());
  record.mts_port = message.mts_port();
}

}  // namespace

LoginResponse_s MakeLoginResponse(const TerminalProtocol::LoginResponse& message) {
  // The empty braces zero the whole struct, which is what leaves any field not assigned below at 0
  // or empty.
  LoginResponse_s record{};
  // Protobuf returns a default instance for an absent sub-message, so result() needs no presence
  // check; the host then sees code 0 and an empty msg, just as if the server had sent them.
  record.code = Low16(message.result().code());
  record.user_id = message.user_id();
  record.vy_number = message.vy_number();
  CopyText(record.nick_name, message.nick_name());
  // avatar_id stays 0: the answer carries it as text.
  CopyText(record.avatar, message.avatar());
  CopyText(record.token, message.token());
  CopyText(record.msg, message.result().msg());
  return record;
}

LogoutResponse_s MakeLogoutResponse(const TerminalProtocol::LogoutResponse& message) {
  LogoutResponse_s record{};
  record.user_id = message.user_id();
  record.code = Low16(message.result().code());
  CopyText(record.msg, message.result().msg());
  return record;
}

KickUserOffline_s MakeKickUserOffline(const TerminalProtocol::KickUserOffline& message) {
  KickUserOffline_s record{};
  record.code = Low16(message.result().code());
  CopyText(record.msg, message.result().msg());
  CopyText(record.ip, message.ip());
  record.port = message.port();
  return record;
}

std::optional<FriendIdListBlock> MakeFriendIdList(const TerminalProtocol::GetFriendListResponse& message) {
  const int count = message.friend_id_size();
  // The same count sizes the block, goes into the header and bounds the loop. Keep the three
  // equal: a larger loop bound would write past the block, and a larger header count would make
  // the host read past it.
  std::optional<FriendIdListBlock> block = MakeRecordBlock<FriendIdList_s, uint64_t>(count);
  if (!block) return std::nullopt;
  FriendIdList_s& list = block->header();
  list.user_id = message.user_id();
  list.count = count;
  list.version_id = message.version_id();
  for (int i = 0; i < count; ++i) list.friend_id[i] = message.friend_id(i);
  return block;
}

std::optional<FriendBaseInfoListBlock> MakeFriendBaseInfoList(
    const TerminalProtocol::GetFriendBasicInfoResponse& message) {
  const int count = message.friend_info_size();
  // The budget is checked for the whole list at once, so the host gets all the entries or no
  // record; the list is not shortened to fit.
  std::optional<FriendBaseInfoListBlock> block = MakeRecordBlock<FriendBaseInfoList_s, FriendBaseInfo_s>(count);
  if (!block) return std::nullopt;
  FriendBaseInfoList_s& list = block->header();
  list.user_id = message.user_id();
  list.count = count;
  for (int i = 0; i < count; ++i) {
    const TerminalProtocol::FriendBasicInfo& info = message.friend_info(i);
    FriendBaseInfo_s& entry = list.friends[i];
    entry.user_id = info.user_id();
    CopyText(entry.nick_name, info.nick_name());
    entry.avatar_id = Low16(info.avatar_id());
    CopyText(entry.avatar, info.avatar());
    CopyText(entry.sign, info.sign());
    entry.level = info.level();
  }
  return block;
}

AddFriendResponse_s MakeAddFriendResponse(const TerminalProtocol::AddFriendResponse& message) {
  AddFriendResponse_s record{};
  record.verify_type = Low16(message.verify_type());
  record.question_type = Low16(message.question_type());
  return record;
}

// type and question_type are assigned without Low16 here, unlike question_type in
// MakeAddFriendResponse.
FriendVerificationRequest_s MakeFriendVerificationRequest(const TerminalProtocol::AddFriendVerifyRequest& message) {
  FriendVerificationRequest_s record{};
  record.user_id = message.user_id();
  record.friend_id = message.friend_id();
  record.type = message.type();
  record.question_type = message.question_type();
  CopyText(record.verify_msg, message.verify_msg());
  return record;
}

FriendVerificationResponse_s MakeFriendVerificationResponse(const TerminalProtocol::AddFriendVerifyResponse& message) {
  FriendVerificationResponse_s record{};
  record.user_id = message.user_id();
  record.friend_id = message.friend_id();
  record.is_allow = Low16(message.is_allow());
  CopyText(record.reason, message.reason());
  return record;
}

AddFriendNotify_s MakeAddFriendNotify(const TerminalProtocol::AddFriendNotify& message) {
  AddFriendNotify_s record{};
  record.user_id = message.user_id();
  record.friend_id = message.friend_id();
  record.code = Low16(message.result().code());
  record.type = message.type();
  CopyText(record.msg, message.result().msg());
  return record;
}

// Serves two server commands, kDeleteFriend and kDeleteFriendNotify, which both lead to the same
// host callback.
DeleteFriendNotify_s MakeDeleteFriendNotify(const TerminalProtocol::DeleteFriendNotify& message) {
  DeleteFriendNotify_s record{};
  record.user_id = message.user_id();
  record.friend_id = message.friend_id();
  return record;
}

FriendSetting_s MakeFriendSetting(const TerminalProtocol::GetFriendVerifyInfoResponse& message) {
  FriendSetting_s record{};
  // Assigned whole, whereas the login, logout and kick records pass their code through Low16.
  record.code = message.result().code();
  record.verify_type = Low16(message.verify_type());
  record.question_type = Low16(message.question_type());
  CopyText(record.answer, message.answer());
  CopyText(record.msg, message.result().msg());
  return record;
}

FriendOnlineState_s MakeFriendOnlineState(const TerminalProtocol::FriendOnlineStateNotify& message) {
  FriendOnlineState_s record{};
  FillFriendOnlineState(message, record);
  return record;
}

std::optional<FriendStateListBlock> MakeFriendStateList(const TerminalProtocol::FriendsOnlineStateNotify& message) {
  const int count = message.friend_state_size();
  std::optional<FriendStateListBlock> block = MakeRecordBlock<FriendStateList_s, FriendOnlineState_s>(count);
  if (!block) return std::nullopt;
  FriendStateList_s& list = block->header();
  list.user_id = message.user_id();
  // sum_num is the server's own figure and may differ from the number of entries here; only count
  // may be used to walk the array.
  list.sum_num = message.sum_num();
  list.count = count;
  for (int i = 0; i < count; ++i) FillFriendOnlineState(message.friend_state(i), list.friends[i]);
  return block;
}

std::optional<UserOnlineStateListBlock> MakeUserOnlineStateList(
    const TerminalProtocol::GetUserOnlineStateResponse& message) {
  const int count = message.user_info_size();
  std::optional<UserOnlineStateListBlock> block = MakeRecordBlock<UserOnlineStateList_s, UserOnlineState_s>(count);
  if (!block) return std::nullopt;
  UserOnlineStateList_s& list = block->header();
  list.count = count;
  for (int i = 0; i < count; ++i) {
    const TerminalProtocol::UserOnlineStateInfo& info = message.user_info(i);
    UserOnlineState_s& entry = list.users[i];
    entry.user_id = info.user_id();
    // Passed on at full width, while FillFriendOnlineState cuts the friend's online_state to 16
    // bits.
    entry.online_state = info.online_state();
    CopyText(entry.mts_ip, info.mts_ip());
    entry.mts_port = info.mts_port();
    entry.has_camera = info.has_camera() ? 1 : 0;
    entry.terminal_type = info.terminal_type();
  }
  return block;
}

AddBranchResponse_s MakeAddBranchResponse(const TerminalProtocol::AddBranchResponse& message) {
  AddBranchResponse_s record{};
  record.user_id = message.user_id();
  record.branch_id = message.branch_id();
  CopyText(record.branch_name, message.branch_name());
  record.branch_sort = Low16(message.branch_sort());
  return record;
}

std::optional<BranchListRecord> MakeBranchList(const TerminalProtocol::GetBranchListResponse& message) {
  // Creates the record at once, because its arrays member must exist before anything is allocated
  // and already counts the size of the list struct against the budget.
  std::optional<BranchListRecord> record(std::in_place);
  const int branch_count = message.list_item_size();
  BranchItem_s* branches = record->arrays.Allocate<BranchItem_s>(branch_count);
  // Allocate returns null both for zero elements and for a refused size, so the count tells them
  // apart; an empty branch list is a valid record with a null pointer.
  if (branch_count > 0 && branches == nullptr) return std::nullopt;
  for (int b = 0; b < branch_count; ++b) {
    const TerminalProtocol::BranchListItem& item = message.list_item(b);
    // This reference stays valid while users are allocated below: each array is its own heap
    // block, and growth of the owning vector moves only the pointers to them.
    BranchItem_s& branch = branches[b];
    branch.branch_id = item.branch_id();
    CopyText(branch.branch_name, item.branch_name());
    branch.branch_sort = Low16(item.branch_sort());
    const int user_count = item.users_size();
    BranchUser_s* users = record->arrays.Allocate<BranchUser_s>(user_count);
    // With two branches of 3 and 0 users, the budget is charged for 2 branches, then 3 users; the
    // second branch gets null and count 0, which is no failure. If a later branch does not fit,
    // the whole list is given up and the arrays made so far are freed with the record.
    if (user_count > 0 && users == nullptr) return std::nullopt;
    for (int u = 0; u < user_count; ++u) {
      users[u].user_id = item.users(u).user_id();
      CopyText(users[u].user_remark, item.users(u).user_remark());
    }
    branch.user_count = user_count;
    branch.users = users;
  }
  record->list.user_id = message.user_id();
  record->list.branch_count = branch_count;
  record->list.branches = branches;
  return record;
}

// Carries no result code, so the host cannot tell from this record alone whether an absent field
// was empty on the server.
UserProfile_s MakeUserProfile(const TerminalProtocol::GetUserInfoResponse& message) {
  // real_name is not passed on.
  UserProfile_s record{};
  record.user_id = message.user_id();
  record.friend_id = message.friend_id();
  record.vy_number = message.vy_number();
  CopyText(record.user_name, message.user_name());
  CopyText(record.email, message.email());
  CopyText(record.nick_name, message.nick_name());
  record.user_grade = message.user_grade();
  CopyText(record.sign, message.sign());
  record.sex = Low16(message.sex());
  record.constellation = Low16(message.constellation());
  record.age = Low16(message.age());
  CopyText(record.birthday, message.birthday());
  CopyText(record.city, message.city());
  CopyText(record.mobile, message.mobile());
  CopyText(record.personal_desc, message.personal_desc());
  CopyText(record.like, message.like());
  return record;
}

}  // namespace talvik
