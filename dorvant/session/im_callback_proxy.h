// The agent library's receiver of the signalling client's callbacks: every answer and push of
// the IM side and of the room side (room_callback_proxy.cpp), the connection events, request
// failures and the group invitations. Each call
// logs its name, takes an answer's sequence number out of the request-kind registry, copies the
// record into the agents' record type and emits it on the hub that owns it; the hubs queue it
// to the agents. A request that timed out or could not be sent is emitted as a failure on the
// hub of its command, so the agent that waits for it answers it.
//
// Threads: every method runs on the signalling client's callback thread, one at a time; the
// proxy keeps no state.
#pragma once

#include "korvo/IKorvoCommon.h"

// A forward declaration is enough, since the class holds only a pointer; users of this header do
// not pull in the registry.
class RoomRequestRegistry;

// On the IM side the signature shows the path a callback takes: a record with a cseq is an answer
// and goes through answered(), a record alone is a push and goes through pushed(). Records arrive
// as untyped bytes there, and a null one is logged but not emitted. The room side receives typed
// references instead. Each callback is marked override, so a signature that no longer matches
// IKorvoCallBackNotify fails to compile rather than silently never being called.
class IMCallBackProxy final : public IKorvoCallBackNotify {
 public:
  // The registry is borrowed and must outlive the proxy. Explicit keeps a registry pointer from
  // turning into a proxy by accident.
  explicit IMCallBackProxy(RoomRequestRegistry* registry = nullptr);  // null: the process's registry
  ~IMCallBackProxy();
  // Copying is ruled out, so there is one receiver per construction and no second object logging
  // and emitting in its name.
  IMCallBackProxy(const IMCallBackProxy&) = delete;
  IMCallBackProxy& operator=(const IMCallBackProxy&) = delete;

  // Transport events.
  void OnSendMessageError(uint16_t cmd_id, uint32_t cseq) override;
  // Ends the request with kRequestTimedOut on the hub of its command. An answer that arrives later
  // is still emitted by its own callback, since the registry entry is not a condition for that; an
  // agent should be ready to see a number it has already closed.
  void OnTimeOut(uint16_t cmd_id, uint32_t cseq) override;
  // Reaches both the login and the room hub. Null strings are accepted and delivered as empty
  // ones.
  void OnConnectHandler(int code, const char* text, const char* detail) override;

  // Sign-in and session.
  void RecvMsg_LoginResponse(const char* record, int cseq) override;
  // Takes a plain int that is not a sequence number; the call is logged and has no other effect.
  void RecvMsg_KeepLiveResponse(int alive) override;
  // Closes the request in the registry without a signal, so an agent cannot wait for a logout
  // answer through the hubs.
  void RecvMsg_LogoutResponse(const char* record, int cseq) override;
  // A push: it comes without a request, so its signal carries no sequence number.
  void RecvMsg_KickUserOffline(const char* record) override;
  // Reads a bare Result_t; the sequence number travels inside the emitted value.
  void RecvMsg_LoginMtsResponse(const char* record, int cseq) override;
  void RecvMsg_PushNotify(const char* record) override;
  // Has the same record layout as the personal push and the same hub, but a signal of its own.
  // Swapping the two would compile and deliver to the wrong listeners.
  void RecvMsg_GroupPushNotify(const char* record) override;
  // Logged only; the state is not passed on.
  void RecvMsg_OnlineStatusNotify(int state) override;

