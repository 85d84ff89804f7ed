// Callback records of chat groups made from the terminal access server's answers and requests:
// the group list, joining and leaving, members, managers, creating and dissolving, information,
// member cards, options and join verification. Pure functions; texts are cut to their field,
// integers wider than their field keep their low 16 bits, absent fields stay 0 or empty. Lists
// are one block whose count is the number of entries carried, or none beyond the memory budget
// of a callback.
#pragma once

#include <optional>

#include "korvo/im_group_records.h"
#include "korvo/im_records.h"
#include "records/record_block.h"
#include "terminal_protocol.pb.h"

namespace talvik {

using GroupListBlock = RecordBlock<GroupList_s, GroupListItem_s>;
using GroupMemberIdListBlock = RecordBlock<GroupMemberIdList_s, uint64_t>;
using GroupUserBaseInfoListBlock = RecordBlock<GroupUserBaseInfoList_s, GroupUserBaseInfo_s>;
using GroupManagerListBlock = RecordBlock<GroupManagerList_s, uint64_t>;

std::optional<GroupListBlock> MakeGroupList(const TerminalProtocol::GetGroupListResponse& message);
JoinGroupResponse_s MakeJoinGroupResponse(const TerminalProtocol::JoinGroupResponse& message);
QuitGroupResponse_s MakeQuitGroupResponse(const TerminalProtocol::ExitGroupResponse& message);
std::optional<GroupMemberIdListBlock> MakeGroupMemberIdList(const TerminalProtocol::GetGroupUserListResponse& message);
CreateGroupResponse_s MakeCreateGroupResponse(const TerminalProtocol::CreateGroupResponse& message);
DropGroupResponse_s MakeDropGroupResponse(const TerminalProtocol::DeleteGroupResponse& message);
GroupInfo_s MakeGroupInfo(const TerminalProtocol::GetGroupInfoResponse& message);
GroupCard_s MakeGroupCard(const TerminalProtocol::GetGroupUserCardResponse& message);
std::optional<GroupUserBaseInfoListBlock> MakeGroupUserBaseInfoList(
    const TerminalProtocol::GetGroupUserInfoResponse& message);
GroupOption_s MakeGroupOption(const TerminalProtocol::GetGroupOptionResponse& message);
// The group, the total and the result of the answer are not carried.
std::optional<GroupManagerListBlock> MakeGroupManagerList(const TerminalProtocol::GetGroupManagerListResponse& message);
// The answer's own result, not the frame's status.
Result_t MakeJoinGroupVerifyResult(const TerminalProtocol::JoinGroupVerifyResponse& message);
// Also the record of a join request replayed from the stored notices.
JoinGroupVerifyRequest_s MakeJoinGroupVerifyRequest(const TerminalProtocol::JoinGroupVerifyRequest& message);
// Also the record of a join outcome replayed from the stored notices.
JoinGroupAuditNotify_s MakeJoinGroupAuditNotify(const TerminalProtocol::JoinGroupNotify& message);

}  // namespace talvik
