#include <iterator>
#include <string>

#include "commands/command_table.h"
#include "common/history_types.h"
#include "im_callback/friend_records.h"
#include "im_callback/group_push.h"
#include "im_callback/group_records.h"
#include "im_callback/im_handler.h"
#include "im_callback/im_routes.h"
#include "im_callback/message_records.h"

namespace talvik {

namespace {

using N = IKorvoCallBackNotify;

// A stored notice is delivered as the live request of its kind is, without acknowledgement.
template <auto make, ServerRequestCallback callback>
void ReplayNotice(const std::string& bytes, const ImContext& context) {
  typename MakerTraits<decltype(make)>::MessageType message;
  if (!message.ParseFromString(bytes)) return;
  const auto record = make(message);
  (context.notify.*callback)(RecordAddress(record));
}

// A stored friend notice carries no kind of its own.
AddFriendNotify_s MakeStoredFriendNotice(const TerminalProtocol::AddFriendNotify& message) {
  AddFriendNotify_s record = MakeAddFriendNotify(message);
  record.type = 0;
  return record;
}

struct StoredNoticeRoute {
  uint32_t message_type;
  void (*replay)(const std::string& bytes, const ImContext& context);
};

constexpr StoredNoticeRoute kStoredNoticeRoutes[] = {
    {kNoticeFriendAdded, &ReplayNotice<&MakeStoredFriendNotice, &N::RecvMsg_AddFriendNotify>},
    {kNoticeJoinGroupVerify, &ReplayNotice<&MakeJoinGroupVerifyRequest, &N::RecvMsg_JoinGroupVerifyRequest>},
    {kNoticeFriendVerify, &ReplayNotice<&MakeFriendVerificationRequest, &N::RecvMsg_FriendVerificationRequest>},
    {kNoticeJoinGroupOutcome, &ReplayNotice<&MakeJoinGroupAuditNotify, &N::RecvMsg_JoinGroupAuditNotify>},
};

// Each stored notice in order; kinds without a route, and notices that do not decode, are skipped.
void ReplaySystemNotices(const vy_mts::HistoryMessageFromUserResponse& answer, const ImContext& context) {
  for (const vy_mts::DownlinkMessageRequest& notice : answer.messages()) {
    for (const StoredNoticeRoute& route : kStoredNoticeRoutes) {
      if (route.message_type == notice.message_type()) route.replay(notice.message(), context);
    }
  }
}

void DeliverHistoryMessages(const vy_mts::HistoryMessageFromUserResponse& answer, const ImPacket& packet,
                            const ImContext& context) {
  const std::optional<HistoryMessagesBlock> block = MakeHistoryMessages(answer);
  if (!block) return;
  context.notify.RecvMsg_GetHistoryMessageResponse(RecordAddress(*block), AnswerSeq(packet));
}

// One command answers both requests for one sender's history: the kinds the answer repeats
// tell a page of chat messages from the stored notices.
void OnHistoryMessageFromUser(const ImPacket& packet, const ImContext& context) {
  vy_mts::HistoryMessageFromUserResponse answer;
  if (!ParseBody(packet, answer) || answer.message_types().empty()) return;
  if (IsChatMessageType(answer.message_types(0))) {
    DeliverHistoryMessages(answer, packet, context);
  } else {
    ReplaySystemNotices(answer, context);
  }
}

}  // namespace

ImRouteSet MessageRoutes() {
  return {
      // Requests of the servers; only the pushed text is acknowledged.
      {
          {vycmd::kPushNotify, &ParsedServerRequest<&MakePushNotify, &N::RecvMsg_PushNotify, Ack::kYes>},
          {vycmd::kDownlinkMessage, &ParsedServerRequest<&MakeChatMessage, &N::RecvMsg_RecvMessage, Ack::kNo>},
          {vycmd::kDownlinkGroupMessage, &OnGroupMessagePush},
          {vycmd::kRoomGroupMessage, &OnGroupMessagePush},
      },
      // Answers.
      {
          {vycmd::kRegisterInterestGroupId, &StatusAnswer<&N::RecvMsg_RegisterInterestGroupIdResponse>},
          {vycmd::kUnRegisterInterestGroupId, &StatusAnswer<&N::RecvMsg_UnRegisterInterestGroupIdResponse>},
          {vycmd::kUplinkMessage, &StatusAnswer<&N::RecvMsg_RecvSendMessageResponse>},
          {vycmd::kUplinkGroupMessage, &StatusAnswer<&N::RecvMsg_RecvSendGroupMsgResponse>},
          {vycmd::kHistoryGroupMessage,
           &ParsedAnswer<&MakeHistoryGroupMessages, &N::RecvMsg_GetHistoryGroupMessageResponse>},
          {vycmd::kHistoryMessageCountInfo,
           &ParsedAnswer<&MakeHistoryMessageCount, &N::RecvMsg_GetHistoryMessageCountResponse>},
          {vycmd::kHistoryMessageFromUser, &OnHistoryMessageFromUser},
      },
  };
}

}  // namespace talvik
