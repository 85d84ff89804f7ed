// Request messages of the chat-group slots built from the host's records: joining, leaving and
// dissolving groups, members, managers, options, notices, member cards, join verification and
// invitations. Pure functions: every field a record carries is set (present even when 0 or
// empty), and nothing else.
#pragma once

#include <optional>

#include "korvo/im_group_records.h"
#include "terminal_protocol.pb.h"

namespace talvik {

TerminalProtocol::JoinGroupRequest BuildJoinGroupRequest(const JoinGroupRequest_s& record);
TerminalProtocol::ExitGroupRequest BuildExitGroupRequest(const ExitGroupRequest_s& record);
TerminalProtocol::GetGroupUserListRequest BuildGetGroupUserListRequest(const GetGroupUserListRequest_s& record);
TerminalProtocol::GetGroupUserInfoRequest BuildGetGroupUserInfoRequest(const GetGroupUserInfoRequest_s& record);
TerminalProtocol::KickoutGroupUserRequest BuildKickoutGroupUserRequest(const KickoutGroupUserRequest_s& record);
TerminalProtocol::SetGroupManagerRequest BuildSetGroupManagerRequest(const SetGroupManagerRequest_s& record);
// The message's group_sign stays absent: the record has none.
TerminalProtocol::CreateGroupRequest BuildCreateGroupRequest(const CreateGroupRequest_s& record);
TerminalProtocol::DeleteGroupRequest BuildDeleteGroupRequest(const DeleteGroupRequest_s& record);
TerminalProtocol::UpdateGroupRemarkRequest BuildUpdateGroupRemarkRequest(const UpdateGroupRemarkRequest_s& record);
TerminalProtocol::UpdateGroupInfoRequest BuildUpdateGroupInfoRequest(const UpdateGroupInfoRequest_s& record);
// The record's channel_id is not read; the message's stays absent.
TerminalProtocol::UpdateGroupOptionRequest BuildUpdateGroupOptionRequest(const UpdateGroupOptionRequest_s& record);
TerminalProtocol::GetGroupInfoRequest BuildGetGroupInfoRequest(const GetGroupInfoRequest_s& record);
TerminalProtocol::UpdateGroupNotice BuildUpdateGroupNotice(const UpdateGroupNoticeRequest_s& record);
TerminalProtocol::GetGroupUserCardRequest BuildGetGroupUserCardRequest(const GetGroupUserCardRequest_s& record);
// A member card is always the requesting user's own: user_id is sent as the member too.
TerminalProtocol::UpdateGroupUserCardRequest BuildUpdateGroupUserCardRequest(const GroupCard_s& record);
TerminalProtocol::SetGroupMsgModeRequest BuildSetGroupMsgModeRequest(const SetGroupMsgModeRequest_s& record);
TerminalProtocol::SetGroupTalkModeRequest BuildSetGroupTalkModeRequest(const SetGroupTalkModeRequest_s& record);
TerminalProtocol::GetGroupOptionRequest BuildGetGroupOptionRequest(const GetGroupOptionRequest_s& record);
TerminalProtocol::GetGroupManagerListRequest BuildGetGroupManagerListRequest(
    const GetGroupManagerListRequest_s& record);
TerminalProtocol::JoinGroupVerifyRequest BuildJoinGroupVerifyRequest(const JoinGroupVerifyRequest_s& record);
TerminalProtocol::JoinGroupConfirmRequest BuildJoinGroupConfirmRequest(const JoinGroupConfirmRequest_s& record);
// Refused (no message) when the array of invited users is null but counted.
std::optional<TerminalProtocol::InviteJoinGroupRequest> BuildInviteJoinGroupRequest(
    const InviteJoinGroupRequest_s& record);
TerminalProtocol::InviteJoinGroupReply BuildInviteJoinGroupReply(const InviteJoinGroupReply_s& record);

}  // namespace talvik