  // Friends and branches.
  void RecvMsg_GetFriendIdListResponse(const char* record, int cseq) override;
  // From here on the friend answers emit the sequence number as the first argument and the
  // converted record as the second.
  void RecvMsg_GetFriendBaseInfoListResponse(const char* record, int cseq) override;
  void RecvMsg_AddFriendResponse(const char* record, int cseq) override;
  // The push that brings in a verification request. The next method is the answer to a request
  // sent from here, and reads a different record.
  void RecvMsg_FriendVerificationRequest(const char* record) override;
  void RecvMsg_FriendVerificationRequestResponse(const char* record, int cseq) override;
  // An outcome only, read as Result_t. The new friend itself is announced by the separate push
  // below.
  void RecvMsg_AddFriendConfirmResponse(const char* record, int cseq) override;
  void RecvMsg_AddFriendNotify(const char* record) override;
  void RecvMsg_DeleteFrientResponse(const char* record, int cseq) override;
  void RecvMsg_DeleteFrientNotify(const char* record) override;
  void RecvMsg_ChangeBranchResponse(const char* record, int cseq) override;
  // Reads neither argument and leaves the registry alone, so the number of such a request is not
  // released here.
  void RecvMsg_GetUserInfoResponse(const char* record, int cseq) override;
  void RecvMsg_UpdateFriendRemarkResponse(const char* record, int cseq) override;
  void RecvMsg_SetFriendSettingResponse(const char* record, int cseq) override;
  void RecvMsg_GetFriendSettingResponse(const char* record, int cseq) override;
  // Answers a query for the states of several users; a later change to a single friend's state
  // arrives as RecvMsg_FriendStateNotify.
  void RecvMsg_GetUserOnlineStateResponse(const char* record, int cseq) override;
  void RecvMsg_AddBranchResponse(const char* record, int cseq) override;
  void RecvMsg_DeleteBranchResponse(const char* record, int cseq) override;
  void RecvMsg_UpdateBranchNameResponse(const char* record, int cseq) override;
  void RecvMsg_GetBranchListResponse(const char* record, int cseq) override;
  void RecvMsg_UpdateOnlineStateResponse(const char* record, int cseq) override;
  void RecvMsg_FriendStateNotify(const char* record) override;
  // Logged only, in contrast to the single-friend push above, which is emitted on the buddy hub.
  void RecvMsg_FriendStateList(const char* record) override;

  // Own profile.
  void RecvMsg_UpdateUserInfoReqsponse(const char* record, int cseq) override;
  // Like the other profile answers, it closes the request without a signal; an agent has to learn
  // the outcome elsewhere.
  void RecvMsg_UpdateUserMoodReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserNicknameReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserAvatarReqsponse(const char* record, int cseq) override;

  // One-to-one messages and history.
  void RecvMsg_RecvMessage(const char* record) override;
  // Reports the outcome of a message sent from here, matched by cseq. It must not be confused with
  // RecvMsg_RecvMessage, which delivers a message from someone else.
  void RecvMsg_RecvSendMessageResponse(const char* record, int cseq) override;
  // Counts and messages are two separate requests with separate numbers; an agent that asks for
  // both gets two signals.
  void RecvMsg_GetHistoryMessageCountResponse(const char* record, int cseq) override;
  void RecvMsg_GetHistoryMessageResponse(const char* record, int cseq) override;

