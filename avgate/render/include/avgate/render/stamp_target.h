// A render target that reads the stamp of every picture it is shown (a synthetic camera's, see
// camera_stamp.h): how many came, whose, whether their counters rose, and when the first one
// was shown. Pictures without a readable stamp are not counted. A player that outlives it
// presents into nothing (detachable_target.h).
//
// Threads: present on the engine's video thread; the readers on any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "avgate/capture/camera_stamp.h"
#include "avgate/render/detachable_target.h"

namespace avgate {

class StampTarget {
 public:
  StampTarget() = default;
  StampTarget(const StampTarget&) = delete;
  StampTarget& operator=(const StampTarget&) = delete;

  VyRenderTarget* target() { return target_.target(); }
  std::vector<CameraStamp> stamps() {
    std::lock_guard<std::mutex> hold(lock_);
    return stamps_;
  }
  // "COUNT SENDER RISING": the pictures read, the last one's sender (0 for none) and 1 when
  // every counter rose over the one before.
  std::string Summary() {
    std::lock_guard<std::mutex> hold(lock_);
    bool rising = true;
    for (size_t i = 1; i < stamps_.size(); ++i) rising &= stamps_[i].counter > stamps_[i - 1].counter;
    return std::to_string(stamps_.size()) + " " + std::to_string(stamps_.empty() ? 0 : stamps_.back().sender_id) + " " +
           (rising ? "1" : "0");
  }
  // Wall-clock microseconds of the first stamped picture, 0 before it.
  int64_t FirstShownUs() {
    std::lock_guard<std::mutex> hold(lock_);
    return first_shown_us_;
  }
  void Clear() {
    std::lock_guard<std::mutex> hold(lock_);
    stamps_.clear();
    first_shown_us_ = 0;
  }

 private:
  void Present(const uint8_t* const planes[3], const int linesizes[3], int width, int height) {
    CameraStamp stamp;
    const auto luma = [&](int x, int y) { return int(planes[0][y * linesizes[0] + x]); };
    if (!ReadStamp(luma, width, height, &stamp)) return;
    std::lock_guard<std::mutex> hold(lock_);
    if (first_shown_us_ == 0)
      first_shown_us_ =
          std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
              .count();
    stamps_.push_back(stamp);
  }

  std::mutex lock_;
  std::vector<CameraStamp> stamps_;
  int64_t first_shown_us_ = 0;
  // Last: it is let go first, before what it draws into.
  DetachableTarget target_{[this](const uint8_t* const planes[3], const int linesizes[3], int width, int height,
                                  int64_t) { Present(planes, linesizes, width, height); }};
};

}  // namespace avgate
