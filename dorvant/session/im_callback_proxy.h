// The agent library's receiver of the signalling client's callbacks: every answer and push of
// the IM side, the connection events, request failures and the group invitations. Each call
// logs its name, takes an answer's sequence number out of the request-kind registry, copies the
// record into the agents' record type and emits it on the hub that owns it; the hubs queue it
// to the agents. A request that timed out or could not be sent is emitted as a failure on the
// hub of its command, so the agent that waits for it answers it.
//
// Threads: every method runs on the signalling client's callback thread, one at a time; the
// proxy keeps no state. Room answers are not handled here yet.
#pragma once

#include "korvo/IKorvoCommon.h"

class RoomRequestRegistry;

class IMCallBackProxy final : public IKorvoCallBackNotify {
 public:
  explicit IMCallBackProxy(RoomRequestRegistry* registry = nullptr);  // null: the process's registry
  ~IMCallBackProxy();
  IMCallBackProxy(const IMCallBackProxy&) = delete;
  IMCallBackProxy& operator=(const IMCallBackProxy&) = delete;

  // Transport events.
  void OnSendMessageError(uint16_t cmd_id, uint32_t cseq) override;
  void OnTimeOut(uint16_t cmd_id, uint32_t cseq) override;
  void OnConnectHandler(int code, const char* text, const char* detail) override;

  // Sign-in and session.
  void RecvMsg_LoginResponse(const char* record, int cseq) override;
  void RecvMsg_KeepLiveResponse(int alive) override;
  void RecvMsg_LogoutResponse(const char* record, int cseq) override;
  void RecvMsg_KickUserOffline(const char* record) override;
  void RecvMsg_LoginMtsResponse(const char* record, int cseq) override;
  void RecvMsg_PushNotify(const char* record) override;
  void RecvMsg_GroupPushNotify(const char* record) override;
  void RecvMsg_OnlineStatusNotify(int state) override;

  // Friends and branches.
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

  // Own profile.
  void RecvMsg_UpdateUserInfoReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserMoodReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserNicknameReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateUserAvatarReqsponse(const char* record, int cseq) override;

  // One-to-one messages and history.
  void RecvMsg_RecvMessage(const char* record) override;
  void RecvMsg_RecvSendMessageResponse(const char* record, int cseq) override;
  void RecvMsg_GetHistoryMessageCountResponse(const char* record, int cseq) override;
  void RecvMsg_GetHistoryMessageResponse(const char* record, int cseq) override;

  // Chat groups.
  void RecvMsg_GetGroupListResponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupResponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupNotify(const char* record) override;
  void RecvMsg_QuitGroupResponse(const char* record, int cseq) override;
  void RecvMsg_QuitGroupNotify(const char* record) override;
  void RecvMsg_GetGroupMemberIDListResponse(const char* record, int cseq) override;
  void RecvMsg_KickoutGroupMemberResponse(const char* record, int cseq) override;
  void RecvMsg_KickoutGroupMemberNotify(const char* record) override;
  void RecvMsg_SetGroupManagerResponse(const char* record, int cseq) override;
  void RecvMsg_SetGroupManagerNotify(const char* record) override;
  void RecvMsg_CreateGroupReqsponse(const char* record, int cseq) override;
  void RecvMsg_DropGroupReqsponse(const char* record, int cseq) override;
  void RecvMsg_DropGroupNotify(const char* record) override;
  void RecvMsg_UpdateGroupUserRemarkReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupUserRemarkNotify(const char* record) override;
  void RecvMsg_UpdateGroupInfoReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupInfoNotify(const char* record) override;
  void RecvMsg_UpdateGroupSettingReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupSettingNotify(const char* record) override;
  void RecvMsg_GetGroupInfoReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupNoticeReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupNoticeNotify(const char* record) override;
  void RecvMsg_GetGroupCardReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupCardReqsponse(const char* record, int cseq) override;
  void RecvMsg_UpdateGroupCardNotify(const char* record) override;
  void RecvMsg_SetGroupMsgModeResponse(const char* record, int cseq) override;
  void RecvMsg_SetGroupTalkModeResponse(const char* record, int cseq) override;
  void RecvMsg_GetGroupOptionReqsponse(const char* record, int cseq) override;
  void RecvMsg_GetGroupUserBaseInfoResponse(const char* record, int cseq) override;
  void RecvMsg_GroupUserStateNotify(const char* record) override;
  void RecvMsg_GetGroupManagerListReqsponse(const char* record, int cseq) override;
  void RecvMsg_RecvSendGroupMsgResponse(const char* record, int cseq) override;
  void RecvMsg_RecvGroupMsg(const char* record) override;
  void RecvMsg_RegisterInterestGroupIdResponse(const char* record, int cseq) override;
  void RecvMsg_UnRegisterInterestGroupIdResponse(const char* record, int cseq) override;
  void RecvMsg_GetHistoryGroupMessageResponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupVerifyRequest(const char* record) override;
  void RecvMsg_JoinGroupVerifyResponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupConfirmReqsponse(const char* record, int cseq) override;
  void RecvMsg_JoinGroupAuditNotify(const char* record) override;

  // Group invitations.
  void OnInviteJoinGroupResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupRequest(const char* record) override;
  void OnInviteJoinGroupReplyResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupReply(const char* record) override;

 private:
  // The log line of a push; false when there is no record to read.
  bool pushed(const char* name, const char* record);
  // The same for an answer, whose sequence number also leaves the registry.
  bool answered(const char* name, const char* record, int cseq);

  RoomRequestRegistry* const registry_;
};
