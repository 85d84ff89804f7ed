// Callback records of messages and history made from the message transfer server's messages,
// and of the texts the service pushes. Pure functions. A message keeps at most 8191 bytes, up to
// its first zero byte, beside its full length. History pages are one block whose count is the
// number of entries carried, or none beyond the memory budget of a callback.
#pragma once

#include <optional>

#include "MessageTransferServer.pb.h"
#include "korvo/im_group_records.h"
#include "records/record_block.h"
#include "terminal_protocol.pb.h"

namespace talvik {

using HistoryMessagesBlock = RecordBlock<HistoryMessages_s, ChatMessage_s>;
using HistoryGroupMessagesBlock = RecordBlock<HistoryGroupMessages_s, GroupChatMessage_s>;
using HistoryMessageCountBlock = RecordBlock<HistoryMessageCount_s, HistoryMessageCountEntry_s>;

// Fill a zero-filled record.
void FillChatMessage(const vy_mts::DownlinkMessageRequest& message, ChatMessage_s& record);
void FillGroupChatMessage(const vy_mts::DownlinkGroupMessageRequest& message, GroupChatMessage_s& record);

ChatMessage_s MakeChatMessage(const vy_mts::DownlinkMessageRequest& message);
PushNotify_s MakePushNotify(const TerminalProtocol::PushNotify& message);
std::optional<HistoryMessagesBlock> MakeHistoryMessages(const vy_mts::HistoryMessageFromUserResponse& message);
std::optional<HistoryGroupMessagesBlock> MakeHistoryGroupMessages(const vy_mts::HistoryGroupMessageResponse& message);
// Each sender's count is the sum over every kind of message (at most the largest uint32).
std::optional<HistoryMessageCountBlock> MakeHistoryMessageCount(const vy_mts::HistoryMessageCountInfoResponse& message);

}  // namespace talvik
