// The stream configuration record and the frame header: what is accepted, what is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "kestrap/stream_format.h"

extern "C" {
#include <libavcodec/codec_id.h>
}

using namespace kestrap;

namespace {

// Builds the valid version 1 record that the tests then spoil. Byte 52 holds the audio set-up
// length (2) with its data in 53 and 54; byte 55 holds the video length (6) with its data in 56 to
// 61. A length above 180 gets a tail of 0xee.
std::vector<uint8_t> goodRecord(int length = kConfigSize) {
  StreamConfig c;
  c.version = 1;
  c.streamFlags = kHasAudio | kHasVideo;
  c.aCodec = kAudioAac;
  c.aSampleRate = 44100;
  c.aChannels = 2;
  c.aBitRate = 64000;
  c.vCodec = kVideoH264;
  c.vWidth = 480;
  c.vHeight = 360;
  c.vFps = 25;
  c.vBitRate = 480000;
  auto head = writeStreamConfigHead(c);
  const uint8_t aac[2] = {0x11, 0x90};
  const uint8_t sps[6] = {0, 0, 0, 1, 0x67, 0x42};
  EXPECT_TRUE(writeCodecData(head, c.streamFlags, aac, 2, sps, 6));
  std::vector<uint8_t> bytes(head.begin(), head.end());
  bytes.resize(length, 0xee);
  return bytes;
}

// The value goes in with the host's byte order, at a byte offset from the start of the record.
void putI32(std::vector<uint8_t>& r, int at, int32_t v) { std::memcpy(&r[at], &v, 4); }

}  // namespace

// Accepted are exactly 16 bytes, and 180 to 512; the cases sit on both sides of each limit.
TEST(StreamConfig, LengthsAcceptedAndRefused) {
  struct Case {
    int length;
    bool accepted;
  } cases[] = {{15, false}, {16, true}, {17, false}, {179, false}, {180, true}, {512, true}, {513, false}};
  for (const Case& c : cases) {
    // The buffer is never shorter than a full record, so for 15, 17 or 179 only the length
    // argument can cause the refusal, not the contents.
    auto bytes = goodRecord(std::max(c.length, kConfigSize));
    ConfigResult r = readStreamConfig(bytes.data(), c.length);
    EXPECT_EQ(bool(r.config), c.accepted) << c.length;
    if (!c.accepted) {
      // An assertion that ends the test, because the next lines dereference the refusal.
      ASSERT_TRUE(r.refusal);
      EXPECT_EQ(r.refusal->code, -1);
      EXPECT_NE(r.refusal->field.find("length"), std::string::npos) << c.length;
    }
  }
  EXPECT_FALSE(readStreamConfig(nullptr, 180).config);
}

// Sixteen bytes of 0xff hold neither a valid magic nor a valid version, so acceptance shows that
// only the length was looked at.
TEST(StreamConfig, SixteenBytesStandForTheDefaultsWithoutBeingRead) {
  std::vector<uint8_t> junk(16, 0xff);
  ConfigResult r = readStreamConfig(junk.data(), 16);
  ASSERT_TRUE(r.config);
  const StreamConfig& c = *r.config;
  EXPECT_EQ(c.version, 0);
  EXPECT_EQ(c.streamFlags, 3);
  EXPECT_EQ(c.aCodec, 0);
  EXPECT_EQ(c.aSampleRate, 48000);
  EXPECT_EQ(c.aChannels, 2);
  EXPECT_EQ(c.vCodec, 1);
  EXPECT_EQ(c.vWidth, 480);
  EXPECT_EQ(c.vHeight, 360);
  EXPECT_EQ(c.vFps, 30);
  EXPECT_EQ(c.audioSection().length, 0);
  EXPECT_EQ(c.videoSection().length, 0);
}

// Section offsets point at the data, one past the length byte: audio at 52 + 1 = 53, and video at
// 53 + 2 + 1 = 56.
TEST(StreamConfig, FieldsAndSectionsOfAGoodRecord) {
  auto bytes = goodRecord();
  ConfigResult r = readStreamConfig(bytes.data(), 180);
  ASSERT_TRUE(r.config);
  EXPECT_EQ(r.config->aSampleRate, 44100);
  EXPECT_EQ(r.config->vFps, 25);
  EXPECT_EQ(r.config->audioSection().offset, 53);
  EXPECT_EQ(r.config->audioSection().length, 2);
  EXPECT_EQ(r.config->videoSection().offset, 56);
  EXPECT_EQ(r.config->videoSection().length, 6);
  EXPECT_EQ(bytes[52], 2);
  EXPECT_EQ(bytes[55], 6);
  // The first four video bytes are the start code, so 0x67 is the fifth, at byte 60.
  EXPECT_EQ(bytes[56 + 4], 0x67);
}

