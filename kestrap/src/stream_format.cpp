/*
 * Translates between stream settings and the fixed-size little-endian record that carries them,
 * and makes or reads the header in front of an uploaded frame. readStreamConfig checks a record
 * field by field and keeps its raw bytes in the result, because the codec data stays there and
 * audioSection and videoSection return only offsets into it. Writing takes two steps:
 * writeStreamConfigHead builds a fresh record, then writeCodecData fills its tail. Input that
 * fails a check comes back as a refusal, an empty optional or false.
 */
#include "kestrap/stream_format.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace kestrap {
namespace {

int32_t getI32(const uint8_t* p) {
  // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more shifted by
  // 24 would not fit an int. Bytes 80 BB 00 00 give 0xBB80, which is 48000.
  return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
int64_t getI64(const uint8_t* p) {
  // The low half passes through uint32_t so its sign bit is not spread over the high half: low
  // word 0xFFFFFFFF with high word 0 reads as 4294967295, not -1.
  return static_cast<int64_t>(uint64_t(uint32_t(getI32(p))) | uint64_t(uint32_t(getI32(p + 4))) << 32);
}
void putI32(uint8_t* p, int32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}
void putI64(uint8_t* p, int64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(uint64_t(v) >> (8 * i));
}

bool knownDecoder(int32_t id, AVMediaType type) {
  const AVCodec* codec = avcodec_find_decoder(static_cast<AVCodecID>(id));
  return codec && codec->type == type;
}

struct RangeCheck {
  const char* field;
  int32_t value;
  int32_t low;
  int32_t high;
  bool even;
};

ConfigResult refuse(std::string field) { return {std::nullopt, ConfigRefusal{-1, std::move(field)}}; }

}  // namespace

CodecSection StreamConfig::audioSection() const {
  if (!hasAudio()) return {};
  return {kCodecDataOffset + 1, bytes[kCodecDataOffset]};
}

CodecSection StreamConfig::videoSection() const {
  if (!hasVideo()) return {};
  int at = kCodecDataOffset;
  // The video section follows the audio length byte and its data: with 5 audio bytes, the video
  // length byte stands at kCodecDataOffset + 6. Without audio it moves up to kCodecDataOffset.
  if (hasAudio()) at += 1 + bytes[kCodecDataOffset];
  if (at >= kConfigSize) return {};
  return {at + 1, bytes[at]};
}

StreamConfig defaultStreamConfig() {
  StreamConfig c;
  c.version = 0;
  c.streamFlags = kHasAudio | kHasVideo;
  c.aCodec = kAudioAac;
  c.aSampleRate = 48000;
  c.aChannels = 2;
  c.vCodec = kVideoH264;
  c.vWidth = 480;
  c.vHeight = 360;
  c.vFps = 30;
  // Comes last because it copies the fields set above; the codec sections stay zero, so both read
  // as empty.
  c.bytes = writeStreamConfigHead(c);
  return c;
}

ConfigResult readStreamConfig(const void* data, int length) {
  if (!data) return refuse("record");
  // This length alone asks for the defaults; the bytes behind data are not looked at.
  if (length == kConfigDefaultSize) return {defaultStreamConfig(), std::nullopt};
  if (length < kConfigSize || length > kConfigMaxSize) return refuse("length " + std::to_string(length));
  const auto* p = static_cast<const uint8_t*>(data);
  if (std::memcmp(p, "kosp", 4) != 0) return refuse("magic");
  if (p[4] != 1) return refuse("version");

  StreamConfig c;
  std::memcpy(c.bytes.data(), p, kConfigSize);
  c.version = p[4];
  c.streamFlags = p[7];
  c.aCodec = getI32(p + 12);
  c.aSampleRate = getI32(p + 16);
  c.aChannels = getI32(p + 20);
  c.aBitRate = getI32(p + 24);
  c.vCodec = getI32(p + 28);
  c.vWidth = getI32(p + 32);
  c.vHeight = getI32(p + 36);
  c.vFps = getI32(p + 40);
  c.vBitRate = getI32(p + 44);

  if (c.hasAudio()) {
    const RangeCheck checks[] = {{"a_sampleRate", c.aSampleRate, 8000, 48000, false},
                                 {"a_channels", c.aChannels, 1, 2, false},
                                 {"a_bitRate", c.aBitRate, 0, 10000000, false}};
    for (const auto& r : checks)
      if (r.value < r.low || r.value > r.high) return refuse(r.field);
    if (c.aCodec != kAudioAac && !knownDecoder(c.aCodec, AVMEDIA_TYPE_AUDIO)) return refuse("a_codec");
  }
  if (c.hasVideo()) {
    const RangeCheck checks[] = {{"v_width", c.vWidth, 16, 4096, true},
                                 {"v_height", c.vHeight, 16, 4096, true},
                                 {"v_fps", c.vFps, 1, 60, false},
                                 {"v_bitRate", c.vBitRate, 0, 100000000, false}};
    for (const auto& r : checks)
      if (r.value < r.low || r.value > r.high || (r.even && r.value % 2)) return refuse(r.field);
    if (c.vCodec != kVideoH264 && c.vCodec != kVideoHevc && !knownDecoder(c.vCodec, AVMEDIA_TYPE_VIDEO))
      return refuse("v_codec");
  }
  // Each present section's length byte and data must end by byte 179.
  int at = kCodecDataOffset;
  for (bool present : {c.hasAudio(), c.hasVideo()}) {
    if (!present) continue;
    if (at >= kConfigSize || at + 1 + c.bytes[at] > kConfigSize) return refuse("codecData");
    at += 1 + c.bytes[at];
  }
  return {c, std::nullopt};
}

std::array<uint8_t, kConfigSize> writeStreamConfigHead(const StreamConfig& c) {
  std::array<uint8_t, kConfigSize> r{};
  std::memcpy(r.data(), "kosp", 4);
  r[4] = c.version;
  r[7] = c.streamFlags;
  putI32(&r[12], c.aCodec);
  putI32(&r[16], c.aSampleRate);
  putI32(&r[20], c.aChannels);
  putI32(&r[24], c.aBitRate);
  putI32(&r[28], c.vCodec);
  putI32(&r[32], c.vWidth);
  putI32(&r[36], c.vHeight);
  putI32(&r[40], c.vFps);
  putI32(&r[44], c.vBitRate);
  return r;
}

bool writeCodecData(std::array<uint8_t, kConfigSize>& record, uint8_t streamFlags, const uint8_t* audioExtra,
                    int audioSize, const uint8_t* videoExtra, int videoSize) {
  struct Section {
    bool present;
    const uint8_t* data;
    int size;
  } sections[] = {{bool(streamFlags & kHasAudio), audioExtra, audioSize},
                  {bool(streamFlags & kHasVideo), videoExtra, videoSize}};
  int at = kCodecDataOffset;
  for (const auto& s : sections) {
    if (!s.present) continue;
    // Both sizes are checked before the record is touched, so false leaves it as it was. 255 is
    // the most one length byte can hold.
    if (s.size < 0 || s.size > 255 || at + 1 + s.size > kConfigSize) return false;
    at += 1 + s.size;
  }
  std::fill(record.begin() + kCodecDataOffset, record.end(), 0);
  at = kCodecDataOffset;
  for (const auto& s : sections) {
    if (!s.present) continue;
    record[at] = uint8_t(s.size);
    if (s.size) std::memcpy(&record[at + 1], s.data, s.size);
    at += 1 + s.size;
  }
  return true;
}

std::optional<FramedPacket> readFramedPacket(int framingMode, int type, const void* data, unsigned length) {
  const auto* p = static_cast<const uint8_t*>(data);
  if (!p) return std::nullopt;
  FramedPacket out;
  if (framingMode == 1) {
    if (length <= unsigned(kFrameHeaderSize) || length > unsigned(kMaxUploadBlock) || p[0] != 'V' || p[1] != 'y')
      return std::nullopt;
    out.avType = p[2];
    out.keyFrame = p[3] != 0;
    out.pts = getI64(p + 4);
    out.dts = getI64(p + 12);
    out.payload = p + kFrameHeaderSize;
    // Counted from length; the length stored at offset 20 of the header is not read. payload
    // points into the caller's buffer, which has to outlive the result.
    out.payloadLength = int(length) - kFrameHeaderSize;
    return out;
  }
  if (framingMode == 0) {
    if (length <= 8 || length > unsigned(kMaxUploadBlock)) return std::nullopt;
    // Blocks in this mode have no header, so kind and key flag come from type: 0 is avType 1, 1 is
    // a key frame of avType 2, other values are avType 2 without the flag. pts and dts keep their
    // defaults.
    out.avType = type == 0 ? 1 : 2;
    out.keyFrame = type == 1;
    out.payload = p;
    out.payloadLength = int(length) - 8;
    return out;
  }
  return std::nullopt;
}

std::optional<std::array<uint8_t, kFrameHeaderSize>> writeFrameHeader(const FrameHeader& h) {
  // The sum is taken in 64 bits, as a payloadLength near the int maximum would overflow before the
  // comparison.
  if (h.payloadLength < 0 || int64_t(h.payloadLength) + kFrameHeaderSize > kMaxUploadBlock) return std::nullopt;
  std::array<uint8_t, kFrameHeaderSize> r{};
  r[0] = 'V';
  r[1] = 'y';
  r[2] = uint8_t(h.avType);
  r[3] = h.keyFrame ? 1 : 0;
  putI64(&r[4], h.pts);
  putI64(&r[12], h.dts);
  putI32(&r[20], h.payloadLength);
  return r;
}

}  // namespace kestrap
