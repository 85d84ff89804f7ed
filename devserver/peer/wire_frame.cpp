/*
 * Turns frames into bytes and a byte stream back into frames. Feed appends whatever arrived, and
 * Next is called until it returns nothing, since one read may hold several frames or part of one.
 * offset_ marks the start of the first frame not yet returned, and a set error_ stops both
 * methods.
 */
#include "peer/wire_frame.h"

namespace devserver {
namespace {

uint32_t LittleEndian(const std::string& s, size_t at, int width) {
  uint32_t value = 0;
  // Goes from the highest byte down: 10 01 in hex gives 0x0110, or 272. The cast to uint8_t stops
  // bytes from 0x80 up being sign-extended.
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(s[at + i]);
  return value;
}

void PutLittleEndian(std::string* s, uint32_t value, int width) {
  for (int i = 0; i < width; ++i) s->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string EncodeWireFrame(const WireFrame& frame, std::optional<uint32_t> len_override) {
  std::string out;
  out.reserve(kWireHeaderBytes + frame.body.size());
  out += "KO";
  out.push_back(1);  // version
  out.push_back(0);
  PutLittleEndian(&out, len_override.value_or(static_cast<uint32_t>(frame.body.size())), 4);
  out.push_back(static_cast<char>(frame.mode));
  out.push_back(0);
  PutLittleEndian(&out, frame.cmd, 2);
  PutLittleEndian(&out, frame.client_kind, 2);
  PutLittleEndian(&out, frame.status, 2);
  PutLittleEndian(&out, frame.cseq, 4);
  PutLittleEndian(&out, 0, 4);
  out += frame.body;
  return out;
}

void WireFrameReader::Feed(const char* bytes, size_t count) {
  if (!broken()) stream_.append(bytes, count);
}

std::optional<WireFrame> WireFrameReader::Next() {
  if (broken() || stream_.size() - offset_ < kWireHeaderBytes) return std::nullopt;
  const size_t h = offset_;
  if (stream_.compare(h, 2, "KO") != 0) {
    error_ = "bad magic";
  } else if (stream_[h + 2] != 1) {
    error_ = "bad version";
  } else if (stream_[h + 3] != 0 || stream_[h + 9] != 0 || LittleEndian(stream_, h + 20, 4) != 0) {
    error_ = "reserved bytes not zero";
  } else if (const uint8_t mode = static_cast<uint8_t>(stream_[h + 8]); mode != 1 && mode != 2 && mode != 9) {
    error_ = "bad mode " + std::to_string(mode);
  } else if (LittleEndian(stream_, h + 4, 4) > kMaxBody) {
    error_ = "body too large";
  }
  if (broken()) return std::nullopt;
  const uint32_t len = LittleEndian(stream_, h + 4, 4);
  // The body is still incomplete: 30 bytes buffered hold only 6 of a 10-byte body. offset_ stays
  // put, so the header is checked again next time.
  if (stream_.size() - h - kWireHeaderBytes < len) return std::nullopt;
  WireFrame frame;
  frame.mode = static_cast<uint8_t>(stream_[h + 8]);
  frame.cmd = static_cast<uint16_t>(LittleEndian(stream_, h + 10, 2));
  frame.client_kind = static_cast<uint16_t>(LittleEndian(stream_, h + 12, 2));
  frame.status = static_cast<uint16_t>(LittleEndian(stream_, h + 14, 2));
  frame.cseq = LittleEndian(stream_, h + 16, 4);
  frame.body = stream_.substr(h + kWireHeaderBytes, len);
  offset_ = h + kWireHeaderBytes + len;
  // Erasing moves the remaining bytes, so it waits until nothing remains or more than 1 MiB has
  // been consumed.
  if (offset_ == stream_.size() || offset_ > (1u << 20)) {
    stream_.erase(0, offset_);
    offset_ = 0;
  }
  return frame;
}

}  // namespace devserver
