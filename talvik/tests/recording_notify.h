// A host callback object for tests: records every call in order with the slot's name and its
// arguments, and deep-copies the record it received (trailing entries and pointed-to lists
// included), because Talvik frees a record when the callback returns.
//
// Calls may come on the library's worker thread: each is recorded under a lock, and a test on
// another thread waits for the calls it expects and reads them under the lock (Read). Tests that
// drive the dispatchers on their own thread may read calls() directly.
//
// Slots whose record type is not known here are not recorded; a test of such a slot adds its
// override below.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "korvo/IKorvoCommon.h"
#include "korvo/im_records.h"

// Turns the calls Talvik makes on its host into stored values that a test can wait for and inspect
// after the original records are gone. A callback starts a Recording, which keeps the mutex while
// the slot's name, numbers, texts and record bytes are filled in, and whose end lets waiting
// threads look. Tests then find a call by its slot name and view its bytes through As with the
// record type of that slot. The threads share one mutex, one condition variable and one growing
// list of calls, so a reader on another thread goes through Read or one of the waits.
struct RecordedCall {
  // Declaring the other constructors suppresses the implicit default one, and an empty call is
  // still needed, for example as the result of Only when nothing matches.
  RecordedCall() = default;
  // Moving a vector hands over its heap buffer, so the addresses inside `record` still lead to the
  // same list bytes after calls_ grows and moves its elements.
  RecordedCall(RecordedCall&&) = default;
  // The same holds for assignment: with the standard allocator the buffers change owner and the
  // bytes stay where they are.
  RecordedCall& operator=(RecordedCall&&) = default;
  // A copy would leave the pointers inside `record` aiming at the original's lists.
  RecordedCall(const RecordedCall&) = delete;
  RecordedCall& operator=(const RecordedCall&) = delete;

  // The copied record seen as its type; its pointers lead into `lists`.
  template <typename T>
  const T& As() const {
    // T must be the record type of this slot, since nothing here checks it, and `record` must hold
    // at least sizeof(T) bytes. A call without a record has no bytes to view. The reference is
    // good only as long as this call keeps its buffer.
    return *reinterpret_cast<const T*>(record.data());
  }

  // The callback's own name, spelled exactly as the method, prefix included. It is the key that
  // Only, Count and WaitFor take, so "JoinGroupNotify" does not stand for
  // "RecvMsg_JoinGroupNotify".
  std::string slot;
  // Room events leave this at 0 and put their number in `values`: OnNotifySendGift called with
  // cseq 7 gives cseq 0 and values {7}.
  int cseq = 0;                 // answers: the sequence number passed back
  // Signed 64-bit, so a uint32_t argument fits unchanged, while a uint64_t id of 2^63 or more
  // would read as negative here.
  std::vector<int64_t> values;  // other numeric arguments, in order
  // For room events the size tells null from empty: a null text leaves no entry, while "" leaves
  // one empty string.
  std::vector<std::string> texts;
  // Held as raw bytes so that one struct can carry a record of whatever type the slot has; As
  // gives the type back.
  std::vector<char> record;              // the record, with its trailing entries
  // One buffer per followed pointer. When this outer vector grows, the inner buffers are moved and
  // not copied, so addresses already written into `record` stay right.
  std::vector<std::vector<char>> lists;  // the arrays the record points to
};

// Implements the host interface as a recorder, one object per set of expectations. The mutex
// member makes it impossible to copy or move, so Talvik and the test have to refer to the same
// object. The const methods cannot lock, because lock_ is not mutable; from a second thread they
// belong inside Read or a wait condition.
class RecordingNotify final : public IKorvoCallBackNotify {
 public:
  // Takes no lock. The reference also follows later growth, and a new call may move the elements,
  // so do not keep a reference to one element while calls can still arrive.
  const std::vector<RecordedCall>& calls() const { return calls_; }
  // The slot names in call order.
  std::vector<std::string> slots() const;
  // The one call of the slot; a test failure (and an empty call) when there is none or several.
  const RecordedCall& Only(const std::string& slot) const;

