// The signalling library's public surface: the factory, the request interface the host calls
// and the callback interface the host implements. Host and library are built from this one
// declaration, and the order of the virtual methods is the contract between them: never
// reorder, insert or remove a method. Records are declared in korvo/*_records.h.
#pragma once

#include <cstdint>

#include "korvo/im_group_records.h"
#include "korvo/notify_records.h"
#include "korvo/room_records.h"

#define TALVIK_EXPORT __attribute__((visibility("default")))

// Records of friends, branches, users, sign-in and plain results (korvo/im_records.h).
struct LoginRequest_s;
struct LogoutRequest_s;
struct GetFriendListRequest_s;
struct GetFriendBasicInfoRequest_s;
struct GetGroupListRequest_s;
struct AddFriendRequest_s;
struct FriendVerificationRequest_s;
struct DeleteFriendRequest_s;
struct AddFriendConfirmRequest_s;
struct UpdateFriendBranchRequest_s;
struct GetUserInfoRequest_s;
struct UpdateFriendRemarkRequest_s;
struct SetFriendOptionRequest_s;
struct GetFriendVerifyInfoRequest_s;
struct GetUserOnlineStateRequest_s;
struct AddBranchRequest_s;
struct DeleteBranchRequest_s;
struct UpdateBranchNameRequest_s;
struct GetBranchListRequest_s;
struct ChangeOnlineStateRequest_s;
struct UpdateUserInfoRequest_s;
struct UpdateUserMoodRequest_s;
struct UpdateUserNickNameRequest_s;
struct UpdateAvatarRequest_s;
struct Result_t;

class IKorvoCallBackNotify;

// What the host calls. Request slots take a record that is read only during the call, and
// return the request's sequence number (the answer carries it) or 0 when nothing was sent.
class TALVIK_EXPORT IKorvoCommon {
 public:
  // Set-up (slots 0 to 4).
  virtual void Init(IKorvoCallBackNotify* notify) = 0;
  // Entries of host name, "_" and decimal port, joined by ";". Stores the terminal access
  // server's address; the first sign-in connects. Returns 1.
  virtual int SetAddressList(const char* list) = 0;
  virtual int SetAddress(const char* host, int port) = 0;
  virtual void Reserved() = 0;
  // Stops the worker threads and destroys the object. Never call it from a callback.
  virtual void Release() = 0;

  // IM requests (slots 5 to 59). Login and Logout hand their frame to the terminal access agent
  // instead of the server: it signs in by itself and answers through RecvMsg_LoginResponse;
  // a logout closes both connections and is never answered.
  // Sign-in, friends, branches and online state (slots 5 to 24).
  virtual int Login(const LoginRequest_s* record) = 0;
  virtual int Logout(const LogoutRequest_s* record) = 0;
  virtual int GetFriendList(const GetFriendListRequest_s* record) = 0;
  virtual int GetFriendBasicInfo(const GetFriendBasicInfoRequest_s* record) = 0;
  virtual int GetGroupList(const GetGroupListRequest_s* record) = 0;
  virtual int AddFriend(const AddFriendRequest_s* record) = 0;
  virtual int AddFriendVerify(const FriendVerificationRequest_s* record) = 0;
  virtual int DeleteFriend(const DeleteFriendRequest_s* record) = 0;
  virtual int AddFriendConfirm(const AddFriendConfirmRequest_s* record) = 0;
  virtual int UpdateFriendBranch(const UpdateFriendBranchRequest_s* record) = 0;
  virtual int GetUserInfo(const GetUserInfoRequest_s* record) = 0;
  virtual int UpdateFriendRemark(const UpdateFriendRemarkRequest_s* record) = 0;
  virtual int SetFriendOption(const SetFriendOptionRequest_s* record) = 0;
  virtual int GetFriendVerifyInfo(const GetFriendVerifyInfoRequest_s* record) = 0;
  virtual int GetUserOnlineState(const GetUserOnlineStateRequest_s* record) = 0;
  virtual int AddBranch(const AddBranchRequest_s* record) = 0;
  virtual int DeleteBranch(const DeleteBranchRequest_s* record) = 0;
  virtual int UpdateBranchName(const UpdateBranchNameRequest_s* record) = 0;
  virtual int GetBranchList(const GetBranchListRequest_s* record) = 0;
  virtual int ChangeOnlineState(const ChangeOnlineStateRequest_s* record) = 0;

