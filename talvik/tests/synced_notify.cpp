#include "synced_notify.h"

#include <algorithm>

bool SyncedNotify::WaitFor(const std::string& slot, size_t count, std::chrono::milliseconds limit) {
  return WaitUntil(
      [&](const RecordingNotify& recorded) {
        const auto& calls = recorded.calls();
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                                 [&](const RecordedCall& c) { return c.slot == slot; })) >= count;
      },
      limit);
}

bool SyncedNotify::WaitUntil(const std::function<bool(const RecordingNotify&)>& condition,
                             std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, limit, [&] { return condition(recorded_); });
}

size_t SyncedNotify::Count(const std::string& slot) {
  return Read([&](const RecordingNotify& recorded) {
    const auto& calls = recorded.calls();
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.slot == slot; }));
  });
}

void SyncedNotify::set_during_call(std::function<void(const std::string& slot)> hook) {
  std::lock_guard<std::mutex> lock(lock_);
  during_call_ = std::move(hook);
}

template <typename Forward>
void SyncedNotify::Record(const char* slot, Forward forward) {
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(lock_);
    hook = during_call_;
  }
  if (hook) hook(slot);
  {
    std::lock_guard<std::mutex> lock(lock_);
    forward();
  }
  changed_.notify_all();
}

void SyncedNotify::OnSendMessageError(uint16_t cmd_id, uint32_t cseq) {
  Record("OnSendMessageError", [&] { recorded_.OnSendMessageError(cmd_id, cseq); });
}

void SyncedNotify::OnTimeOut(uint16_t cmd_id, uint32_t cseq) {
  Record("OnTimeOut", [&] { recorded_.OnTimeOut(cmd_id, cseq); });
}

void SyncedNotify::OnConnectHandler(int code, const char* text, const char* detail) {
  Record("OnConnectHandler", [&] { recorded_.OnConnectHandler(code, text, detail); });
}

void SyncedNotify::OnCmdResponseRecv(uint16_t cmd_id, uint16_t status, const char* text) {
  Record("OnCmdResponseRecv", [&] { recorded_.OnCmdResponseRecv(cmd_id, status, text); });
}

void SyncedNotify::RecvMsg_KeepLiveResponse(int alive) {
  Record("RecvMsg_KeepLiveResponse", [&] { recorded_.RecvMsg_KeepLiveResponse(alive); });
}

#define VY_SYNC_ANSWER(slot)                                      \
  void SyncedNotify::slot(const char* record, int cseq) {         \
    Record(#slot, [&] { recorded_.slot(record, cseq); });         \
  }
#define VY_SYNC_REQUEST(slot) \
  void SyncedNotify::slot(const char* record) { Record(#slot, [&] { recorded_.slot(record); }); }

VY_SYNC_ANSWER(RecvMsg_LoginResponse)
VY_SYNC_ANSWER(RecvMsg_LogoutResponse)
VY_SYNC_REQUEST(RecvMsg_KickUserOffline)
VY_SYNC_ANSWER(RecvMsg_GetFriendIdListResponse)
VY_SYNC_ANSWER(RecvMsg_GetFriendBaseInfoListResponse)
VY_SYNC_ANSWER(RecvMsg_AddFriendResponse)
VY_SYNC_REQUEST(RecvMsg_FriendVerificationRequest)
VY_SYNC_ANSWER(RecvMsg_FriendVerificationRequestResponse)
VY_SYNC_ANSWER(RecvMsg_AddFriendConfirmResponse)
VY_SYNC_REQUEST(RecvMsg_AddFriendNotify)
VY_SYNC_ANSWER(RecvMsg_DeleteFrientResponse)
VY_SYNC_REQUEST(RecvMsg_DeleteFrientNotify)
VY_SYNC_ANSWER(RecvMsg_ChangeBranchResponse)
VY_SYNC_ANSWER(RecvMsg_GetUserInfoResponse)
VY_SYNC_ANSWER(RecvMsg_UpdateFriendRemarkResponse)
VY_SYNC_ANSWER(RecvMsg_SetFriendSettingResponse)
VY_SYNC_ANSWER(RecvMsg_GetFriendSettingResponse)
VY_SYNC_ANSWER(RecvMsg_GetUserOnlineStateResponse)
VY_SYNC_ANSWER(RecvMsg_AddBranchResponse)
VY_SYNC_ANSWER(RecvMsg_DeleteBranchResponse)
VY_SYNC_ANSWER(RecvMsg_UpdateBranchNameResponse)
VY_SYNC_ANSWER(RecvMsg_GetBranchListResponse)
VY_SYNC_ANSWER(RecvMsg_UpdateOnlineStateResponse)
VY_SYNC_REQUEST(RecvMsg_FriendStateNotify)
VY_SYNC_REQUEST(RecvMsg_FriendStateList)
VY_SYNC_ANSWER(RecvMsg_UpdateUserInfoReqsponse)
VY_SYNC_ANSWER(RecvMsg_UpdateUserMoodReqsponse)
VY_SYNC_ANSWER(RecvMsg_UpdateUserNicknameReqsponse)
VY_SYNC_ANSWER(RecvMsg_UpdateUserAvatarReqsponse)
VY_SYNC_ANSWER(RecvMsg_LoginMtsResponse)
VY_SYNC_ANSWER(OnInviteJoinGroupResponse)
VY_SYNC_REQUEST(OnInviteJoinGroupRequest)
VY_SYNC_ANSWER(OnInviteJoinGroupReplyResponse)
VY_SYNC_REQUEST(OnInviteJoinGroupReply)
