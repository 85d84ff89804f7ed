/*
 * Carries a small record inside the picture itself, as a grid of black and white squares that
 * starts in the top left corner. Pack lays the stamp out as bytes, DrawStamp paints one square for
 * each bit, and ReadStamp samples the squares and checks the bytes before it fills in a stamp.
 * Both sides work the grid out from the width, so a picture has to be read at the size it was
 * drawn.
 */
#include "avgate/capture/camera_stamp.h"

#include <array>

namespace avgate {

namespace {

constexpr uint8_t kMarker = 0xA5;
constexpr int kBlack = 16, kWhite = 235;

// Byte 0 is the marker, 1 to 4 the sender_id, 5 to 8 the counter, 9 to 14 the low 48 bits of
// capture_ms, each high byte first, and 15 the XOR of the bytes before it.
std::array<uint8_t, kStampBits / 8> Pack(const CameraStamp& stamp) {
  std::array<uint8_t, kStampBits / 8> bytes{};
  bytes[0] = kMarker;
  for (int i = 0; i < 4; ++i) bytes[1 + i] = static_cast<uint8_t>(stamp.sender_id >> (24 - 8 * i));
  for (int i = 0; i < 4; ++i) bytes[5 + i] = static_cast<uint8_t>(stamp.counter >> (24 - 8 * i));
  for (int i = 0; i < 6; ++i) bytes[9 + i] = static_cast<uint8_t>(stamp.capture_ms >> (40 - 8 * i));
  uint8_t check = 0;
  for (int i = 0; i < 15; ++i) check = static_cast<uint8_t>(check ^ bytes[static_cast<size_t>(i)]);
  bytes[15] = check;
  return bytes;
}

int BlocksPerRow(int width) { return width / kStampBlock; }

}  // namespace

void DrawStamp(const CameraStamp& stamp, int width, const std::function<void(int x, int y, int luma)>& paint) {
  const auto bytes = Pack(stamp);
  const int per_row = BlocksPerRow(width);
  if (per_row <= 0) return;
  for (int bit = 0; bit < kStampBits; ++bit) {
    // The high bit of a byte comes first: 0xA5 starts white, black, white, black.
    const bool one = (bytes[static_cast<size_t>(bit / 8)] >> (7 - bit % 8)) & 1;
    const int x0 = bit % per_row * kStampBlock, y0 = bit / per_row * kStampBlock;
    for (int y = 0; y < kStampBlock; ++y) {
      for (int x = 0; x < kStampBlock; ++x) paint(x0 + x, y0 + y, one ? kWhite : kBlack);
    }
  }
}

bool ReadStamp(const LumaAt& luma, int width, int height, CameraStamp* stamp) {
  const int per_row = BlocksPerRow(width);
  // The row count is rounded up: 128 bits at 50 squares per row would take 3 rows.
  if (per_row <= 0 || (kStampBits + per_row - 1) / per_row * kStampBlock > height) return false;
  std::array<uint8_t, kStampBits / 8> bytes{};
  for (int bit = 0; bit < kStampBits; ++bit) {
    const int centre_x = bit % per_row * kStampBlock + kStampBlock / 2;
    const int centre_y = bit / per_row * kStampBlock + kStampBlock / 2;
    // The threshold is 125, midway between 16 and 235, and the centre lies farthest from the
    // neighbouring squares, so moderate blur or noise does not flip a bit.
    if (luma(centre_x, centre_y) > (kBlack + kWhite) / 2) {
      bytes[static_cast<size_t>(bit / 8)] =
          static_cast<uint8_t>(bytes[static_cast<size_t>(bit / 8)] | (0x80 >> (bit % 8)));
    }
  }
  uint8_t check = 0;
  for (int i = 0; i < 15; ++i) check = static_cast<uint8_t>(check ^ bytes[static_cast<size_t>(i)]);
  // The check byte alone is not enough: an all-black area reads as zeros, whose XOR is right, and
  // only the marker turns it down.
  if (bytes[0] != kMarker || check != bytes[15]) return false;
  CameraStamp read;
  for (int i = 0; i < 4; ++i) read.sender_id = (read.sender_id << 8) | bytes[static_cast<size_t>(1 + i)];
  for (int i = 0; i < 4; ++i) read.counter = (read.counter << 8) | bytes[static_cast<size_t>(5 + i)];
  for (int i = 0; i < 6; ++i) read.capture_ms = (read.capture_ms << 8) | bytes[static_cast<size_t>(9 + i)];
  *stamp = read;
  return true;
}

}  // namespace avgate
