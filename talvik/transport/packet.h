// The signalling frame: a 24-byte little-endian header and a body of `len` bytes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "packet_body.h"

namespace vywire {

constexpr size_t kHeaderSize = 24;
constexpr uint8_t kFrameVersion = 1;
// Largest body a frame may announce. The servers' largest messages (history pages, room
// lists) stay far below it; a bigger `len` means a broken or hostile stream.
constexpr uint32_t kMaxBodyLen = 4u * 1024 * 1024;

// Frame modes.
constexpr uint8_t kModeRequest = 1;  // awaits an answer
constexpr uint8_t kModeAnswer = 2;
constexpr uint8_t kModeOneWay = 9;  // request or notification without an answer

// `error` of a successful answer, and of every frame built here that is not a request.
constexpr uint16_t kStatusOk = 200;

struct PacketHeader {
  char magic[2] = {0, 0};
  uint8_t version = 0;
  uint32_t len = 0;
  uint8_t mode = 0;
  uint16_t cmd_id = 0;
  uint16_t client_kind = 0;
  uint16_t error = 0;
  uint32_t cseq = 0;
};

// A frame in memory. The tick is taken when the packet is created; request time-outs and
// answer times are measured from it.
struct Packet {
  Packet();
  // A packet made at `tick`: the frames cut out of one read share the read's tick, so cutting
  // them reads no clock.
  explicit Packet(uint32_t made) : tick(made) {}
  PacketHeader header;
  PacketBody body;
  uint32_t tick;
};

// Logs an answer whose cseq matches no pending request.
void LogUnexpectedResponse(const Packet& packet);

}  // namespace vywire
