// The signalling frame as the service sees it, with a strict reader: a frame that breaks any
// rule of the header is an error, never guessed around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace devserver {

struct WireFrame {
  uint8_t mode = 0;
  uint16_t cmd = 0;
  uint16_t client_kind = 0;
  uint16_t status = 0;
  uint32_t cseq = 0;
  std::string body;
};

constexpr size_t kWireHeaderBytes = 24;

// Header (magic "KO", version 1, reserved bytes zero, little-endian fields) and body.
// len_override, when set, is written in place of the body's length.
std::string EncodeWireFrame(const WireFrame& frame, std::optional<uint32_t> len_override = std::nullopt);

// Cuts frames out of a byte stream. After the first broken header it stops for good.
class WireFrameReader {
 public:
  static constexpr uint32_t kMaxBody = 16u * 1024 * 1024;

  void Feed(const char* bytes, size_t count);
  // The next complete frame, if any.
  std::optional<WireFrame> Next();
  bool broken() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  std::string stream_;
  size_t offset_ = 0;
  std::string error_;
};

}  // namespace devserver