  // Chat groups.
  void RecvMsg_GetGroupListResponse(const char* record, int cseq) override;
  // Most of the group methods have no written body: a macro row in im_callback_proxy.cpp defines
  // them. A search for the method name finds that row, which lists the signal and, where it is not
  // a plain Result_t, the record types.
  void RecvMsg_JoinGroupResponse(const char* record, int cseq) override;
  // Shares its record layout with the quit notification; the signal and the carried type keep them
  // apart.
  void RecvMsg_JoinGroupNotify(const char* record) override;
  void RecvMsg_QuitGroupResponse(const char* record, int cseq) override;
  void RecvMsg_QuitGroupNotify(const char* record) override;
  // A list answer, emitted as sequence number, head and ids. The group list, the member infos and
  // the manager list are built the same way.
  void RecvMsg_GetGroupMemberIDListResponse(const char* record, int cseq) override;
  // The outcome for the user who asked for the removal; the matching notification below carries
  // the event itself in its own record.
  void RecvMsg_KickoutGroupMemberResponse(const char* record, int cseq) override;
  void RecvMsg_KickoutGroupMemberNotify(const char* record) override;
  void RecvMsg_SetGroupManagerResponse(const char* record, int cseq) override;
  void RecvMsg_SetGroupManagerNotify(const char* record) override;
  void RecvMsg_CreateGroupReqsponse(const char* record, int cseq) override;
  // Has a record of its own, unlike the many group answers that return a bare Result_t.
  void RecvMsg_DropGroupReqsponse(const char* record, int cseq) override;
  void RecvMsg_DropGroupNotify(const char* record) override;
  // Logged and released, without a signal; the notification after it is logged only.
  void RecvMsg_UpdateGroupUserRemarkReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupUserRemarkNotify(const char* record) override;
  void RecvMsg_UpdateGroupInfoReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupInfoNotify(const char* record) override;
  void RecvMsg_UpdateGroupSettingReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupSettingNotify(const char* record) override;
  // Reads GroupInfo_s, whereas the update notification above reads UpdateGroupInfoNotify_s; the
  // two layouts are not interchangeable.
  void RecvMsg_GetGroupInfoReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupNoticeReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupNoticeNotify(const char* record) override;
  void RecvMsg_GetGroupCardReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupCardReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupCardNotify(const char* record) override;
  // Returns only an outcome, so the agent must remember from the request, by cseq, which mode it
  // asked for.
  void RecvMsg_SetGroupMsgModeResponse(const char* record, int cseq) override;
  void RecvMsg_SetGroupTalkModeResponse(const char* record, int cseq) override;
  void RecvMsg_GetGroupOptionReqsponse(const char* record, int cseq) override;
  void RecvMsg_GetGroupUserBaseInfoResponse(const char* record, int cseq) override;
  // Logged only; states of group members do not reach the agents this way.
  void RecvMsg_GroupUserStateNotify(const char* record) override;
  void RecvMsg_GetGroupManagerListReqsponse(const char* record, int cseq) override;
  // The outcome of a group message sent from here. The next method delivers group messages as a
  // push, carried as RecvGroupMsgRequest_t.
  void RecvMsg_RecvSendGroupMsgResponse(const char* record, int cseq) override;
  void RecvMsg_RecvGroupMsg(const char* record) override;
  void RecvMsg_RegisterInterestGroupIdResponse(const char* record, int cseq) override;
  void RecvMsg_UnRegisterInterestGroupIdResponse(const char* record, int cseq) override;
  // Releases the request but emits nothing, so group history cannot be obtained through this
  // callback.
  void RecvMsg_GetHistoryGroupMessageResponse(const char* record, int cseq) override;
  // The push that asks for a decision on someone's wish to join. It is separate from the two
  // answers below, which carry the cseq of a request sent from here.
  void RecvMsg_JoinGroupVerifyRequest(const char* record) override;
  // The wire record is a plain Result_t, but it is emitted as JoinGroupVerifyResponse_t. Changing
  // the record type to match the carried one would misread the bytes.
  void RecvMsg_JoinGroupVerifyResponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupConfirmReqsponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupAuditNotify(const char* record) override;

  // Group invitations.
  void OnInviteJoinGroupResponse(const char* record, int cseq) override;
  // The client's record is already the type the agents use, so it is copied unchanged. The same is
  // true of the reply push below.
  void OnInviteJoinGroupRequest(const char* record) override;
  // Answers this side's own reply to an invitation. OnInviteJoinGroupReply, by contrast, is a push
  // and brings in a reply without a cseq.
  void OnInviteJoinGroupReplyResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupReply(const char* record) override;

  // --- Room side (room_callback_proxy.cpp) ----------------------------------------------
  void GetSocketError(int code, const char* text, int detail) override;
  // Names a command and a status but no sequence number, so the arguments alone do not tell which
  // of several pending requests with that command is meant.
  void OnCmdResponseError(uint16_t cmd_id, uint16_t status, const char* text) override;

