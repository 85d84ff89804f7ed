// The frame layout, the cutting of frames out of a byte stream, and the small pure helpers
// of the transport: no sockets, no threads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_table.h"
#include "transport/agent_base.h"
#include "transport/frame_codec.h"
#include "transport/io_buffer.h"
#include "transport/message.h"
#include "transport/send.h"
#include "transport/split_string.h"
#include "transport_harness.h"

namespace vywire {
namespace {

// Builds a frame whose header agrees with its body. A test that wants a false length or an error
// code changes the header afterwards.
Packet MakeFrame(uint16_t cmd, std::string body, uint8_t mode = kModeOneWay, uint32_t cseq = 1) {
  Packet p;
  p.header.magic[0] = 'K';
  p.header.magic[1] = 'O';
  p.header.version = kFrameVersion;
  p.header.mode = mode;
  p.header.cmd_id = cmd;
  p.header.cseq = cseq;
  // The length is taken before the next line moves the body away, after which the string's size
  // can no longer be relied on.
  p.header.len = static_cast<uint32_t>(body.size());
  p.body = std::move(body);
  return p;
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

TEST(FrameHeader, IsWrittenByteForByte) {
  Packet p = MakeFrame(0x4101, "abcde", kModeRequest, 1);
  p.header.client_kind = 4;
  // The length 5 stands at offset 4, the command 0x4101 at offset 10 as 01 41, the client kind at
  // 12 and the sequence number at 16. The body follows after 24 header bytes.
  const std::string expected =
      Bytes({'K', 'O', 1, 0, 5, 0, 0, 0, 1, 0, 0x01, 0x41, 4, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}) + "abcde";
  EXPECT_EQ(EncodeFrame(p), expected);

  const PacketHeader back = DecodeHeader(reinterpret_cast<const uint8_t*>(expected.data()));
  EXPECT_EQ(back.len, 5u);
  EXPECT_EQ(back.mode, kModeRequest);
  EXPECT_EQ(back.cmd_id, 0x4101);
  EXPECT_EQ(back.client_kind, 4);
  EXPECT_EQ(back.cseq, 1u);
}

TEST(FrameHeader, MultiByteFieldsAreLittleEndian) {
  Packet p = MakeFrame(0xA1B2, "", kModeAnswer, 0xC1D2E3F4);
  p.header.error = 0x1234;
  p.header.client_kind = 0xBEEF;
  const std::string bytes = EncodeFrame(p);
  ASSERT_EQ(bytes.size(), kHeaderSize);
  // The slice starts at the command number and runs through client kind, error and sequence
  // number. All ten bytes differ, so a swapped field or byte order shows up.
  EXPECT_EQ(bytes.substr(10, 10), Bytes({0xB2, 0xA1, 0xEF, 0xBE, 0x34, 0x12, 0xF4, 0xE3, 0xD2, 0xC1}));
}

TEST(Sequence, RunsFromOneAndSkipsAllOnes) {
  // The counter keeps its value between calls, so 1 and 2 hold only if nothing in the process has
  // drawn a number before this test.
  EXPECT_EQ(NextSequence(), 1u);
  EXPECT_EQ(NextSequence(), 2u);
  // The value 0xFFFFFFFF is not given out: 0xFFFFFFFE is followed by 0, and so is 0xFFFFFFFF
  // itself. After a wrap the numbers therefore pass through 0, although the first one drawn is 1.
  const std::pair<uint32_t, uint32_t> steps[] = {
      {0, 1}, {1, 2}, {0xFFFFFFFDu, 0xFFFFFFFEu}, {0xFFFFFFFEu, 0}, {0xFFFFFFFFu, 0}};
  for (const auto& [previous, next] : steps) EXPECT_EQ(SequenceAfter(previous), next) << previous;
}

// The server the command table names; no agent for a number without a row.
TEST(Routing, AgentNameOfCommand) {
  const std::pair<uint16_t, const char*> table[] = {
      {vycmd::kLogin, "TAS"},
      {vycmd::kEnterChannel, "TAS"},
      {vycmd::kSendRedPack, "TAS"},
      {vycmd::kUplinkMessage, "MTS"},
      {vycmd::kMtsLogin, "MTS"},
      {0x41F0, ""},
      {0x0000, ""},
  };
  for (const auto& [cmd, agent] : table) EXPECT_EQ(AgentNameOf(cmd), agent) << std::hex << cmd;
}

TEST(SplitStringTest, KeepsEmptyPiecesAndTheRest) {
  const std::pair<const char*, std::vector<std::string>> table[] = {
      {"a;b", {"a", "b"}}, {"a;", {"a", ""}}, {"a;;b", {"a", "", "b"}}, {"", {""}}, {";", {"", ""}}, {"abc", {"abc"}},
  };
  for (const auto& [text, pieces] : table) {
    // The element already there shows that SplitString appends. If it cleared the vector, the
    // erase below would remove the first real piece and the comparison would fail.
    std::vector<std::string> out{"kept"};
    SplitString(text, ";", &out);
    out.erase(out.begin());
    EXPECT_EQ(out, pieces) << text;
  }
  std::vector<std::string> out;
  // Each character of the separator string splits on its own; "|_" is not looked for as a pair.
  SplitString("1|2_3", "|_", &out);
  EXPECT_EQ(out, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(HostPort, AcceptsOnlyRealPorts) {
  // Ports run from 1 to 65535, and the text after the underscore must be digits to the end, so
  // "80x" fails. A second underscore is refused, but an empty host, as in "_80", is accepted.
  const std::pair<const char*, bool> table[] = {
      {"h_1", true}, {"h_65535", true}, {"h_0", false},   {"h_65536", false}, {"h_99999", false}, {"h_-1", false},
      {"h_", false}, {"h_80x", false},  {"h_b_1", false}, {"h1", false},      {"_80", true},
  };
  for (const auto& [text, ok] : table) {
    std::string host;
    int port = 0;
    EXPECT_EQ(ParseHostPort(text, &host, &port), ok) << text;
  }
  std::string host;
  int port = 0;
  ASSERT_TRUE(ParseHostPort("10.0.0.1_8000", &host, &port));
  EXPECT_EQ(host, "10.0.0.1");
  EXPECT_EQ(port, 8000);
}

// Feeds a stream to CutFrame in pieces of `step` bytes (0: all at once), as the socket
// does, and collects what comes out.
struct CutOutcome {
  std::vector<Packet> frames;
  size_t packet_errors = 0;
  bool oversize = false;
  std::string left;
};

CutOutcome CutAll(const std::string& stream, size_t step) {
  CutOutcome outcome;
  IoBuffer buffer;
  size_t fed = 0;
  while (fed < stream.size() && !outcome.oversize) {
    const size_t n = step == 0 ? stream.size() : std::min(step, stream.size() - fed);
    buffer.append(reinterpret_cast<const uint8_t*>(stream.data()) + fed, n);
    fed += n;
    // One read may complete several frames, so cutting goes on until a call yields none. What
    // remains waits in the buffer for the next append.
    for (;;) {
      FrameView view;
      const CutResult r = CutFrame(buffer.data(), buffer.pending(), &view);
      outcome.packet_errors += r.skipped > 0;
      if (r.status == CutStatus::kFrame) {
        // The body lies in the buffer: taken before consuming may free it.
        Packet p;
        p.header = view.header;
        p.body.assign(view.body);
        outcome.frames.push_back(std::move(p));
      }
      // Needed even when no frame came out: skipped garbage leaves the buffer this way, and would
      // otherwise be found and counted again at the next read.
      buffer.consume(r.consumed);
      if (r.status == CutStatus::kOversize) outcome.oversize = true;
      if (r.status != CutStatus::kFrame) break;
    }
  }
  outcome.left.assign(reinterpret_cast<const char*>(buffer.data()), buffer.pending());
  return outcome;
}

struct CutCase {
  const char* name;
  std::string stream;
  size_t step;
  std::vector<std::string> bodies;  // of the frames cut, in order
  size_t packet_errors;
  std::string left;
};

std::string Frame(uint16_t cmd, const std::string& body) { return EncodeFrame(MakeFrame(cmd, body)); }

TEST(FrameCutting, Table) {
  std::string many;
  std::vector<std::string> many_bodies;
  for (int i = 0; i < 50; ++i) {
    many_bodies.push_back(std::string(static_cast<size_t>(i), static_cast<char>('a' + i % 26)));
    many += Frame(static_cast<uint16_t>(0x4200 + i), many_bodies.back());
  }
  const std::string garbage(40, 'x');
  const std::string frame = Frame(0x4224, "body");
  // In the 7-byte row, 40 bytes of garbage precede a 28-byte frame. Nothing is judged below 24
  // bytes, so the fourth read, at 28 bytes, drops them all as the first error. Four reads later 28
  // bytes are pending again, 12 of garbage and 16 of the frame, which is the second. In the
  // 41-byte row the first read ends in K, which is kept because the O may follow.
  const CutCase cases[] = {
      {"whole frame", frame, 0, {"body"}, 0, ""},
      {"one byte at a time", frame, 1, {"body"}, 0, ""},
      {"many frames in one read", many, 0, many_bodies, 0, ""},
      {"many frames byte by byte", many, 1, many_bodies, 0, ""},
      {"empty body", Frame(0x4299, ""), 0, {""}, 0, ""},
      {"header short of 24", frame.substr(0, 23), 0, {}, 0, frame.substr(0, 23)},
      {"body short by one", frame.substr(0, frame.size() - 1), 0, {}, 0, frame.substr(0, frame.size() - 1)},
      {"garbage before a frame", garbage + frame, 0, {"body"}, 1, ""},
      // Each read that finds garbage at the front logs once.
      {"garbage then the frame in 7-byte pieces", garbage + frame, 7, {"body"}, 2, ""},
      {"garbage only", garbage, 0, {}, 1, ""},
      {"garbage ending in K keeps the K", garbage + "K", 0, {}, 1, "K"},
      {"magic split over two reads", garbage + "K" + frame.substr(1), 41, {"body"}, 1, ""},
      {"a lone K before a frame", "K" + frame, 0, {"body"}, 1, ""},
      {"short garbage waits for 24 bytes", "xyz", 0, {}, 0, "xyz"},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CutOutcome out = CutAll(c.stream, c.step);
    std::vector<std::string> bodies;
    for (const Packet& p : out.frames) bodies.push_back(p.body.str());
    EXPECT_EQ(bodies, c.bodies);
    EXPECT_EQ(out.packet_errors, c.packet_errors);
    EXPECT_EQ(out.left, c.left);
    EXPECT_FALSE(out.oversize);
  }
}

TEST(FrameCutting, CarriesEveryHeaderField) {
  Packet p = MakeFrame(0x3008, "xyz", kModeAnswer, 0xFFFFFFFE);
  p.header.error = 501;
  p.header.client_kind = 4;
  const CutOutcome out = CutAll(EncodeFrame(p), 0);
  ASSERT_EQ(out.frames.size(), 1u);
  const PacketHeader& h = out.frames[0].header;
  EXPECT_EQ(h.cmd_id, 0x3008);
  EXPECT_EQ(h.mode, kModeAnswer);
  EXPECT_EQ(h.cseq, 0xFFFFFFFEu);
  EXPECT_EQ(h.error, 501);
  EXPECT_EQ(h.client_kind, 4);
  EXPECT_EQ(h.len, 3u);
}

TEST(FrameCutting, LenBeyondTheLimitIsRefusedBeforeItsBody) {
  Packet huge = MakeFrame(0x4224, "");
  // Overwrites the 0 set by MakeFrame, so the stream is a bare header announcing a body that never
  // comes. The refusal must rest on the header alone, before room is made for the body.
  huge.header.len = kMaxBodyLen + 1;
  const CutOutcome out = CutAll(EncodeFrame(huge), 0);
  EXPECT_TRUE(out.oversize);
  EXPECT_TRUE(out.frames.empty());

  // The largest body allowed still passes.
  const CutOutcome largest = CutAll(Frame(0x4224, std::string(kMaxBodyLen, 'b')), 64 * 1024);
  ASSERT_EQ(largest.frames.size(), 1u);
  EXPECT_EQ(largest.frames[0].body.size(), kMaxBodyLen);
}

// A body up to kInlineBytes lives inside the packet, a longer one on the heap; every copy, move
// and assignment must keep the bytes and the terminating zero whichever way it crosses that
// line, including a body assigned from its own bytes.
TEST(PacketBodyTest, KeepsItsBytesAcrossTheInlineLimit) {
  const std::string small = "abc";
  const std::string limit(PacketBody::kInlineBytes, 'i');
  const std::string large(PacketBody::kInlineBytes + 1, 'h');
  const std::string empty;
  for (const std::string* from : {&empty, &small, &limit, &large}) {
    for (const std::string* to : {&empty, &small, &limit, &large}) {
      SCOPED_TRACE(std::to_string(from->size()) + " -> " + std::to_string(to->size()));
      PacketBody body(*from);
      // Taken before body is overwritten, to show below that the copy shares no bytes with it.
      PacketBody copy(body);
      body = *to;
      EXPECT_EQ(body, *to);
      EXPECT_EQ(body.c_str()[body.size()], '\0');
      EXPECT_EQ(copy, *from);
      PacketBody moved(std::move(copy));
      EXPECT_EQ(moved, *from);
      EXPECT_TRUE(copy.empty());
      // A moved-from body must still accept a new value, inline or on the heap.
      copy = std::move(body);
      EXPECT_EQ(copy, *to);
      moved = copy;
      EXPECT_EQ(moved, *to);
      // Source and target overlap by all but one byte. From the large body exactly kInlineBytes
      // remain, so the text crosses to the inline side while its source is still the old storage,
      // which must not be released before the copy.
      moved.assign(moved.view().substr(to->empty() ? 0 : 1));  // from its own bytes
      EXPECT_EQ(moved, to->empty() ? std::string() : to->substr(1));
      EXPECT_EQ(moved.c_str()[moved.size()], '\0');
    }
  }
}

TEST(IoBufferTest, ConsumesByOffsetAndGrowsAtLeastTwofold) {
  IoBuffer b;
  EXPECT_EQ(b.capacity(), IoBuffer::kInitialCapacity);
  const std::string ten = "0123456789";
  b.append(reinterpret_cast<const uint8_t*>(ten.data()), ten.size());
  const uint8_t* start = b.data();
  b.consume(11);  // more than pending: nothing
  EXPECT_EQ(b.pending(), 10u);
  b.consume(4);
  EXPECT_EQ(b.data(), start + 4);  // no bytes moved
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), b.pending()), "456789");

  const std::string big(5000, 'z');
  // Six bytes are still pending, so the total is 5006. Growing has to carry those six along, which
  // the check of "456789" below confirms.
  b.append(reinterpret_cast<const uint8_t*>(big.data()), big.size());
  EXPECT_EQ(b.pending(), 5006u);
  EXPECT_EQ(b.capacity(), 2 * IoBuffer::kInitialCapacity);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data()), 6), "456789");

  b.clear();
  EXPECT_EQ(b.pending(), 0u);
  EXPECT_EQ(b.capacity(), IoBuffer::kInitialCapacity);
}

