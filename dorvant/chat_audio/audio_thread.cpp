#include "audio_thread.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace chat_audio {

struct AudioThread::State {
  std::mutex lock;
  std::condition_variable changed;
  std::multimap<Clock::time_point, Task> tasks;  // by time, in the order given for the same time
  bool ending = false;
  bool ended = false;

  void run() {
    std::unique_lock<std::mutex> hold(lock);
    for (;;) {
      if (tasks.empty()) {
        if (ending) break;
        changed.wait(hold);
        continue;
      }
      auto first = tasks.begin();
      if (!ending && first->first > Clock::now()) {
        changed.wait_until(hold, first->first);
        continue;
      }
      Task task = std::move(first->second);
      tasks.erase(first);
      hold.unlock();
      task();
      hold.lock();
    }
    ended = true;
    changed.notify_all();
  }
};

AudioThread::AudioThread() : state_(std::make_shared<State>()) {
  // The state goes with the last of the thread and this object: a thread left busy at the end
  // still finds it.
  std::thread([state = state_] { state->run(); }).detach();
}

AudioThread::~AudioThread() { end(Clock::duration::zero()); }

void AudioThread::post(Task task) { postAt(Clock::now(), std::move(task)); }

void AudioThread::postAt(Clock::time_point when, Task task) {
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    // Given after the thread ended, it stays with the state, never run, and so does what it holds
    // (what a device still open may call).
    state_->tasks.emplace(when, std::move(task));
  }
  state_->changed.notify_all();
}

bool AudioThread::end(Clock::duration deadline) {
  std::unique_lock<std::mutex> hold(state_->lock);
  state_->ending = true;
  state_->changed.notify_all();
  return state_->changed.wait_for(hold, deadline, [this] { return state_->ended; });
}

}  // namespace chat_audio
