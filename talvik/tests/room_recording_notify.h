// A host callback object for tests of the room side: records every room answer, link-mic answer
// and parse report in order, and what end-to-end tests of rooms wait for (the sign-in, group
// subscriptions, and the entry, gift and microphone-queue events), with the slot's name, its
// arguments and a byte copy of the record (lists not followed, except the users of a microphone
// queue event: what lists hold is checked where the records are made). Calls may come from a
// worker thread; a test waits for them with a time-out.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "korvo/IKorvoCommon.h"

// One recorded callback of any kind. Fields a callback does not supply keep their defaults, so a
// zero or an empty text can mean either that this was the value or that the slot has no such
// argument; the slot name tells which applies.
struct RoomCall {
  // Spelled exactly as the callback's method name, case included, because WaitFor and Last compare
  // it as plain text.
  std::string slot;
  // Stays 0 for OnCmdResponseError, which has no such argument.
  int cseq = 0;
  int result = 0;       // room and red-packet answers: 0 or -1
  // Also takes the text of OnCmdResponseError. A null status from an answer is stored as an empty
  // string, so the two look the same here.
  std::string status;   // room and red-packet answers: the status text
  uint16_t cmd_id = 0;  // OnCmdResponseError
  uint16_t error = 0;   // OnCmdResponseError
  // Raw bytes of the callback's struct. Pointers inside are copied as addresses only, so following
  // one after the callback has returned needs the memory behind it to be still alive. Empty for
  // OnCmdResponseError, the sign-in answer and the group subscription answer, for which no struct
  // is recorded.
  std::vector<char> record;
  std::vector<uint64_t> ids;  // OnNotifyControlMic: the users of the queue, in order

  // Rebuilds the struct from the bytes. The bytes carry no type, so the caller must pass the
  // parameter type of the callback named in slot, and that type must be trivially copyable.
  template <typename T>
  T As() const {
    T value{};
    // The shorter of the two sizes is copied, so neither side is overrun: with a 12-byte T and an
    // 8-byte record, the last 4 bytes keep what the initialization above gave them. An empty
    // record leaves the whole value as initialized.
    std::memcpy(&value, record.data(), std::min(sizeof(T), record.size()));
    return value;
  }
};

