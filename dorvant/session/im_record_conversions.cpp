/*
 * Copies fixed-layout records into Qt value records field by field: character arrays pass through
 * text(), numbers are assigned or cast to the target's type. Lists arrive in two shapes. Entries
 * that lie behind a block's head are reached through trailing() or, for whole messages, by
 * stepping through the bytes, while branches and their members are read through the record's own
 * list members. A single message and a page of history share receivedMessage(), so a change there
 * shows in both.
 */
#include "im_record_conversions.h"

#include "dorvant/records/carried_record.h"
#include "gearbin/local_time.h"

#include <cstring>

namespace im_records {

namespace {

// Entries that trail their record in the same block.
template <typename Entry, typename Block, size_t Offset>
QList<Entry> trailing(const Block& block, qint64 count) {
  // Offset counts bytes, hence the cast before the addition: adding it to a Block pointer would
  // step by whole blocks. It has to be the offsetof of the list member, since sizeof(Block) may
  // also cover a declared first entry or padding. The 64-bit count takes any 32-bit count, signed
  // or unsigned, unchanged.
  return copyEntries<Entry>(reinterpret_cast<const char*>(&block) + Offset, count);
}

}  // namespace

QString timeText(uint32_t secondsSinceEpoch) {
  // Widened before the multiplication, because milliseconds do not fit 32 bits: 1,700,000,000 s
  // becomes 1,700,000,000,000 ms, while a uint32_t ends at 4,294,967,295.
  return localTimeText(qint64(secondsSinceEpoch) * 1000, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// cseq is not read from the record: the caller hands it in and it is passed on unchanged.
LoginResponseData loginResponse(const LoginResponse_s& record, int cseq) {
  LoginResponseData data;
  data.nCseq = cseq;
  data.nResult = record.code;
  data.nUserId = record.user_id;
  data.nVyNum = record.vy_number;  // all 64 bits: numbers beyond 2^32 are real accounts
  data.strNickName = text(record.nick_name);
  data.nAvatarId = record.avatar_id;
  data.strAvatar = text(record.avatar);
  data.strToken = text(record.token);
  data.strResultMsg = text(record.msg);
  return data;
}

Result_ResData mtsLoginResult(const Result_t& record, int cseq) {
  Result_ResData data;
  data.nResult = record.code;
  data.strResultMsg = text(record.text);
  data.nCseq = cseq;
  return data;
}

KickUserOfflineData kickOffline(const KickUserOffline_s& record) {
  KickUserOfflineData data;
  data.nResult = record.code;
  data.strResultMsg = text(record.msg);
  data.strIp = text(record.ip);
  data.nPort = static_cast<int>(record.port);
  return data;
}

// Reads the same Result_t as mtsLoginResult() but carries no cseq, so a caller that needs the
// number must keep it itself.
Vy_ChatResult chatResult(const Result_t& record) {
  Vy_ChatResult result;
  result.code = record.code;
  result.msg = text(record.text);
  return result;
}

Vy_AddFriendResponse addFriendResponse(const AddFriendResponse_s& record) {
  Vy_AddFriendResponse response;
  response.verifyType = record.verify_type;
  response.questionType = record.question_type;
  return response;
}

Vy_AddFriendNotify addFriendNotify(const AddFriendNotify_s& record) {
  Vy_AddFriendNotify notify;
  notify.userId = record.user_id;
  notify.friendId = record.friend_id;
  notify.code = record.code;
  notify.msg = text(record.msg);
  return notify;
}

Vy_FriendVerificationNotify verificationNotify(const FriendVerificationRequest_s& record) {
  Vy_FriendVerificationNotify notify;
  notify.userId = record.user_id;
  notify.friendId = record.friend_id;
  notify.type = static_cast<int>(record.type);
  notify.questionType = static_cast<int>(record.question_type);
  notify.verifyMsg = text(record.verify_msg);
  return notify;
}

Vy_FriendVerificationResponse verificationResponse(const FriendVerificationResponse_s& record) {
  Vy_FriendVerificationResponse response;
  response.userId = record.user_id;
  response.friendId = record.friend_id;
  response.isAllow = record.is_allow;
  response.reason = text(record.reason);
  return response;
}

Vy_DeleteFrientNotify deleteFriendNotify(const DeleteFriendNotify_s& record) {
  Vy_DeleteFrientNotify notify;
  notify.userId = record.user_id;
  notify.friendId = record.friend_id;
  return notify;
}

Vy_GetFriendSettingResponse friendSetting(const FriendSetting_s& record) {
  Vy_GetFriendSettingResponse response;
  response.code = static_cast<int>(record.code);
  response.verifyType = record.verify_type;
  response.questionType = record.question_type;
  response.answer = text(record.answer);
  response.msg = text(record.msg);
  return response;
}

Vy_AddBranchResponse addBranchResponse(const AddBranchResponse_s& record) {
  Vy_AddBranchResponse response;
  response.userId = record.user_id;
  response.branchId = record.branch_id;
  response.branchName = text(record.branch_name);
  return response;
}

Vy_FriendStateInfo friendState(const FriendOnlineState_s& record) {
  Vy_FriendStateInfo state;
  state.userId = record.user_id;
  state.terminalType = static_cast<int>(record.terminal_type);
  state.onlineState = record.online_state;
  state.mtsIp = text(record.mts_ip);
  state.mtsPort = static_cast<int>(record.mts_port);
  return state;
}

// All three template arguments of trailing() are spelled out: Entry appears only in its return
// type and cannot be deduced, and Block, though deducible, stands before Offset. The list it
// returns is a temporary that the range-for keeps alive until the loop ends.
Vy_GetUserOnlineStateResponse onlineStates(const UserOnlineStateList_s& block) {
  Vy_GetUserOnlineStateResponse response;
  for (const UserOnlineState_s& entry :
       trailing<UserOnlineState_s, UserOnlineStateList_s, offsetof(UserOnlineStateList_s, users)>(block, block.count)) {
    Vy_UserOnlineStateInfo state;
    state.userId = entry.user_id;
    state.onlineState = static_cast<int>(entry.online_state);
    state.mtsIp = text(entry.mts_ip);
    state.mtsPort = static_cast<int>(entry.mts_port);
    state.hasCamera = entry.has_camera;
    state.terminalType = static_cast<int>(entry.terminal_type);
    response.states.append(state);
  }
  return response;
}

// Fills the nickname, avatar, sign and level of each friend but neither remark nor online state.
// branchList() fills those two in the same type, so a complete friend needs both results, joined
// by userId.
Vy_GetFriendBaseInfoListResponse friendBaseInfos(const FriendBaseInfoList_s& block) {
  Vy_GetFriendBaseInfoListResponse response;
  response.userId = block.user_id;
  for (const FriendBaseInfo_s& entry :
       trailing<FriendBaseInfo_s, FriendBaseInfoList_s, offsetof(FriendBaseInfoList_s, friends)>(block, block.count)) {
    Vy_FriendBaseInfoData data;
    data.userId = entry.user_id;
    data.nickName = text(entry.nick_name);
    data.avatarId = entry.avatar_id;
    data.avatar = text(entry.avatar);
    data.sign = text(entry.sign);
    data.level = static_cast<int>(entry.level);
    response.friends.append(data);
  }
  return response;
}

Vy_GetBranchListResponse branchList(const BranchList_s& record) {
  Vy_GetBranchListResponse response;
  response.userId = record.user_id;
  // Two levels of lists: each branch item brings its own members and their count, so the inner
  // copy starts anew for each branch.
  for (const BranchItem_s& item : copyEntries<BranchItem_s>(record.branches, record.branch_count)) {
    BranchDetailInfo branch;
    branch.branchId = item.branch_id;
    branch.branchName = text(item.branch_name);
    for (const BranchUser_s& member : copyEntries<BranchUser_s>(item.users, item.user_count)) {
      Vy_FriendBaseInfoData data;
      data.userId = member.user_id;
      data.remark = text(member.user_remark);
      // Nothing in this record is read as the state, so it is marked unknown explicitly; a default
      // value could pass for a real state.
      data.onlineState = kUnknownOnlineState;
      branch.friends.append(data);
    }
    // branchIds keeps the order of arrival, and branches files the details under the id. The
    // insert stores a copy of the branch, so it has to follow the inner loop: friends appended
    // afterwards would be missing from the stored one.
    response.branchIds.append(item.branch_id);
    response.branches.insert(item.branch_id, branch);
  }
  return response;
}

Vy_RecvMsgData receivedMessage(const ChatMessage_s& record) {
  Vy_RecvMsgData message;
  message.fromUserId = record.from_user_id;
  message.toUserId = record.to_user_id;
  // Both time fields come from message_pts, taken as seconds since the epoch: time is the local
  // text, seconds the raw number, which can be compared without parsing and does not depend on the
  // time zone.
  message.time = timeText(record.message_pts);
  message.seconds = record.message_pts;
  message.msgType = static_cast<int>(record.message_type);
  message.content = text(record.message);  // the length field may say more than was kept
  return message;
}

Vy_HistoryMessageCountResponse historyCounts(const HistoryMessageCount_s& block) {
  Vy_HistoryMessageCountResponse response;
  response.toUserId = block.to_user_id;
  response.beginTime = static_cast<int>(block.begin_time);
  response.timeLength = static_cast<int>(block.time_length);
  for (const HistoryMessageCountEntry_s& entry :
       trailing<HistoryMessageCountEntry_s, HistoryMessageCount_s, offsetof(HistoryMessageCount_s, senders)>(
           block, block.sender_count)) {
    // The braces fill the item by position, sender first and then count. They also refuse an
    // implicit narrowing, so the cast to int has to be explicit.
    response.counts.append(HistoryCountItem{entry.from_user_id, static_cast<int>(entry.count)});
  }
  return response;
}

Vy_HistoryMessageResponse historyMessages(const HistoryMessages_s& block) {
  Vy_HistoryMessageResponse response;
  response.fromUserId = block.from_user_id;
  response.toUserId = block.to_user_id;
  response.currentTime = static_cast<int>(block.current_time);
  response.totalCount = static_cast<int>(block.total_count);
  response.index = static_cast<int>(block.index);
  // One entry at a time: an entry is over 8 KiB, and a page may hold many.
  const char* first = reinterpret_cast<const char*>(&block) + offsetof(HistoryMessages_s, messages);
  // Bounded by count, the entries in this block. total_count is only passed on and must not be
  // used as the limit here.
  for (uint32_t i = 0; i < block.count; ++i) {
    ChatMessage_s entry;
    // Entry i starts i * sizeof(ChatMessage_s) bytes after the first, so entry 2 lies two full
    // entries in. Copying the bytes into a local makes the read independent of the alignment of
    // the block.
    std::memcpy(static_cast<void*>(&entry), first + size_t(i) * sizeof(ChatMessage_s), sizeof(ChatMessage_s));
    response.messages.append(receivedMessage(entry));
  }
  return response;
}

}  // namespace im_records
