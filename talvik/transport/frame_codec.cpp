/*
 * Writes headers and frames in wire order and handles the cases the inline CutFrame passes on.
 * CutFrameSlowly finds the next magic, checks the announced length, and then returns a frame,
 * waits or reports an oversize. Skipped bytes count as consumed too, so the caller must drop them
 * before the next call.
 */
#include "frame_codec.h"

#include <cstring>

namespace vywire {
namespace {

void Put16(uint8_t* out, uint16_t v) {
  out[0] = static_cast<uint8_t>(v);
  out[1] = static_cast<uint8_t>(v >> 8);
}

void Put32(uint8_t* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool IsMagicAt(const uint8_t* data, size_t size, size_t pos) {
  return pos + 1 < size && data[pos] == 'K' && data[pos + 1] == 'O';
}

}  // namespace

void EncodeHeader(const PacketHeader& h, uint8_t* out) {
  // Zeroes the bytes not written below: 3, 9 and 20 to 23.
  std::memset(out, 0, kHeaderSize);
  out[0] = static_cast<uint8_t>(h.magic[0]);
  out[1] = static_cast<uint8_t>(h.magic[1]);
  out[2] = h.version;
  Put32(out + 4, h.len);
  out[8] = h.mode;
  Put16(out + 10, h.cmd_id);
  Put16(out + 12, h.client_kind);
  Put16(out + 14, h.error);
  Put32(out + 16, h.cseq);
}

PacketHeader DecodeHeader(const uint8_t* in) {
  PacketHeader h;
  codec_detail::DecodeHeaderInto(in, h);
  return h;
}

std::string EncodeFrame(const Packet& packet) {
  std::string block(kHeaderSize + packet.body.size(), '\0');
  EncodeHeader(packet.header, reinterpret_cast<uint8_t*>(block.data()));
  if (!packet.body.empty()) {
    std::memcpy(block.data() + kHeaderSize, packet.body.data(), packet.body.size());
  }
  return block;
}

CutResult CutFrameSlowly(const uint8_t* data, size_t size, PacketHeader* header, std::string_view* body) {
  if (size < kHeaderSize) return {CutStatus::kNeedMore, 0, 0};
  size_t start = 0;
  if (!IsMagicAt(data, size, 0)) {
    start = 1;
    while (start < size && !IsMagicAt(data, size, start)) ++start;
    if (start == size) {
      // No magic anywhere: keep only a last 'K', the first half of a magic to come.
      const size_t skipped = data[size - 1] == 'K' ? size - 1 : size;
      return {CutStatus::kNeedMore, skipped, skipped};
    }
    if (size - start < kHeaderSize) return {CutStatus::kNeedMore, start, start};
  }
  const uint8_t* frame = data + start;
  const uint32_t len = codec_detail::Get32(frame + 4);
  if (len > kMaxBodyLen) return {CutStatus::kOversize, start, start};
  // The subtraction cannot wrap, since at least a whole header follows start here. With 5 garbage
  // bytes and a 10-byte body in 39 bytes, 39 - 5 - 24 leaves 10, so the frame is complete: 39
  // consumed, 5 skipped.
  if (len > size - start - kHeaderSize) return {CutStatus::kNeedMore, start, start};
  codec_detail::DecodeHeaderInto(frame, *header);
  *body = std::string_view(reinterpret_cast<const char*>(frame + kHeaderSize), len);
  return {CutStatus::kFrame, start + kHeaderSize + len, start};
}

}  // namespace vywire
