/*
 * Turns callbacks into entries of calls_ that a test can inspect after the caller's buffers are
 * gone. A slot calls Add, which runs the test's hook, appends an entry and returns a Recording;
 * the slot fills the entry through it, and its destruction wakes the waiters. The lock is held
 * from the append until then, so WaitFor and WaitUntil do not see a half-filled entry. Most slots
 * are generated by the macros for fixed records and list blocks, while the branch list, which
 * nests pointers, has its own deep copy.
 */
#include "recording_notify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

#include "recording_copy.h"

namespace {

// Copies three levels: the list, its branches and the users of each branch, redirecting every
// copied pointer to the copy. lists holds the branches first, then one buffer per branch with a
// non-null users pointer: with three branches of which the second has none, it holds the branches,
// the users of the first and the users of the third.
void CopyBranchList(const char* record, RecordedCall& call) {
  call.record = vytest::CopyOf<BranchList_s>(record);
  auto& list = *reinterpret_cast<BranchList_s*>(call.record.data());
  if (list.branches == nullptr) return;
  // Must precede the redirect below, because list.branches still points to the caller's memory
  // here.
  call.lists.push_back(vytest::Bytes(list.branches, list.branch_count * sizeof(BranchItem_s)));
  // From here on the loop changes the copied branches, so the caller's record stays untouched.
  list.branches = reinterpret_cast<BranchItem_s*>(call.lists.front().data());
  for (uint32_t b = 0; b < list.branch_count; ++b) {
    BranchItem_s& branch = list.branches[b];
    // A null pointer stays null in the copy and adds no buffer, so a buffer's position in lists
    // need not match the branch's index.
    if (branch.users == nullptr) continue;
    call.lists.push_back(vytest::Bytes(branch.users, branch.user_count * sizeof(BranchUser_s)));
    // Inner buffers keep their place when the outer vector grows.
    branch.users = reinterpret_cast<BranchUser_s*>(call.lists.back().data());
  }
}

}  // namespace

// Takes no lock, so it can be used inside a WaitUntil condition, where lock_ is already held.
std::vector<std::string> RecordingNotify::slots() const {
  std::vector<std::string> names;
  for (const RecordedCall& call : calls_) names.push_back(call.slot);
  return names;
}

const RecordedCall& RecordingNotify::Only(const std::string& slot) const {
  // Static, so the reference returned after a failed expectation stays valid.
  static const RecordedCall kNone;
  const RecordedCall* found = nullptr;
  int count = 0;
  for (const RecordedCall& call : calls_) {
    if (call.slot == slot) {
      found = &call;
      ++count;
    }
  }
  // EXPECT_EQ lets the test run on: with no call or with several, the caller gets the empty kNone,
  // not the last match.
  EXPECT_EQ(count, 1) << "calls of " << slot;
  return count == 1 ? *found : kNone;
}

// Satisfied by count or more calls, including those recorded before the wait began.
bool RecordingNotify::WaitFor(const std::string& slot, size_t count, std::chrono::milliseconds limit) {
  return WaitUntil(
      [&](const RecordingNotify& recorded) {
        const auto& calls = recorded.calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                                 [&](const RecordedCall& c) { return c.slot == slot; })) >= count;
      },
      limit);
}

bool RecordingNotify::WaitUntil(const std::function<bool(const RecordingNotify&)>& condition,
                                std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(lock_);
  // The condition runs with lock_ held, first at once and then after each wake-up. It must not
  // call WaitFor, WaitUntil or set_during_call, which lock the same mutex again.
  return changed_.wait_for(lock, limit, [&] { return condition(*this); });
}

size_t RecordingNotify::Count(const std::string& slot) {
  return Read([&](const RecordingNotify& recorded) {
    const auto& calls = recorded.calls();
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.slot == slot; }));
  });
}

// A call that has already copied the old hook still runs it after this returns.
void RecordingNotify::set_during_call(std::function<void(const std::string& slot)> hook) {
  std::lock_guard<std::mutex> lock(lock_);
  during_call_ = std::move(hook);
}

RecordingNotify::Recording::~Recording() {
  // Woken under the lock, so a waiter that returns cannot free the host before this is done.
  if (lock_.owns_lock()) changed_->notify_all();
}

// The hook runs first, on the calling thread, without the lock and before the entry exists, so a
// test that looks at the calls from the hook does not find this one yet.
RecordingNotify::Recording RecordingNotify::Add(const char* slot, int cseq) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(lock_);
    hook = during_call_;
  }
  if (hook) hook(slot);
  std::unique_lock<std::mutex> lock(lock_);
  RecordedCall& call = calls_.emplace_back();
  call.slot = slot;
  call.cseq = cseq;
  // The lock moves into the returned handle. A slot that keeps the handle in a variable therefore
  // blocks other recorders and waiters until it returns.
  return Recording(call, std::move(lock), changed_);
}

void RecordingNotify::OnSendMessageError(uint16_t cmd_id, uint32_t cseq) {
  Add("OnSendMessageError")->values = {cmd_id, cseq};
}

void RecordingNotify::OnTimeOut(uint16_t cmd_id, uint32_t cseq) { Add("OnTimeOut")->values = {cmd_id, cseq}; }

void RecordingNotify::OnConnectHandler(int code, const char* text, const char* detail) {
  // A named handle keeps one entry locked across both assignments; a second Add would record a
  // second call.
  Recording call = Add("OnConnectHandler");
  call->values = {code};
  call->texts = {text, detail};
}

