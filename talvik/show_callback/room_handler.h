// The shapes every room answer handler takes. A row names a maker (message -> record) and the
// host's callback; the rest is here once:
//   decode the whole body as the maker's message;
//   decoded: make the record (whatever the status) and deliver it;
//   not decoded, status 200: report "can not parse response" through OnCmdResponseError;
//   empty or not decoded, any other status (an error answer, often without a body): deliver the
//   zero record with that status, so the request still completes;
//   lists beyond the memory budget of one callback count as a body that does not decode;
//   free the record's lists and the message only after the callback has returned, and before
//   the host hears of a body that did not decode.
// Delivery follows the callback's convention: room and red-packet answers get (record, cseq,
// result 0 for status 200 else -1, the status in decimal); link-mic answers get (cseq, record),
// and a link-mic record made from status alone carries the status in its error field.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "korvo/IKorvoCommon.h"
#include "show_callback/room_answer.h"
#include "transport/packet.h"

namespace talvik {

using RoomHandler = void (*)(const vywire::Packet& packet, IKorvoCallBackNotify& notify);

template <typename Record>
using RoomAnswerCallback = void (IKorvoCallBackNotify::*)(const Record&, int cseq, int result, const char* status);
template <typename Record>
using LinkMicCallback = void (IKorvoCallBackNotify::*)(int cseq, const Record&);

// The status as the answer convention passes it: "%d" in a zero-filled 128-byte buffer.
struct StatusText {
  explicit StatusText(uint16_t status);
  char text[128];
};

inline int AnswerResult(uint16_t status) { return status == vywire::kStatusOk ? 0 : -1; }
inline int AnswerSeq(const vywire::Packet& packet) { return static_cast<int>(packet.header.cseq); }

bool ParseRoomBody(const vywire::Packet& packet, google::protobuf::MessageLite& message);
void ReportUnparsed(const vywire::Packet& packet, IKorvoCallBackNotify& notify);

template <typename Record>
void Deliver(IKorvoCallBackNotify& notify, RoomAnswerCallback<Record> callback, const Record& record,
             const vywire::Packet& packet) {
  const StatusText status(packet.header.error);
  (notify.*callback)(record, AnswerSeq(packet), AnswerResult(packet.header.error), status.text);
}

template <typename Record>
void Deliver(IKorvoCallBackNotify& notify, LinkMicCallback<Record> callback, const Record& record,
             const vywire::Packet& packet) {
  (notify.*callback)(AnswerSeq(packet), record);
}

// An answer whose status is all there is to deliver, in the zero record (or the one given).
template <typename Record>
void DeliverStatusOnly(IKorvoCallBackNotify& notify, RoomAnswerCallback<Record> callback, const vywire::Packet& packet,
                       const Record& record = Record{}) {
  Deliver(notify, callback, record, packet);
}

template <typename Record>
void DeliverStatusOnly(IKorvoCallBackNotify& notify, LinkMicCallback<Record> callback, const vywire::Packet& packet,
                       Record record = Record{}) {
  // Link-mic callbacks carry no status: without it a zero record would read as success.
  record.error = packet.header.error;
  Deliver(notify, callback, record, packet);
}

// A maker returns the record, or fills a record with lists and reports whether they fit.
template <typename Maker>
struct RoomMakerTraits;
template <typename Record, typename Message>
struct RoomMakerTraits<Record (*)(const Message&)> {
  using MessageType = Message;
  static constexpr bool kHasLists = false;
};
template <typename Record, typename Message>
struct RoomMakerTraits<bool (*)(const Message&, ListAnswer<Record>&)> {
  using MessageType = Message;
  using ListRecord = Record;
  static constexpr bool kHasLists = true;
};

// A body that yields no record: with status 200 a fault to report, otherwise an error answer.
// For a maker of lists the zero record is the one an empty message makes, so that its lists
// point where the maker's lists always point (some never at null).
template <auto make, auto callback>
void DeliverWithoutRecord(const vywire::Packet& packet, IKorvoCallBackNotify& notify) {
  using Traits = RoomMakerTraits<decltype(make)>;
  if (packet.header.error == vywire::kStatusOk) {
    ReportUnparsed(packet, notify);
  } else if constexpr (Traits::kHasLists) {
    const typename Traits::MessageType empty;
    ListAnswer<typename Traits::ListRecord> answer;
    make(empty, answer);
    DeliverStatusOnly(notify, callback, packet, answer.record);
  } else {
    DeliverStatusOnly(notify, callback, packet);
  }
}

// Decodes and delivers; false when the body yields no record. The message and the record's
// lists end with this call, so nothing of a body that failed (a few bytes can make the
// protobuf runtime reserve tens of megabytes) is alive while the host hears of it.
template <auto make, auto callback>
bool DeliverDecoded(const vywire::Packet& packet, IKorvoCallBackNotify& notify) {
  using Traits = RoomMakerTraits<decltype(make)>;
  typename Traits::MessageType message;
  if (!ParseRoomBody(packet, message)) return false;
  if constexpr (Traits::kHasLists) {
    ListAnswer<typename Traits::ListRecord> answer;
    // Lists beyond the budget of one callback count as a body that does not decode.
    if (!make(message, answer)) return false;
    Deliver(notify, callback, answer.record, packet);
  } else {
    Deliver(notify, callback, make(message), packet);
  }
  return true;
}

template <auto make, auto callback>
void ParsedRoomAnswer(const vywire::Packet& packet, IKorvoCallBackNotify& notify) {
  // An empty error answer brings no record, even where an empty body would decode (messages
  // without required fields): the zero record must not pass for a successful one.
  const bool empty_error = packet.header.error != vywire::kStatusOk && packet.body.empty();
  if (empty_error || !DeliverDecoded<make, callback>(packet, notify)) {
    DeliverWithoutRecord<make, callback>(packet, notify);
  }
}

// Answers without a body: whatever arrives, only the status is delivered.
template <auto callback>
void BodylessRoomAnswer(const vywire::Packet& packet, IKorvoCallBackNotify& notify) {
  DeliverStatusOnly(notify, callback, packet);
}

}  // namespace talvik