// A test waits with WaitFor and then reads with Last and As, for example WaitFor("OnSendGift")
// followed by Last("OnSendGift").As<SendGiftResponse_s>(). The object must outlive any thread that
// may still call it. The overrides defined in the class body only forward to Answer; when adding
// one, give it a slot text that matches the method name, or waits for that name will time out.
class RoomRecordingNotify final : public IKorvoCallBackNotify {
 public:
  // A snapshot in arrival order; calls recorded later do not show up in it.
  std::vector<RoomCall> calls() const;
  std::vector<std::string> slots() const;
  // Waits until `count` calls of the slot arrived; false after the time-out.
  bool WaitFor(const std::string& slot, size_t count = 1,
               std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // The last call of the slot (an empty call when there is none).
  RoomCall Last(const std::string& slot) const;

  // The one callback that fills cmd_id and error; cseq, result and record stay at their defaults.
  void OnCmdResponseError(uint16_t cmd_id, uint16_t status, const char* text) override;
  // The record of this callback and the next is a char pointer that comes without a size, so it is
  // ignored and only cseq is kept.
  void RecvMsg_LoginMtsResponse(const char* record, int cseq) override;
  void RecvMsg_RegisterInterestGroupIdResponse(const char* record, int cseq) override;
  // This event and the two after it have no result, so result is stored as 0, and their text
  // argument is dropped rather than put in status.
  void OnNotifyUserOnline(UserOnlineNotify_s const& record, int cseq, const char* text) override;
  void OnNotifySendGift(SendGiftNotify_s const& record, int cseq, const char* text) override;
  // Built without Answer, because it also fills ids from the first mic_users_count entries of the
  // queue.
  void OnNotifyControlMic(ControlMicNotify_s const& record, int cseq, const char* text) override;

  // The pattern for the answers that follow: sizeof applied to a reference gives the size of the
  // struct, not of a pointer, so Answer copies the whole top-level record before the callback
  // returns. The result passes through unchanged, -1 included.
  void OnEnterChannel(EnterChannelResponse_s const& record, int cseq, int result,
                      const char* status) override {
    Answer("OnEnterChannel", &record, sizeof record, cseq, result, status);
  }
  // Several set answers share cmd_resp, such as this one, OnSetUserInfo and OnSetChannelNotice.
  // The record type cannot tell them apart, so a test has to go by the slot name.
  void OnSetChannelInfo(cmd_resp const& record, int cseq, int result, const char* status) override {
    Answer("OnSetChannelInfo", &record, sizeof record, cseq, result, status);
  }
  void OnSetUserInfo(cmd_resp const& record, int cseq, int result, const char* status) override {
    Answer("OnSetUserInfo", &record, sizeof record, cseq, result, status);
  }
  void OnSetChannelBlackList(cmd_resp const& record, int cseq, int result, const char* status) override {
    Answer("OnSetChannelBlackList", &record, sizeof record, cseq, result, status);
  }
  void OnSetAmusementTaskFlower(SetAmusementTaskFlowerResponse_s const& record, int cseq, int result,
                                const char* status) override {
    Answer("OnSetAmusementTaskFlower", &record, sizeof record, cseq, result, status);
  }
  void OnGetChannelManager(GetChannelManagerResponse_s const& record, int cseq, int result,
                           const char* status) override {
    Answer("OnGetChannelManager", &record, sizeof record, cseq, result, status);
  }
  void OnSetChannelNotice(cmd_resp const& record, int cseq, int result, const char* status) override {
    Answer("OnSetChannelNotice", &record, sizeof record, cseq, result, status);
  }
  void OnGetUserBlackList(GetUserBlackListResponse_s const& record, int cseq, int result,
                          const char* status) override {
    Answer("OnGetUserBlackList", &record, sizeof record, cseq, result, status);
  }
  // Named as a notice but delivered like an answer, with cseq, result and status. Its record is a
  // request struct, so As needs SendSysBroadcastMsgRequest_s.
  void OnNotifySysBroadcastMsg(SendSysBroadcastMsgRequest_s const& record, int cseq, int result,
                               const char* status) override {
    Answer("OnNotifySysBroadcastMsg", &record, sizeof record, cseq, result, status);
  }
  void OnSetLiveNotifyMe(cmd_resp const& record, int cseq, int result, const char* status) override {
    Answer("OnSetLiveNotifyMe", &record, sizeof record, cseq, result, status);
  }
  void OnExitChannel(ExitChannelResponse_s const& record, int cseq, int result, const char* status) override {
    Answer("OnExitChannel", &record, sizeof record, cseq, result, status);
  }
  void OnGetChannelInfo(GetChannelInfoResponse_s const& record, int cseq, int result,
                        const char* status) override {
    Answer("OnGetChannelInfo", &record, sizeof record, cseq, result, status);
  }
  void OnGetChannelBlackList(GetChannelBlackListResponse_s const& record, int cseq, int result,
                             const char* status) override {
    Answer("OnGetChannelBlackList", &record, sizeof record, cseq, result, status);
  }
  void OnGetAmusementTask(GetAmusementTaskResponse_s const& record, int cseq, int result,
                          const char* status) override {
    Answer("OnGetAmusementTask", &record, sizeof record, cseq, result, status);
  }
  void OnGetChannelNotice(GetChannelNoticeResponse_s const& record, int cseq, int result,
                          const char* status) override {
    Answer("OnGetChannelNotice", &record, sizeof record, cseq, result, status);
  }
  void OnGetMicStateInfo(GetMicStateInfoResponse_s const& record, int cseq, int result,
                         const char* status) override {
    Answer("OnGetMicStateInfo", &record, sizeof record, cseq, result, status);
  }
  void OnGetGift(GetGiftResponse_s const& record, int cseq, int result, const char* status) override {
    Answer("OnGetGift", &record, sizeof record, cseq, result, status);
  }
  void OnGetSupportTeams(GetSupportTeamsResponse_s const& record, int cseq, int result,
                         const char* status) override {
    Answer("OnGetSupportTeams", &record, sizeof record, cseq, result, status);
  }
  void OnGetIntimate(GetIntimateResponse_s const& record, int cseq, int result, const char* status) override {
    Answer("OnGetIntimate", &record, sizeof record, cseq, result, status);
  }
  void OnGetAnchorInfo(GetAnchorInfoResponse_s const& record, int cseq, int result,
                       const char* status) override {
    Answer("OnGetAnchorInfo", &record, sizeof record, cseq, result, status);
  }
  // Takes the plain UserInfo_s rather than a response struct, so that is the type to pass to As.
  void OnGetUserInfo(UserInfo_s const& record, int cseq, int result, const char* status) override {
    Answer("OnGetUserInfo", &record, sizeof record, cseq, result, status);
  }
  void OnSetChannelManageUserInfo(cmd_resp const& record, int cseq, int result, const char* status) override {
    Answer("OnSetChannelManageUserInfo", &record, sizeof record, cseq, result, status);
  }
  void OnGetControlGlobal(LevelControl_s const& record, int cseq, int result, const char* status) override {
    Answer("OnGetControlGlobal", &record, sizeof record, cseq, result, status);
  }
  void OnGetExpendTopUser(GetExpendTopUserResponse_s const& record, int cseq, int result,
                          const char* status) override {
    Answer("OnGetExpendTopUser", &record, sizeof record, cseq, result, status);
  }
  void OnGetVisitRecord(GetVisitRecordResponse_s const& record, int cseq, int result,
                        const char* status) override {
    Answer("OnGetVisitRecord", &record, sizeof record, cseq, result, status);
  }
  void OnSetCollectionUserChannel(cmd_resp const& record, int cseq, int result, const char* status) override {
    Answer("OnSetCollectionUserChannel", &record, sizeof record, cseq, result, status);
  }
  // Reads back as SetAmusementTaskHeartResponse_s, a different type from that of
  // OnSetAmusementTaskFlower, so the two are not interchangeable in As although the callbacks look
  // alike.
  void OnSetAmusementTaskHeart(SetAmusementTaskHeartResponse_s const& record, int cseq, int result,
                               const char* status) override {
    Answer("OnSetAmusementTaskHeart", &record, sizeof record, cseq, result, status);
  }
  void OnGetChannelUnionList(GetChannelUnionListResponse_s const& record, int cseq, int result,
                             const char* status) override {
    Answer("OnGetChannelUnionList", &record, sizeof record, cseq, result, status);
  }
  // Differs from OnSetChannelBlackList only in the slot text, so a literal copied from there would
  // make a wait for this answer run into its time-out.
  void OnSetUserBlackList(cmd_resp const& record, int cseq, int result, const char* status) override {
    Answer("OnSetUserBlackList", &record, sizeof record, cseq, result, status);
  }
  void OnGetCollectionUserChannel(GetCollectionUserChannelResponse_s const& record, int cseq, int result,
                                  const char* status) override {
    Answer("OnGetCollectionUserChannel", &record, sizeof record, cseq, result, status);
  }
  void OnGetOnlineUserInfo(GetOnlineUserInfoResponse_s const& record, int cseq, int result,
                           const char* status) override {
    Answer("OnGetOnlineUserInfo", &record, sizeof record, cseq, result, status);
  }
  // Shares GetOnlineUserInfoResponse_s with OnGetOnlineUserInfo, so reading the wrong slot would
  // still give a plausible record; ask Last for this name.
  void OnGetOnlineRobotInfo(GetOnlineUserInfoResponse_s const& record, int cseq, int result,
                            const char* status) override {
    Answer("OnGetOnlineRobotInfo", &record, sizeof record, cseq, result, status);
  }
  void OnSendGift(SendGiftResponse_s const& record, int cseq, int result, const char* status) override {
    Answer("OnSendGift", &record, sizeof record, cseq, result, status);
  }
  void OnControlMenuMic(ControlMenuMicResponse_s const& record, int cseq, int result,
                        const char* status) override {
    Answer("OnControlMenuMic", &record, sizeof record, cseq, result, status);
  }
  void OnGetMicUserList(GetMicUserListResponse_s const& record, int cseq, int result,
                        const char* status) override {
    Answer("OnGetMicUserList", &record, sizeof record, cseq, result, status);
  }
  void OnControlMicQueue(ControlMicQueueResponse_s const& record, int cseq, int result,
                         const char* status) override {
    Answer("OnControlMicQueue", &record, sizeof record, cseq, result, status);
  }
  void OnQueryAccountBalance(QueryAccountBalanceResponse_s const& record, int cseq, int result,
                             const char* status) override {
    Answer("OnQueryAccountBalance", &record, sizeof record, cseq, result, status);
  }
  void OnGetVipUsers(GetVipUsersResponse_s const& record, int cseq, int result, const char* status) override {
    Answer("OnGetVipUsers", &record, sizeof record, cseq, result, status);
  }
  void OnGetCarConfig(GetCarConfigResponse_s const& record, int cseq, int result,
                      const char* status) override {
    Answer("OnGetCarConfig", &record, sizeof record, cseq, result, status);
  }
  void OnKickChannelUser(KickChannelUserResponse_s const& record, int cseq, int result,
                         const char* status) override {
    Answer("OnKickChannelUser", &record, sizeof record, cseq, result, status);
  }
  void OnSetBroadcast(SetBroadcastResponse_s const& record, int cseq, int result,
                      const char* status) override {
    Answer("OnSetBroadcast", &record, sizeof record, cseq, result, status);
  }
  void OnGetFreeVoiceUserList(GetFreeVoiceUserListResponse_s const& record, int cseq, int result,
                              const char* status) override {
    Answer("OnGetFreeVoiceUserList", &record, sizeof record, cseq, result, status);
  }
  void OnRequestFreeVoice(RequestFreeVoiceResponse_s const& record, int cseq, int result,
                          const char* status) override {
    Answer("OnRequestFreeVoice", &record, sizeof record, cseq, result, status);
  }
  void OnShoutTrumpet(ShoutTrumpetResponse_s const& record, int cseq, int result,
                      const char* status) override {
    Answer("OnShoutTrumpet", &record, sizeof record, cseq, result, status);
  }
  // Not the same slot as onStartLive further down: this one carries result and status, and the
  // names differ in more than case.
  void OnNotifyLiveStart(NotifyLiveStartResponse_s const& record, int cseq, int result,
                         const char* status) override {
    Answer("OnNotifyLiveStart", &record, sizeof record, cseq, result, status);
  }
  void OnGetChannelLimitUserList(GetChannelLimitUserListResponse_s const& record, int cseq, int result,
                                 const char* status) override {
    Answer("OnGetChannelLimitUserList", &record, sizeof record, cseq, result, status);
  }
  void OnSetChannelLimitUser(SetChannelLimitUserResponse_s const& record, int cseq, int result,
                             const char* status) override {
    Answer("OnSetChannelLimitUser", &record, sizeof record, cseq, result, status);
  }
  void OnGetChannelWriteLimit(GetChannelWriteLimitResponse_s const& record, int cseq, int result,
                              const char* status) override {
    Answer("OnGetChannelWriteLimit", &record, sizeof record, cseq, result, status);
  }
  void OnSetChannelWriteLimit(SetChannelWriteLimitResponse_s const& record, int cseq, int result,
                              const char* status) override {
    Answer("OnSetChannelWriteLimit", &record, sizeof record, cseq, result, status);
  }
  void OnGetGlobalGiftConf(GetGlobalGiftConfResponse_s const& record, int cseq, int result,
                           const char* status) override {
    Answer("OnGetGlobalGiftConf", &record, sizeof record, cseq, result, status);
  }
  void OnGetGlobalGiftInfo(GetGlobalGiftInfoResponse_s const& record, int cseq, int result,
                           const char* status) override {
    Answer("OnGetGlobalGiftInfo", &record, sizeof record, cseq, result, status);
  }
  void OnGetLevelControlVest(GetLevelControlVestResponse_s const& record, int cseq, int result,
                             const char* status) override {
    Answer("OnGetLevelControlVest", &record, sizeof record, cseq, result, status);
  }
  void OnGetLevelControlVip(GetLevelControlVipResponse_s const& record, int cseq, int result,
                            const char* status) override {
    Answer("OnGetLevelControlVip", &record, sizeof record, cseq, result, status);
  }
  void OnGetLevelControlNoble(GetLevelControlNobleResponse_s const& record, int cseq, int result,
                              const char* status) override {
    Answer("OnGetLevelControlNoble", &record, sizeof record, cseq, result, status);
  }
  void OnGetLevelControlAnchor(GetLevelControlAnchorResponse_s const& record, int cseq, int result,
                               const char* status) override {
    Answer("OnGetLevelControlAnchor", &record, sizeof record, cseq, result, status);
  }
  void OnGetLiveAnchorList(GetLiveAnchorListResponse_s const& record, int cseq, int result,
                           const char* status) override {
    Answer("OnGetLiveAnchorList", &record, sizeof record, cseq, result, status);
  }
  void OnUserQuitUnion(UserQuitUnionResponse_s const& record, int cseq, int result,
                       const char* status) override {
    Answer("OnUserQuitUnion", &record, sizeof record, cseq, result, status);
  }
  void OnGetRulesConfig(GetRulesConfigResponse_t const& record, int cseq, int result,
                        const char* status) override {
    Answer("OnGetRulesConfig", &record, sizeof record, cseq, result, status);
  }
  // The Result_t record is separate from the result argument: the record goes into the byte copy,
  // the argument into RoomCall::result, and a test may need to look at both.
  void OnSendRedPack(Result_t const& record, int cseq, int result, const char* status) override {
    Answer("OnSendRedPack", &record, sizeof record, cseq, result, status);
  }
  void OnGrabRedPack(GrabRedPackResponse_t const& record, int cseq, int result, const char* status) override {
    Answer("OnGrabRedPack", &record, sizeof record, cseq, result, status);
  }
  void OnOpenRedPack(OpenRedPackResponse_t const& record, int cseq, int result, const char* status) override {
    Answer("OnOpenRedPack", &record, sizeof record, cseq, result, status);
  }
  void OnGetRedPackLuckyList(GetLuckyListResponse_t const& record, int cseq, int result,
                             const char* status) override {
    Answer("OnGetRedPackLuckyList", &record, sizeof record, cseq, result, status);
  }
  void OnGetRedPackList(GetRedPackListResponse_t const& record, int cseq, int result,
                        const char* status) override {
    Answer("OnGetRedPackList", &record, sizeof record, cseq, result, status);
  }
  // From here on cseq comes first and there is no result or status. Answer gets 0 and null in
  // their place, so RoomCall::result is 0 whatever the outcome; what the answer says has to be
  // read from the record, here with As<StartLiveResp>().
  void onStartLive(int cseq, StartLiveResp const& record) override {
    Answer("onStartLive", &record, sizeof record, cseq, 0, nullptr);
  }
  void onStopLive(int cseq, StopLiveResp const& record) override {
    Answer("onStopLive", &record, sizeof record, cseq, 0, nullptr);
  }
  void onLinkUser(int cseq, LinkUserResp const& record) override {
    Answer("onLinkUser", &record, sizeof record, cseq, 0, nullptr);
  }
  void onLinkAnchor(int cseq, LinkAnchorResp const& record) override {
    Answer("onLinkAnchor", &record, sizeof record, cseq, 0, nullptr);
  }
  // Rejecting, accepting and cancelling arrive as separate slots with separate types, so a test of
  // one can also check that slots() does not contain the others.
  void onRejectLink(int cseq, RejectLinkResp const& record) override {
    Answer("onRejectLink", &record, sizeof record, cseq, 0, nullptr);
  }
  void onAcceptLink(int cseq, AcceptLinkResp const& record) override {
    Answer("onAcceptLink", &record, sizeof record, cseq, 0, nullptr);
  }
  void onCancelLink(int cseq, CancelLinkResp const& record) override {
    Answer("onCancelLink", &record, sizeof record, cseq, 0, nullptr);
  }
  void onLiveStateInfo(int cseq, LiveStateInfoResp const& record) override {
    Answer("onLiveStateInfo", &record, sizeof record, cseq, 0, nullptr);
  }
  void onLiveStatisticsInfo(int cseq, LiveStatisticsInfoResp const& record) override {
    Answer("onLiveStatisticsInfo", &record, sizeof record, cseq, 0, nullptr);
  }

 private:
  // Last step of every recording and the only place that changes calls_. It takes the lock itself,
  // so the caller must not hold it. The call is passed by value and moved in, which keeps the
  // copying of record bytes outside the lock.
  void Add(RoomCall call);
  // Builds a RoomCall from the common arguments and passes it to Add. The record must point to at
  // least size readable bytes, or may be null with size 0; slot must not be null, while status may
  // be. The texts and the record's own bytes are copied, so those buffers can go once it returns.
  void Answer(const char* slot, const void* record, size_t size, int cseq, int result, const char* status);

  // Guards calls_. Mutable because the const reading methods have to lock it as well.
  mutable std::mutex lock_;
  // Signalled after each append and used with lock_. WaitFor checks its count under that lock, so
  // a call added between the check and the sleep cannot be missed.
  mutable std::condition_variable changed_;
  // Grows for the life of the object; nothing removes entries. To wait for a second OnSendGift
  // after one has arrived, pass a count of 2, since a count of 1 is already met.
  std::vector<RoomCall> calls_;
};
