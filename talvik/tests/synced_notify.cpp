/*
 * Thread-safe front for a call recorder: callbacks arriving on one thread are stored in recorded_,
 * while another thread waits for them or counts them. Each callback passes through Record, which
 * runs an optional hook, stores the call under lock_ and then wakes the waiters on changed_.
 * WaitFor is built on WaitUntil, which checks its condition against recorded_ with lock_ held. A
 * hook has to be installed with set_during_call before the callback it is meant to see, because
 * each call picks up the hook once, at its start.
 */
#include "synced_notify.h"

#include <algorithm>

// Waits until recorded_ holds at least count calls whose slot equals the given name. Calls stored
// before the wait began count too: with one OnTimeOut already recorded, WaitFor("OnTimeOut", 2,
// limit) needs only one more. A count of 0 is met at once, even by an empty recorder. Returns
// false if the limit runs out first.
bool SyncedNotify::WaitFor(const std::string& slot, size_t count, std::chrono::milliseconds limit) {
  return WaitUntil(
      [&](const RecordingNotify& recorded) {
        // Bound once so that begin() and end() below come from the same object.
        const auto& calls = recorded.calls();
        // count_if returns a signed difference, which is never negative here; the cast keeps the
        // comparison with count unsigned on both sides.
        return static_cast<size_t>(std::count_if(calls.begin(), calls.end(),
                                                 [&](const RecordedCall& c) { return c.slot == slot; })) >= count;
      },
      limit);
}

// The general wait behind WaitFor. The condition runs on the waiting thread with lock_ held, so it
// sees recorded_ between calls and never halfway through one. For the same reason it must not call
// anything on this object that takes lock_, such as WaitFor or set_during_call: std::mutex is not
// recursive. It may run several times, so it should have no side effects.
bool SyncedNotify::WaitUntil(const std::function<bool(const RecordingNotify&)>& condition,
                             std::chrono::milliseconds limit) {
  // A unique_lock rather than a lock_guard, because wait_for has to release the mutex while it
  // sleeps; otherwise Record could never store the call being waited for. Time spent getting this
  // first lock is not part of limit.
  std::unique_lock<std::mutex> lock(lock_);
  // The predicate is tested before sleeping and again after each wakeup, so a call that arrived
  // earlier is not missed and a spurious wakeup does no harm. The result is the predicate's last
  // value: a call stored just as the limit expires still gives true. A limit of zero amounts to a
  // check without waiting.
  return changed_.wait_for(lock, limit, [&] { return condition(recorded_); });
}

// Returns how many stored calls match the slot name, without waiting for more. The figure is a
// snapshot: another thread may record a further call before the caller uses it, so WaitFor is the
// better choice when a call is still on its way.
size_t SyncedNotify::Count(const std::string& slot) {
  return Read([&](const RecordingNotify& recorded) {
    const auto& calls = recorded.calls();
    // Uses the same whole-name match as WaitFor, so the two agree on what counts as a call; an
    // unknown or misspelt name simply gives 0.
    return static_cast<size_t>(
        std::count_if(calls.begin(), calls.end(), [&](const RecordedCall& c) { return c.slot == slot; }));
  });
}

// Installs the hook that Record runs before storing each call; an empty function turns it off. A
// callback that has already copied the previous hook still finishes with that one, so the old hook
// can be running after this returns. Whatever it captured by reference has to live until those
// callbacks are done.
void SyncedNotify::set_during_call(std::function<void(const std::string& slot)> hook) {
  std::lock_guard<std::mutex> lock(lock_);
  during_call_ = std::move(hook);
}

// Common path of the callbacks: copy the hook, run it unlocked, store the call under lock_, wake
// the waiters. The order means that once a waiter sees a call, the hook for that call has already
// returned. If the hook throws, the call is not stored. With several calling threads, hooks can
// overlap, and the storing order can differ from the order in which the hooks started. Being a
// template defined here, it can be instantiated only by code that sees this definition.
template <typename Forward>
void SyncedNotify::Record(const char* slot, Forward forward) {
  // Declared outside the block so that the copy outlives the lock.
  std::function<void(const std::string&)> hook;
  {
    std::lock_guard<std::mutex> lock(lock_);
    // A copy, not a reference, because set_during_call may replace during_call_ while the hook
    // runs. Since each call runs a fresh copy, a counter captured by value in a mutable lambda
    // starts again every time; state to be kept between calls has to be captured by reference or
    // pointer.
    hook = during_call_;
  }
  // Runs without lock_, so a slow hook holds up only its own callback, and the hook itself may
  // call set_during_call or wait on this object. The current call is not in recorded_ yet, so
  // waiting here for that very call would run to the limit. A hook that triggers another callback
  // is entered again unless it is cleared first. The test is needed because calling an empty
  // std::function throws.
  if (hook) hook(slot);
  {
    std::lock_guard<std::mutex> lock(lock_);
    // Runs the caller's lambda, which passes the original arguments to recorded_. Holding lock_
    // keeps it apart from conditions being tested in WaitUntil and from other callbacks.
    forward();
  }
  // Sent after the lock is released, so a woken thread does not immediately block on it. It wakes
  // every waiter, not one, since several threads may wait for different slots and the one woken
  // might not be the one whose condition now holds.
  changed_.notify_all();
}