// The section cases work on the limit of 180 bytes. An audio length of 128 would end at byte 180,
// one too far; 127 ends at 179 but pushes the video length byte to 180; a video length of 125 from
// byte 56 ends at 180 as well.
TEST(StreamConfig, RefusedFieldsAreNamed) {
  struct Case {
    const char* name;
    void (*spoil)(std::vector<uint8_t>&);
    const char* field;
  } cases[] = {
      {"bad magic", [](std::vector<uint8_t>& r) { r[0] = 'K'; }, "magic"},
      {"version 2", [](std::vector<uint8_t>& r) { r[4] = 2; }, "version"},
      {"version 0 at full length", [](std::vector<uint8_t>& r) { r[4] = 0; }, "version"},
      {"odd width", [](std::vector<uint8_t>& r) { putI32(r, 32, 481); }, "v_width"},
      {"width 8", [](std::vector<uint8_t>& r) { putI32(r, 32, 8); }, "v_width"},
      {"height 4098", [](std::vector<uint8_t>& r) { putI32(r, 36, 4098); }, "v_height"},
      {"three channels", [](std::vector<uint8_t>& r) { putI32(r, 20, 3); }, "a_channels"},
      {"no channels", [](std::vector<uint8_t>& r) { putI32(r, 20, 0); }, "a_channels"},
      {"rate 7999", [](std::vector<uint8_t>& r) { putI32(r, 16, 7999); }, "a_sampleRate"},
      {"rate 96000", [](std::vector<uint8_t>& r) { putI32(r, 16, 96000); }, "a_sampleRate"},
      {"fps 0", [](std::vector<uint8_t>& r) { putI32(r, 40, 0); }, "v_fps"},
      {"fps 61", [](std::vector<uint8_t>& r) { putI32(r, 40, 61); }, "v_fps"},
      {"unknown video codec", [](std::vector<uint8_t>& r) { putI32(r, 28, 999999); }, "v_codec"},
      {"audio id as video codec", [](std::vector<uint8_t>& r) { putI32(r, 28, AV_CODEC_ID_MP3); }, "v_codec"},
      {"unknown audio codec", [](std::vector<uint8_t>& r) { putI32(r, 12, 123456); }, "a_codec"},
      {"audio section past 179", [](std::vector<uint8_t>& r) { r[52] = 128; }, "codecData"},
      {"video section past 179", [](std::vector<uint8_t>& r) { r[55] = 125; }, "codecData"},
      {"video length byte at 180", [](std::vector<uint8_t>& r) { r[52] = 127; }, "codecData"},
  };
  for (const Case& c : cases) {
    // Each case spoils a fresh record, so the field named in the refusal can come only from that
    // one change.
    auto bytes = goodRecord();
    c.spoil(bytes);
    ConfigResult r = readStreamConfig(bytes.data(), 180);
    EXPECT_FALSE(r.config) << c.name;
    ASSERT_TRUE(r.refusal) << c.name;
    EXPECT_EQ(r.refusal->field, c.field) << c.name;
  }
}

// Nine channels would be refused if audio were present. Without audio the video section moves up
// to byte 52, so its data starts at 53 and the old audio length byte becomes the video length.
TEST(StreamConfig, OnlyThePresentSidesAreChecked) {
  auto bytes = goodRecord();
  bytes[7] = kHasVideo;  // video only: audio numbers and section do not count
  putI32(bytes, 20, 9);
  bytes[52] = 124;  // now the video section: 1 + 124 bytes end at byte 177
  ConfigResult r = readStreamConfig(bytes.data(), 180);
  ASSERT_TRUE(r.config);
  EXPECT_EQ(r.config->videoSection().offset, 53);
  EXPECT_EQ(r.config->audioSection().length, 0);
}

