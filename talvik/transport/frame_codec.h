// Pure functions over bytes: the header layout and the cutting of frames out of a TCP
// byte stream. No sockets, no state; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "packet.h"

namespace vywire {

// Writes the 24 header bytes, as the header holds them, to out.
void EncodeHeader(const PacketHeader& header, uint8_t* out);
// Reads 24 header bytes; the version is kept, reserved bytes are ignored.
PacketHeader DecodeHeader(const uint8_t* in);
// Header and body in one block, ready to write.
std::string EncodeFrame(const Packet& packet);

enum class CutStatus {
  kNeedMore,  // no complete frame at the front yet
  kFrame,     // one frame taken
  kOversize,  // the frame at the front announces more than kMaxBodyLen: the stream is lost
};

struct CutResult {
  CutStatus status;
  size_t consumed;  // bytes to drop from the front of the stream (skipped + the frame)
  size_t skipped;   // garbage bytes dropped before the frame or the wait; >0 is a packet error
};

// Looks at the front of a stream. Under 24 bytes it waits. When the stream does not start
// with the magic "KO", the bytes before the next "KO" are skipped; when there is none, all
// bytes but a trailing 'K' (which may begin a magic) are skipped. A frame's body is copied
// to out->body and its header to out->header; the tick is left alone.
CutResult CutFrame(const uint8_t* data, size_t size, Packet* out);

}  // namespace vywire