TEST(IoBufferTest, AnEmptiedHugeBufferGivesItsMemoryBack) {
  IoBuffer b;
  uint8_t* room = b.prepare(3 * 1024 * 1024);
  // prepare only hands out room, and the bytes count as pending after commit. One written byte is
  // enough, as the test looks at the capacity and not at the content.
  room[0] = 'a';
  b.commit(3 * 1024 * 1024);
  b.consume(3 * 1024 * 1024);
  EXPECT_EQ(b.capacity(), IoBuffer::kInitialCapacity);
}

TEST(InternalMessageTest, SummaryListsEveryHopAndTheError) {
  // The fake clock must be in place before the message is created, since the summary reports the
  // time passed since then: 5000 to 5003 gives the 3 in front of the error 404.
  vytest::FakeTick::Install(5000);
  MessageItem first;
  first.agent = "";
  first.kind = kSend;
  first.packet = MakeFrame(0x4300, "", kModeRequest);
  InternalMessage message(std::move(first));
  message.AddItem("MQ", kRecv, "TAS", MakeFrame(0x4300, "", kModeAnswer));
  message.SetError(kErrorNoAgent);
  message.SetErrorText("object isn't exist: ");
  vytest::FakeTick::Advance(3);
  EXPECT_EQ(message.Summary(), "Message:(3 404)[102 0x4300 1][103 0x4300 2]object isn't exist: ");
}

TEST(InternalMessageTest, SummaryIsCutAt1023Characters) {
  InternalMessage message;
  // A hundred hops and a 200-character error text push the summary past its limit, so an exact
  // length of 1023 shows the cut.
  for (int i = 0; i < 100; ++i) message.AddItem("MQ", kRecv, "", std::string());
  message.SetErrorText(std::string(200, 'e'));
  EXPECT_EQ(message.Summary().size(), 1023u);
}

}  // namespace
}  // namespace vywire
