/*
 * Gives a Worker's thread its name and its end, joined or detached, and adds sleeps and a
 * microsecond wall clock that follows system time changes.
 */
#include "sync.h"

#include <pthread.h>

namespace kestrap {

void nameCurrentThread(const std::string& name) { pthread_setname_np(pthread_self(), name.substr(0, 15).c_str()); }

Worker::~Worker() {
  if (thread_.joinable()) thread_.join();
}

void Worker::start(const std::string& name, std::function<void()> body) {
  // The closure owns name and body, so the caller's arguments may go away. Assigning to a thread_
  // that is still joinable ends the process.
  thread_ = std::thread([name, body = std::move(body)] {
    nameCurrentThread(name);
    body();
  });
}

void Worker::join() {
  if (thread_.joinable()) thread_.join();
}

void Worker::abandon() {
  if (thread_.joinable()) thread_.detach();
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
void sleepUs(int us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }

int64_t wallClockUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace kestrap