void RecordingNotify::OnCmdResponseRecv(uint16_t cmd_id, uint16_t status, const char* text) {
  Recording call = Add("OnCmdResponseRecv");
  call->values = {cmd_id, status};
  call->texts = {text};
}

void RecordingNotify::OnCmdResponseError(uint16_t cmd_id, uint16_t status, const char* text) {
  Recording call = Add("OnCmdResponseError");
  call->values = {cmd_id, status};
  call->texts = {text};
}

void RecordingNotify::OnNotifyMessageRecv(uint16_t cmd_id, const char* text) {
  Recording call = Add("OnNotifyMessageRecv");
  call->values = {cmd_id};
  call->texts = {text};
}

void RecordingNotify::OnNotifyMessageError(uint64_t group_id, uint64_t from_user_id, uint32_t message_type,
                                           const char* text) {
  Recording call = Add("OnNotifyMessageError");
  // The casts are needed because braces reject a narrowing from uint64_t. An id of 2^63 or more is
  // recorded as negative; casting it back to uint64_t restores it.
  call->values = {static_cast<int64_t>(group_id), static_cast<int64_t>(from_user_id), message_type};
  call->texts = {text};
}

void RecordingNotify::RecvMsg_KeepLiveResponse(int alive) { Add("RecvMsg_KeepLiveResponse")->values = {alive}; }

// Each line defines one slot, recorded under exactly the spelling given here, which tests must use
// to find it. ANSWER slots keep the sequence number, REQUEST slots receive none. A RECORD copies
// sizeof(Type) bytes and follows no pointer; a BLOCK adds the entries behind its header: a
// FriendIdList_s with count 3 is copied with 3 * 8 = 24 bytes of ids, and with count 0 as the
// header alone.
VY_RECORD_ANSWER(RecvMsg_LoginResponse, LoginResponse_s)
VY_RECORD_ANSWER(RecvMsg_LogoutResponse, LogoutResponse_s)
VY_RECORD_REQUEST(RecvMsg_KickUserOffline, KickUserOffline_s)
VY_BLOCK_ANSWER(RecvMsg_GetFriendIdListResponse, FriendIdList_s, uint64_t, count)
VY_BLOCK_ANSWER(RecvMsg_GetFriendBaseInfoListResponse, FriendBaseInfoList_s, FriendBaseInfo_s, count)
VY_RECORD_ANSWER(RecvMsg_AddFriendResponse, AddFriendResponse_s)
VY_RECORD_REQUEST(RecvMsg_FriendVerificationRequest, FriendVerificationRequest_s)
VY_RECORD_ANSWER(RecvMsg_FriendVerificationRequestResponse, FriendVerificationResponse_s)
VY_RECORD_ANSWER(RecvMsg_AddFriendConfirmResponse, Result_t)
VY_RECORD_REQUEST(RecvMsg_AddFriendNotify, AddFriendNotify_s)
VY_RECORD_ANSWER(RecvMsg_DeleteFrientResponse, Result_t)
VY_RECORD_REQUEST(RecvMsg_DeleteFrientNotify, DeleteFriendNotify_s)
VY_RECORD_ANSWER(RecvMsg_ChangeBranchResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_GetUserInfoResponse, UserProfile_s)
VY_RECORD_ANSWER(RecvMsg_UpdateFriendRemarkResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_SetFriendSettingResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_GetFriendSettingResponse, FriendSetting_s)
VY_BLOCK_ANSWER(RecvMsg_GetUserOnlineStateResponse, UserOnlineStateList_s, UserOnlineState_s, count)
VY_RECORD_ANSWER(RecvMsg_AddBranchResponse, AddBranchResponse_s)
VY_RECORD_ANSWER(RecvMsg_DeleteBranchResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateBranchNameResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateOnlineStateResponse, Result_t)
VY_RECORD_REQUEST(RecvMsg_FriendStateNotify, FriendOnlineState_s)
VY_BLOCK_REQUEST(RecvMsg_FriendStateList, FriendStateList_s, FriendOnlineState_s, count)
VY_RECORD_ANSWER(RecvMsg_UpdateUserInfoReqsponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateUserMoodReqsponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateUserNicknameReqsponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateUserAvatarReqsponse, Result_t)

VY_RECORD_ANSWER(RecvMsg_KickoutGroupMemberResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_SetGroupManagerResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateGroupUserRemarkReqsponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateGroupInfoReqsponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateGroupSettingReqsponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateGroupNoticeReqsponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UpdateGroupCardReqsponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_SetGroupMsgModeResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_SetGroupTalkModeResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_JoinGroupConfirmReqsponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_RecvSendMessageResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_RecvSendGroupMsgResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_RegisterInterestGroupIdResponse, Result_t)
VY_RECORD_ANSWER(RecvMsg_UnRegisterInterestGroupIdResponse, Result_t)

VY_RECORD_ANSWER(RecvMsg_LoginMtsResponse, Result_t)
VY_RECORD_ANSWER(OnInviteJoinGroupResponse, Result_t)
VY_RECORD_REQUEST(OnInviteJoinGroupRequest, InviteJoinGroupInfo)
VY_RECORD_ANSWER(OnInviteJoinGroupReplyResponse, Result_t)
VY_RECORD_REQUEST(OnInviteJoinGroupReply, InviteJoinGroupReplyInfo)

void RecordingNotify::RecvMsg_GetBranchListResponse(const char* record, int cseq) {
  // Add runs before the copying starts, and its temporary handle lives to the end of the
  // statement, so waiters are woken only once the lists are in place.
  CopyBranchList(record, *Add("RecvMsg_GetBranchListResponse", cseq));
}
