/*
 * Writes and parses length-prefixed frames; the reader keeps a partial frame until later bytes
 * complete it.
 */
#include "media/media_frame.h"

namespace devserver {

void PutU32(std::string* out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<char>((value >> shift) & 0xFF));
}

bool GetU32(const std::string& bytes, size_t at, uint32_t* value) {
  if (bytes.size() < at + 4) return false;
  *value = 0;
  // Without the unsigned cast a byte such as 0x80 could sign-extend and overwrite the higher
  // bytes.
  for (size_t i = 0; i < 4; ++i) *value = (*value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return true;
}

std::string EncodeMediaFrame(uint8_t type, const std::string& payload) {
  std::string frame;
  PutU32(&frame, static_cast<uint32_t>(payload.size()));
  frame.push_back(static_cast<char>(type));
  return frame + payload;
}

bool MediaFrameReader::Append(const char* data, size_t size, std::vector<MediaFrame>* frames) {
  buffer_.append(data, size);
  size_t used = 0;
  uint32_t length = 0;
  while (GetU32(buffer_, used, &length)) {
    // Tested on the length alone, before the payload is waited for. After false the buffer is left
    // uncut, so the reader is finished.
    if (length > kMaxMediaPayload) return false;
    if (buffer_.size() < used + 5 + length) break;
    frames->push_back({static_cast<uint8_t>(buffer_[used + 4]), buffer_.substr(used + 5, length)});
    used += 5 + length;
  }
  buffer_.erase(0, used);
  return true;
}

}  // namespace devserver
