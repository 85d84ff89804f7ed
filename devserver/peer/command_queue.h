// Commands for a serving thread that sleeps in poll(): queued from any thread, the serving thread
// woken through a pipe, then run there in order. The pipe's read end is polled with the sockets.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace devserver {

class CommandQueue {
 public:
  // Throws std::runtime_error when it cannot open the pipe.
  CommandQueue();
  ~CommandQueue();
  CommandQueue(const CommandQueue&) = delete;
  CommandQueue& operator=(const CommandQueue&) = delete;

  // For poll: readable when the serving thread should look again.
  int wake_fd() const { return pipe_[0]; }
  // Any other thread: queues command, wakes the serving thread and waits until command ran.
  void RunAndWait(std::function<void()> command);
  // Any thread: makes the serving thread's poll return.
  void Wake();
  // Serving thread: empties the pipe and runs the queued commands.
  void RunQueued();

 private:
  int pipe_[2] = {-1, -1};
  std::mutex lock_;
  std::vector<std::function<void()>> queued_;
};

}  // namespace devserver