// The pattern for the hand-written callbacks below. The lambda captures by reference, which is
// sound because Record finishes with it before returning. The string given to Record reaches only
// the hook; WaitFor and Count compare with the slot name held in recorded_ instead.
void SyncedNotify::OnSendMessageError(uint16_t cmd_id, uint32_t cseq) {
  Record("OnSendMessageError", [&] { recorded_.OnSendMessageError(cmd_id, cseq); });
}

void SyncedNotify::OnTimeOut(uint16_t cmd_id, uint32_t cseq) {
  Record("OnTimeOut", [&] { recorded_.OnTimeOut(cmd_id, cseq); });
}

// text and detail are handed on as plain pointers, and only after the hook has returned, so they
// must stay valid for the whole call, including the time a blocking hook takes.
void SyncedNotify::OnConnectHandler(int code, const char* text, const char* detail) {
  Record("OnConnectHandler", [&] { recorded_.OnConnectHandler(code, text, detail); });
}

void SyncedNotify::OnCmdResponseRecv(uint16_t cmd_id, uint16_t status, const char* text) {
  Record("OnCmdResponseRecv", [&] { recorded_.OnCmdResponseRecv(cmd_id, status, text); });
}

void SyncedNotify::RecvMsg_KeepLiveResponse(int alive) {
  Record("RecvMsg_KeepLiveResponse", [&] { recorded_.RecvMsg_KeepLiveResponse(alive); });
}

