// A render target that records what it is shown, for tests and benchmarks: each picture's
// size, pts, the wall-clock time it was presented and checksums of its visible planes. A player
// that outlives it presents into nothing (detachable_target.h).
//
// Threads: present on the engine's video thread; the readers on any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "avgate/render/detachable_target.h"

namespace avgate {

struct CapturedPicture {
  int width = 0;
  int height = 0;
  int64_t pts = 0;
  int64_t presented_us = 0;
  uint32_t y_checksum = 0;  // of the visible width of each row
  uint32_t u_checksum = 0;
  uint32_t v_checksum = 0;
  std::vector<int> linesizes;
};

// FNV-1a over width bytes of rows rows, linesize apart.
uint32_t PlaneChecksum(const uint8_t* plane, int linesize, int width, int rows);

class CaptureTarget {
 public:
  CaptureTarget();
  CaptureTarget(const CaptureTarget&) = delete;
  CaptureTarget& operator=(const CaptureTarget&) = delete;
  VyRenderTarget* target() { return target_.target(); }
  std::vector<CapturedPicture> pictures();
  bool WaitFor(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10));

 private:
  void Present(const uint8_t* const planes[3], const int linesizes[3], int width, int height, int64_t pts);

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<CapturedPicture> pictures_;
  DetachableTarget target_;  // last: it is let go first, before what it draws into
};

}  // namespace avgate
