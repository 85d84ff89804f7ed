// Camera pictures as the recorder queues them: packed 24-bit B, G, R rows, top row first,
// cut to their central half in link-mic mode.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "kestrap/kestrap.h"

namespace kestrap {

struct BgrPicture {
  int width = 0;
  int height = 0;
  int linesize = 0;
  int64_t pts = 0;
  std::vector<uint8_t> pixels;
};

// Converts one camera picture (raw type 2 YUY2 or 6 RGB24, byte count exactly width x
// |height| x 2 or 3); nullopt for anything else. A height of zero or below means the rows
// come bottom-up.
std::optional<BgrPicture> cameraToBgr(const KR_Frame& picture, bool linkMicCrop);

}  // namespace kestrap
