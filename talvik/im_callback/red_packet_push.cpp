/*
 * Decodes the red-packet event nested in a group message's bytes and hands the host a record drawn
 * from two sources: the group and message numbers come from the enclosing push, the details from
 * the event. Pointers in the records refer to memory held by locals of the handler, so they end
 * with the callback.
 */
#include "im_callback/red_packet_push.h"

#include "common/record_text.h"
#include "im_callback/reused_message.h"
#include "records/callback_arrays.h"
#include "records/red_packet_records.h"

namespace talvik {

void OnSendRedPackPush(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context) {
  ReusedMessage<rpsProtocol::SendRedPackNotify> parsed;
  if (!parsed.Parse(push.message())) return;
  const rpsProtocol::SendRedPackNotify& event = *parsed;
  SendRedPackNotify_t record{};
  record.group_id = push.group_id().number();
  record.from_user_id = push.from_user_id();
  record.message_pts = push.message_pts();
  FillPackInfo(event.red_pack(), record.red_pack);
  record.is_notify_all_channel = event.is_notify_all_channel() ? 1 : 0;
  record.total_money = event.total_money();
  record.receiver_type = event.receiver_type();
  // Borrowed from the parsed event, not copied: the thread's next push of this type may overwrite
  // it. The length goes beside it because the bytes may contain a zero.
  record.receivers_info = event.receivers_info().c_str();
  record.receivers_info_len = LengthOf(event.receivers_info());
  context.notify.OnSendRedPackNotify(record);
}

void OnOpenRedPackPush(const vy_mts::DownlinkGroupMessageRequest& push, const ImContext& context) {
  ReusedMessage<rpsProtocol::OpenRedPackNotify> parsed;
  if (!parsed.Parse(push.message())) return;
  const rpsProtocol::OpenRedPackNotify& event = *parsed;
  OpenRedPackNotify_t record{};
  record.group_id = push.group_id().number();
  record.message_pts = push.message_pts();
  FillPackUser(event.sender(), record.sender);
  // Must stay in scope until the callback returns, since best_fortunes points at elements copied
  // through it.
  CallbackArrays arrays(sizeof record);
  const auto fortunes = CopyList<FortuneInfo_t>(event.best_fortunes(), arrays, &FillFortuneInfo, Empty::kArray);
  if (!fortunes) return;
  record.best_fortunes_count = fortunes->count;
  record.best_fortunes = fortunes->elements;
  context.notify.OnOpenRedPackNotify(record);
}

}  // namespace talvik
