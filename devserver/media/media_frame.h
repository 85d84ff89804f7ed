// The relay's own reading and writing of media frames (u32 big-endian payload length, u8 type,
// payload), kept apart from the client's so that a framing bug on one side is not mirrored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace devserver {

constexpr uint32_t kMaxMediaPayload = 1u << 20;

enum MediaRequest : uint8_t {
  kMediaHello = 0x01,
  kMediaOpenRoom = 0x02,
  kMediaCloseRoom = 0x03,
  kMediaRegisterConfig = 0x04,
  kMediaStart = 0x05,
  kMediaStop = 0x06,
  kMediaUpload = 0x07,
  kMediaGetConfig = 0x08,
  kMediaOpenStream = 0x09,
  kMediaCloseStream = 0x0A,
  kMediaOpenAudio = 0x0B,
  kMediaOpenVideo = 0x0C,
  kMediaCloseAudio = 0x0D,
  kMediaCloseVideo = 0x0E,
  kMediaGroupAction = 0x0F,
};

enum MediaDelivery : uint8_t {
  kMediaData = 0x81,            // u32 from uid, u8 channel, packet
  kMediaGroupData = 0x82,       // u8 type, u32 uid, data
  kMediaAnswer = 0x83,          // u32 serial, i32 status, body
  kMediaKeyFrameWanted = 0x84,  // no payload, to a host: someone began watching his video
};

struct MediaFrame {
  uint8_t type = 0;
  std::string payload;
};

std::string EncodeMediaFrame(uint8_t type, const std::string& payload);
void PutU32(std::string* out, uint32_t value);
// The u32 at offset at of bytes; false when bytes is too short.
bool GetU32(const std::string& bytes, size_t at, uint32_t* value);

// Collects a session's bytes and hands out whole frames.
class MediaFrameReader {
 public:
  // False once a frame announces more than kMaxMediaPayload bytes.
  bool Append(const char* data, size_t size, std::vector<MediaFrame>* frames);

 private:
  std::string buffer_;
};

}  // namespace devserver
