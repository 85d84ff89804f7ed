// A dispatcher between a recording host and a recording sender, and the bodies tests feed it:
// messages written in text format (required fields may be left out, as a broken server might)
// and bytes that no message decodes.
#pragma once

#include <google/protobuf/text_format.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "im_callback/im_callback.h"
#include "recording_notify.h"
#include "recording_sender.h"

namespace vytest {

template <typename Message>
std::string Body(const std::string& text) {
  Message message;
  google::protobuf::TextFormat::Parser parser;
  parser.AllowPartialMessage(true);
  EXPECT_TRUE(parser.ParseFromString(text, &message)) << text;
  return message.SerializePartialAsString();
}

// A length-delimited field that claims more bytes than follow.
inline const std::string kMalformed(
    "\x0a\x05"
    "ab",
    4);

inline constexpr char kAnnounce[] = "OnCmdResponseRecv";

struct DispatchRig {
  void Receive(uint16_t cmd_id, uint8_t mode, uint16_t error, uint32_t cseq, const std::string& body = "") {
    talvik::ImPacket packet;
    packet.cmd_id = cmd_id;
    packet.mode = mode;
    packet.error = error;
    packet.cseq = cseq;
    packet.body = body;
    dispatcher.Dispatch(packet);
  }

  RecordingNotify notify;
  RecordingSender sender{&notify};
  ImCallback dispatcher{notify, sender};
};

}  // namespace vytest
