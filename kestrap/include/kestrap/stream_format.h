// The stream configuration record (180 bytes) and the media frame header (24 bytes) that
// travel between a publisher and its players. Pure functions: every reader checks the bytes
// it is given against the record's size and ranges and says which field it refused.
//
// All multi-byte fields are little-endian.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kestrap {

constexpr int kConfigSize = 180;
constexpr int kConfigDefaultSize = 16;
constexpr int kConfigMaxSize = 512;
constexpr int kCodecDataOffset = 52;
constexpr int kFrameHeaderSize = 24;
constexpr int kMaxUploadBlock = 0x80000;

enum StreamFlag : uint8_t { kHasAudio = 1, kHasVideo = 2 };
enum AudioCodecNumber : int32_t { kAudioAac = 0 };
enum VideoCodecNumber : int32_t { kVideoH264 = 1, kVideoHevc = 2 };

// One codec set-up section of codecData: where its bytes start in the record and how many.
struct CodecSection {
  int offset = 0;
  int length = 0;
};

struct StreamConfig {
  uint8_t version = 0;
  uint8_t streamFlags = 0;
  int32_t aCodec = 0;
  int32_t aSampleRate = 0;
  int32_t aChannels = 0;
  int32_t aBitRate = 0;
  int32_t vCodec = 0;
  int32_t vWidth = 0;
  int32_t vHeight = 0;
  int32_t vFps = 0;
  int32_t vBitRate = 0;
  std::array<uint8_t, kConfigSize> bytes{};  // the whole record as read or written

  bool hasAudio() const { return streamFlags & kHasAudio; }
  bool hasVideo() const { return streamFlags & kHasVideo; }
  CodecSection audioSection() const;
  CodecSection videoSection() const;
  const uint8_t* sectionData(CodecSection s) const { return bytes.data() + s.offset; }
};

// The record a length of exactly 16 stands for.
StreamConfig defaultStreamConfig();

struct ConfigRefusal {
  int code;           // -1
  std::string field;  // the field or the length that was refused
};

struct ConfigResult {
  std::optional<StreamConfig> config;
  std::optional<ConfigRefusal> refusal;
};

// Reads a record received from the network: length 16 gives the defaults, 180 to 512 bytes
// are read as one 180-byte record, anything else is refused. Sizes must be even and 16-4096,
// channels 1-2, rates 8000-48000 Hz, fps 1-60, codecs known to FFmpeg; the codec sections
// must end by byte 179.
ConfigResult readStreamConfig(const void* data, int length);

// Bytes 0-51 of a record from its fields, codecData left zero.
std::array<uint8_t, kConfigSize> writeStreamConfigHead(const StreamConfig& config);

// Fills codecData with the audio and then the video set-up data, as the stream flags ask.
// Refuses (false, the record untouched) set-up data above 255 bytes or sections past byte 179.
bool writeCodecData(std::array<uint8_t, kConfigSize>& record, uint8_t streamFlags, const uint8_t* audioExtra,
                    int audioSize, const uint8_t* videoExtra, int videoSize);

// One received packet after framing.
struct FramedPacket {
  int avType = 0;  // 1 audio, 2 video
  bool keyFrame = false;
  int64_t pts = 0;
  int64_t dts = 0;
  const uint8_t* payload = nullptr;
  int payloadLength = 0;
};

// version 1: a header in front, the received length decides the payload; version 0: no
// header, the caller's type (0 audio, else video, 1 key) and the last 8 bytes are not payload.
std::optional<FramedPacket> readFramedPacket(int framingMode, int type, const void* data, unsigned length);

struct FrameHeader {
  int avType = 0;
  bool keyFrame = false;
  int64_t pts = 0;
  int64_t dts = 0;
  int32_t payloadLength = 0;
};

// The header in front of one upload block; nullopt when header and payload pass 512 KiB.
std::optional<std::array<uint8_t, kFrameHeaderSize>> writeFrameHeader(const FrameHeader& header);

}  // namespace kestrap
