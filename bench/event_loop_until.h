// Waiting helpers of the benchmarks that drive agents on this thread's event loop.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace vybench {

// The wall clock in microseconds, the clock the virtual devices stamp what they play.
inline int64_t WallMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Runs the event loop until condition holds; false after limit.
inline bool Until(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace vybench