  // Chat groups (slots 25 to 47).
  virtual int JoinGroup(const JoinGroupRequest_s* record) = 0;
  virtual int ExitGroup(const ExitGroupRequest_s* record) = 0;
  virtual int GetGroupUserList(const GetGroupUserListRequest_s* record) = 0;
  virtual int GetGroupUserInfo(const GetGroupUserInfoRequest_s* record) = 0;
  virtual int KickoutGroupUser(const KickoutGroupUserRequest_s* record) = 0;
  virtual int SetGroupManager(const SetGroupManagerRequest_s* record) = 0;
  virtual int CreateGroup(const CreateGroupRequest_s* record) = 0;
  virtual int DeleteGroup(const DeleteGroupRequest_s* record) = 0;
  virtual int UpdateGroupRemark(const UpdateGroupRemarkRequest_s* record) = 0;
  virtual int UpdateGroupInfo(const UpdateGroupInfoRequest_s* record) = 0;
  virtual int UpdateGroupOption(const UpdateGroupOptionRequest_s* record) = 0;
  virtual int GetGroupInfo(const GetGroupInfoRequest_s* record) = 0;
  virtual int UpdateGroupNotice(const UpdateGroupNoticeRequest_s* record) = 0;
  virtual int GetGroupUserCard(const GetGroupUserCardRequest_s* record) = 0;
  virtual int UpdateGroupUserCard(const GroupCard_s* record) = 0;
  virtual int SetGroupMsgMode(const SetGroupMsgModeRequest_s* record) = 0;
  virtual int SetGroupTalkMode(const SetGroupTalkModeRequest_s* record) = 0;
  virtual int GetGroupOption(const GetGroupOptionRequest_s* record) = 0;
  virtual int GetGroupManagerList(const GetGroupManagerListRequest_s* record) = 0;
  virtual int JoinGroupVerify(const JoinGroupVerifyRequest_s* record) = 0;
  virtual int JoinGroupConfirm(const JoinGroupConfirmRequest_s* record) = 0;
  virtual int InviteJoinGroup(const InviteJoinGroupRequest_s* record) = 0;
  virtual int InviteJoinGroupReply(const InviteJoinGroupReply_s* record) = 0;

  // Own profile (slots 48 to 51).
  virtual int UpdateUserInfo(const UpdateUserInfoRequest_s* record) = 0;
  virtual int UpdateUserMood(const UpdateUserMoodRequest_s* record) = 0;
  virtual int UpdateUserNickName(const UpdateUserNickNameRequest_s* record) = 0;
  virtual int UpdateAvatar(const UpdateAvatarRequest_s* record) = 0;

  // Messages, interest groups and history (slots 52 to 59).
  virtual int UplinkMessage(const UplinkMessageRequest_s* record) = 0;
  virtual int UplinkGroupMessage(const UplinkGroupMessageRequest_s* record) = 0;
  virtual int RegisterInterestGroupId(const InterestGroupIdRequest_s* record) = 0;
  virtual int UnRegisterInterestGroupId(const InterestGroupIdRequest_s* record) = 0;
  virtual int HistoryMessageCountInfo(const HistoryMessageCountInfoRequest_s* record) = 0;
  virtual int HistoryMessageFromUser(const HistoryMessageFromUserRequest_s* record) = 0;
  virtual int HistoryGroupMessage(const HistoryGroupMessageRequest_s* record) = 0;
  virtual int HistoryMessageFromUser2(const HistoryMessageFromUserRequest_s* record) = 0;

