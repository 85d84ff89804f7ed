// The life of a device record around its stream: -1 while being made (or broken), 0 made and
// stopped, 1 running. The state is read by the stream's callback under the same lock, so a
// stop never cuts a callback in the middle.
#pragma once

#include <mutex>

#include "avgate/capture/audio_devices.h"

namespace avgate {

class StreamState {
 public:
  static constexpr int kCreating = -1, kStopped = 0, kRunning = 1;

  std::mutex& lock() { return lock_; }
  // Under lock().
  bool running() const { return state_ == kRunning; }

  void MarkMade() {
    std::lock_guard<std::mutex> hold(lock_);
    state_ = kStopped;
  }
  // From stopped: running first, so that the stream's first callback finds it so; back to
  // stopped when the stream does not start. False when refused or failed.
  bool Start(AudioStream& stream) {
    if (!Move(kStopped, kRunning)) return false;
    if (stream.Start()) return true;
    Move(kRunning, kStopped);
    return false;
  }
  // From running; the stream's Stop waits for a callback under way.
  bool Stop(AudioStream& stream) {
    if (!Move(kRunning, kStopped)) return false;
    stream.Stop();
    return true;
  }
  bool stopped() {
    std::lock_guard<std::mutex> hold(lock_);
    return state_ == kStopped;
  }

 private:
  bool Move(int from, int to) {
    std::lock_guard<std::mutex> hold(lock_);
    if (state_ != from) return false;
    state_ = to;
    return true;
  }

  std::mutex lock_;
  int state_ = kCreating;
};

}  // namespace avgate
