/*
 * Wraps std::thread, with a thread-local pointer leading code under Run back to its object.
 */
#include "thread.h"

#include <system_error>

namespace vybase {
namespace {
thread_local Thread* t_current = nullptr;
}

Thread::~Thread() { Join(); }

int Thread::Start() {
  if (running_) return -1;
  try {
    thread_ = std::thread([this] {
      t_current = this;
      Run();
      t_current = nullptr;
    });
  } catch (const std::system_error&) {
    return -1;
  }
  // Set only once a thread exists, since joining an empty std::thread throws.
  running_ = true;
  return 0;
}

void Thread::Join() {
  if (!running_) return;
  thread_.join();
  running_ = false;
}

Thread* Thread::Current() { return t_current; }

}  // namespace vybase