  // Room requests (slots 60 to 116). A value outside its enumeration sends nothing.
  virtual int EnterChannel(const EnterChannelRequest_s* record) = 0;
  virtual int SetChannelInfo(const SetChannelInfoRequest_s* record) = 0;
  virtual int SetUserInfo(const SetUserInfoRequest_s* record) = 0;
  virtual int SetChannelBlackList(const SetChannelBlackListRequest_s* record) = 0;
  virtual int SetAmusementTaskFlower(const SetAmusementTaskFlowerRequest_s* record) = 0;
  virtual int GetChannelManager(const GetChannelManagerRequest_s* record) = 0;
  virtual int SetChannelNotice(const SetChannelNoticeRequest_s* record) = 0;
  virtual int GetUserBlackList(const GetUserBlackListRequest_s* record) = 0;
  virtual int SetLiveNotifyMe(const SetLiveNotifyMeRequest_s* record) = 0;
  virtual int ExitChannel(const ExitChannelRequest_s* record) = 0;
  virtual int GetChannelInfo(const GetChannelInfoRequest_s* record) = 0;
  virtual int GetChannelBlackList(const GetChannelBlackListRequest_s* record) = 0;
  virtual int GetAmusementTask(const GetAmusementTaskRequest_s* record) = 0;
  virtual int GetChannelNotice(const GetChannelNoticeRequest_s* record) = 0;
  virtual int GetMicStateInfo(const GetMicStateInfoRequest_s* record) = 0;
  virtual int GetGift(const GetGiftRequest_s* record) = 0;
  virtual int GetSupportTeams(const GetSupportTeamsRequest_s* record) = 0;
  virtual int GetIntimate(const GetIntimateRequest_s* record) = 0;
  virtual int GetAnchorInfo(const GetAnchorInfoRequest_s* record) = 0;
  virtual int GetUserInfo2(const GetUserInfo2Request_s* record) = 0;
  virtual int SetChannelManageUserInfo(const SetChannelManageUserInfoRequest_s* record) = 0;
  virtual int GetControlGlobal(const GetControlGlobalRequest_s* record) = 0;
  virtual int GetExpendTopUser(const GetExpendTopUserRequest_s* record) = 0;
  virtual int GetVisitRecord(const GetVisitRecordRequest_s* record) = 0;
  virtual int SetCollectionUserChannel(const SetCollectionUserChannelRequest_s* record) = 0;
  virtual int SetAmusementTaskHeart(const SetAmusementTaskHeartRequest_s* record) = 0;
  virtual int GetChannelUnionList(const GetChannelUnionListRequest_s* record) = 0;
  virtual int SetUserBlackList(const SetUserBlackListRequest_s* record) = 0;
  virtual int GetCollectionUserChannel(const GetCollectionUserChannelRequest_s* record) = 0;
  virtual int GetOnlineUserInfo(const GetOnlineUserInfoRequest_s* record) = 0;
  virtual int GetOnlineRobotInfo(const GetOnlineRobotInfoRequest_s* record) = 0;
  virtual int SendGift(const SendGiftRequest_s* record) = 0;
  virtual int ControlMenuMic(const ControlMenuMicRequest_s* record) = 0;
  virtual int GetMicUserList(const GetMicUserListRequest_s* record) = 0;
  virtual int ControlMicQueue(const ControlMicQueueRequest_s* record) = 0;
  virtual int QueryAccountBalance(const QueryAccountBalanceRequest_s* record) = 0;
  virtual int GetVipUsers(const GetVipUsersRequest_s* record) = 0;
  virtual int GetCarConfig(const GetCarConfigRequest_s* record) = 0;
  virtual int KickChannelUser(const KickChannelUserRequest_s* record) = 0;
  virtual int SetBroadcast(const SetBroadcastRequest_s* record) = 0;
  virtual int GetFreeVoiceUserList(const GetFreeVoiceUserListRequest_s* record) = 0;
  virtual int RequestFreeVoice(const RequestFreeVoiceRequest_s* record) = 0;
  virtual int ShoutTrumpet(const ShoutTrumpetRequest_s* record) = 0;
  virtual int NotifyLiveStart(const NotifyLiveStartRequest_s* record) = 0;
  virtual int GetChannelLimitUserList(const GetChannelLimitUserListRequest_s* record) = 0;
  virtual int SetChannelLimitUser(const SetChannelLimitUserRequest_s* record) = 0;
  virtual int GetChannelWriteLimit(const GetChannelWriteLimitRequest_s* record) = 0;
  virtual int SetChannelWriteLimit(const SetChannelWriteLimitRequest_s* record) = 0;
  virtual int GetGlobalGiftConf(const GetGlobalGiftConfRequest_s* record) = 0;
  virtual int GetGlobalGiftInfo(const GetGlobalGiftInfoRequest_s* record) = 0;
  virtual int GetLevelControlVest(const GetLevelControlVestRequest_s* record) = 0;
  virtual int GetLevelControlVip(const GetLevelControlVipRequest_s* record) = 0;
  virtual int GetLevelControlNoble(const GetLevelControlNobleRequest_s* record) = 0;
  virtual int GetLevelControlAnchor(const GetLevelControlAnchorRequest_s* record) = 0;
  virtual int GetLiveAnchorList(const GetLiveAnchorListRequest_s* record) = 0;
  virtual int UserQuitUnion(const UserQuitUnionRequest_s* record) = 0;
  virtual int AnchorHeartbeat(const AnchorHeartbeatRequest_s* record) = 0;

