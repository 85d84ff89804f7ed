// The baseline side of a benchmark's ratio: the time one run of a plain operation takes,
// measured over enough runs to fill 50 ms.
#pragma once

#include <chrono>
#include <functional>

namespace vybench {

inline double NanosPerRun(const std::function<void()>& run) {
  using Clock = std::chrono::steady_clock;
  int runs = 1;
  for (;;) {
    const auto begun = Clock::now();
    for (int i = 0; i < runs; ++i) run();
    const double spent = std::chrono::duration<double, std::nano>(Clock::now() - begun).count();
    if (spent > 50e6) return spent / runs;
    runs *= 2;
  }
}

}  // namespace vybench
