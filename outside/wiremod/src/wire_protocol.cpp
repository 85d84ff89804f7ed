/*
 * Turns fields into frames and a received byte stream back into frames and fields, with numbers in
 * big-endian order whatever the machine uses.
 */
#include "wire_protocol.h"

namespace wiremod {

namespace {

uint32_t ReadBigEndian32(const char* bytes) {
  // Read as unsigned, since a signed char from 0x80 up would spread its sign over the higher
  // bytes. The bytes 00 00 01 02 give 258.
  const auto* b = reinterpret_cast<const unsigned char*>(bytes);
  return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

void AppendBigEndian32(std::string* out, uint32_t value) {
  const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                         static_cast<char>(value)};
  out->append(bytes, 4);
}

}  // namespace

PayloadWriter& PayloadWriter::U8(uint8_t value) {
  payload_.push_back(static_cast<char>(value));
  return *this;
}

PayloadWriter& PayloadWriter::U32(uint32_t value) {
  AppendBigEndian32(&payload_, value);
  return *this;
}

PayloadWriter& PayloadWriter::Bytes(const void* data, size_t size) {
  if (size > 0) payload_.append(static_cast<const char*>(data), size);
  return *this;
}

std::string PayloadWriter::Frame(uint8_t type) const {
  std::string frame;
  // Five header bytes: four of length and one of type. The length counts the payload alone.
  frame.reserve(5 + payload_.size());
  AppendBigEndian32(&frame, static_cast<uint32_t>(payload_.size()));
  frame.push_back(static_cast<char>(type));
  frame += payload_;
  return frame;
}

uint8_t PayloadReader::U8() {
  if (at_ + 1 > payload_.size()) {
    ok_ = false;
    return 0;
  }
  return static_cast<uint8_t>(payload_[at_++]);
}

uint32_t PayloadReader::U32() {
  // A failed read returns 0 and does not move, and ok_ stays false even if a shorter read succeeds
  // later.
  if (at_ + 4 > payload_.size()) {
    ok_ = false;
    return 0;
  }
  const uint32_t value = ReadBigEndian32(payload_.data() + at_);
  at_ += 4;
  return value;
}

std::string PayloadReader::Rest() {
  // The position never passes the end, so this gives an empty string when nothing is left.
  std::string rest = payload_.substr(at_);
  at_ = payload_.size();
  return rest;
}

bool FrameCutter::Feed(const char* data, size_t size, std::vector<Frame>* out) {
  pending_.append(data, size);
  size_t at = 0;
  while (pending_.size() - at >= 5) {
    const uint32_t length = ReadBigEndian32(pending_.data() + at);
    // Checked before the payload has arrived, so an oversized frame is not collected first.
    if (length > kMaxPayload) return false;
    // The incomplete frame waits for the next call. With 12 bytes pending and a length of 3, 8 are
    // cut and 4 stay.
    if (pending_.size() - at < 5 + size_t{length}) break;
    out->push_back(Frame{static_cast<uint8_t>(pending_[at + 4]), pending_.substr(at + 5, length)});
    at += 5 + length;
  }
  pending_.erase(0, at);
  return true;
}

}  // namespace wiremod
