// The shapes every IM handler takes: a status-only answer, a parsed answer, and a parsed request
// from the server, acknowledged or not. A handler row names a maker (message -> record) and the
// callback; the rest is here once:
//   parse the whole body (malformed or missing a required field: drop it, send and call nothing;
//   for an answer with an error status, deliver the zero record with the status instead),
//   make the zero-filled record (a list beyond the memory budget of one callback: drop it too),
//   acknowledge when the row says so, call the host, free.
#pragma once

#include <google/protobuf/message_lite.h>

#include <cstdint>
#include <optional>

#include "common/request_send.h"
#include "im_callback/im_packet.h"
#include "korvo/im_records.h"

namespace talvik {

using AnswerCallback = void (IKorvoCallBackNotify::*)(const char* record, int cseq);
using ServerRequestCallback = void (IKorvoCallBackNotify::*)(const char* record);

enum class Ack { kNo, kYes };

bool ParseBody(const ImPacket& packet, google::protobuf::MessageLite& message);

// The record of an answer without a message: code 0 and "ok" for status 200, otherwise the
// status and "unknow error".
Result_t StatusResult(uint16_t status);

// The host receives a record's address as `const char*`. Records that own lists (record_block.h)
// overload this.
template <typename Record>
const char* RecordAddress(const Record& record) {
  return reinterpret_cast<const char*>(&record);
}

// Answers carry the request's sequence number back as the request slot returned it.
inline int AnswerSeq(const ImPacket& packet) { return static_cast<int>(packet.cseq); }

template <typename Maker>
struct MakerTraits;
template <typename Record, typename Message>
struct MakerTraits<Record (*)(const Message&)> {
  using MessageType = Message;
};

// What a maker made, when it made something: makers of lists return an optional block, empty
// when the list would take more memory than one callback may.
template <typename Record>
const Record* Made(const Record& record) {
  return &record;
}
template <typename Record>
const Record* Made(const std::optional<Record>& record) {
  return record ? &*record : nullptr;
}
template <typename Record>
Record* Made(Record& record) {
  return &record;
}
template <typename Record>
Record* Made(std::optional<Record>& record) {
  return record ? &*record : nullptr;
}

template <AnswerCallback callback>
void StatusAnswer(const ImPacket& packet, const ImContext& context) {
  const Result_t result = StatusResult(packet.error);
  (context.notify.*callback)(RecordAddress(result), AnswerSeq(packet));
}

// Records that carry a status of their own get the answer's there.
template <typename Record>
auto SetStatusCode(Record& record, uint16_t status, int) -> decltype(record.code = status, void()) {
  record.code = status;
}
template <typename Record>
void SetStatusCode(Record& /*record*/, uint16_t /*status*/, long) {}

// An error answer whose body does not decode still completes its request: the callback gets the
// record an empty message makes, with the status where the record has room for one (a refused
// sign-in must read as refused).
template <auto make, AnswerCallback callback>
void DeliverStatusOnly(const ImPacket& packet, const ImContext& context) {
  const typename MakerTraits<decltype(make)>::MessageType empty;
  auto record = make(empty);
  if (Made(record) == nullptr) return;
  SetStatusCode(*Made(record), packet.error, 0);
  (context.notify.*callback)(RecordAddress(*Made(record)), AnswerSeq(packet));
}

// Decodes and delivers; false when the body yields no record. The message ends with this call.
template <auto make, AnswerCallback callback>
bool DeliverDecoded(const ImPacket& packet, const ImContext& context) {
  typename MakerTraits<decltype(make)>::MessageType message;
  if (!ParseBody(packet, message)) return false;
  const auto record = make(message);
  if (Made(record) == nullptr) return false;
  (context.notify.*callback)(RecordAddress(*Made(record)), AnswerSeq(packet));
  return true;
}

template <auto make, AnswerCallback callback>
void ParsedAnswer(const ImPacket& packet, const ImContext& context) {
  if (packet.error == kStatusOk) {
    DeliverDecoded<make, callback>(packet, context);
    return;
  }
  // An empty error answer brings no record, even where an empty body would decode: the zero
  // record must not pass for a successful one.
  if (packet.body.empty() || !DeliverDecoded<make, callback>(packet, context)) {
    DeliverStatusOnly<make, callback>(packet, context);
  }
}

template <auto make, ServerRequestCallback callback, Ack ack>
void ParsedServerRequest(const ImPacket& packet, const ImContext& context) {
  typename MakerTraits<decltype(make)>::MessageType message;
  if (!ParseBody(packet, message)) return;
  const auto record = make(message);
  if (Made(record) == nullptr) return;
  if (ack == Ack::kYes) SendAcknowledgement(context.sender, packet.cmd_id, packet.cseq);
  (context.notify.*callback)(RecordAddress(*Made(record)));
}

}  // namespace talvik
