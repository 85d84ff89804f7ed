// Makes short H.264/HEVC + AAC streams with libavcodec, framed as a publisher uploads them.
#pragma once

#include <cstdint>
#include <vector>

namespace kestrap_test {

struct StreamSpec {
  int videoCodec = 1;  // 1 H.264, 2 HEVC, 0 no video
  bool audio = true;
  int width = 480;
  int height = 360;
  int fps = 25;
  double seconds = 1.0;
  int gop = 10;
};

struct MadePacket {
  int avType;  // 1 audio, 2 video
  bool key;
  int64_t pts;
  int64_t dts;
  std::vector<uint8_t> payload;

  // Header and payload, as the player receives it.
  std::vector<uint8_t> framed() const;
};

struct MadeStream {
  std::vector<uint8_t> config;      // the 180-byte record with both codec sections
  std::vector<MadePacket> packets;  // in dts order, audio and video interleaved
};

MadeStream makeStream(const StreamSpec& spec);

// A raw libavcodec decode of the audio packets, converted to interleaved s16 at the rate
// and channel count given, frame by frame, as a player converts them.
std::vector<uint8_t> referencePcm(const MadeStream& stream, int channels, int rate);

}  // namespace kestrap_test
