// Cases of the request slots' tests: a record filled by the case, the row that sends it, and the
// message expected on the wire in text format. The check parses the frame's body and compares
// it with presence counting (a field sent at 0 or empty differs from one left out).
#pragma once

#include <google/protobuf/message.h>
#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "im/im_requests.h"
#include "recording_sender.h"

namespace vytest {

template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N));
}

using SendFn = std::function<int32_t(talvik::FrameSender&)>;

// Sends a zero-filled record that fill completes.
template <typename Record, typename Message, typename Fill>
SendFn Sending(const talvik::ImRequest<Record, Message>& request, Fill fill) {
  return [&request, fill](talvik::FrameSender& sender) {
    auto record = std::make_unique<Record>();  // some records are 8 KiB
    fill(*record);
    return talvik::SendImRequest(sender, request, record.get());
  };
}

// Sends a record with a trailing list, allocated as the host does: the record, then the entries.
template <typename Entry, typename Record, typename Message, typename Fill>
SendFn SendingBlock(const talvik::ImRequest<Record, Message>& request, size_t entries, Fill fill) {
  return [&request, entries, fill](talvik::FrameSender& sender) {
    std::vector<char> block(sizeof(Record) + entries * sizeof(Entry), 0);
    auto* record = reinterpret_cast<Record*>(block.data());
    fill(*record);
    return talvik::SendImRequest(sender, request, record);
  };
}

struct RequestCase {
  const char* name;
  SendFn send;
  uint16_t cmd_id;
  const google::protobuf::Message& type;
  std::string expected;  // the message that goes out, in text format
  // The agent the frame is handed to: the terminal access agent takes sign-in and sign-out.
  talvik::FrameRoute route = talvik::FrameRoute::kRequest;
};

// The case's record goes out once, as a request of its command on the case's route carrying
// exactly the expected message, and the slot returns the frame's sequence number.
inline void ExpectSent(const RequestCase& c) {
  SCOPED_TRACE(c.name);
  RecordingSender sender;
  sender.next_cseq = 0x80000001u;
  testing::internal::CaptureStdout();
  const int32_t cseq = c.send(sender);
  testing::internal::GetCapturedStdout();

  // The unsigned number comes back in 32 bits, so from 0x80000000 on it reads as negative.
  EXPECT_EQ(static_cast<uint32_t>(cseq), 0x80000001u);
  ASSERT_EQ(sender.frames.size(), 1u);
  const SentFrame& frame = sender.frames.front();
  EXPECT_EQ(frame.cmd_id, c.cmd_id);
  EXPECT_EQ(frame.route, c.route);
  EXPECT_EQ(frame.mode, talvik::kModeRequest);

  std::unique_ptr<google::protobuf::Message> sent(c.type.New());
  ASSERT_TRUE(sent->ParseFromString(frame.body)) << "a required field is missing";
  std::unique_ptr<google::protobuf::Message> expected(c.type.New());
  ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(c.expected, expected.get())) << c.expected;
  EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*sent, *expected)) << sent->ShortDebugString();
}

// Nothing goes out, nothing is written, and the slot returns 0.
inline void ExpectRefused(const char* name, const SendFn& send) {
  SCOPED_TRACE(name);
  RecordingSender sender;
  testing::internal::CaptureStdout();
  EXPECT_EQ(send(sender), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(sender.frames.empty());
}

}  // namespace vytest
