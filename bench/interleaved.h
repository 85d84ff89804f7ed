// A benchmark and its baseline measured in alternating rounds, so that a busy machine slows
// both alike; each round's time per operation is kept and p50/p99 are reported for each side.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace vybench {

struct Percentiles {
  double p50 = 0;
  double p99 = 0;
};

inline Percentiles Summarise(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  auto at = [&](double q) { return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1))]; };
  return {at(0.5), at(0.99)};
}

// Runs rounds of each side, one after the other; a round runs `operations` operations and its
// time per operation in nanoseconds is one sample. Prints both sides, the ratio of p50 times
// (ours over the baseline's) and the speed as a fraction of the baseline's (its inverse).
inline void CompareInterleaved(const char* name, int rounds, int operations, const std::function<void(int)>& candidate,
                               const std::function<void(int)>& baseline) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> ours, theirs;
  auto time = [&](const std::function<void(int)>& side) {
    const auto begun = Clock::now();
    side(operations);
    return std::chrono::duration<double, std::nano>(Clock::now() - begun).count() / operations;
  };
  for (int round = 0; round < rounds; ++round) {
    ours.push_back(time(candidate));
    theirs.push_back(time(baseline));
  }
  const Percentiles a = Summarise(ours);
  const Percentiles b = Summarise(theirs);
  std::printf(
      "%s: %.0f ops/s (p50 %.0f ns, p99 %.0f ns); baseline %.0f ops/s (p50 %.0f ns, p99 %.0f ns); "
      "ratio p50 %.2f; speed %.2fx of the baseline\n",
      name, 1e9 / a.p50, a.p50, a.p99, 1e9 / b.p50, b.p50, b.p99, a.p50 / b.p50, b.p50 / a.p50);
}

}  // namespace vybench
