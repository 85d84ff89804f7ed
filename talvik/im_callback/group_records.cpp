/*
 * Copies decoded messages of the terminal access server, field by field, into the records the host
 * reads. Single records are returned by value. Lists are built in one block, a header followed by
 * its entries, which MakeRecordBlock sizes from the entry count and may decline to make. Nothing
 * here calls the host or keeps state; group_routes.cpp pairs these functions with the callbacks
 * that deliver their results.
 */
#include "im_callback/group_records.h"

#include "common/record_text.h"

namespace talvik {

std::optional<GroupListBlock> MakeGroupList(const TerminalProtocol::GetGroupListResponse& message) {
  // One count sizes the block, fills the header and bounds the loop, so the three cannot disagree.
  // An empty list has count 0 and skips the loop.
  const int count = message.group_item_size();
  std::optional<GroupListBlock> block = MakeRecordBlock<GroupList_s, GroupListItem_s>(count);
  // The empty optional is passed on as it is; the header must not be touched before this check.
  if (!block) return block;
  GroupList_s& list = block->header();
  list.user_id = message.user_id();
  list.count = count;
  for (int i = 0; i < count; ++i) {
    const TerminalProtocol::GroupListItem& item = message.group_item(i);
    // The entries lie behind the header in the same block, so an index of count or more would
    // write past its end.
    GroupListItem_s& entry = list.groups[i];
    entry.group_id = item.group_id();
    CopyText(entry.group_name, item.group_name());
    // Narrowed to 16 bits here, so 65543 becomes 7, while MakeGroupInfo assigns the avatar id
    // without Low16. For large ids the two records can differ.
    entry.avatar_id = Low16(item.avatar_id());
    CopyText(entry.avatar, item.avatar());
    CopyText(entry.remark, item.remark());
  }
  return block;
}

// Carries the group, the user and the verify type; no result code or text is copied, unlike in the
// quit record below.
JoinGroupResponse_s MakeJoinGroupResponse(const TerminalProtocol::JoinGroupResponse& message) {
  JoinGroupResponse_s record{};
  record.group_id = message.group_id();
  record.user_id = message.user_id();
  record.verify_type = Low16(message.verify_type());
  return record;
}

QuitGroupResponse_s MakeQuitGroupResponse(const TerminalProtocol::ExitGroupResponse& message) {
  QuitGroupResponse_s record{};
  record.group_id = message.group_id();
  record.user_id = message.user_id();
  // An absent result reads as the message's default instance, so the host sees code 0 and an empty
  // text, the same as for a result sent with those values.
  record.code = Low16(message.result().code());
  CopyText(record.msg, message.result().msg());
  return record;
}

// The entries are bare 64-bit ids in the server's order, not records. Only the count is filled in
// the header, so the list itself does not name its group.
std::optional<GroupMemberIdListBlock> MakeGroupMemberIdList(const TerminalProtocol::GetGroupUserListResponse& message) {
  const int count = message.user_id_size();
  std::optional<GroupMemberIdListBlock> block = MakeRecordBlock<GroupMemberIdList_s, uint64_t>(count);
  if (!block) return block;
  GroupMemberIdList_s& list = block->header();
  list.count = count;
  for (int i = 0; i < count; ++i) list.user_id[i] = message.user_id(i);
  return block;
}

// The group id and the group number are separate values, and both are carried.
CreateGroupResponse_s MakeCreateGroupResponse(const TerminalProtocol::CreateGroupResponse& message) {
  CreateGroupResponse_s record{};
  record.user_id = message.user_id();
  record.group_id = message.group_id();
  record.group_number = message.group_number();
  record.code = Low16(message.result().code());
  CopyText(record.msg, message.result().msg());
  return record;
}

// Only the result is copied: the record names neither the group dissolved nor the user.
DropGroupResponse_s MakeDropGroupResponse(const TerminalProtocol::DeleteGroupResponse& message) {
  DropGroupResponse_s record{};
  record.code = Low16(message.result().code());
  CopyText(record.msg, message.result().msg());
  return record;
}

// The counterpart of MakeInfoNotify in group_events.cpp, which fills a similar record from a
// pushed change. This one also has the group number and the owner, and takes the user from the
// message itself.
GroupInfo_s MakeGroupInfo(const TerminalProtocol::GetGroupInfoResponse& message) {
  GroupInfo_s record{};
  record.user_id = message.user_id();
  record.group_id = message.group_id();
  CopyText(record.group_name, message.group_name());
  CopyText(record.remark, message.remark());
  record.type = message.type();
  CopyText(record.group_intro, message.group_intro());
  CopyText(record.group_notice, message.group_notice());
  CopyText(record.avatar, message.avatar());
  record.sub_type = message.sub_type();
  record.group_number = message.group_number();
  record.avatar_id = message.avatar_id();
  record.owner_id = message.owner_id();
  return record;
}

GroupCard_s MakeGroupCard(const TerminalProtocol::GetGroupUserCardResponse& message) {
  GroupCard_s record{};
  record.user_id = message.user_id();
  record.group_id = message.group_id();
  CopyText(record.nickname, message.nickname());
  CopyText(record.tel, message.tel());
  CopyText(record.email, message.email());
  CopyText(record.remark, message.remark());
  return record;
}

// The group id is stored once in the header, and the entries hold only what differs from member to
// member.
std::optional<GroupUserBaseInfoListBlock> MakeGroupUserBaseInfoList(
    const TerminalProtocol::GetGroupUserInfoResponse& message) {
  const int count = message.user_info_size();
  std::optional<GroupUserBaseInfoListBlock> block =
      MakeRecordBlock<GroupUserBaseInfoList_s, GroupUserBaseInfo_s>(count);
  if (!block) return block;
  GroupUserBaseInfoList_s& list = block->header();
  list.group_id = message.group_id();
  list.count = count;
  for (int i = 0; i < count; ++i) {
    const TerminalProtocol::GroupUserInfo& info = message.user_info(i);
    GroupUserBaseInfo_s& entry = list.users[i];
    entry.user_id = info.user_id();
    CopyText(entry.nick_name, info.nick_name());
    entry.avatar_id = Low16(info.avatar_id());
    CopyText(entry.avatar, info.avatar());
    // The online state and the role are cut to 16 bits like the avatar id; values up to 65535 pass
    // unchanged.
    entry.online_state = Low16(info.online_state());
    entry.role = Low16(info.role());
  }
  return block;
}

// The result code and the verify type are assigned without Low16 here, unlike in the join and quit
// records, so code should not be moved between these makers without checking the field widths.
GroupOption_s MakeGroupOption(const TerminalProtocol::GetGroupOptionResponse& message) {
  GroupOption_s record{};
  record.code = message.result().code();
  CopyText(record.msg, message.result().msg());
  record.user_id = message.user_id();
  record.group_id = message.group_id();
  record.verify_type = message.verify_type();
  record.channel_id = message.channel_id();
  record.msg_mode = message.msg_mode();
  record.talk_mode = message.talk_mode();
  return record;
}

std::optional<GroupManagerListBlock> MakeGroupManagerList(
    const TerminalProtocol::GetGroupManagerListResponse& message) {
  // The repeated group_user_id field holds the managers' ids, which the record calls manager_id.
  const int count = message.group_user_id_size();
  std::optional<GroupManagerListBlock> block = MakeRecordBlock<GroupManagerList_s, uint64_t>(count);
  if (!block) return block;
  GroupManagerList_s& list = block->header();
  list.count = count;
  for (int i = 0; i < count; ++i) list.manager_id[i] = message.group_user_id(i);
  return block;
}

// The text goes to a field named text, not msg, because this answer uses the general Result_t. The
// code is converted to a signed 32-bit value.
Result_t MakeJoinGroupVerifyResult(const TerminalProtocol::JoinGroupVerifyResponse& message) {
  Result_t record{};
  record.code = static_cast<int32_t>(message.result().code());
  CopyText(record.text, message.result().msg());
  return record;
}

// The request as the host sees it: who wants to join which group, with the message cut to its
// field and the manager's id alongside.
JoinGroupVerifyRequest_s MakeJoinGroupVerifyRequest(const TerminalProtocol::JoinGroupVerifyRequest& message) {
  JoinGroupVerifyRequest_s record{};
  record.group_id = message.group_id();
  record.user_id = message.user_id();
  record.verify_type = message.verify_type();
  CopyText(record.verify_msg, message.verify_msg());
  record.group_manager_id = message.group_manager_id();
  return record;
}

// Reports the outcome of a join request: the result comes first, then the user, the group and the
// manager the message names.
JoinGroupAuditNotify_s MakeJoinGroupAuditNotify(const TerminalProtocol::JoinGroupNotify& message) {
  JoinGroupAuditNotify_s record{};
  record.code = message.result().code();
  CopyText(record.msg, message.result().msg());
  record.user_id = message.user_id();
  record.group_id = message.group_id();
  record.group_manager_id = message.group_manager_id();
  return record;
}

}  // namespace talvik
