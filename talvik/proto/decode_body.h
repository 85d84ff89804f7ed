// Decoding a body read from the wire without the protobuf runtime's error line.
//
// A body that does not decode, or that lacks a required field at any depth, is refused exactly as
// ParseFromArray refuses it, but the runtime logs nothing about it. For readers that answer such a
// body their own way (the stand-in servers answer it with a bad-request status) and for checks
// that expect refusals. The client's dispatchers parse with ParseFromArray and keep the runtime's
// line: it is the one trace that a body they drop without an answer leaves.
//
// Threads: any; the message is the caller's.
#pragma once

#include <google/protobuf/message_lite.h>

#include <climits>
#include <cstddef>
#include <string_view>

namespace vyproto {

inline bool DecodeBody(google::protobuf::MessageLite& message, const void* data, size_t size) {
  if (size > static_cast<size_t>(INT_MAX)) {
    message.Clear();
    return false;
  }
  return message.ParsePartialFromArray(data, static_cast<int>(size)) && message.IsInitialized();
}

inline bool DecodeBody(google::protobuf::MessageLite& message, std::string_view body) {
  return DecodeBody(message, body.data(), body.size());
}

}  // namespace vyproto
