/*
 * Lists the chat group commands with the handler that serves each, in two tables: requests sent by
 * the server and answers to the host's own requests. Rows made with ParsedServerRequest or
 * ParsedAnswer join a maker from group_records with a host callback, StatusAnswer rows name a
 * callback only, and the manager list has a handler of its own. ImCallback::AddRoutes files the
 * two tables in separate maps, and the packet's mode decides which one is searched.
 */
#include <iostream>
#include <sstream>

#include "commands/command_table.h"
#include "im_callback/group_records.h"
#include "im_callback/im_handler.h"
#include "im_callback/im_routes.h"

namespace talvik {

namespace {

using N = IKorvoCallBackNotify;

// The manager list also goes to standard output, each id after "manager id:" with nothing
// between entries, in the number base the stream is in; written at once, so that no other
// line of the process lands in the middle.
void OnGroupManagerListAnswer(const ImPacket& packet, const ImContext& context) {
  // A body that does not parse, or a list for which no block is made, ends the handler before
  // anything is printed or the host is called.
  TerminalProtocol::GetGroupManagerListResponse message;
  if (!ParseBody(packet, message)) return;
  const std::optional<GroupManagerListBlock> block = MakeGroupManagerList(message);
  if (!block) return;
  std::ostringstream ids;
  // Takes over the number base and other format flags of standard output, but not its buffer: if
  // the stream was set to hex, id 255 is written as ff.
  ids.copyfmt(std::cout);
  const GroupManagerList_s& list = block->header();
  // Ids 7 and 9 come out as "manager id:7manager id:9". With no managers nothing is written, yet
  // the host is still called with a count of 0.
  for (uint32_t i = 0; i < list.count; ++i) ids << "manager id:" << list.manager_id[i];
  std::cout << ids.str() << std::flush;
  // The block is a local, so the record's address holds only for the length of this call. The
  // sequence number is passed along with the record.
  context.notify.RecvMsg_GetGroupManagerListReqsponse(RecordAddress(*block), AnswerSeq(packet));
}

}  // namespace

// Rows are looked up by command, so their order within a table has no effect. kJoinGroupVerify
// stands in both tables on purpose: as a request it brings the host somebody's wish to join, as an
// answer the result of the host's own call. Moving a row to the other table would make it answer
// to a different packet mode.
ImRouteSet GroupRoutes() {
  return {
      // Requests of the server, not acknowledged.
      {
          {vycmd::kJoinGroupVerify,
           &ParsedServerRequest<&MakeJoinGroupVerifyRequest, &N::RecvMsg_JoinGroupVerifyRequest, Ack::kNo>},
          {vycmd::kJoinGroupNotify,
           &ParsedServerRequest<&MakeJoinGroupAuditNotify, &N::RecvMsg_JoinGroupAuditNotify, Ack::kNo>},
      },
      // Answers.
      {
          {vycmd::kGetGroupList, &ParsedAnswer<&MakeGroupList, &N::RecvMsg_GetGroupListResponse>},
          {vycmd::kJoinGroup, &ParsedAnswer<&MakeJoinGroupResponse, &N::RecvMsg_JoinGroupResponse>},
          {vycmd::kExitGroup, &ParsedAnswer<&MakeQuitGroupResponse, &N::RecvMsg_QuitGroupResponse>},
          {vycmd::kGetGroupUserList, &ParsedAnswer<&MakeGroupMemberIdList, &N::RecvMsg_GetGroupMemberIDListResponse>},
          {vycmd::kKickoutGroupUser, &StatusAnswer<&N::RecvMsg_KickoutGroupMemberResponse>},
          {vycmd::kSetGroupManager, &StatusAnswer<&N::RecvMsg_SetGroupManagerResponse>},
          {vycmd::kCreateGroup, &ParsedAnswer<&MakeCreateGroupResponse, &N::RecvMsg_CreateGroupReqsponse>},
          {vycmd::kDeleteGroup, &ParsedAnswer<&MakeDropGroupResponse, &N::RecvMsg_DropGroupReqsponse>},
          {vycmd::kUpdateGroupRemark, &StatusAnswer<&N::RecvMsg_UpdateGroupUserRemarkReqsponse>},
          {vycmd::kUpdateGroupNotice, &StatusAnswer<&N::RecvMsg_UpdateGroupNoticeReqsponse>},
          {vycmd::kGetGroupInfo, &ParsedAnswer<&MakeGroupInfo, &N::RecvMsg_GetGroupInfoReqsponse>},
          {vycmd::kUpdateGroupInfo, &StatusAnswer<&N::RecvMsg_UpdateGroupInfoReqsponse>},
          {vycmd::kGetGroupUserCard, &ParsedAnswer<&MakeGroupCard, &N::RecvMsg_GetGroupCardReqsponse>},
          {vycmd::kUpdateGroupUserCard, &StatusAnswer<&N::RecvMsg_UpdateGroupCardReqsponse>},
          {vycmd::kUpdateGroupOption, &StatusAnswer<&N::RecvMsg_UpdateGroupSettingReqsponse>},
          {vycmd::kGetGroupUserInfo,
           &ParsedAnswer<&MakeGroupUserBaseInfoList, &N::RecvMsg_GetGroupUserBaseInfoResponse>},
          {vycmd::kSetGroupMsgMode, &StatusAnswer<&N::RecvMsg_SetGroupMsgModeResponse>},
          {vycmd::kSetGroupTalkMode, &StatusAnswer<&N::RecvMsg_SetGroupTalkModeResponse>},
          {vycmd::kGetGroupOption, &ParsedAnswer<&MakeGroupOption, &N::RecvMsg_GetGroupOptionReqsponse>},
          {vycmd::kGetGroupManagerList, &OnGroupManagerListAnswer},
          {vycmd::kJoinGroupVerify, &ParsedAnswer<&MakeJoinGroupVerifyResult, &N::RecvMsg_JoinGroupVerifyResponse>},
          {vycmd::kJoinGroupConfirm, &StatusAnswer<&N::RecvMsg_JoinGroupConfirmReqsponse>},
      },
  };
}

}  // namespace talvik