  // Link-mic requests (slots 117 to 125).
  virtual int MpStartLiveReq(const StartLiveReq* record) = 0;
  virtual int MpStopLiveReq(const StopLiveReq* record) = 0;
  virtual int MpLinkUserReq(const LinkUserReq* record) = 0;
  virtual int MpLinkAnchorReq(const LinkAnchorReq* record) = 0;
  virtual int MpRejectLinkReq(const RejectLinkReq* record) = 0;
  virtual int MpAcceptLinkReq(const AcceptLinkReq* record) = 0;
  virtual int MpCancelLinkReq(const CancelLinkReq* record) = 0;
  virtual int MpLiveStateReq(const LiveStateInfoReq* record) = 0;
  virtual int MpLiveStatisticsInfoReq(const LiveStatisticsInfoReq* record) = 0;

  // Red packets (slots 126 to 131).
  virtual int GetRulesConfig(const GetRulesConfigRequest_t* record) = 0;
  virtual int SendRedPack(const SendRedPackRequest_t* record) = 0;
  virtual int GrabRedPack(const GrabRedPackRequest_t* record) = 0;
  virtual int OpenRedPack(const OpenRedPackRequest_t* record) = 0;
  virtual int GetRedPackLuckyList(const GetLuckyListRequest_t* record) = 0;
  virtual int GetRedPackList(const GetRedPackListRequest_t* record) = 0;

 protected:
  // The library destroys its object itself, in Release.
  ~IKorvoCommon() = default;
};

// What the host implements. Every method has an empty default body, so a host overrides
// only what it needs. All calls come from one worker thread, one at a time, in arrival order;
// a call that blocks holds up every later answer.
class TALVIK_EXPORT IKorvoCallBackNotify {
 public:
  // Transport events (slots 0 to 4). OnConnectHandler codes: 0 connected, -1 connect failed,
  // -2 closed (text: "TAS" or "MTS"; detail: "host:port\n"), -3 signed in elsewhere and kicked off
  // (text: "host:port" of the other sign-in; detail empty). GetSocketError and OnLog are never called.
  virtual void GetSocketError(int /*code*/, const char* /*text*/, int /*detail*/) {}
  virtual void OnLog(int /*level*/, const char* /*text*/) {}
  virtual void OnSendMessageError(uint16_t /*cmd_id*/, uint32_t /*cseq*/) {}
  virtual void OnTimeOut(uint16_t /*cmd_id*/, uint32_t /*cseq*/) {}
  virtual void OnConnectHandler(int /*code*/, const char* /*text*/, const char* /*detail*/) {}

