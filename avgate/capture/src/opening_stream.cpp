/*
 * Lets a device stream be started, stopped and closed while another thread is still opening it.
 * Begin launches that thread, which brings its result to Opened; until then Start and Stop only
 * record the wish in start_asked_. Where both locks are needed, calls_ is taken before lock_, and
 * lock_ is let go before any call into the stream, whose callback may want it.
 */
#include "opening_stream.h"

#include <pthread.h>

#include <thread>
#include <utility>

#include "avgate/media_log.h"

namespace avgate {

std::shared_ptr<OpeningStream> OpeningStream::Begin(Open open, std::string what) {
  // The opening thread holds a share of its own, so the object outlives an owner that has let go.
  std::shared_ptr<OpeningStream> self(new OpeningStream(std::move(what)));
  // Nobody joins it: it may never come back from the device layer.
  std::thread([self, open = std::move(open)] {
    pthread_setname_np(pthread_self(), "sound open");
    self->Opened(open());
  }).detach();
  return self;
}

void OpeningStream::Opened(std::unique_ptr<AudioStream> stream) {
  {
    std::lock_guard<std::mutex> calls(calls_);
    bool start = false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      if (closed_) {
        // Its owner is gone: closed below without a callback.
      } else if (!stream) {
        phase_ = Phase::kFailed;
        log_print(kLogError, "[audio] %s cannot be opened\n", what_.c_str());
      } else {
        stream_ = std::move(stream);
        start = start_asked_;
        phase_ = start ? Phase::kRunning : Phase::kStopped;
      }
    }
    // Still holds something only when the stream came after Close; otherwise it was moved away or
    // null.
    stream.reset();
    // phase_ is already kRunning, as the first callback may come before Start returns.
    if (start && !stream_->Start()) {
      std::lock_guard<std::mutex> hold(lock_);
      phase_ = Phase::kStopped;
      log_print(kLogError, "[audio] %s opened and would not start\n", what_.c_str());
    }
    std::lock_guard<std::mutex> hold(lock_);
    // Set after the asked start was tried, so a waiter finds the phase that came of it.
    settled_ = true;
  }
  opened_.notify_all();
}

bool OpeningStream::Start() {
  std::lock_guard<std::mutex> calls(calls_);
  {
    std::lock_guard<std::mutex> hold(lock_);
    switch (phase_) {
      case Phase::kOpening: start_asked_ = true; return true;
      case Phase::kStopped: phase_ = Phase::kRunning; break;  // before the first callback
      case Phase::kRunning:
      case Phase::kFailed: return false;
    }
  }
  // Read without lock_: holding calls_ keeps Close from moving stream_ away.
  if (stream_->Start()) return true;
  std::lock_guard<std::mutex> hold(lock_);
  phase_ = Phase::kStopped;
  return false;
}

bool OpeningStream::Stop() {
  std::lock_guard<std::mutex> calls(calls_);
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (phase_ == Phase::kOpening) return std::exchange(start_asked_, false);
    if (phase_ != Phase::kRunning) return false;
    phase_ = Phase::kStopped;
  }
  stream_->Stop();  // waits for a callback under way, which finds it stopped
  return true;
}

void OpeningStream::Close() {
  Stop();
  // Declared outside the block, so the stream is destroyed after both locks are released.
  std::unique_ptr<AudioStream> closing;
  {
    std::lock_guard<std::mutex> calls(calls_);
    std::lock_guard<std::mutex> hold(lock_);
    closed_ = true;
    start_asked_ = false;
    closing = std::move(stream_);
  }
}

OpeningStream::Phase OpeningStream::phase() {
  std::lock_guard<std::mutex> hold(lock_);
  return phase_;
}

bool OpeningStream::WaitOpened(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> hold(lock_);
  return opened_.wait_for(hold, limit, [&] { return settled_ || closed_; });
}

}  // namespace avgate