// Bytes 52 to 179 give 128 bytes for both sections with their length bytes. Two sections of 64
// need 1 + 64 + 1 + 64 = 130 and are refused; 64 and 62 need exactly 128 and fit. The second
// length byte is then at 52 + 1 + 64 = 117, and the last video byte at 179.
TEST(StreamConfig, WriterRefusesSetUpDataThatDoesNotFit) {
  std::array<uint8_t, kConfigSize> record{};
  std::vector<uint8_t> big(256, 1), half(64, 2), rest(63, 3);
  EXPECT_FALSE(writeCodecData(record, kHasAudio, big.data(), 256, nullptr, 0));
  EXPECT_FALSE(writeCodecData(record, kHasAudio | kHasVideo, half.data(), 64, half.data(), 64));
  EXPECT_TRUE(writeCodecData(record, kHasAudio | kHasVideo, half.data(), 64, rest.data(), 62));
  EXPECT_EQ(record[52], 64);
  EXPECT_EQ(record[117], 62);
  EXPECT_EQ(record[179], 3);
  // Video only: its section starts at byte 52.
  EXPECT_TRUE(writeCodecData(record, kHasVideo, half.data(), 64, rest.data(), 5));
  EXPECT_EQ(record[52], 5);
  EXPECT_EQ(record[53], 3);
  // Byte 58 held audio data (2) from the write before. Zero here shows that the writer clears what
  // an earlier, longer section left behind.
  EXPECT_EQ(record[58], 0);
}

// The header takes 24 bytes and at least one payload byte must follow, so 24 is refused and 25 is
// the shortest packet accepted. The header says 1 payload byte throughout, yet a packet of 26
// bytes must report 2.
TEST(FrameHeader, PacketsOfVersionOne) {
  FrameHeader h{2, true, 1234567, 1200000, 1};
  auto head = writeFrameHeader(h);
  ASSERT_TRUE(head);
  std::vector<uint8_t> packet(head->begin(), head->end());
  struct Case {
    int length;
    bool accepted;
  } cases[] = {{8, false}, {9, false}, {24, false}, {25, true}, {26, true}};
  for (const Case& c : cases) {
    std::vector<uint8_t> p = packet;
    p.resize(c.length, 0x55);
    auto framed = readFramedPacket(1, 0, p.data(), unsigned(c.length));
    EXPECT_EQ(bool(framed), c.accepted) << c.length;
    if (framed) {
      EXPECT_EQ(framed->avType, 2);
      EXPECT_TRUE(framed->keyFrame);
      EXPECT_EQ(framed->pts, 1234567);
      EXPECT_EQ(framed->dts, 1200000);
      // The received length decides, not payloadLength.
      EXPECT_EQ(framed->payloadLength, c.length - 24);
    }
  }
  packet.resize(30);
  packet[1] = 'x';
  EXPECT_FALSE(readFramedPacket(1, 0, packet.data(), 30));
  EXPECT_FALSE(readFramedPacket(2, 0, packet.data(), 30));
}

// Version 0 packets have 8 bytes before the payload, and the type argument replaces the header: 0
// is audio, 1 a video key frame, 2 any other video frame. Nine bytes are the least accepted, with
// a payload of 1, and the time stamp reads as 0.
TEST(FrameHeader, HeaderlessPacketsOfVersionZero) {
  std::vector<uint8_t> p(25, 7);
  struct Case {
    int length;
    int type;
    bool accepted;
    int avType;
    bool key;
  } cases[] = {{8, 0, false, 0, false}, {9, 0, true, 1, false}, {24, 1, true, 2, true}, {25, 2, true, 2, false}};
  for (const Case& c : cases) {
    auto framed = readFramedPacket(0, c.type, p.data(), unsigned(c.length));
    ASSERT_EQ(bool(framed), c.accepted) << c.length;
    // A refused packet has no fields to compare.
    if (!framed) continue;
    EXPECT_EQ(framed->avType, c.avType);
    EXPECT_EQ(framed->keyFrame, c.key);
    EXPECT_EQ(framed->payloadLength, c.length - 8);
    EXPECT_EQ(framed->pts, 0);
  }
}

// The limit covers header and payload together: 24 + 524264 = 524288 bytes, which is 512 KiB. One
// payload byte more, or a negative length, gives no header.
TEST(FrameHeader, UploadBlocksStopAtHalfAMebibyte) {
  EXPECT_TRUE(writeFrameHeader({1, false, 0, 0, 524264}));
  EXPECT_FALSE(writeFrameHeader({1, false, 0, 0, 524265}));
  EXPECT_FALSE(writeFrameHeader({1, false, 0, 0, -1}));
}