  // Waits until slot has been called at least count times.
  bool WaitFor(const std::string& slot, size_t count = 1, std::chrono::milliseconds limit = std::chrono::seconds(10));
  // The condition gets a const view, so it can use calls(), slots() and Only() but not Count or
  // Read, which are not const. Use this in place of WaitFor when a test depends on more than the
  // number of calls to one slot, such as a certain value in a record.
  bool WaitUntil(const std::function<bool(const RecordingNotify&)>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Not const, so it cannot be called on the view that Read and WaitUntil pass to their function;
  // there, count over calls() instead.
  size_t Count(const std::string& slot);

  // Runs f with the recorded calls under the lock; f copies what it keeps.
  template <typename F>
  auto Read(F&& f) {
    // Held until f has returned and its result is built, so f sees no half-filled call. The mutex
    // is not recursive: f must not call Read on the same object again, or the thread locks a mutex
    // it already owns.
    std::lock_guard<std::mutex> lock(lock_);
    // The plain auto return type drops references, so f's result comes back by value. A lambda
    // that returns a RecordedCall by reference therefore does not compile, as calls cannot be
    // copied. A pointer or iterator does compile, but would lead into calls_ after the lock is
    // gone.
    return f(static_cast<const RecordingNotify&>(*this));
  }

  // Runs at the start of every recorded callback, on the thread of the call, before the call is
  // recorded and without the lock: lets a test look at the world while the host is being told.
  void set_during_call(std::function<void(const std::string& slot)> hook);

  // The slots from here to RecvMsg_KeepLiveResponse are handed plain numbers and texts and no
  // record, so a test checks `values` and `texts` for them and leaves As alone.
  void OnSendMessageError(uint16_t cmd_id, uint32_t cseq) override;
  // Takes the same arguments as OnSendMessageError, so the slot name is what tells a timeout from
  // a failed send.
  void OnTimeOut(uint16_t cmd_id, uint32_t cseq) override;
  void OnConnectHandler(int code, const char* text, const char* detail) override;
  void OnCmdResponseRecv(uint16_t cmd_id, uint16_t status, const char* text) override;
  // Same parameters as OnCmdResponseRecv; a test that expects success should look for that slot by
  // name and not just for the command id.
  void OnCmdResponseError(uint16_t cmd_id, uint16_t status, const char* text) override;
  void OnNotifyMessageRecv(uint16_t cmd_id, const char* text) override;
  // The ids are unsigned 64-bit but `values` is signed, so compare large ids after a cast to the
  // same type.
  void OnNotifyMessageError(uint64_t group_id, uint64_t from_user_id, uint32_t message_type, const char* text) override;
  void RecvMsg_KeepLiveResponse(int alive) override;

  // Sign-in, friends, branches, online states and profiles.
  void RecvMsg_LoginResponse(const char* record, int cseq) override;
  // In the RecvMsg_ slots the record comes as a const char* with no length. How many bytes to copy
  // follows from the record type of the slot, so a new override has to know that type, and the
  // test has to name the same one in As.
  void RecvMsg_LogoutResponse(const char* record, int cseq) override;
  // Slots without a cseq parameter are told to the host unasked, so there is no request number for
  // a test to match; find them by slot name and record contents.
  void RecvMsg_KickUserOffline(const char* record) override;
  void RecvMsg_GetFriendIdListResponse(const char* record, int cseq) override;
  void RecvMsg_GetFriendBaseInfoListResponse(const char* record, int cseq) override;
  void RecvMsg_AddFriendResponse(const char* record, int cseq) override;
  void RecvMsg_FriendVerificationRequest(const char* record) override;
  // An answer to the user's own request and so numbered, unlike RecvMsg_FriendVerificationRequest,
  // which brings a request in. The two names differ only at the end, which matters when a test
  // passes them as strings.
  void RecvMsg_FriendVerificationRequestResponse(const char* record, int cseq) override;
  void RecvMsg_AddFriendConfirmResponse(const char* record, int cseq) override;
  void RecvMsg_AddFriendNotify(const char* record) override;
  // Spellings such as "Frient" here and "Reqsponse" further down belong to the host interface.
  // With `override`, a corrected name would no longer match a base method and would not compile;
  // strings in tests need the same spelling.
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
  // Carries no cseq even though it delivers a list, so it cannot be tied to a request by number.
  void RecvMsg_FriendStateList(const char* record) override;
  void RecvMsg_UpdateUserInfoReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserMoodReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserNicknameReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserAvatarReqsponse(const char* record, int cseq) override;

  // Chat groups and messages answered by status alone.
  void RecvMsg_KickoutGroupMemberResponse(const char* record, int cseq) override;
  // Each slot of this group has a cseq, which lets a test with several requests under way tell the
  // answers apart.
  void RecvMsg_SetGroupManagerResponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupUserRemarkReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupInfoReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupSettingReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupNoticeReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupCardReqsponse(const char* record, int cseq) override;
  void RecvMsg_SetGroupMsgModeResponse(const char* record, int cseq) override;
  void RecvMsg_SetGroupTalkModeResponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupConfirmReqsponse(const char* record, int cseq) override;
  void RecvMsg_RecvSendMessageResponse(const char* record, int cseq) override;
  void RecvMsg_RecvSendGroupMsgResponse(const char* record, int cseq) override;
  void RecvMsg_RegisterInterestGroupIdResponse(const char* record, int cseq) override;
  void RecvMsg_UnRegisterInterestGroupIdResponse(const char* record, int cseq) override;

  // The message transfer sign-in and group invitations.
  void RecvMsg_LoginMtsResponse(const char* record, int cseq) override;
  // This group mixes two directions: the slots ending in Response answer this side's own call and
  // have a cseq, while Request and Reply come from the other party and have none.
  void OnInviteJoinGroupResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupRequest(const char* record) override;
  void OnInviteJoinGroupReplyResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupReply(const char* record) override;

  // Chat groups, messages and history.
  void RecvMsg_GetGroupListResponse(const char* record, int cseq) override;
  // Many group operations have both a Response and a Notify slot. They are recorded under separate
  // names, so waiting for one says nothing about whether the other has come.
  void RecvMsg_JoinGroupResponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupNotify(const char* record) override;
  void RecvMsg_QuitGroupResponse(const char* record, int cseq) override;
  void RecvMsg_QuitGroupNotify(const char* record) override;
  void RecvMsg_GetGroupMemberIDListResponse(const char* record, int cseq) override;
  void RecvMsg_KickoutGroupMemberNotify(const char* record) override;
  void RecvMsg_SetGroupManagerNotify(const char* record) override;
  void RecvMsg_CreateGroupReqsponse(const char* record, int cseq) override;
  void RecvMsg_DropGroupReqsponse(const char* record, int cseq) override;
  void RecvMsg_DropGroupNotify(const char* record) override;
  void RecvMsg_UpdateGroupUserRemarkNotify(const char* record) override;
  void RecvMsg_UpdateGroupInfoNotify(const char* record) override;
  void RecvMsg_UpdateGroupSettingNotify(const char* record) override;
  void RecvMsg_GetGroupInfoReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupNoticeNotify(const char* record) override;
  void RecvMsg_GetGroupCardReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupCardNotify(const char* record) override;
  void RecvMsg_GetGroupOptionReqsponse(const char* record, int cseq) override;
  void RecvMsg_GetGroupUserBaseInfoResponse(const char* record, int cseq) override;
  void RecvMsg_GroupUserStateNotify(const char* record) override;
  void RecvMsg_GroupPushNotify(const char* record) override;
  void RecvMsg_GetGroupManagerListReqsponse(const char* record, int cseq) override;
  void RecvMsg_RecvMessage(const char* record) override;
  void RecvMsg_RecvGroupMsg(const char* record) override;
  void RecvMsg_GetHistoryMessageCountResponse(const char* record, int cseq) override;
  void RecvMsg_GetHistoryMessageResponse(const char* record, int cseq) override;
  void RecvMsg_GetHistoryGroupMessageResponse(const char* record, int cseq) override;
  // An incoming request to decide on, hence no cseq; RecvMsg_JoinGroupVerifyResponse below has
  // one.
  void RecvMsg_JoinGroupVerifyRequest(const char* record) override;
  void RecvMsg_JoinGroupVerifyResponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupAuditNotify(const char* record) override;
  void RecvMsg_PushNotify(const char* record) override;

  // Room and link-mic events carried in group messages, and red-packet events: the record with
  // what its pointers lead to; room events also their number (values) and text (texts, none
  // for null).
  void OnNotifyUserOnline(const UserOnlineNotify_s& record, int cseq, const char* text) override;
  // From here on records come as typed references, so the compiler supplies the size to copy and a
  // wrong type in an override fails to compile. The cseq of these events ends up in `values`, not
  // in RecordedCall::cseq.
  void OnNotifyOnlineUserCount(const OnlineUserCountNotify_s& record, int cseq, const char* text) override;
  void OnNotifySupportingTeam(const SupportingTeamNotify_s& record, int cseq, const char* text) override;
  void OnNotifySendFlower(const SendFlowerNotify_s& record, int cseq, const char* text) override;
  void OnNotifyClickHeart(const ClickHeartNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetChannelInfo(const SetChannelInfoNotify_s& record, int cseq, const char* text) override;
  void OnNotifyControlMic(const ControlMicNotify_s& record, int cseq, const char* text) override;
  void OnNotifyMicControlMenu(const MicControlMenuNotify_s& record, int cseq, const char* text) override;
  void OnNotifySendGift(const SendGiftNotify_s& record, int cseq, const char* text) override;
  void OnNotifyExitChannel(const ExitChannelNotify_s& record, int cseq, const char* text) override;
  void OnNotifySubscribeLiveCount(const SubscribeLiveCountNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetChannelBaseInfo(const SetChannelBaseInfoNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetChannelManager(const SetChannelManagerNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetChannelBroadcast(const SetChannelBroadcastNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetChannelBlackUser(const SetChannelBlackUserNotify_s& record, int cseq, const char* text) override;
  // Takes the same record type as OnNotifyUserOnline, so the bytes alone cannot show which event
  // came; check the slot.
  void OnNotifySetUserInfo(const UserOnlineNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetAnchorInfo(const SetAnchorInfoNotify_s& record, int cseq, const char* text) override;
  void OnNotifyExpendTopUserChange(const ExpendTopUserChangeNotify_s& record, int cseq, const char* text) override;
  void OnNotifyKickChannelUser(const KickChannelUserNotify_s& record, int cseq, const char* text) override;
  void OnNotifyChangeSupportingTeam(const ChangeSupportingTeamNotify_s& record, int cseq, const char* text) override;
  void OnNotifyBroadcastMsg(const BroadcastMsgNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetBroadcast(const SetBroadcastNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetGift(const SetGiftNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetControlGlobal(const SetControlGlobalNotify_s& record, int cseq, const char* text) override;
  void OnNotifyUpdateCarConfig(const UpdateCarConfigNotify_s& record, int cseq, const char* text) override;
  void OnNotifyChannelManageUserInfo(const ChannelManageUserInfoNotify_s& record, int cseq, const char* text) override;
  void OnNotifyVoiceUserChanged(const VoiceUserChangedNotify_s& record, int cseq, const char* text) override;
  void OnNotifyShoutTrumpet(const ShoutTrumpetNotify_s& record, int cseq, const char* text) override;
  void OnNotifyFrozenChannel(const FrozenChannelNotify_s& record, int cseq, const char* text) override;
  void OnNotifyAnchorMicStarted(const AnchorMicStartedNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetNoble(const SetNobleNotify_s& record, int cseq, const char* text) override;
  void OnNotifyRenewNoble(const RenewNobleNotify_s& record, int cseq, const char* text) override;
  // Easily confused with OnNotifyLiveStart among the answers below: this one is an event with a
  // text, that one carries a result and a status.
  void OnNotifyLiveStarted(const LiveStartedNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetChannelLimitUser(const SetChannelLimitUserNotify_s& record, int cseq, const char* text) override;
  void OnNotifyChannelWriteLimit(const ChannelWriteLimitNotify_s& record, int cseq, const char* text) override;
  void OnNotifyUserUpdateVyid(const UserUpdateVyidNotify_s& record, int cseq, const char* text) override;
  void OnNotifyUserSignVip(const UserSignVipNotify_s& record, int cseq, const char* text) override;
  void OnNotifyUserUpdateBaseInfo(const UserUpdateBaseInfoNotify_s& record, int cseq, const char* text) override;
  void OnNotifyUserUpdateCar(const UserUpdateCarNotify_s& record, int cseq, const char* text) override;
  void OnNotifyForbidChannelMic(const ForbidChannelMicNotify_s& record, int cseq, const char* text) override;
  void OnNotifyForbidAnchorMic(const ForbidAnchorMicNotify_s& record, int cseq, const char* text) override;
  void OnNotifySetUpdateConfig(const SetUpdateConfigNotify_s& record, int cseq, const char* text) override;
  void OnNotifyFrozenUser(const FrozenUserNotify_s& record, int cseq, const char* text) override;
  void OnNotifyQuitUnionChannel(const QuitUnionChannelNotify_s& record, int cseq, const char* text) override;
  void OnNotifyGiftContinueEnd(const GiftContinueEndNotify_s& record, int cseq, const char* text) override;
  // The record type does not follow the slot's name here; use As with ShortIdNotify_s.
  void OnNotifyBindChannelShortID(const ShortIdNotify_s& record, int cseq, const char* text) override;
  // The link-mic events bring neither a number nor a text, so `values` and `texts` stay empty and
  // the record is all there is to check.
  void onStartLiveNotify(const StartLiveNotify& record) override;
  void onStopLiveNotify(const StopLiveNotify& record) override;
  void onLinkUserNotify(const LinkUserNotify& record) override;
  void onLinkAnchorNotify(const LinkAnchorNotify& record) override;
  void onLinkResultNotify(const LinkResultNotify& record) override;
  void onCancelLinkNotify(const CancelLinkNotify& record) override;
  // Like the link-mic events these have no cseq or text, but their records point to further data,
  // which is copied along.
  void OnSendRedPackNotify(const SendRedPackNotify_t& record) override;
  void OnOpenRedPackNotify(const OpenRedPackNotify_t& record) override;

  // Room and red-packet answers: the result in values, the status in texts; link-mic answers: the
  // record alone. Lists are not followed: what they hold is checked where the records are made.
  void OnEnterChannel(const EnterChannelResponse_s& record, int cseq, int result, const char* status) override;
  // Several room answers share cmd_resp, so the slot name is the way to tell them apart. As lists
  // are not followed for answers, a pointer inside a copied answer still holds Talvik's own
  // address and must not be read once the callback has returned.
  void OnSetChannelInfo(const cmd_resp& record, int cseq, int result, const char* status) override;
  void OnSetUserInfo(const cmd_resp& record, int cseq, int result, const char* status) override;
  void OnSetChannelBlackList(const cmd_resp& record, int cseq, int result, const char* status) override;
  void OnSetAmusementTaskFlower(const SetAmusementTaskFlowerResponse_s& record, int cseq, int result,
                                const char* status) override;
  void OnGetChannelManager(const GetChannelManagerResponse_s& record, int cseq, int result,
                           const char* status) override;
  void OnSetChannelNotice(const cmd_resp& record, int cseq, int result, const char* status) override;
  void OnGetUserBlackList(const GetUserBlackListResponse_s& record, int cseq, int result, const char* status) override;
  // An answer in spite of its name: it has a result and a status. Its record type is named as a
  // request, and As needs that very type.
  void OnNotifySysBroadcastMsg(const SendSysBroadcastMsgRequest_s& record, int cseq, int result,
                               const char* status) override;
  void OnSetLiveNotifyMe(const cmd_resp& record, int cseq, int result, const char* status) override;
  void OnExitChannel(const ExitChannelResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetChannelInfo(const GetChannelInfoResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetChannelBlackList(const GetChannelBlackListResponse_s& record, int cseq, int result,
                             const char* status) override;
  void OnGetAmusementTask(const GetAmusementTaskResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetChannelNotice(const GetChannelNoticeResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetMicStateInfo(const GetMicStateInfoResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetGift(const GetGiftResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetSupportTeams(const GetSupportTeamsResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetIntimate(const GetIntimateResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetAnchorInfo(const GetAnchorInfoResponse_s& record, int cseq, int result, const char* status) override;
  // Some getters, this one and OnGetControlGlobal among them, deliver a plain data struct and not
  // one named after the slot.
  void OnGetUserInfo(const UserInfo_s& record, int cseq, int result, const char* status) override;
  void OnSetChannelManageUserInfo(const cmd_resp& record, int cseq, int result, const char* status) override;
  void OnGetControlGlobal(const LevelControl_s& record, int cseq, int result, const char* status) override;
  void OnGetExpendTopUser(const GetExpendTopUserResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetVisitRecord(const GetVisitRecordResponse_s& record, int cseq, int result, const char* status) override;
  void OnSetCollectionUserChannel(const cmd_resp& record, int cseq, int result, const char* status) override;
  void OnSetAmusementTaskHeart(const SetAmusementTaskHeartResponse_s& record, int cseq, int result,
                               const char* status) override;
  void OnGetChannelUnionList(const GetChannelUnionListResponse_s& record, int cseq, int result,
                             const char* status) override;
  void OnSetUserBlackList(const cmd_resp& record, int cseq, int result, const char* status) override;
  void OnGetCollectionUserChannel(const GetCollectionUserChannelResponse_s& record, int cseq, int result,
                                  const char* status) override;
  void OnGetOnlineUserInfo(const GetOnlineUserInfoResponse_s& record, int cseq, int result,
                           const char* status) override;
  // Shares its record type with OnGetOnlineUserInfo, so only the slot name separates users from
  // robots in a test.
  void OnGetOnlineRobotInfo(const GetOnlineUserInfoResponse_s& record, int cseq, int result,
                            const char* status) override;
  void OnSendGift(const SendGiftResponse_s& record, int cseq, int result, const char* status) override;
  void OnControlMenuMic(const ControlMenuMicResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetMicUserList(const GetMicUserListResponse_s& record, int cseq, int result, const char* status) override;
  void OnControlMicQueue(const ControlMicQueueResponse_s& record, int cseq, int result, const char* status) override;
  void OnQueryAccountBalance(const QueryAccountBalanceResponse_s& record, int cseq, int result,
                             const char* status) override;
  void OnGetVipUsers(const GetVipUsersResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetCarConfig(const GetCarConfigResponse_s& record, int cseq, int result, const char* status) override;
  void OnKickChannelUser(const KickChannelUserResponse_s& record, int cseq, int result, const char* status) override;
  void OnSetBroadcast(const SetBroadcastResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetFreeVoiceUserList(const GetFreeVoiceUserListResponse_s& record, int cseq, int result,
                              const char* status) override;
  void OnRequestFreeVoice(const RequestFreeVoiceResponse_s& record, int cseq, int result, const char* status) override;
  void OnShoutTrumpet(const ShoutTrumpetResponse_s& record, int cseq, int result, const char* status) override;
  // The answer slot; the event of almost the same name is OnNotifyLiveStarted.
  void OnNotifyLiveStart(const NotifyLiveStartResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetChannelLimitUserList(const GetChannelLimitUserListResponse_s& record, int cseq, int result,
                                 const char* status) override;
  void OnSetChannelLimitUser(const SetChannelLimitUserResponse_s& record, int cseq, int result,
                             const char* status) override;
  void OnGetChannelWriteLimit(const GetChannelWriteLimitResponse_s& record, int cseq, int result,
                              const char* status) override;
  void OnSetChannelWriteLimit(const SetChannelWriteLimitResponse_s& record, int cseq, int result,
                              const char* status) override;
  void OnGetGlobalGiftConf(const GetGlobalGiftConfResponse_s& record, int cseq, int result,
                           const char* status) override;
  void OnGetGlobalGiftInfo(const GetGlobalGiftInfoResponse_s& record, int cseq, int result,
                           const char* status) override;
  void OnGetLevelControlVest(const GetLevelControlVestResponse_s& record, int cseq, int result,
                             const char* status) override;
  void OnGetLevelControlVip(const GetLevelControlVipResponse_s& record, int cseq, int result,
                            const char* status) override;
  void OnGetLevelControlNoble(const GetLevelControlNobleResponse_s& record, int cseq, int result,
                              const char* status) override;
  void OnGetLevelControlAnchor(const GetLevelControlAnchorResponse_s& record, int cseq, int result,
                               const char* status) override;
  void OnGetLiveAnchorList(const GetLiveAnchorListResponse_s& record, int cseq, int result,
                           const char* status) override;
  void OnUserQuitUnion(const UserQuitUnionResponse_s& record, int cseq, int result, const char* status) override;
  void OnGetRulesConfig(const GetRulesConfigResponse_t& record, int cseq, int result, const char* status) override;
  void OnSendRedPack(const Result_t& record, int cseq, int result, const char* status) override;
  void OnGrabRedPack(const GrabRedPackResponse_t& record, int cseq, int result, const char* status) override;
  void OnOpenRedPack(const OpenRedPackResponse_t& record, int cseq, int result, const char* status) override;
  void OnGetRedPackLuckyList(const GetLuckyListResponse_t& record, int cseq, int result, const char* status) override;
  void OnGetRedPackList(const GetRedPackListResponse_t& record, int cseq, int result, const char* status) override;
  // The link-mic answers put cseq first and have no separate result or status, so they do not fit
  // AddAnswer, which requires both.
  void onStartLive(int cseq, const StartLiveResp& record) override;
  void onStopLive(int cseq, const StopLiveResp& record) override;
  void onLinkUser(int cseq, const LinkUserResp& record) override;
  void onLinkAnchor(int cseq, const LinkAnchorResp& record) override;
  void onRejectLink(int cseq, const RejectLinkResp& record) override;
  void onAcceptLink(int cseq, const AcceptLinkResp& record) override;
  void onCancelLink(int cseq, const CancelLinkResp& record) override;
  void onLiveStateInfo(int cseq, const LiveStateInfoResp& record) override;
  void onLiveStatisticsInfo(int cseq, const LiveStatisticsInfoResp& record) override;

 private:
  // The call being recorded: holds the lock while the callback fills it, then wakes the waiters.
  class Recording {
   public:
    // Takes the lock by value and keeps it, so the caller must already have locked the mutex that
    // guards the call. From here on the Recording alone decides when it is released.
    Recording(RecordedCall& call, std::unique_lock<std::mutex> lock, std::condition_variable& changed)
        : call_(&call), lock_(std::move(lock)), changed_(&changed) {}
    // Needed so that a Recording can be returned through Add and AddEvent. The lock goes to the
    // new object, while the two raw pointers are merely copied, so a moved-from Recording still
    // points to the call but no longer owns the mutex, and its destructor runs all the same.
    Recording(Recording&&) = default;
    // Assigning over a live Recording would replace its call and its lock in the middle of a
    // callback; one Recording stands for one call from start to end.
    Recording& operator=(Recording&&) = delete;
    // lock_ is a member and is destroyed after the destructor's body, so the mutex is free at the
    // latest when the Recording is gone. A callback must have finished filling the call by then.
    ~Recording();

    // Gives access to the fields while the lock is held. Do not keep the pointer beyond the
    // Recording, as later calls may move the stored ones.
    RecordedCall* operator->() const { return call_; }
    // Hands over the whole call, for helpers such as FollowList that change both its record and
    // its lists.
    RecordedCall& operator*() const { return *call_; }

   private:
    // Not owned; it stays usable because no other thread can add a call and move this one while
    // lock_ is held.
    RecordedCall* call_;
    std::unique_lock<std::mutex> lock_;
    // Not owned either: it refers to the recorder's condition variable, so the recorder has to
    // outlive the Recording.
    std::condition_variable* changed_;
  };

  // Begins a call and returns it locked. A callback must let go of one Recording before it starts
  // another, because a second lock on the same thread would never be granted. Callers that omit
  // cseq, such as AddEvent, get 0.
  Recording Add(const char* slot, int cseq = 0);
  // The body is in recording_notify_events.cpp and not in this header, so a new slot that uses it
  // belongs in that file; elsewhere the template could not be instantiated.
  template <typename Record>
  Recording AddEvent(const char* slot, const Record& record);
  // Adds the number and the text of a room event to what the two-argument form records.
  template <typename Record>
  Recording AddEvent(const char* slot, const Record& record, int cseq, const char* text);
  // Returns nothing, unlike AddEvent, so the recording is over when it comes back and a slot
  // cannot attach lists afterwards.
  template <typename Record>
  void AddAnswer(const char* slot, const Record& record, int cseq, int result, const char* status);

  // Guards calls_ and what the calls contain. It is neither recursive nor mutable, which is why
  // the const readers leave the locking to their caller.
  std::mutex lock_;
  // Works together with lock_, as std::condition_variable waits on a unique_lock of a std::mutex.
  // Waiters have to test their condition again after each wake-up, since a call to some other slot
  // wakes them too.
  std::condition_variable changed_;
  // In order of arrival, across threads as well, since a call is added under the lock.
  std::vector<RecordedCall> calls_;
  // Empty until a test sets it; invoking an empty std::function throws std::bad_function_call, so
  // it has to be tested first. It runs without the lock so that the hook itself may use Read,
  // which would otherwise block on its own thread.
  std::function<void(const std::string&)> during_call_;
};