  // IM side (slots 5 to 82). record is the address of a packed record of korvo/im_records.h or
  // korvo/im_group_records.h; answers also pass the sequence number of their request. Records and
  // the lists they point to live only during the call: copy what you keep.
  // RecvMsg_OnlineStatusNotify is never called.
  virtual void RecvMsg_LoginResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_KeepLiveResponse(int /*alive*/) {}
  virtual void RecvMsg_LogoutResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_KickUserOffline(const char* /*record*/) {}
  virtual void RecvMsg_GetFriendIdListResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetFriendBaseInfoListResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetGroupListResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_AddFriendResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_FriendVerificationRequest(const char* /*record*/) {}
  virtual void RecvMsg_FriendVerificationRequestResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_AddFriendConfirmResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_AddFriendNotify(const char* /*record*/) {}
  virtual void RecvMsg_PushNotify(const char* /*record*/) {}
  virtual void RecvMsg_DeleteFrientResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_DeleteFrientNotify(const char* /*record*/) {}
  virtual void RecvMsg_ChangeBranchResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetUserInfoResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateFriendRemarkResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_SetFriendSettingResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetFriendSettingResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetUserOnlineStateResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_AddBranchResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_DeleteBranchResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateBranchNameResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetBranchListResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateOnlineStateResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_FriendStateNotify(const char* /*record*/) {}
  virtual void RecvMsg_FriendStateList(const char* /*record*/) {}
  virtual void RecvMsg_OnlineStatusNotify(int /*state*/) {}
  virtual void RecvMsg_JoinGroupResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_JoinGroupNotify(const char* /*record*/) {}
  virtual void RecvMsg_QuitGroupResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_QuitGroupNotify(const char* /*record*/) {}
  virtual void RecvMsg_GetGroupMemberIDListResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_KickoutGroupMemberResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_KickoutGroupMemberNotify(const char* /*record*/) {}
  virtual void RecvMsg_SetGroupManagerResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_SetGroupManagerNotify(const char* /*record*/) {}
  virtual void RecvMsg_CreateGroupReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_DropGroupReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_DropGroupNotify(const char* /*record*/) {}
  virtual void RecvMsg_UpdateGroupUserRemarkReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateGroupUserRemarkNotify(const char* /*record*/) {}
  virtual void RecvMsg_UpdateGroupInfoReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateGroupInfoNotify(const char* /*record*/) {}
  virtual void RecvMsg_UpdateGroupSettingReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateGroupSettingNotify(const char* /*record*/) {}
  virtual void RecvMsg_GetGroupInfoReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateGroupNoticeReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateGroupNoticeNotify(const char* /*record*/) {}
  virtual void RecvMsg_GetGroupCardReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateGroupCardReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateGroupCardNotify(const char* /*record*/) {}
  virtual void RecvMsg_SetGroupMsgModeResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_SetGroupTalkModeResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetGroupOptionReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetGroupUserBaseInfoResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GroupUserStateNotify(const char* /*record*/) {}
  virtual void RecvMsg_GroupPushNotify(const char* /*record*/) {}
  virtual void RecvMsg_GetGroupManagerListReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateUserInfoReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateUserMoodReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateUserNicknameReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UpdateUserAvatarReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_RecvSendMessageResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_RecvSendGroupMsgResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_RecvMessage(const char* /*record*/) {}
  virtual void RecvMsg_RecvGroupMsg(const char* /*record*/) {}
  virtual void RecvMsg_RegisterInterestGroupIdResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_UnRegisterInterestGroupIdResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetHistoryMessageCountResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetHistoryMessageResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_GetHistoryGroupMessageResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_LoginMtsResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_JoinGroupVerifyRequest(const char* /*record*/) {}
  virtual void RecvMsg_JoinGroupVerifyResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_JoinGroupConfirmReqsponse(const char* /*record*/, int /*cseq*/) {}
  virtual void RecvMsg_JoinGroupAuditNotify(const char* /*record*/) {}

