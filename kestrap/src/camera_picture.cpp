/*
 * Turns one packed camera picture into tightly packed B, G, R rows. The input is checked first,
 * YUY2 is converted into a temporary buffer, and a final row-by-row copy flips and crops, so both
 * input formats share that step.
 */
#include "camera_picture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kestrap {
namespace {

uint8_t clamp255(int v) { return uint8_t(std::clamp(v, 0, 255)); }

// BT.601 integer conversion of one YUY2 row into B, G, R.
void yuy2RowToBgr(const uint8_t* in, uint8_t* out, int width) {
  for (int x = 0; x + 1 < width; x += 2, in += 4) {
    int d = in[1] - 128, e = in[3] - 128;
    for (int k = 0; k < 2; ++k) {
      // Video-range luma: Y = 235 with neutral chroma gives c = 219 and (298 * 219 + 128) >> 8 =
      // 255; the clamp catches sums outside a byte.
      int c = in[2 * k] - 16;
      *out++ = clamp255((298 * c + 516 * d + 128) >> 8);
      *out++ = clamp255((298 * c - 100 * d - 208 * e + 128) >> 8);
      *out++ = clamp255((298 * c + 409 * e + 128) >> 8);
    }
  }
}

}  // namespace

std::optional<BgrPicture> cameraToBgr(const KR_Frame& picture, bool linkMicCrop) {
  int w = picture.width, h = std::abs(picture.height);
  if (w <= 0 || h <= 0 || !picture.data[0] || w > 8192 || h > 8192) return std::nullopt;
  int bytesPerPixel = picture.format == KR_RAW_RGB24 ? 3 : picture.format == KR_RAW_YUY2 ? 2 : 0;
  // linesize[0] must hold the byte count of the whole picture, not of a row: 640 x 480 YUY2 needs
  // 614400.
  if (!bytesPerPixel || int64_t(picture.linesize[0]) != int64_t(w) * h * bytesPerPixel) return std::nullopt;
  if (bytesPerPixel == 2 && w % 2) return std::nullopt;

  std::vector<uint8_t> converted;
  const uint8_t* rows = picture.data[0];
  if (bytesPerPixel == 2) {
    converted.resize(size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) yuy2RowToBgr(rows + size_t(y) * w * 2, &converted[size_t(y) * w * 3], w);
    rows = converted.data();
  }
  BgrPicture out;
  int rowBytes = w * 3;
  // Rounded down to a whole pixel: for w = 642, 1926 / 4 = 481 becomes 480, so the copy starts at
  // pixel 160 and keeps 321.
  int keepFrom = linkMicCrop ? rowBytes / 4 / 3 * 3 : 0;
  int keep = linkMicCrop ? w / 2 * 3 : rowBytes;
  out.width = keep / 3;
  out.height = h;
  out.linesize = keep;
  out.pts = picture.pts;
  out.pixels.resize(size_t(keep) * h);
  bool bottomUp = picture.height <= 0;
  for (int y = 0; y < h; ++y) {
    int from = bottomUp ? h - 1 - y : y;
    std::memcpy(&out.pixels[size_t(y) * keep], rows + size_t(from) * rowBytes + keepFrom, keep);
  }
  return out;
}

}  // namespace kestrap
