// The IM records of the signalling client's callbacks turned into the agents' records. Pure
// functions: every text is read as UTF-8 up to its first zero byte, within its field; every
// list is copied entry by entry in the server's order. The caller vouches that a block holds
// as many entries as its count says, as the signalling client does.
#pragma once

#include "dorvant/records/im_records.h"

#include "fixed_text/fixed_text.h"

#include "korvo/im_group_records.h"
#include "korvo/im_records.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace im_records {

// A fixed text field: UTF-8 up to the first zero byte or the field's end.
template <size_t N>
QString text(const char (&field)[N]) {
  return fixed_text::utf8(field);
}

// Seconds since 1970-01-01 UTC as local time, "yyyy-MM-dd hh:mm:ss".
QString timeText(uint32_t secondsSinceEpoch);

LoginResponseData loginResponse(const LoginResponse_s& record, int cseq);
Result_ResData mtsLoginResult(const Result_t& record, int cseq);
KickUserOfflineData kickOffline(const KickUserOffline_s& record);

Vy_ChatResult chatResult(const Result_t& record);
Vy_AddFriendResponse addFriendResponse(const AddFriendResponse_s& record);
Vy_AddFriendNotify addFriendNotify(const AddFriendNotify_s& record);
Vy_FriendVerificationNotify verificationNotify(const FriendVerificationRequest_s& record);
Vy_FriendVerificationResponse verificationResponse(const FriendVerificationResponse_s& record);
Vy_DeleteFrientNotify deleteFriendNotify(const DeleteFriendNotify_s& record);
Vy_GetFriendSettingResponse friendSetting(const FriendSetting_s& record);
Vy_AddBranchResponse addBranchResponse(const AddBranchResponse_s& record);
Vy_FriendStateInfo friendState(const FriendOnlineState_s& record);
Vy_GetUserOnlineStateResponse onlineStates(const UserOnlineStateList_s& block);
Vy_GetFriendBaseInfoListResponse friendBaseInfos(const FriendBaseInfoList_s& block);
Vy_GetBranchListResponse branchList(const BranchList_s& record);

Vy_RecvMsgData receivedMessage(const ChatMessage_s& record);
Vy_HistoryMessageCountResponse historyCounts(const HistoryMessageCount_s& block);
Vy_HistoryMessageResponse historyMessages(const HistoryMessages_s& block);

}  // namespace im_records
