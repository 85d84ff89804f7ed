// A host callback object for tests: records every call in order with the slot's name and its
// arguments, and deep-copies the record it received (trailing entries and pointed-to lists
// included), because Talvik frees a record when the callback returns.
//
// Slots whose record type is not known here are not recorded; a test of such a slot adds its
// override below.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "korvo/IKorvoCommon.h"
#include "korvo/im_records.h"

struct RecordedCall {
  RecordedCall() = default;
  RecordedCall(RecordedCall&&) = default;
  RecordedCall& operator=(RecordedCall&&) = default;
  // A copy would leave the pointers inside `record` aiming at the original's lists.
  RecordedCall(const RecordedCall&) = delete;
  RecordedCall& operator=(const RecordedCall&) = delete;

  // The copied record seen as its type; its pointers lead into `lists`.
  template <typename T>
  const T& As() const {
    return *reinterpret_cast<const T*>(record.data());
  }

  std::string slot;
  int cseq = 0;                 // answers: the sequence number passed back
  std::vector<int64_t> values;  // other numeric arguments, in order
  std::vector<std::string> texts;
  std::vector<char> record;              // the record, with its trailing entries
  std::vector<std::vector<char>> lists;  // the arrays the record points to
};

class RecordingNotify final : public IKorvoCallBackNotify {
 public:
  const std::vector<RecordedCall>& calls() const { return calls_; }
  // The slot names in call order.
  std::vector<std::string> slots() const;
  // The one call of the slot; a test failure (and an empty call) when there is none or several.
  const RecordedCall& Only(const std::string& slot) const;

  void OnSendMessageError(uint16_t cmd_id, uint32_t cseq) override;
  void OnTimeOut(uint16_t cmd_id, uint32_t cseq) override;
  void OnConnectHandler(int code, const char* text, const char* detail) override;
  void OnCmdResponseRecv(uint16_t cmd_id, uint16_t status, const char* text) override;
  void OnCmdResponseError(uint16_t cmd_id, uint16_t status, const char* text) override;
  void OnNotifyMessageRecv(uint16_t cmd_id, const char* text) override;
  void OnNotifyMessageError(uint64_t group_id, uint64_t from_user_id, uint32_t message_type,
                            const char* text) override;
  void RecvMsg_KeepLiveResponse(int alive) override;

  // Sign-in, friends, branches, online states and profiles.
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

  // Chat groups and messages answered by status alone.
  void RecvMsg_KickoutGroupMemberResponse(const char* record, int cseq) override;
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
  void OnInviteJoinGroupResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupRequest(const char* record) override;
  void OnInviteJoinGroupReplyResponse(const char* record, int cseq) override;
  void OnInviteJoinGroupReply(const char* record) override;

 private:
  RecordedCall& Add(const char* slot, int cseq = 0);

  std::vector<RecordedCall> calls_;
};
