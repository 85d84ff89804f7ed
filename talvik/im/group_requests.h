// The IM requests of chat groups (terminal access server) and of messages, interest groups and
// history (message transfer server): one row per request slot.
#pragma once

#include "commands/command_table.h"
#include "im/group_request_builders.h"
#include "im/im_requests.h"
#include "im/message_request_builders.h"

namespace talvik::im_requests {

// Each row binds a command, given as a template argument, to the builder of its message. The
// vycmd:: prefix is needed: the row has the same name as the command and is already in scope
// inside its own initializer, so the bare name would refer to the row itself. Being inline
// constexpr, a row is fixed at compile time and is one object across all sources that include the
// header.
inline constexpr auto kJoinGroup = Request<vycmd::kJoinGroup>(&BuildJoinGroupRequest);
inline constexpr auto kExitGroup = Request<vycmd::kExitGroup>(&BuildExitGroupRequest);
inline constexpr auto kGetGroupUserList = Request<vycmd::kGetGroupUserList>(&BuildGetGroupUserListRequest);
inline constexpr auto kGetGroupUserInfo = Request<vycmd::kGetGroupUserInfo>(&BuildGetGroupUserInfoRequest);
inline constexpr auto kKickoutGroupUser = Request<vycmd::kKickoutGroupUser>(&BuildKickoutGroupUserRequest);
inline constexpr auto kSetGroupManager = Request<vycmd::kSetGroupManager>(&BuildSetGroupManagerRequest);
inline constexpr auto kCreateGroup = Request<vycmd::kCreateGroup>(&BuildCreateGroupRequest);
inline constexpr auto kDeleteGroup = Request<vycmd::kDeleteGroup>(&BuildDeleteGroupRequest);
inline constexpr auto kUpdateGroupRemark = Request<vycmd::kUpdateGroupRemark>(&BuildUpdateGroupRemarkRequest);
inline constexpr auto kUpdateGroupInfo = Request<vycmd::kUpdateGroupInfo>(&BuildUpdateGroupInfoRequest);
inline constexpr auto kUpdateGroupOption = Request<vycmd::kUpdateGroupOption>(&BuildUpdateGroupOptionRequest);
inline constexpr auto kGetGroupInfo = Request<vycmd::kGetGroupInfo>(&BuildGetGroupInfoRequest);
// This builder is named after its message, which has no Request suffix, so the name breaks the
// pattern of the rows around it.
inline constexpr auto kUpdateGroupNotice = Request<vycmd::kUpdateGroupNotice>(&BuildUpdateGroupNotice);
inline constexpr auto kGetGroupUserCard = Request<vycmd::kGetGroupUserCard>(&BuildGetGroupUserCardRequest);
inline constexpr auto kUpdateGroupUserCard = Request<vycmd::kUpdateGroupUserCard>(&BuildUpdateGroupUserCardRequest);
inline constexpr auto kSetGroupMsgMode = Request<vycmd::kSetGroupMsgMode>(&BuildSetGroupMsgModeRequest);
inline constexpr auto kSetGroupTalkMode = Request<vycmd::kSetGroupTalkMode>(&BuildSetGroupTalkModeRequest);
inline constexpr auto kGetGroupOption = Request<vycmd::kGetGroupOption>(&BuildGetGroupOptionRequest);
inline constexpr auto kGetGroupManagerList = Request<vycmd::kGetGroupManagerList>(&BuildGetGroupManagerListRequest);
inline constexpr auto kJoinGroupVerify = Request<vycmd::kJoinGroupVerify>(&BuildJoinGroupVerifyRequest);
inline constexpr auto kJoinGroupConfirm = Request<vycmd::kJoinGroupConfirm>(&BuildJoinGroupConfirmRequest);
// The only group builder that returns an optional, so Request has to accept that shape as well as
// a plain message. An empty optional means there is nothing to send.
inline constexpr auto kInviteJoinGroup = Request<vycmd::kInviteJoinGroup>(&BuildInviteJoinGroupRequest);
inline constexpr auto kInviteJoinGroupReply = Request<vycmd::kInviteJoinGroupReply>(&BuildInviteJoinGroupReply);

inline constexpr auto kUplinkMessage = Request<vycmd::kUplinkMessage>(&BuildUplinkMessageRequest);
inline constexpr auto kUplinkGroupMessage = Request<vycmd::kUplinkGroupMessage>(&BuildUplinkGroupMessageRequest);
// This row and the next serve slots with the same record type; what separates them is the command
// and the builder, so both must be changed together.
inline constexpr auto kRegisterInterestGroupId =
    Request<vycmd::kRegisterInterestGroupId>(&BuildRegisterInterestGroupIdRequest);
inline constexpr auto kUnRegisterInterestGroupId =
    Request<vycmd::kUnRegisterInterestGroupId>(&BuildUnRegisterInterestGroupIdRequest);
inline constexpr auto kHistoryMessageCountInfo =
    Request<vycmd::kHistoryMessageCountInfo>(&BuildHistoryMessageCountInfoRequest);
// Both history requests of one sender share a command; the answer tells them apart by the kinds
// of message it repeats.
inline constexpr auto kHistoryMessageFromUser =
    Request<vycmd::kHistoryMessageFromUser>(&BuildHistoryMessageFromUserRequest);
// Differs from the row above only in its builder. The 2 is part of the row's name, while the
// command it names has none, so the repeated command is not a slip of copying.
inline constexpr auto kHistoryMessageFromUser2 = Request<vycmd::kHistoryMessageFromUser>(&BuildStoredNoticesRequest);
// Has a command of its own, so the sharing described above does not extend to group history.
inline constexpr auto kHistoryGroupMessage = Request<vycmd::kHistoryGroupMessage>(&BuildHistoryGroupMessageRequest);

}  // namespace talvik::im_requests
