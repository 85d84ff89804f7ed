/*
 * Hands closures from other threads to one serving thread. RunAndWait stores the closure in
 * queued_ under lock_, writes a byte to the pipe and blocks on a future until RunQueued, on the
 * serving thread, has run it.
 */
#include "peer/command_queue.h"

#include <fcntl.h>
#include <unistd.h>

#include <future>
#include <memory>
#include <stdexcept>

namespace devserver {

CommandQueue::CommandQueue() {
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("cannot open a pipe");
}

CommandQueue::~CommandQueue() {
  ::close(pipe_[0]);
  ::close(pipe_[1]);
}

void CommandQueue::RunAndWait(std::function<void()> command) {
  auto done = std::make_shared<std::promise<void>>();
  std::future<void> finished = done->get_future();
  {
    std::lock_guard<std::mutex> lock(lock_);
    queued_.push_back([command = std::move(command), done] {
      command();
      done->set_value();
    });
  }
  Wake();
  finished.get();
}

void CommandQueue::Wake() {
  const char byte = 1;
  if (::write(pipe_[1], &byte, 1) < 0) {
    // EAGAIN: the pipe is full, so the serving thread wakes anyway.
  }
}

void CommandQueue::RunQueued() {
  char drain[64];
  // Drained before the swap: a command queued later leaves a fresh byte, so the next poll returns
  // at once.
  while (::read(pipe_[0], drain, sizeof drain) > 0) {
  }
  std::vector<std::function<void()>> commands;
  {
    std::lock_guard<std::mutex> lock(lock_);
    commands.swap(queued_);
  }
  for (auto& command : commands) command();
}

}  // namespace devserver
