// Pure functions over bytes: the header layout and the cutting of frames out of a TCP
// byte stream. No sockets, no state; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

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

// A frame cut out of a stream: its header, and its body where it lies among the stream's bytes,
// so valid only as long as they are (for a socket's input: until the next read).
struct FrameView {
  PacketHeader header;
  std::string_view body;
};

namespace codec_detail {

// The wire is little-endian, as every platform the client runs on: a plain load reads it.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the frame codec assumes a little-endian host");

inline uint16_t Get16(const uint8_t* in) {
  uint16_t v;
  std::memcpy(&v, in, sizeof v);
  return v;
}

inline uint32_t Get32(const uint8_t* in) {
  uint32_t v;
  std::memcpy(&v, in, sizeof v);
  return v;
}

// Field by field into its place: a header built aside and copied over in one wide load stalls
// on the narrow stores that built it, which costs more than the rest of a small frame's cut.
inline void DecodeHeaderInto(const uint8_t* in, PacketHeader& h) {
  h.magic[0] = static_cast<char>(in[0]);
  h.magic[1] = static_cast<char>(in[1]);
  h.version = in[2];
  h.len = Get32(in + 4);
  h.mode = in[8];
  h.cmd_id = Get16(in + 10);
  h.client_kind = Get16(in + 12);
  h.error = Get16(in + 14);
  h.cseq = Get32(in + 16);
}

}  // namespace codec_detail

// Every case of CutFrame; CutFrame itself takes the common one, a whole frame at the front,
// inline, which matters when one read holds thousands of small frames.
CutResult CutFrameSlowly(const uint8_t* data, size_t size, PacketHeader* header, std::string_view* body);

// Looks at the front of a stream. Under 24 bytes it waits. When the stream does not start
// with the magic "KO", the bytes before the next "KO" are skipped; when there is none, all
// bytes but a trailing 'K' (which may begin a magic) are skipped. A frame's header is decoded
// into *header and its body is handed out in place, nothing copied. The header goes straight to
// where it is kept: a copy of it, just decoded field by field, would stall on those stores.
inline CutResult CutFrame(const uint8_t* data, size_t size, PacketHeader* header, std::string_view* body) {
  if (size >= kHeaderSize && data[0] == 'K' && data[1] == 'O') {
    const uint32_t len = codec_detail::Get32(data + 4);
    if (len <= kMaxBodyLen && len <= size - kHeaderSize) {
      codec_detail::DecodeHeaderInto(data, *header);
      *body = std::string_view(reinterpret_cast<const char*>(data + kHeaderSize), len);
      return {CutStatus::kFrame, kHeaderSize + len, 0};
    }
  }
  return CutFrameSlowly(data, size, header, body);
}

inline CutResult CutFrame(const uint8_t* data, size_t size, FrameView* out) {
  return CutFrame(data, size, &out->header, &out->body);
}

}  // namespace vywire