  // Room answers (slots 83 to 139): result is 0 for status 200 and -1 otherwise; status is the
  // frame status in decimal.
  virtual void OnEnterChannel(EnterChannelResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                              const char* /*status*/) {}
  virtual void OnSetChannelInfo(cmd_resp const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {}
  virtual void OnSetUserInfo(cmd_resp const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {}
  virtual void OnSetChannelBlackList(cmd_resp const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {
  }
  virtual void OnSetAmusementTaskFlower(SetAmusementTaskFlowerResponse_s const& /*record*/, int /*cseq*/,
                                        int /*result*/, const char* /*status*/) {}
  virtual void OnGetChannelManager(GetChannelManagerResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                   const char* /*status*/) {}
  virtual void OnSetChannelNotice(cmd_resp const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {}
  virtual void OnGetUserBlackList(GetUserBlackListResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                  const char* /*status*/) {}
  virtual void OnNotifySysBroadcastMsg(SendSysBroadcastMsgRequest_s const& /*record*/, int /*cseq*/, int /*result*/,
                                       const char* /*status*/) {}
  virtual void OnSetLiveNotifyMe(cmd_resp const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {}
  virtual void OnExitChannel(ExitChannelResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                             const char* /*status*/) {}
  virtual void OnGetChannelInfo(GetChannelInfoResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                const char* /*status*/) {}
  virtual void OnGetChannelBlackList(GetChannelBlackListResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                     const char* /*status*/) {}
  virtual void OnGetAmusementTask(GetAmusementTaskResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                  const char* /*status*/) {}
  virtual void OnGetChannelNotice(GetChannelNoticeResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                  const char* /*status*/) {}
  virtual void OnGetMicStateInfo(GetMicStateInfoResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                 const char* /*status*/) {}
  virtual void OnGetGift(GetGiftResponse_s const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {}
  virtual void OnGetSupportTeams(GetSupportTeamsResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                 const char* /*status*/) {}
  virtual void OnGetIntimate(GetIntimateResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                             const char* /*status*/) {}
  virtual void OnGetAnchorInfo(GetAnchorInfoResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                               const char* /*status*/) {}
  virtual void OnGetUserInfo(UserInfo_s const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {}
  virtual void OnSetChannelManageUserInfo(cmd_resp const& /*record*/, int /*cseq*/, int /*result*/,
                                          const char* /*status*/) {}
  virtual void OnGetControlGlobal(LevelControl_s const& /*record*/, int /*cseq*/, int /*result*/,
                                  const char* /*status*/) {}
  virtual void OnGetExpendTopUser(GetExpendTopUserResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                  const char* /*status*/) {}
  virtual void OnGetVisitRecord(GetVisitRecordResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                const char* /*status*/) {}
  virtual void OnSetCollectionUserChannel(cmd_resp const& /*record*/, int /*cseq*/, int /*result*/,
                                          const char* /*status*/) {}
  virtual void OnSetAmusementTaskHeart(SetAmusementTaskHeartResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                       const char* /*status*/) {}
  virtual void OnGetChannelUnionList(GetChannelUnionListResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                     const char* /*status*/) {}
  virtual void OnSetUserBlackList(cmd_resp const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {}
  virtual void OnGetCollectionUserChannel(GetCollectionUserChannelResponse_s const& /*record*/, int /*cseq*/,
                                          int /*result*/, const char* /*status*/) {}
  virtual void OnGetOnlineUserInfo(GetOnlineUserInfoResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                   const char* /*status*/) {}
  virtual void OnGetOnlineRobotInfo(GetOnlineUserInfoResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                    const char* /*status*/) {}
  virtual void OnSendGift(SendGiftResponse_s const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {}
  virtual void OnControlMenuMic(ControlMenuMicResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                const char* /*status*/) {}
  virtual void OnGetMicUserList(GetMicUserListResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                const char* /*status*/) {}
  virtual void OnControlMicQueue(ControlMicQueueResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                 const char* /*status*/) {}
  virtual void OnQueryAccountBalance(QueryAccountBalanceResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                     const char* /*status*/) {}
  virtual void OnGetVipUsers(GetVipUsersResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                             const char* /*status*/) {}
  virtual void OnGetCarConfig(GetCarConfigResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                              const char* /*status*/) {}
  virtual void OnKickChannelUser(KickChannelUserResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                 const char* /*status*/) {}
  virtual void OnSetBroadcast(SetBroadcastResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                              const char* /*status*/) {}
  virtual void OnGetFreeVoiceUserList(GetFreeVoiceUserListResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                      const char* /*status*/) {}
  virtual void OnRequestFreeVoice(RequestFreeVoiceResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                  const char* /*status*/) {}
  virtual void OnShoutTrumpet(ShoutTrumpetResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                              const char* /*status*/) {}
  virtual void OnNotifyLiveStart(NotifyLiveStartResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                 const char* /*status*/) {}
  virtual void OnGetChannelLimitUserList(GetChannelLimitUserListResponse_s const& /*record*/, int /*cseq*/,
                                         int /*result*/, const char* /*status*/) {}
  virtual void OnSetChannelLimitUser(SetChannelLimitUserResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                     const char* /*status*/) {}
  virtual void OnGetChannelWriteLimit(GetChannelWriteLimitResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                      const char* /*status*/) {}
  virtual void OnSetChannelWriteLimit(SetChannelWriteLimitResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                      const char* /*status*/) {}
  virtual void OnGetGlobalGiftConf(GetGlobalGiftConfResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                   const char* /*status*/) {}
  virtual void OnGetGlobalGiftInfo(GetGlobalGiftInfoResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                   const char* /*status*/) {}
  virtual void OnGetLevelControlVest(GetLevelControlVestResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                     const char* /*status*/) {}
  virtual void OnGetLevelControlVip(GetLevelControlVipResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                    const char* /*status*/) {}
  virtual void OnGetLevelControlNoble(GetLevelControlNobleResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                      const char* /*status*/) {}
  virtual void OnGetLevelControlAnchor(GetLevelControlAnchorResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                       const char* /*status*/) {}
  virtual void OnGetLiveAnchorList(GetLiveAnchorListResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                                   const char* /*status*/) {}
  virtual void OnUserQuitUnion(UserQuitUnionResponse_s const& /*record*/, int /*cseq*/, int /*result*/,
                               const char* /*status*/) {}

  // Every IM packet as it arrives, before its own callback; a room answer whose body does not parse.
  virtual void OnCmdResponseRecv(uint16_t /*cmd_id*/, uint16_t /*status*/, const char* /*text*/) {}
  virtual void OnCmdResponseError(uint16_t /*cmd_id*/, uint16_t /*status*/, const char* /*text*/) {}

  // Room pushes carried in group messages (slots 142 to 187): (record, 0, null).
  virtual void OnNotifyUserOnline(UserOnlineNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyOnlineUserCount(OnlineUserCountNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySupportingTeam(SupportingTeamNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySendFlower(SendFlowerNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyClickHeart(ClickHeartNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySetChannelInfo(SetChannelInfoNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyControlMic(ControlMicNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyMicControlMenu(MicControlMenuNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySendGift(SendGiftNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyExitChannel(ExitChannelNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySubscribeLiveCount(SubscribeLiveCountNotify_s const& /*record*/, int /*cseq*/,
                                          const char* /*text*/) {}
  virtual void OnNotifySetChannelBaseInfo(SetChannelBaseInfoNotify_s const& /*record*/, int /*cseq*/,
                                          const char* /*text*/) {}
  virtual void OnNotifySetChannelManager(SetChannelManagerNotify_s const& /*record*/, int /*cseq*/,
                                         const char* /*text*/) {}
  virtual void OnNotifySetChannelBroadcast(SetChannelBroadcastNotify_s const& /*record*/, int /*cseq*/,
                                           const char* /*text*/) {}
  virtual void OnNotifySetChannelBlackUser(SetChannelBlackUserNotify_s const& /*record*/, int /*cseq*/,
                                           const char* /*text*/) {}
  virtual void OnNotifySetUserInfo(UserOnlineNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySetAnchorInfo(SetAnchorInfoNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyExpendTopUserChange(ExpendTopUserChangeNotify_s const& /*record*/, int /*cseq*/,
                                           const char* /*text*/) {}
  virtual void OnNotifyKickChannelUser(KickChannelUserNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyChangeSupportingTeam(ChangeSupportingTeamNotify_s const& /*record*/, int /*cseq*/,
                                            const char* /*text*/) {}
  virtual void OnNotifyBroadcastMsg(BroadcastMsgNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySetBroadcast(SetBroadcastNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySetGift(SetGiftNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySetControlGlobal(SetControlGlobalNotify_s const& /*record*/, int /*cseq*/,
                                        const char* /*text*/) {}
  virtual void OnNotifyUpdateCarConfig(UpdateCarConfigNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyChannelManageUserInfo(ChannelManageUserInfoNotify_s const& /*record*/, int /*cseq*/,
                                             const char* /*text*/) {}
  virtual void OnNotifyVoiceUserChanged(VoiceUserChangedNotify_s const& /*record*/, int /*cseq*/,
                                        const char* /*text*/) {}
  virtual void OnNotifyShoutTrumpet(ShoutTrumpetNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyFrozenChannel(FrozenChannelNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyAnchorMicStarted(AnchorMicStartedNotify_s const& /*record*/, int /*cseq*/,
                                        const char* /*text*/) {}
  virtual void OnNotifySetNoble(SetNobleNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyRenewNoble(RenewNobleNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyLiveStarted(LiveStartedNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySetChannelLimitUser(SetChannelLimitUserNotify_s const& /*record*/, int /*cseq*/,
                                           const char* /*text*/) {}
  virtual void OnNotifyChannelWriteLimit(ChannelWriteLimitNotify_s const& /*record*/, int /*cseq*/,
                                         const char* /*text*/) {}
  virtual void OnNotifyUserUpdateVyid(UserUpdateVyidNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyUserSignVip(UserSignVipNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyUserUpdateBaseInfo(UserUpdateBaseInfoNotify_s const& /*record*/, int /*cseq*/,
                                          const char* /*text*/) {}
  virtual void OnNotifyUserUpdateCar(UserUpdateCarNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyForbidChannelMic(ForbidChannelMicNotify_s const& /*record*/, int /*cseq*/,
                                        const char* /*text*/) {}
  virtual void OnNotifyForbidAnchorMic(ForbidAnchorMicNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifySetUpdateConfig(SetUpdateConfigNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyFrozenUser(FrozenUserNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyQuitUnionChannel(QuitUnionChannelNotify_s const& /*record*/, int /*cseq*/,
                                        const char* /*text*/) {}
  virtual void OnNotifyGiftContinueEnd(GiftContinueEndNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}
  virtual void OnNotifyBindChannelShortID(ShortIdNotify_s const& /*record*/, int /*cseq*/, const char* /*text*/) {}

  // Group pushes: one that cannot be delivered (text says why), and every one as it arrives.
  virtual void OnNotifyMessageError(uint64_t /*group_id*/, uint64_t /*from_user_id*/, uint32_t /*message_type*/,
                                    const char* /*text*/) {}
  virtual void OnNotifyMessageRecv(uint16_t /*cmd_id*/, const char* /*text*/) {}

  // Group invitations (slots 190 to 193), IM records as above.
  virtual void OnInviteJoinGroupResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void OnInviteJoinGroupRequest(const char* /*record*/) {}
  virtual void OnInviteJoinGroupReplyResponse(const char* /*record*/, int /*cseq*/) {}
  virtual void OnInviteJoinGroupReply(const char* /*record*/) {}

  // Link-mic answers (slots 194 to 202) and pushes (slots 203 to 208).
  virtual void onStartLive(int /*cseq*/, StartLiveResp const& /*record*/) {}
  virtual void onStopLive(int /*cseq*/, StopLiveResp const& /*record*/) {}
  virtual void onLinkUser(int /*cseq*/, LinkUserResp const& /*record*/) {}
  virtual void onLinkAnchor(int /*cseq*/, LinkAnchorResp const& /*record*/) {}
  virtual void onRejectLink(int /*cseq*/, RejectLinkResp const& /*record*/) {}
  virtual void onAcceptLink(int /*cseq*/, AcceptLinkResp const& /*record*/) {}
  virtual void onCancelLink(int /*cseq*/, CancelLinkResp const& /*record*/) {}
  virtual void onLiveStateInfo(int /*cseq*/, LiveStateInfoResp const& /*record*/) {}
  virtual void onLiveStatisticsInfo(int /*cseq*/, LiveStatisticsInfoResp const& /*record*/) {}
  virtual void onStartLiveNotify(StartLiveNotify const& /*record*/) {}
  virtual void onStopLiveNotify(StopLiveNotify const& /*record*/) {}
  virtual void onLinkUserNotify(LinkUserNotify const& /*record*/) {}
  virtual void onLinkAnchorNotify(LinkAnchorNotify const& /*record*/) {}
  virtual void onLinkResultNotify(LinkResultNotify const& /*record*/) {}
  virtual void onCancelLinkNotify(CancelLinkNotify const& /*record*/) {}

  // Red packets: answers (slots 209 to 214) as room answers, pushes (slots 215 and 216).
  virtual void OnGetRulesConfig(GetRulesConfigResponse_t const& /*record*/, int /*cseq*/, int /*result*/,
                                const char* /*status*/) {}
  virtual void OnSendRedPack(Result_t const& /*record*/, int /*cseq*/, int /*result*/, const char* /*status*/) {}
  virtual void OnGrabRedPack(GrabRedPackResponse_t const& /*record*/, int /*cseq*/, int /*result*/,
                             const char* /*status*/) {}
  virtual void OnOpenRedPack(OpenRedPackResponse_t const& /*record*/, int /*cseq*/, int /*result*/,
                             const char* /*status*/) {}
  virtual void OnGetRedPackLuckyList(GetLuckyListResponse_t const& /*record*/, int /*cseq*/, int /*result*/,
                                     const char* /*status*/) {}
  virtual void OnGetRedPackList(GetRedPackListResponse_t const& /*record*/, int /*cseq*/, int /*result*/,
                                const char* /*status*/) {}
  virtual void OnSendRedPackNotify(SendRedPackNotify_t const& /*record*/) {}
  virtual void OnOpenRedPackNotify(OpenRedPackNotify_t const& /*record*/) {}

 protected:
  // Never deleted through this interface: the host owns its object.
  ~IKorvoCallBackNotify() = default;
};

// The one library object; the first call creates it. Make the first call before the library
// is used from more than one thread.
extern "C" TALVIK_EXPORT IKorvoCommon* CreateIKorvoCommon();
