// The client's side of the relay protocol. A frame is a big-endian u32 payload length, a u8
// type and the payload. Requests begin with a u32 serial that the relay's answer repeats
// (uploads carry none and get no answer).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wiremod {

// A frame whose payload is longer is a broken peer.
constexpr uint32_t kMaxPayload = 1u << 20;

enum class Request : uint8_t {
  kHello = 0x01,           // serial, u32 uid
  kOpenRoom = 0x02,        // serial, u32 room, u32 flag
  kCloseRoom = 0x03,       // serial, u32 room
  kRegisterConfig = 0x04,  // serial, u8 kind, configuration
  kStart = 0x05,           // serial
  kStop = 0x06,            // serial
  kUpload = 0x07,          // u8 channel, packet (no serial, no answer)
  kGetConfig = 0x08,       // serial, u32 uid
  kOpenStream = 0x09,      // serial, u32 uid
  kCloseStream = 0x0A,     // serial, u32 uid
  kOpenAudio = 0x0B,       // serial, u32 uid
  kOpenVideo = 0x0C,       // serial, u32 uid
  kCloseAudio = 0x0D,      // serial, u32 uid
  kCloseVideo = 0x0E,      // serial, u32 uid
  kGroupAction = 0x0F,     // serial, i32 action, u32 uid
};

enum class Delivery : uint8_t {
  kData = 0x81,            // u32 from uid, u8 channel, packet
  kGroupData = 0x82,       // u8 type, u32 uid, data
  kAnswer = 0x83,          // u32 serial, i32 status, body (a configuration for kGetConfig)
  kKeyFrameWanted = 0x84,  // no payload: someone began watching the client's host stream
};

struct Frame {
  uint8_t type = 0;
  std::string payload;
};

class PayloadWriter {
 public:
  PayloadWriter& U8(uint8_t value);
  PayloadWriter& U32(uint32_t value);
  PayloadWriter& Bytes(const void* data, size_t size);
  // The whole frame: length, type, payload.
  std::string Frame(uint8_t type) const;
  const std::string& payload() const { return payload_; }

 private:
  std::string payload_;
};

// Reads fields in order; a read past the end fails and leaves ok() false.
class PayloadReader {
 public:
  explicit PayloadReader(const std::string& payload) : payload_(payload) {}
  uint8_t U8();
  uint32_t U32();
  std::string Rest();
  bool ok() const { return ok_; }

 private:
  const std::string& payload_;
  size_t at_ = 0;
  bool ok_ = true;
};

// Cuts whole frames out of a byte stream.
class FrameCutter {
 public:
  // Appends bytes and moves every whole frame into out; false when a frame is longer than
  // kMaxPayload (the stream cannot be trusted any more).
  bool Feed(const char* data, size_t size, std::vector<Frame>* out);

 private:
  std::string pending_;
};

}  // namespace wiremod
