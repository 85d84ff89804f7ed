// The chat audio thread: a thread of its own for the device work of the chat windows' sounds
// (the media engine's module loaded, speakers and microphones opened, played and closed), so
// that neither the UI thread nor the agent thread ever waits for a device. It runs what it is
// given one task at a time, each at or after the time it was given for, in that order. Its end
// runs what it still holds, the timed tasks at once; a thread still busy at the deadline (a
// device that does not return) is left to end on its own. Free of Qt.
//
// Threads: any; its tasks may post further tasks.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace chat_audio {

class AudioThread {
 public:
  using Clock = std::chrono::steady_clock;
  using Task = std::function<void()>;

  AudioThread();
  // Ends as end() does, with no time to wait.
  ~AudioThread();
  AudioThread(const AudioThread&) = delete;
  AudioThread& operator=(const AudioThread&) = delete;

  // Runs the task after those given before it; one given once the thread ended never runs.
  void post(Task task);
  void postAt(Clock::time_point when, Task task);
  // Runs what the thread holds and ends it; true when that was done within the deadline.
  bool end(Clock::duration deadline);

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace chat_audio