  // Room answers.
  void OnEnterChannel(EnterChannelResponse_s const& record, int cseq, int result, const char* status) override;
  // A room answer has four parts: the record, the cseq of its request, a result and a status text.
  // The record is a typed reference, so there is no null record to test. Setters that return
  // nothing of their own share cmd_resp, and only the method tells them apart.
  void OnSetChannelInfo(cmd_resp const& record, int cseq, int result, const char* status) override;
  void OnSetUserInfo(cmd_resp const& record, int cseq, int result, const char* status) override;
  void OnSetChannelBlackList(cmd_resp const& record, int cseq, int result, const char* status) override;
  void OnSetAmusementTaskFlower(SetAmusementTaskFlowerResponse_s const& record, int cseq, int result,
                                const char* status) override;
  void OnGetChannelManager(GetChannelManagerResponse_s const& record, int cseq, int result,
                           const char* status) override;
  void OnSetChannelNotice(cmd_resp const& record, int cseq, int result, const char* status) override;
  void OnGetUserBlackList(GetUserBlackListResponse_s const& record, int cseq, int result, const char* status) override;
  // Looks like a push by name, but the cseq makes it an answer. Its record is the broadcast
  // request type, not a response type.
  void OnNotifySysBroadcastMsg(SendSysBroadcastMsgRequest_s const& record, int cseq, int result,
                               const char* status) override;
  void OnSetLiveNotifyMe(cmd_resp const& record, int cseq, int result, const char* status) override;
  void OnExitChannel(ExitChannelResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetChannelInfo(GetChannelInfoResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetChannelBlackList(GetChannelBlackListResponse_s const& record, int cseq, int result,
                             const char* status) override;
  void OnGetAmusementTask(GetAmusementTaskResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetChannelNotice(GetChannelNoticeResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetMicStateInfo(GetMicStateInfoResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetGift(GetGiftResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetSupportTeams(GetSupportTeamsResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetIntimate(GetIntimateResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetAnchorInfo(GetAnchorInfoResponse_s const& record, int cseq, int result, const char* status) override;
  // Takes the user record itself rather than a response wrapper, as OnGetControlGlobal does with
  // LevelControl_s.
  void OnGetUserInfo(UserInfo_s const& record, int cseq, int result, const char* status) override;
  void OnSetChannelManageUserInfo(cmd_resp const& record, int cseq, int result, const char* status) override;
  void OnGetControlGlobal(LevelControl_s const& record, int cseq, int result, const char* status) override;
  void OnGetExpendTopUser(GetExpendTopUserResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetVisitRecord(GetVisitRecordResponse_s const& record, int cseq, int result, const char* status) override;
  void OnSetCollectionUserChannel(cmd_resp const& record, int cseq, int result, const char* status) override;
  void OnSetAmusementTaskHeart(SetAmusementTaskHeartResponse_s const& record, int cseq, int result,
                               const char* status) override;
  void OnGetChannelUnionList(GetChannelUnionListResponse_s const& record, int cseq, int result,
                             const char* status) override;
  void OnSetUserBlackList(cmd_resp const& record, int cseq, int result, const char* status) override;
  void OnGetCollectionUserChannel(GetCollectionUserChannelResponse_s const& record, int cseq, int result,
                                  const char* status) override;
  void OnGetOnlineUserInfo(GetOnlineUserInfoResponse_s const& record, int cseq, int result,
                           const char* status) override;
  // Uses the same record type as OnGetOnlineUserInfo, so the overridden method is the only thing
  // that separates the two kinds of entry.
  void OnGetOnlineRobotInfo(GetOnlineUserInfoResponse_s const& record, int cseq, int result,
                            const char* status) override;
  void OnSendGift(SendGiftResponse_s const& record, int cseq, int result, const char* status) override;
  void OnControlMenuMic(ControlMenuMicResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetMicUserList(GetMicUserListResponse_s const& record, int cseq, int result, const char* status) override;
  void OnControlMicQueue(ControlMicQueueResponse_s const& record, int cseq, int result, const char* status) override;
  void OnQueryAccountBalance(QueryAccountBalanceResponse_s const& record, int cseq, int result,
                             const char* status) override;
  void OnGetVipUsers(GetVipUsersResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetCarConfig(GetCarConfigResponse_s const& record, int cseq, int result, const char* status) override;
  void OnKickChannelUser(KickChannelUserResponse_s const& record, int cseq, int result, const char* status) override;
  void OnSetBroadcast(SetBroadcastResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetFreeVoiceUserList(GetFreeVoiceUserListResponse_s const& record, int cseq, int result,
                              const char* status) override;
  void OnRequestFreeVoice(RequestFreeVoiceResponse_s const& record, int cseq, int result, const char* status) override;
  void OnShoutTrumpet(ShoutTrumpetResponse_s const& record, int cseq, int result, const char* status) override;
  // An answer despite its name, as the cseq shows. The push with the similar name is
  // OnNotifyLiveStarted, which has its own record type.
  void OnNotifyLiveStart(NotifyLiveStartResponse_s const& record, int cseq, int result, const char* status) override;
  void OnGetChannelLimitUserList(GetChannelLimitUserListResponse_s const& record, int cseq, int result,
                                 const char* status) override;
  void OnSetChannelLimitUser(SetChannelLimitUserResponse_s const& record, int cseq, int result,
                             const char* status) override;
  void OnGetChannelWriteLimit(GetChannelWriteLimitResponse_s const& record, int cseq, int result,
                              const char* status) override;
  void OnSetChannelWriteLimit(SetChannelWriteLimitResponse_s const& record, int cseq, int result,
                              const char* status) override;
  void OnGetGlobalGiftConf(GetGlobalGiftConfResponse_s const& record, int cseq, int result,
                           const char* status) override;
  void OnGetGlobalGiftInfo(GetGlobalGiftInfoResponse_s const& record, int cseq, int result,
                           const char* status) override;
  void OnGetLevelControlVest(GetLevelControlVestResponse_s const& record, int cseq, int result,
                             const char* status) override;
  void OnGetLevelControlVip(GetLevelControlVipResponse_s const& record, int cseq, int result,
                            const char* status) override;
  void OnGetLevelControlNoble(GetLevelControlNobleResponse_s const& record, int cseq, int result,
                              const char* status) override;
  void OnGetLevelControlAnchor(GetLevelControlAnchorResponse_s const& record, int cseq, int result,
                               const char* status) override;
  void OnGetLiveAnchorList(GetLiveAnchorListResponse_s const& record, int cseq, int result,
                           const char* status) override;
  void OnUserQuitUnion(UserQuitUnionResponse_s const& record, int cseq, int result, const char* status) override;

  // Room pushes.
  void OnNotifyUserOnline(UserOnlineNotify_s const& record, int result, const char* text) override;
  // Room pushes have a result and a text like the answers, but no cseq; they cannot be tied to a
  // request.
  void OnNotifyOnlineUserCount(OnlineUserCountNotify_s const& record, int result, const char* text) override;
  void OnNotifySupportingTeam(SupportingTeamNotify_s const& record, int result, const char* text) override;
  void OnNotifySendFlower(SendFlowerNotify_s const& record, int result, const char* text) override;
  void OnNotifyClickHeart(ClickHeartNotify_s const& record, int result, const char* text) override;
  void OnNotifySetChannelInfo(SetChannelInfoNotify_s const& record, int result, const char* text) override;
  void OnNotifyControlMic(ControlMicNotify_s const& record, int result, const char* text) override;
  void OnNotifyMicControlMenu(MicControlMenuNotify_s const& record, int result, const char* text) override;
  void OnNotifySendGift(SendGiftNotify_s const& record, int result, const char* text) override;
  void OnNotifyExitChannel(ExitChannelNotify_s const& record, int result, const char* text) override;
  void OnNotifySubscribeLiveCount(SubscribeLiveCountNotify_s const& record, int result, const char* text) override;
  void OnNotifySetChannelBaseInfo(SetChannelBaseInfoNotify_s const& record, int result, const char* text) override;
  void OnNotifySetChannelManager(SetChannelManagerNotify_s const& record, int result, const char* text) override;
  void OnNotifySetChannelBlackUser(SetChannelBlackUserNotify_s const& record, int result, const char* text) override;
  // Shares UserOnlineNotify_s with OnNotifyUserOnline, so a change to that record affects both
  // callbacks.
  void OnNotifySetUserInfo(UserOnlineNotify_s const& record, int result, const char* text) override;
  void OnNotifySetAnchorInfo(SetAnchorInfoNotify_s const& record, int result, const char* text) override;
  void OnNotifyExpendTopUserChange(ExpendTopUserChangeNotify_s const& record, int result, const char* text) override;
  void OnNotifyKickChannelUser(KickChannelUserNotify_s const& record, int result, const char* text) override;
  void OnNotifyChangeSupportingTeam(ChangeSupportingTeamNotify_s const& record, int result, const char* text) override;
  void OnNotifySetBroadcast(SetBroadcastNotify_s const& record, int result, const char* text) override;
  void OnNotifySetGift(SetGiftNotify_s const& record, int result, const char* text) override;
  void OnNotifySetControlGlobal(SetControlGlobalNotify_s const& record, int result, const char* text) override;
  void OnNotifyUpdateCarConfig(UpdateCarConfigNotify_s const& record, int result, const char* text) override;
  void OnNotifyChannelManageUserInfo(ChannelManageUserInfoNotify_s const& record, int result,
                                     const char* text) override;
  void OnNotifyVoiceUserChanged(VoiceUserChangedNotify_s const& record, int result, const char* text) override;
  void OnNotifyShoutTrumpet(ShoutTrumpetNotify_s const& record, int result, const char* text) override;
  void OnNotifyFrozenChannel(FrozenChannelNotify_s const& record, int result, const char* text) override;
  void OnNotifyAnchorMicStarted(AnchorMicStartedNotify_s const& record, int result, const char* text) override;
  void OnNotifySetNoble(SetNobleNotify_s const& record, int result, const char* text) override;
  void OnNotifyRenewNoble(RenewNobleNotify_s const& record, int result, const char* text) override;
  void OnNotifyLiveStarted(LiveStartedNotify_s const& record, int result, const char* text) override;
  void OnNotifySetChannelLimitUser(SetChannelLimitUserNotify_s const& record, int result, const char* text) override;
  void OnNotifyChannelWriteLimit(ChannelWriteLimitNotify_s const& record, int result, const char* text) override;
  void OnNotifyForbidChannelMic(ForbidChannelMicNotify_s const& record, int result, const char* text) override;
  void OnNotifyForbidAnchorMic(ForbidAnchorMicNotify_s const& record, int result, const char* text) override;
  void OnNotifyFrozenUser(FrozenUserNotify_s const& record, int result, const char* text) override;
  void OnNotifyQuitUnionChannel(QuitUnionChannelNotify_s const& record, int result, const char* text) override;
  void OnNotifyGiftContinueEnd(GiftContinueEndNotify_s const& record, int result, const char* text) override;

  // Red packets.
  void OnGetRulesConfig(GetRulesConfigResponse_t const& record, int cseq, int result, const char* status) override;
  // Only the outcome of sending; the packet itself is announced to receivers by
  // OnSendRedPackNotify, which has a separate record.
  void OnSendRedPack(Result_t const& record, int cseq, int result, const char* status) override;
  void OnGrabRedPack(GrabRedPackResponse_t const& record, int cseq, int result, const char* status) override;
  void OnOpenRedPack(OpenRedPackResponse_t const& record, int cseq, int result, const char* status) override;
  void OnGetRedPackLuckyList(GetLuckyListResponse_t const& record, int cseq, int result, const char* status) override;
  void OnGetRedPackList(GetRedPackListResponse_t const& record, int cseq, int result, const char* status) override;
  // Unlike the room pushes above, the red-packet pushes carry neither a result nor a text, only
  // the record.
  void OnSendRedPackNotify(SendRedPackNotify_t const& record) override;
  void OnOpenRedPackNotify(OpenRedPackNotify_t const& record) override;

 private:
  // The log line of a push; false when there is no record to read.
  bool pushed(const char* name, const char* record);
  // The same for an answer, whose sequence number also leaves the registry.
  bool answered(const char* name, const char* record, int cseq);

  // Set once by the constructor and never reseated. It is not owned, so the destructor leaves it
  // alone. The pointer is const, but the registry behind it is not: answers and failures remove
  // entries through it.
  RoomRequestRegistry* const registry_;
};