// Defines one callback that takes a record and a sequence number. The argument serves three times:
// as the method defined here, as the method called on recorded_ and, through #slot, as the string
// for the hook. VY_SYNC_ANSWER(RecvMsg_LoginResponse) therefore gives
// SyncedNotify::RecvMsg_LoginResponse(const char*, int), with the hook receiving
// "RecvMsg_LoginResponse".
#define VY_SYNC_ANSWER(slot)                                      \
  void SyncedNotify::slot(const char* record, int cseq) {         \
    Record(#slot, [&] { recorded_.slot(record, cseq); });         \
  }
// The same for callbacks without a sequence number. Which macro fits is decided by the signature
// declared in the class, not by the slot's name.
#define VY_SYNC_REQUEST(slot) \
  void SyncedNotify::slot(const char* record) { Record(#slot, [&] { recorded_.slot(record); }); }

// The names must be spelled exactly as declared, including forms such as Frient and Reqsponse. A
// corrected spelling here would no longer match the declaration, and it would also change the
// string the hook sees. No semicolons follow, because each line expands to a complete function
// definition.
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

void SyncedNotify::OnNotifyMessageRecv(uint16_t cmd_id, const char* text) {
  // Written out because its leading cmd_id fits neither macro.
  Record("OnNotifyMessageRecv", [&] { recorded_.OnNotifyMessageRecv(cmd_id, text); });
}

void SyncedNotify::OnNotifyMessageError(uint64_t group_id, uint64_t from_user_id, uint32_t message_type,
                                        const char* text) {
  Record("OnNotifyMessageError",
         [&] { recorded_.OnNotifyMessageError(group_id, from_user_id, message_type, text); });
}

// The macros pick up again here for the group and message slots. Adding a slot of either shape
// takes one line, provided both this class and the type of recorded_ have a method of that name.
VY_SYNC_ANSWER(RecvMsg_KickoutGroupMemberResponse)
VY_SYNC_ANSWER(RecvMsg_SetGroupManagerResponse)
VY_SYNC_ANSWER(RecvMsg_UpdateGroupUserRemarkReqsponse)
VY_SYNC_ANSWER(RecvMsg_UpdateGroupInfoReqsponse)
VY_SYNC_ANSWER(RecvMsg_UpdateGroupSettingReqsponse)
VY_SYNC_ANSWER(RecvMsg_UpdateGroupNoticeReqsponse)
VY_SYNC_ANSWER(RecvMsg_UpdateGroupCardReqsponse)
VY_SYNC_ANSWER(RecvMsg_SetGroupMsgModeResponse)
VY_SYNC_ANSWER(RecvMsg_SetGroupTalkModeResponse)
VY_SYNC_ANSWER(RecvMsg_JoinGroupConfirmReqsponse)
VY_SYNC_ANSWER(RecvMsg_RecvSendMessageResponse)
VY_SYNC_ANSWER(RecvMsg_RecvSendGroupMsgResponse)
VY_SYNC_ANSWER(RecvMsg_RegisterInterestGroupIdResponse)
VY_SYNC_ANSWER(RecvMsg_UnRegisterInterestGroupIdResponse)
VY_SYNC_ANSWER(RecvMsg_GetGroupListResponse)
VY_SYNC_ANSWER(RecvMsg_JoinGroupResponse)
VY_SYNC_REQUEST(RecvMsg_JoinGroupNotify)
VY_SYNC_ANSWER(RecvMsg_QuitGroupResponse)
VY_SYNC_REQUEST(RecvMsg_QuitGroupNotify)
VY_SYNC_ANSWER(RecvMsg_GetGroupMemberIDListResponse)
VY_SYNC_REQUEST(RecvMsg_KickoutGroupMemberNotify)
VY_SYNC_REQUEST(RecvMsg_SetGroupManagerNotify)
VY_SYNC_ANSWER(RecvMsg_CreateGroupReqsponse)
VY_SYNC_ANSWER(RecvMsg_DropGroupReqsponse)
VY_SYNC_REQUEST(RecvMsg_DropGroupNotify)
VY_SYNC_REQUEST(RecvMsg_UpdateGroupUserRemarkNotify)
VY_SYNC_REQUEST(RecvMsg_UpdateGroupInfoNotify)
VY_SYNC_REQUEST(RecvMsg_UpdateGroupSettingNotify)
VY_SYNC_ANSWER(RecvMsg_GetGroupInfoReqsponse)
VY_SYNC_REQUEST(RecvMsg_UpdateGroupNoticeNotify)
VY_SYNC_ANSWER(RecvMsg_GetGroupCardReqsponse)
VY_SYNC_REQUEST(RecvMsg_UpdateGroupCardNotify)
VY_SYNC_ANSWER(RecvMsg_GetGroupOptionReqsponse)
VY_SYNC_ANSWER(RecvMsg_GetGroupUserBaseInfoResponse)
VY_SYNC_REQUEST(RecvMsg_GroupUserStateNotify)
VY_SYNC_REQUEST(RecvMsg_GroupPushNotify)
VY_SYNC_ANSWER(RecvMsg_GetGroupManagerListReqsponse)
VY_SYNC_REQUEST(RecvMsg_RecvMessage)
VY_SYNC_REQUEST(RecvMsg_RecvGroupMsg)
VY_SYNC_ANSWER(RecvMsg_GetHistoryMessageCountResponse)
VY_SYNC_ANSWER(RecvMsg_GetHistoryMessageResponse)
VY_SYNC_ANSWER(RecvMsg_GetHistoryGroupMessageResponse)
VY_SYNC_REQUEST(RecvMsg_JoinGroupVerifyRequest)
VY_SYNC_ANSWER(RecvMsg_JoinGroupVerifyResponse)
VY_SYNC_REQUEST(RecvMsg_JoinGroupAuditNotify)
VY_SYNC_REQUEST(RecvMsg_PushNotify)

void SyncedNotify::OnNotifyUserOnline(const UserOnlineNotify_s& record, int cseq, const char* text) {
  // From here on the callbacks take a typed record by reference, followed by a sequence number and
  // a text. This class passes the reference on without copying it, so the record has to outlive
  // the call.
  Record("OnNotifyUserOnline", [&] { recorded_.OnNotifyUserOnline(record, cseq, text); });
}

void SyncedNotify::OnNotifyOnlineUserCount(const OnlineUserCountNotify_s& record, int cseq,
                                           const char* text) {
  Record("OnNotifyOnlineUserCount", [&] { recorded_.OnNotifyOnlineUserCount(record, cseq, text); });
}

void SyncedNotify::OnNotifySupportingTeam(const SupportingTeamNotify_s& record, int cseq, const char* text) {
  Record("OnNotifySupportingTeam", [&] { recorded_.OnNotifySupportingTeam(record, cseq, text); });
}

void SyncedNotify::OnNotifySendFlower(const SendFlowerNotify_s& record, int cseq, const char* text) {
  Record("OnNotifySendFlower", [&] { recorded_.OnNotifySendFlower(record, cseq, text); });
}

void SyncedNotify::OnNotifyClickHeart(const ClickHeartNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyClickHeart", [&] { recorded_.OnNotifyClickHeart(record, cseq, text); });
}

// Names are compared whole, so waiting for OnNotifySetChannelInfo is not satisfied by
// OnNotifySetChannelBaseInfo.
void SyncedNotify::OnNotifySetChannelInfo(const SetChannelInfoNotify_s& record, int cseq, const char* text) {
  Record("OnNotifySetChannelInfo", [&] { recorded_.OnNotifySetChannelInfo(record, cseq, text); });
}

void SyncedNotify::OnNotifyControlMic(const ControlMicNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyControlMic", [&] { recorded_.OnNotifyControlMic(record, cseq, text); });
}

void SyncedNotify::OnNotifyMicControlMenu(const MicControlMenuNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyMicControlMenu", [&] { recorded_.OnNotifyMicControlMenu(record, cseq, text); });
}

void SyncedNotify::OnNotifySendGift(const SendGiftNotify_s& record, int cseq, const char* text) {
  Record("OnNotifySendGift", [&] { recorded_.OnNotifySendGift(record, cseq, text); });
}

void SyncedNotify::OnNotifyExitChannel(const ExitChannelNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyExitChannel", [&] { recorded_.OnNotifyExitChannel(record, cseq, text); });
}

void SyncedNotify::OnNotifySubscribeLiveCount(const SubscribeLiveCountNotify_s& record, int cseq,
                                              const char* text) {
  Record("OnNotifySubscribeLiveCount", [&] { recorded_.OnNotifySubscribeLiveCount(record, cseq, text); });
}

void SyncedNotify::OnNotifySetChannelBaseInfo(const SetChannelBaseInfoNotify_s& record, int cseq,
                                              const char* text) {
  Record("OnNotifySetChannelBaseInfo", [&] { recorded_.OnNotifySetChannelBaseInfo(record, cseq, text); });
}

void SyncedNotify::OnNotifySetChannelManager(const SetChannelManagerNotify_s& record, int cseq,
                                             const char* text) {
  Record("OnNotifySetChannelManager", [&] { recorded_.OnNotifySetChannelManager(record, cseq, text); });
}

void SyncedNotify::OnNotifySetChannelBroadcast(const SetChannelBroadcastNotify_s& record, int cseq,
                                               const char* text) {
  Record("OnNotifySetChannelBroadcast", [&] { recorded_.OnNotifySetChannelBroadcast(record, cseq, text); });
}

void SyncedNotify::OnNotifySetChannelBlackUser(const SetChannelBlackUserNotify_s& record, int cseq,
                                               const char* text) {
  Record("OnNotifySetChannelBlackUser", [&] { recorded_.OnNotifySetChannelBlackUser(record, cseq, text); });
}

// Takes the same record type as OnNotifyUserOnline; the slot name, not the type, tells the two
// apart.
void SyncedNotify::OnNotifySetUserInfo(const UserOnlineNotify_s& record, int cseq, const char* text) {
  Record("OnNotifySetUserInfo", [&] { recorded_.OnNotifySetUserInfo(record, cseq, text); });
}

void SyncedNotify::OnNotifySetAnchorInfo(const SetAnchorInfoNotify_s& record, int cseq, const char* text) {
  Record("OnNotifySetAnchorInfo", [&] { recorded_.OnNotifySetAnchorInfo(record, cseq, text); });
}

void SyncedNotify::OnNotifyExpendTopUserChange(const ExpendTopUserChangeNotify_s& record, int cseq,
                                               const char* text) {
  Record("OnNotifyExpendTopUserChange", [&] { recorded_.OnNotifyExpendTopUserChange(record, cseq, text); });
}

void SyncedNotify::OnNotifyKickChannelUser(const KickChannelUserNotify_s& record, int cseq,
                                           const char* text) {
  Record("OnNotifyKickChannelUser", [&] { recorded_.OnNotifyKickChannelUser(record, cseq, text); });
}

void SyncedNotify::OnNotifyChangeSupportingTeam(const ChangeSupportingTeamNotify_s& record, int cseq,
                                                const char* text) {
  Record("OnNotifyChangeSupportingTeam", [&] { recorded_.OnNotifyChangeSupportingTeam(record, cseq, text); });
}

void SyncedNotify::OnNotifyBroadcastMsg(const BroadcastMsgNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyBroadcastMsg", [&] { recorded_.OnNotifyBroadcastMsg(record, cseq, text); });
}

// Distinct from OnNotifySetChannelBroadcast and OnNotifyBroadcastMsg; each has its own slot and
// its own record type.
void SyncedNotify::OnNotifySetBroadcast(const SetBroadcastNotify_s& record, int cseq, const char* text) {
  Record("OnNotifySetBroadcast", [&] { recorded_.OnNotifySetBroadcast(record, cseq, text); });
}

void SyncedNotify::OnNotifySetGift(const SetGiftNotify_s& record, int cseq, const char* text) {
  Record("OnNotifySetGift", [&] { recorded_.OnNotifySetGift(record, cseq, text); });
}

void SyncedNotify::OnNotifySetControlGlobal(const SetControlGlobalNotify_s& record, int cseq,
                                            const char* text) {
  Record("OnNotifySetControlGlobal", [&] { recorded_.OnNotifySetControlGlobal(record, cseq, text); });
}

void SyncedNotify::OnNotifyUpdateCarConfig(const UpdateCarConfigNotify_s& record, int cseq,
                                           const char* text) {
  Record("OnNotifyUpdateCarConfig", [&] { recorded_.OnNotifyUpdateCarConfig(record, cseq, text); });
}

void SyncedNotify::OnNotifyChannelManageUserInfo(const ChannelManageUserInfoNotify_s& record, int cseq,
                                                 const char* text) {
  Record("OnNotifyChannelManageUserInfo",
         [&] { recorded_.OnNotifyChannelManageUserInfo(record, cseq, text); });
}

void SyncedNotify::OnNotifyVoiceUserChanged(const VoiceUserChangedNotify_s& record, int cseq,
                                            const char* text) {
  Record("OnNotifyVoiceUserChanged", [&] { recorded_.OnNotifyVoiceUserChanged(record, cseq, text); });
}

void SyncedNotify::OnNotifyShoutTrumpet(const ShoutTrumpetNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyShoutTrumpet", [&] { recorded_.OnNotifyShoutTrumpet(record, cseq, text); });
}

void SyncedNotify::OnNotifyFrozenChannel(const FrozenChannelNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyFrozenChannel", [&] { recorded_.OnNotifyFrozenChannel(record, cseq, text); });
}

void SyncedNotify::OnNotifyAnchorMicStarted(const AnchorMicStartedNotify_s& record, int cseq,
                                            const char* text) {
  Record("OnNotifyAnchorMicStarted", [&] { recorded_.OnNotifyAnchorMicStarted(record, cseq, text); });
}

void SyncedNotify::OnNotifySetNoble(const SetNobleNotify_s& record, int cseq, const char* text) {
  Record("OnNotifySetNoble", [&] { recorded_.OnNotifySetNoble(record, cseq, text); });
}

void SyncedNotify::OnNotifyRenewNoble(const RenewNobleNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyRenewNoble", [&] { recorded_.OnNotifyRenewNoble(record, cseq, text); });
}

void SyncedNotify::OnNotifyLiveStarted(const LiveStartedNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyLiveStarted", [&] { recorded_.OnNotifyLiveStarted(record, cseq, text); });
}

void SyncedNotify::OnNotifySetChannelLimitUser(const SetChannelLimitUserNotify_s& record, int cseq,
                                               const char* text) {
  Record("OnNotifySetChannelLimitUser", [&] { recorded_.OnNotifySetChannelLimitUser(record, cseq, text); });
}

void SyncedNotify::OnNotifyChannelWriteLimit(const ChannelWriteLimitNotify_s& record, int cseq,
                                             const char* text) {
  Record("OnNotifyChannelWriteLimit", [&] { recorded_.OnNotifyChannelWriteLimit(record, cseq, text); });
}

void SyncedNotify::OnNotifyUserUpdateVyid(const UserUpdateVyidNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyUserUpdateVyid", [&] { recorded_.OnNotifyUserUpdateVyid(record, cseq, text); });
}

void SyncedNotify::OnNotifyUserSignVip(const UserSignVipNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyUserSignVip", [&] { recorded_.OnNotifyUserSignVip(record, cseq, text); });
}

void SyncedNotify::OnNotifyUserUpdateBaseInfo(const UserUpdateBaseInfoNotify_s& record, int cseq,
                                              const char* text) {
  Record("OnNotifyUserUpdateBaseInfo", [&] { recorded_.OnNotifyUserUpdateBaseInfo(record, cseq, text); });
}

void SyncedNotify::OnNotifyUserUpdateCar(const UserUpdateCarNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyUserUpdateCar", [&] { recorded_.OnNotifyUserUpdateCar(record, cseq, text); });
}

void SyncedNotify::OnNotifyForbidChannelMic(const ForbidChannelMicNotify_s& record, int cseq,
                                            const char* text) {
  Record("OnNotifyForbidChannelMic", [&] { recorded_.OnNotifyForbidChannelMic(record, cseq, text); });
}

void SyncedNotify::OnNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s& record, int cseq,
                                           const char* text) {
  Record("OnNotifyForbidAnchorMic", [&] { recorded_.OnNotifyForbidAnchorMic(record, cseq, text); });
}

void SyncedNotify::OnNotifySetUpdateConfig(const SetUpdateConfigNotify_s& record, int cseq,
                                           const char* text) {
  Record("OnNotifySetUpdateConfig", [&] { recorded_.OnNotifySetUpdateConfig(record, cseq, text); });
}

void SyncedNotify::OnNotifyFrozenUser(const FrozenUserNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyFrozenUser", [&] { recorded_.OnNotifyFrozenUser(record, cseq, text); });
}

void SyncedNotify::OnNotifyQuitUnionChannel(const QuitUnionChannelNotify_s& record, int cseq,
                                            const char* text) {
  Record("OnNotifyQuitUnionChannel", [&] { recorded_.OnNotifyQuitUnionChannel(record, cseq, text); });
}

void SyncedNotify::OnNotifyGiftContinueEnd(const GiftContinueEndNotify_s& record, int cseq,
                                           const char* text) {
  Record("OnNotifyGiftContinueEnd", [&] { recorded_.OnNotifyGiftContinueEnd(record, cseq, text); });
}

// The record type is ShortIdNotify_s, so here the type cannot be derived from the slot name as it
// can for most of its neighbours.
void SyncedNotify::OnNotifyBindChannelShortID(const ShortIdNotify_s& record, int cseq, const char* text) {
  Record("OnNotifyBindChannelShortID", [&] { recorded_.OnNotifyBindChannelShortID(record, cseq, text); });
}

// This group starts with a lower-case "on", and the hook receives it that way. A hook that
// compares names has to match the case: "OnStartLiveNotify" would not be equal. These callbacks
// carry only the record, with no sequence number or text.
void SyncedNotify::onStartLiveNotify(const StartLiveNotify& record) {
  Record("onStartLiveNotify", [&] { recorded_.onStartLiveNotify(record); });
}

void SyncedNotify::onStopLiveNotify(const StopLiveNotify& record) {
  Record("onStopLiveNotify", [&] { recorded_.onStopLiveNotify(record); });
}

void SyncedNotify::onLinkUserNotify(const LinkUserNotify& record) {
  Record("onLinkUserNotify", [&] { recorded_.onLinkUserNotify(record); });
}

void SyncedNotify::onLinkAnchorNotify(const LinkAnchorNotify& record) {
  Record("onLinkAnchorNotify", [&] { recorded_.onLinkAnchorNotify(record); });
}

void SyncedNotify::onLinkResultNotify(const LinkResultNotify& record) {
  Record("onLinkResultNotify", [&] { recorded_.onLinkResultNotify(record); });
}

void SyncedNotify::onCancelLinkNotify(const CancelLinkNotify& record) {
  Record("onCancelLinkNotify", [&] { recorded_.onCancelLinkNotify(record); });
}

// Back to a capital "On", still with the record as the only argument.
void SyncedNotify::OnSendRedPackNotify(const SendRedPackNotify_t& record) {
  Record("OnSendRedPackNotify", [&] { recorded_.OnSendRedPackNotify(record); });
}

void SyncedNotify::OnOpenRedPackNotify(const OpenRedPackNotify_t& record) {
  Record("OnOpenRedPackNotify", [&] { recorded_.OnOpenRedPackNotify(record); });
}
