// The stamp a synthetic camera draws on each picture: 128 bits as 16 x 16 luma blocks, black
// for 0 and white for 1, row by row from the top left: a marker byte, the sender id, the
// picture's counter, its capture time in milliseconds (48 bits) and a check byte. Blocks this
// large survive scaling and video coding, so the stamp is read back after a round trip.
#pragma once

#include <cstdint>
#include <functional>

namespace avgate {

struct CameraStamp {
  uint32_t sender_id = 0;
  uint32_t counter = 0;
  uint64_t capture_ms = 0;  // 48 bits of wall-clock milliseconds
};

constexpr int kStampBlock = 16;
constexpr int kStampBits = 128;

// Luma of the pixel at x, y (0 top left).
using LumaAt = std::function<int(int x, int y)>;
// Paints the stamp by calling paint for each block's pixels with 16 (black) or 235 (white).
void DrawStamp(const CameraStamp& stamp, int width, const std::function<void(int x, int y, int luma)>& paint);
// False when the picture carries no readable stamp.
bool ReadStamp(const LumaAt& luma, int width, int height, CameraStamp* stamp);

}  // namespace avgate
