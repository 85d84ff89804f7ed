/*
 * Records what a renderer presents, as sizes, times and checksums in place of pixels, so that
 * tests can compare pictures later. Present runs on the presenting thread and appends under lock_;
 * pictures and WaitFor read the list under the same lock from other threads. Nothing is ever
 * removed, so counts only grow.
 */
#include "avgate/render/capture_target.h"

namespace avgate {

// Only the first width bytes of each row count, so the same picture gives the same sum whatever
// its line size or padding. The unsigned arithmetic wraps by design.
uint32_t PlaneChecksum(const uint8_t* plane, int linesize, int width, int rows) {
  uint32_t hash = 2166136261u;
  for (int row = 0; row < rows; ++row) {
    const uint8_t* line = plane + static_cast<size_t>(row) * static_cast<size_t>(linesize);
    for (int x = 0; x < width; ++x) hash = (hash ^ line[x]) * 16777619u;
  }
  return hash;
}

CaptureTarget::CaptureTarget()
    : target_([this](const uint8_t* const planes[3], const int linesizes[3], int width, int height, int64_t pts) {
        Present(planes, linesizes, width, height, pts);
      }) {}

void CaptureTarget::Present(const uint8_t* const planes[3], const int linesizes[3], int width, int height,
                            int64_t pts) {
  CapturedPicture picture;
  picture.width = width;
  picture.height = height;
  picture.pts = pts;
  picture.presented_us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  // The planes are summed before the lock is taken, so readers do not wait for it. Chroma is half
  // size both ways: 320x240 gives 160x120.
  picture.y_checksum = PlaneChecksum(planes[0], linesizes[0], width, height);
  picture.u_checksum = PlaneChecksum(planes[1], linesizes[1], width / 2, height / 2);
  picture.v_checksum = PlaneChecksum(planes[2], linesizes[2], width / 2, height / 2);
  picture.linesizes = {linesizes[0], linesizes[1], linesizes[2]};
  std::lock_guard<std::mutex> hold(lock_);
  pictures_.push_back(picture);
  changed_.notify_all();
}

std::vector<CapturedPicture> CaptureTarget::pictures() {
  std::lock_guard<std::mutex> hold(lock_);
  return pictures_;
}

// Returns at once when count pictures are already there, and false if the limit passes first.
bool CaptureTarget::WaitFor(size_t count, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> hold(lock_);
  return changed_.wait_for(hold, limit, [&] { return pictures_.size() >= count; });
}

}  // namespace avgate
