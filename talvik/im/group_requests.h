// The IM requests of chat groups (terminal access server) and of messages, interest groups and
// history (message transfer server): one row per request slot.
#pragma once

#include "im/group_request_builders.h"
#include "im/im_requests.h"
#include "im/message_request_builders.h"

namespace talvik::im_requests {

inline constexpr auto kJoinGroup = Request(0x4121, &BuildJoinGroupRequest);
inline constexpr auto kExitGroup = Request(0x4122, &BuildExitGroupRequest);
inline constexpr auto kGetGroupUserList = Request(0x4123, &BuildGetGroupUserListRequest);
inline constexpr auto kGetGroupUserInfo = Request(0x4131, &BuildGetGroupUserInfoRequest);
inline constexpr auto kKickoutGroupUser = Request(0x4124, &BuildKickoutGroupUserRequest);
inline constexpr auto kSetGroupManager = Request(0x4125, &BuildSetGroupManagerRequest);
inline constexpr auto kCreateGroup = Request(0x4126, &BuildCreateGroupRequest);
inline constexpr auto kDeleteGroup = Request(0x4127, &BuildDeleteGroupRequest);
inline constexpr auto kUpdateGroupRemark = Request(0x4128, &BuildUpdateGroupRemarkRequest);
inline constexpr auto kUpdateGroupInfo = Request(0x412C, &BuildUpdateGroupInfoRequest);
inline constexpr auto kUpdateGroupOption = Request(0x412F, &BuildUpdateGroupOptionRequest);
inline constexpr auto kGetGroupInfo = Request(0x412B, &BuildGetGroupInfoRequest);
inline constexpr auto kUpdateGroupNotice = Request(0x4129, &BuildUpdateGroupNotice);
inline constexpr auto kGetGroupUserCard = Request(0x412D, &BuildGetGroupUserCardRequest);
inline constexpr auto kUpdateGroupUserCard = Request(0x412E, &BuildUpdateGroupUserCardRequest);
inline constexpr auto kSetGroupMsgMode = Request(0x4144, &BuildSetGroupMsgModeRequest);
inline constexpr auto kSetGroupTalkMode = Request(0x4145, &BuildSetGroupTalkModeRequest);
inline constexpr auto kGetGroupOption = Request(0x4148, &BuildGetGroupOptionRequest);
inline constexpr auto kGetGroupManagerList = Request(0x414A, &BuildGetGroupManagerListRequest);
inline constexpr auto kJoinGroupVerify = Request(0x414B, &BuildJoinGroupVerifyRequest);
inline constexpr auto kJoinGroupConfirm = Request(0x414C, &BuildJoinGroupConfirmRequest);
inline constexpr auto kInviteJoinGroup = Request(0x4151, &BuildInviteJoinGroupRequest);
inline constexpr auto kInviteJoinGroupReply = Request(0x4152, &BuildInviteJoinGroupReply);

inline constexpr auto kUplinkMessage = Request(0x4221, &BuildUplinkMessageRequest);
inline constexpr auto kUplinkGroupMessage = Request(0x4223, &BuildUplinkGroupMessageRequest);
inline constexpr auto kRegisterInterestGroupId = Request(0x4211, &BuildRegisterInterestGroupIdRequest);
inline constexpr auto kUnRegisterInterestGroupId = Request(0x4212, &BuildUnRegisterInterestGroupIdRequest);
inline constexpr auto kHistoryMessageCountInfo = Request(0x4231, &BuildHistoryMessageCountInfoRequest);
// Both history requests of one sender share a command; the answer tells them apart by the kinds
// of message it repeats.
inline constexpr auto kHistoryMessageFromUser = Request(0x4232, &BuildHistoryMessageFromUserRequest);
inline constexpr auto kHistoryMessageFromUser2 = Request(0x4232, &BuildStoredNoticesRequest);
inline constexpr auto kHistoryGroupMessage = Request(0x4227, &BuildHistoryGroupMessageRequest);

}  // namespace talvik::im_requests
