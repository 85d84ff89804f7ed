#include <iostream>
#include <sstream>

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
  TerminalProtocol::GetGroupManagerListResponse message;
  if (!ParseBody(packet, message)) return;
  const std::optional<GroupManagerListBlock> block = MakeGroupManagerList(message);
  if (!block) return;
  std::ostringstream ids;
  ids.copyfmt(std::cout);
  const GroupManagerList_s& list = block->header();
  for (uint32_t i = 0; i < list.count; ++i) ids << "manager id:" << list.manager_id[i];
  std::cout << ids.str() << std::flush;
  context.notify.RecvMsg_GetGroupManagerListReqsponse(RecordAddress(*block), AnswerSeq(packet));
}

}  // namespace

ImRouteSet GroupRoutes() {
  return {
      // Requests of the server, not acknowledged.
      {
          {0x414B,
           &ParsedServerRequest<&MakeJoinGroupVerifyRequest, &N::RecvMsg_JoinGroupVerifyRequest, Ack::kNo>},
          {0x414D,
           &ParsedServerRequest<&MakeJoinGroupAuditNotify, &N::RecvMsg_JoinGroupAuditNotify, Ack::kNo>},
      },
      // Answers.
      {
          {0x4106, &ParsedAnswer<&MakeGroupList, &N::RecvMsg_GetGroupListResponse>},
          {0x4121, &ParsedAnswer<&MakeJoinGroupResponse, &N::RecvMsg_JoinGroupResponse>},
          {0x4122, &ParsedAnswer<&MakeQuitGroupResponse, &N::RecvMsg_QuitGroupResponse>},
          {0x4123, &ParsedAnswer<&MakeGroupMemberIdList, &N::RecvMsg_GetGroupMemberIDListResponse>},
          {0x4124, &StatusAnswer<&N::RecvMsg_KickoutGroupMemberResponse>},
          {0x4125, &StatusAnswer<&N::RecvMsg_SetGroupManagerResponse>},
          {0x4126, &ParsedAnswer<&MakeCreateGroupResponse, &N::RecvMsg_CreateGroupReqsponse>},
          {0x4127, &ParsedAnswer<&MakeDropGroupResponse, &N::RecvMsg_DropGroupReqsponse>},
          {0x4128, &StatusAnswer<&N::RecvMsg_UpdateGroupUserRemarkReqsponse>},
          {0x4129, &StatusAnswer<&N::RecvMsg_UpdateGroupNoticeReqsponse>},
          {0x412B, &ParsedAnswer<&MakeGroupInfo, &N::RecvMsg_GetGroupInfoReqsponse>},
          {0x412C, &StatusAnswer<&N::RecvMsg_UpdateGroupInfoReqsponse>},
          {0x412D, &ParsedAnswer<&MakeGroupCard, &N::RecvMsg_GetGroupCardReqsponse>},
          {0x412E, &StatusAnswer<&N::RecvMsg_UpdateGroupCardReqsponse>},
          {0x412F, &StatusAnswer<&N::RecvMsg_UpdateGroupSettingReqsponse>},
          {0x4131, &ParsedAnswer<&MakeGroupUserBaseInfoList, &N::RecvMsg_GetGroupUserBaseInfoResponse>},
          {0x4144, &StatusAnswer<&N::RecvMsg_SetGroupMsgModeResponse>},
          {0x4145, &StatusAnswer<&N::RecvMsg_SetGroupTalkModeResponse>},
          {0x4148, &ParsedAnswer<&MakeGroupOption, &N::RecvMsg_GetGroupOptionReqsponse>},
          {0x414A, &OnGroupManagerListAnswer},
          {0x414B, &ParsedAnswer<&MakeJoinGroupVerifyResult, &N::RecvMsg_JoinGroupVerifyResponse>},
          {0x414C, &StatusAnswer<&N::RecvMsg_JoinGroupConfirmReqsponse>},
      },
  };
}

}  // namespace talvik
