// The one shape of every room and link-mic event handler: parse the event from the group
// message's bytes, fill the zero-filled record (arrays within the budget of one callback), put
// the push header in front, call the host, free. A fill is either
//   void Fill(const Message&, Record&)  or  bool Fill(const Message&, Record&, CallbackArrays&),
// the second returning false beyond the budget.
#pragma once

#include "im_callback/group_push.h"
#include "im_callback/reused_message.h"
#include "korvo/IKorvoCommon.h"
#include "records/callback_arrays.h"

namespace talvik {

// Why an event could not be delivered, as the host is told.
constexpr char kEventUndecodable[] = "can not parse notify message";
constexpr char kEventWithoutHandler[] = "do not find notify handler";

inline void ReportUndeliverable(const GroupPushEnvelope& envelope, const ImContext& context, const char* why) {
  context.notify.OnNotifyMessageError(envelope.group_id, envelope.from_user_id, envelope.message_type, why);
}

template <typename Record>
void FillPushHeader(const GroupPushEnvelope& envelope, Record& record) {
  record.group_id = envelope.group_id;
  record.from_user_id = envelope.from_user_id;
  record.message_pts = envelope.message_pts;
}

template <typename Fill>
struct RoomFillTraits;
template <typename Message, typename Record>
struct RoomFillTraits<void (*)(const Message&, Record&)> {
  using MessageType = Message;
  using RecordType = Record;
};
template <typename Message, typename Record>
struct RoomFillTraits<bool (*)(const Message&, Record&, CallbackArrays&)> {
  using MessageType = Message;
  using RecordType = Record;
};

template <typename Message, typename Record>
bool RunFill(void (*fill)(const Message&, Record&), const Message& message, Record& record, CallbackArrays&) {
  fill(message, record);
  return true;
}
template <typename Message, typename Record>
bool RunFill(bool (*fill)(const Message&, Record&, CallbackArrays&), const Message& message, Record& record,
             CallbackArrays& arrays) {
  return fill(message, record, arrays);
}

// Room events pass (record, 0, null); link-mic events the record alone.
template <typename Record>
void Deliver(IKorvoCallBackNotify& notify, void (IKorvoCallBackNotify::*callback)(const Record&, int, const char*),
             const Record& record) {
  (notify.*callback)(record, 0, nullptr);
}
template <typename Record>
void Deliver(IKorvoCallBackNotify& notify, void (IKorvoCallBackNotify::*callback)(const Record&),
             const Record& record) {
  (notify.*callback)(record);
}

template <auto fill, auto callback>
void RoomEvent(const GroupPushEnvelope& envelope, const ImContext& context) {
  using Traits = RoomFillTraits<decltype(fill)>;
  ReusedMessage<typename Traits::MessageType> message;
  typename Traits::RecordType record{};
  CallbackArrays arrays(sizeof record);
  if (!message.Parse(envelope.message) || !RunFill(fill, *message, record, arrays)) {
    ReportUndeliverable(envelope, context, kEventUndecodable);
    return;
  }
  FillPushHeader(envelope, record);
  Deliver(context.notify, callback, record);
}

}  // namespace talvik
