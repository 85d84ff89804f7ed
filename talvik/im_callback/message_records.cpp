/*
 * Turns parsed messages into the packed records the host's callbacks receive. Single messages come
 * back by value; a list becomes one block, sized from its entry count before anything is written,
 * with the header filled first and the entries after it in message order. FillChatMessage serves
 * both a live message and each history entry, so the host reads the two alike.
 */
#include "im_callback/message_records.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "common/record_text.h"

namespace talvik {

namespace {

// Narrowing loses nothing: protobuf limits a message to 2 GiB, so the size of a field fits 32
// bits.
uint32_t LengthOf(const std::string& bytes) { return static_cast<uint32_t>(bytes.size()); }

}  // namespace

void FillChatMessage(const vy_mts::DownlinkMessageRequest& message, ChatMessage_s& record) {
  record.from_user_id = message.from_user_id();
  record.to_user_id = message.to_user_id();
  record.message_pts = message.message_pts();
  record.message_type = message.message_type();
  // This can exceed the text kept: 10000 bytes without a zero byte give message_len 10000 beside
  // 8191 stored bytes, so it must not serve as an index into record.message.
  record.message_len = LengthOf(message.message());
  CopyText(record.message, message.message());
}

void FillGroupChatMessage(const vy_mts::DownlinkGroupMessageRequest& message, GroupChatMessage_s& record) {
  // An unset group_id reads as protobuf's default instance, so no presence check is needed.
  record.group_id = message.group_id().number();
  record.from_user_id = message.from_user_id();
  record.group_type = static_cast<uint32_t>(message.group_id().type());
  record.message_pts = message.message_pts();
  record.message_type = message.message_type();
  record.message_len = LengthOf(message.message());
  CopyText(record.message, message.message());
}

ChatMessage_s MakeChatMessage(const vy_mts::DownlinkMessageRequest& message) {
  ChatMessage_s record{};
  FillChatMessage(message, record);
  return record;
}

PushNotify_s MakePushNotify(const TerminalProtocol::PushNotify& message) {
  PushNotify_s record{};
  record.user_id = message.user_id();
  CopyText(record.content, message.content());
  return record;
}

std::optional<HistoryMessagesBlock> MakeHistoryMessages(const vy_mts::HistoryMessageFromUserResponse& message) {
  const int count = message.messages_size();
  std::optional<HistoryMessagesBlock> block = MakeRecordBlock<HistoryMessages_s, ChatMessage_s>(count);
  // The count that sizes the block also bounds the loop below. An empty result goes back
  // unchanged, and the caller then makes no callback with a page.
  if (!block) return block;
  HistoryMessages_s& page = block->header();
  page.from_user_id = message.from_user_id();
  page.to_user_id = message.to_user_id();
  page.current_time = message.current_time();
  // The server's own figure, passed on as it stands; only count below says how many entries may be
  // read from this page.
  page.total_count = message.total_count();
  page.count = count;
  page.index = message.index();
  for (int i = 0; i < count; ++i) FillChatMessage(message.messages(i), page.messages[i]);
  return block;
}

std::optional<HistoryGroupMessagesBlock> MakeHistoryGroupMessages(const vy_mts::HistoryGroupMessageResponse& message) {
  const int count = message.messages_size();
  std::optional<HistoryGroupMessagesBlock> block = MakeRecordBlock<HistoryGroupMessages_s, GroupChatMessage_s>(count);
  if (!block) return block;
  HistoryGroupMessages_s& page = block->header();
  page.group_id = message.group_id().number();
  page.group_type = static_cast<uint32_t>(message.group_id().type());
  page.current_time = message.current_time();
  page.total_count = message.total_count();
  page.count = count;
  page.index = message.index();
  for (int i = 0; i < count; ++i) FillGroupChatMessage(message.messages(i), page.messages[i]);
  return block;
}

std::optional<HistoryMessageCountBlock> MakeHistoryMessageCount(
    const vy_mts::HistoryMessageCountInfoResponse& message) {
  const int count = message.message_count_infos_size();
  std::optional<HistoryMessageCountBlock> block =
      MakeRecordBlock<HistoryMessageCount_s, HistoryMessageCountEntry_s>(count);
  if (!block) return block;
  HistoryMessageCount_s& counts = block->header();
  counts.to_user_id = message.to_user_id();
  counts.begin_time = message.begin_time();
  counts.time_length = message.time_length();
  // Entries are not merged: a sender listed twice in the answer takes two entries and counts twice
  // here.
  counts.sender_count = count;
  for (int i = 0; i < count; ++i) {
    const auto& sender = message.message_count_infos(i);
    // Summed in 64 bits so that the limit below sees the true total: two kinds of 3000000000 make
    // 6000000000, stored as 4294967295, where a 32-bit sum would have wrapped to 1705032704.
    uint64_t sum = 0;
    for (const auto& kind : sender.countinfos()) sum += kind.count();
    counts.senders[i].from_user_id = sender.from_user_id();
    counts.senders[i].count = static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
  }
  return block;
}

}  // namespace talvik
