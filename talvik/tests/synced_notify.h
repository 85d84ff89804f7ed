// The recording host for tests whose callbacks come on the library's worker thread: each call is
// recorded by a RecordingNotify (deep copies included) under a lock, and a test waits for the
// calls it expects. Forwards the transport events and the sign-in, friend, branch, profile and
// invitation slots.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "recording_notify.h"

class SyncedNotify final : public IKorvoCallBackNotify {
 public:
  // Waits until slot has been called at least count times.
  bool WaitFor(const std::string& slot, size_t count = 1,
               std::chrono::milliseconds limit = std::chrono::seconds(10));
  bool WaitUntil(const std::function<bool(const RecordingNotify&)>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
  size_t Count(const std::string& slot);

  // Runs f with the recorded calls under the lock; f copies what it keeps.
  template <typename F>
  auto Read(F&& f) {
    std::lock_guard<std::mutex> lock(lock_);
    return f(static_cast<const RecordingNotify&>(recorded_));
  }

  // Runs on the worker thread at the start of every forwarded callback, before the call is
  // recorded and without the lock: lets a test look at the world while the host is being told.
  void set_during_call(std::function<void(const std::string& slot)> hook);

  void OnSendMessageError(uint16_t cmd_id, uint32_t cseq) override;
  void OnTimeOut(uint16_t cmd_id, uint32_t cseq) override;
  void OnConnectHandler(int code, const char* text, const char* detail) override;
  void OnCmdResponseRecv(uint16_t cmd_id, uint16_t status, const char* text) override;
  void RecvMsg_KeepLiveResponse(int alive) override;

  void RecvMsg_LoginResponse(const char* record, int cseq) override;
  void RecvMsg_LogoutResponse(const char* record, int cseq) override;
  void RecvMsg_KickUserOffline(const char* record) override;
  void RecvMsg_GetFriendIdListResponse(const char* record, int cseq) override;
  void RecvMsg_GetFriendBaseInfoListResponse(const char* record, int cseq) override;
  void RecvMsg_AddFriendResponse(const char* record, int cseq) override;
  void RecvMsg_FriendVerificationRequest(const char* record) override;
  void RecvMsg_FriendVerificationRequestResponse(const char* record, int cseq) override;
  void RecvMsg_AddFriendConfirmResponse(const char* record, int cseq) override;
  void RecvMsg_AddFriendNotify(const char* record) override;
  void RecvMsg_DeleteFrientResponse(const char* record, int cseq) override;
  void RecvMsg_DeleteFrientNotify(const char* record) override;
  void RecvMsg_ChangeBranchResponse(const char* record, int cseq) override;
  void RecvMsg_GetUserInfoResponse(const char* record, int cseq) override;
  void RecvMsg_UpdateFriendRemarkResponse(const char* record, int cseq) override;
  void RecvMsg_SetFriendSettingResponse(const char* record, int cseq) override;
  void RecvMsg_GetFriendSettingResponse(const char* record, int cseq) override;
  void RecvMsg_GetUserOnlineStateResponse(const char* record, int cseq) override;
  void RecvMsg_AddBranchResponse(const char* record, int cseq) override;
  void RecvMsg_DeleteBranchResponse(const char* record, int cseq) override;
  void RecvMsg_UpdateBranchNameResponse(const char* record, int cseq) override;
  void RecvMsg_GetBranchListResponse(const char* record, int cseq) override;
  void RecvMsg_UpdateOnlineStateResponse(const char* record, int cseq) override;
  void RecvMsg_FriendStateNotify(const char* record) override;
  void RecvMsg_FriendStateList(const char* record) override;
  void RecvMsg_UpdateUserInfoReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserMoodReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserNicknameReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserAvatarReqsponse(const char* record, int cseq) override;
  void RecvMsg_LoginMtsResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupRequest(const char* record) override;
  void OnInviteJoinGroupReplyResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupReply(const char* record) override;

 private:
  template <typename Forward>
  void Record(const char* slot, Forward forward);

  std::mutex lock_;
  std::condition_variable changed_;
  RecordingNotify recorded_;
  std::function<void(const std::string&)> during_call_;
};
