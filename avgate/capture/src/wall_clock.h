// Wall-clock time in microseconds since the epoch: the time base of every capture and play stamp,
// so pictures and sound from different devices and processes compare directly. Any thread.
#pragma once

#include <chrono>
#include <cstdint>

namespace avgate {

inline int64_t WallMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace avgate
