// Table-driven golden-byte cases for any wire schema: a case names the message type by
// its default instance and gives the message in text format, so a table reads like the
// wire contract it pins down.
#pragma once

#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "proto/decode_body.h"
#include "wire_bytes.h"

namespace wiretest {

using MessagePtr = std::unique_ptr<google::protobuf::Message>;

// A message built from text format; required fields may be left out, as a sender may.
inline MessagePtr fromText(const google::protobuf::Message& type, const std::string& text) {
  MessagePtr message(type.New());
  google::protobuf::TextFormat::Parser parser;
  parser.AllowPartialMessage(true);
  EXPECT_TRUE(parser.ParseFromString(text, message.get()))
      << "case text does not fit " << type.GetTypeName() << ": " << text;
  return message;
}

// What a receiver makes of the bytes: null when they do not parse into a complete message.
inline MessagePtr received(const google::protobuf::Message& type, const std::string& hex) {
  MessagePtr message(type.New());
  if (!vyproto::DecodeBody(*message, fromHex(hex))) return nullptr;
  return message;
}

// A message and the exact bytes it goes out as.
struct GoldenCase {
  const google::protobuf::Message& type;
  const char* text;
  const char* hex;
};

// The message serializes to the golden bytes, and the bytes parse back to an equal message.
inline void expectGolden(const GoldenCase& c) {
  SCOPED_TRACE(c.type.GetTypeName() + " { " + c.text + " }");
  const MessagePtr sent = fromText(c.type, c.text);
  EXPECT_EQ(wireHex(*sent), c.hex);
  const MessagePtr back = received(c.type, c.hex);
  ASSERT_NE(back, nullptr) << "golden bytes do not parse";
  EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*sent, *back)) << back->DebugString();
}

// Bytes that a peer may send, and the bytes the parsed message is written back as.
struct RewriteCase {
  const google::protobuf::Message& type;
  const char* input;
  const char* rewritten;
};

inline void expectRewrite(const RewriteCase& c) {
  SCOPED_TRACE(c.type.GetTypeName() + " from " + c.input);
  const MessagePtr back = received(c.type, c.input);
  ASSERT_NE(back, nullptr) << "input does not parse";
  EXPECT_EQ(wireHex(*back), c.rewritten);
}

// Bytes and whether a receiver accepts them as a complete message.
struct AcceptCase {
  const google::protobuf::Message& type;
  const char* hex;
  bool accepted;
};

inline void expectAccept(const AcceptCase& c) {
  EXPECT_EQ(received(c.type, c.hex) != nullptr, c.accepted) << c.type.GetTypeName() << " from \"" << c.hex << "\"";
}

}  // namespace wiretest
