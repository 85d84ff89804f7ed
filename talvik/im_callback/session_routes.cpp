#include <iostream>
#include <string>

#include "commands/command_table.h"
#include "common/record_text.h"
#include "im_callback/im_handler.h"
#include "im_callback/im_routes.h"
#include "terminal_protocol.pb.h"

namespace talvik {

namespace {

using N = IKorvoCallBackNotify;

InviteJoinGroupInfo MakeInviteJoinGroupInfo(const TerminalProtocol::InviteJoinGroupRequest& message) {
  // The invitation's list of users is not carried: user_id stays 0.
  InviteJoinGroupInfo record{};
  record.admin_id = message.admin_id();
  record.group_id = message.group_id();
  return record;
}

InviteJoinGroupReplyInfo MakeInviteJoinGroupReplyInfo(const TerminalProtocol::InviteJoinGroupReply& message) {
  InviteJoinGroupReplyInfo record{};
  record.admin_id = message.admin_id();
  record.group_id = message.group_id();
  record.user_id = message.user_id();
  record.reply_code = message.reply_code();
  CopyText(record.reason, message.reason());
  return record;
}

// Refusals of the message transfer sign-in: the text the host shows (UTF-8, as the host reads every
// text) and the reason number written to standard output.
struct MtsLoginRefusal {
  uint16_t status;
  const char* text;
  int reason;
};

constexpr MtsLoginRefusal kMtsLoginRefusals[] = {
    {16951, "重复登陆", 1},  // already signed in elsewhere
    {16952, "服务器忙", 2},  // the server is busy
};
constexpr MtsLoginRefusal kOtherMtsLoginRefusal = {0, "unknown error", 3};

const MtsLoginRefusal& RefusalOf(uint16_t status) {
  for (const MtsLoginRefusal& refusal : kMtsLoginRefusals) {
    if (refusal.status == status) return refusal;
  }
  return kOtherMtsLoginRefusal;
}

// The message transfer server answers its sign-in by the frame status alone.
void OnLoginMtsAnswer(const ImPacket& packet, const ImContext& context) {
  Result_t result{};
  if (packet.error == 200) {
    CopyText(result.text, "ok");
  } else {
    const MtsLoginRefusal& refusal = RefusalOf(packet.error);
    result.code = packet.error;
    CopyText(result.text, refusal.text);
    std::cout << ("login mts failed, code:" + std::to_string(refusal.reason)) << std::flush;
  }
  context.notify.RecvMsg_LoginMtsResponse(RecordAddress(result), AnswerSeq(packet));
}

// Nobody waits for the sign-out answer: the connection is closing.
void OnLogoutMtsAnswer(const ImPacket&, const ImContext&) {}

}  // namespace

ImRouteSet SessionRoutes() {
  return {
      {
          {vycmd::kInviteJoinGroup,
           &ParsedServerRequest<&MakeInviteJoinGroupInfo, &N::OnInviteJoinGroupRequest, Ack::kYes>},
          {vycmd::kInviteJoinGroupReply,
           &ParsedServerRequest<&MakeInviteJoinGroupReplyInfo, &N::OnInviteJoinGroupReply, Ack::kYes>},
      },
      {
          {vycmd::kInviteJoinGroup, &StatusAnswer<&N::OnInviteJoinGroupResponse>},
          {vycmd::kInviteJoinGroupReply, &StatusAnswer<&N::OnInviteJoinGroupReplyResponse>},
          {vycmd::kMtsLogin, &OnLoginMtsAnswer},
          {vycmd::kMtsLogout, &OnLogoutMtsAnswer},
      },
  };
}

}  // namespace talvik
