// A device stream opened on a thread of its own ("sound open"), so that whoever makes it never
// waits for a device layer that is slow to open or never returns (a sound server that does not
// answer). A start asked while it opens starts it once it is open, and a stop asked meanwhile
// takes that back. Close lets it go at once: an open stream is stopped and closed there and then,
// one still opening is closed by its opening thread when (if ever) the opening returns, never
// started, so its callback never runs for an owner that is gone.
//
// Threads: Start, Stop, Close and phase from the owner's threads; the opening on its own thread.
// The stream's callback reads running() under lock(), which nothing holds while it calls into
// the stream: a stop never cuts a callback in the middle, nor waits for one that waits for the
// lock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "avgate/capture/audio_devices.h"

namespace avgate {

// How long a caller that needs its device open before it goes on (a chat's sound, a voice
// message's microphone) waits for it: a device that never opens fails it then.
constexpr std::chrono::seconds kNeededOpenDeadline{5};

class OpeningStream {
 public:
  // kStopped: open and not running (made so, stopped, or its start failed); kFailed: it could
  // not be opened.
  enum class Phase { kOpening, kStopped, kRunning, kFailed };
  using Open = std::function<std::unique_ptr<AudioStream>()>;

  // what: the stream as the log names it.
  static std::shared_ptr<OpeningStream> Begin(Open open, std::string what);

  // True when it runs now or will once open; false when it runs already, could not be opened or
  // would not start.
  bool Start();
  // True when it ran, or a start was asked while it opens.
  bool Stop();
  void Close();
  Phase phase();
  // Waits until the opening has ended (open or failed, and a start asked meanwhile made), up to
  // the limit (false then).
  bool WaitOpened(std::chrono::milliseconds limit);

  std::mutex& lock() { return lock_; }
  // Under lock().
  bool running() const { return phase_ == Phase::kRunning; }

 private:
  explicit OpeningStream(std::string what) : what_(std::move(what)) {}
  void Opened(std::unique_ptr<AudioStream> stream);

  const std::string what_;
  // Held around every call into the stream, so that starts, stops and closes come one at a time.
  std::mutex calls_;
  std::mutex lock_;  // guards the fields below
  std::condition_variable opened_;
  Phase phase_ = Phase::kOpening;
  bool start_asked_ = false;
  bool closed_ = false;
  bool settled_ = false;  // the opening and a start asked meanwhile are done
  std::unique_ptr<AudioStream> stream_;
};

}  // namespace avgate
