// A benchmark and its baseline measured in alternating rounds, so that a busy machine slows
// both alike; each round's time per operation is kept and p50/p99 are reported for each side.
// A comparison may run in several series (each figure is then the median of the series' figures,
// so one disturbed series does not decide it), and may show CPU time beside wall time, for sides
// that spread their work over different numbers of threads: wall time alone flatters the side
// with more threads.
#pragma once

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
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

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The CPU time this process has used, all its threads (ended ones included), in nanoseconds.
inline double ProcessCpuNanos() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e9 + static_cast<double>(now.tv_nsec);
}

struct Comparison {
  int rounds = 100;    // per series, of each side
  int operations = 1;  // per round: a sample is the round's time over this
  int series = 1;      // figures are the medians over the series
  bool cpu = false;    // also time each round by CPU clocks, below
  // Untimed, before each timed round of either side (to put back what a round uses up).
  std::function<void()> before;
  // The CPU used so far by each side's work, in nanoseconds; this process's by default. A side
  // whose work runs in other processes reads theirs too.
  std::function<double()> candidateCpu = ProcessCpuNanos;
  std::function<double()> baselineCpu = ProcessCpuNanos;
};

// A round of one side that times itself: runs `operations` operations and returns the wall
// time in nanoseconds that counts (for instance up to an answer's arrival on another thread,
// without the waking of the thread that waits for it).
using TimedSide = std::function<double(int)>;

// Runs `how.rounds` rounds of each side, one after the other, in each of `how.series` series.
// Prints both sides' p50 and p99 per operation (wall time, and CPU time when asked), the ratio
// of p50 times (ours over the baseline's) and the speed as a fraction of the baseline's (its
// inverse).
inline void CompareTimed(const char* name, const Comparison& how, const TimedSide& candidate,
                         const TimedSide& baseline) {
  struct Series {
    Percentiles ours, theirs, oursCpu, theirsCpu;
  };
  std::vector<Series> all;
  for (int s = 0; s < how.series; ++s) {
    std::vector<double> ours, theirs, oursCpu, theirsCpu;
    auto time = [&](const TimedSide& side, const std::function<double()>& cpuClock, std::vector<double>& wall,
                    std::vector<double>& cpu) {
      if (how.before) how.before();
      const double cpuBegun = how.cpu ? cpuClock() : 0;
      wall.push_back(side(how.operations) / how.operations);
      if (how.cpu) cpu.push_back((cpuClock() - cpuBegun) / how.operations);
    };
    for (int round = 0; round < how.rounds; ++round) {
      time(candidate, how.candidateCpu, ours, oursCpu);
      time(baseline, how.baselineCpu, theirs, theirsCpu);
    }
    Series one{Summarise(ours), Summarise(theirs), {}, {}};
    if (how.cpu) {
      one.oursCpu = Summarise(oursCpu);
      one.theirsCpu = Summarise(theirsCpu);
    }
    all.push_back(one);
  }
  auto median = [&](auto pick) {
    std::vector<double> values;
    for (const Series& s : all) values.push_back(pick(s));
    return Median(values);
  };
  const double a50 = median([](const Series& s) { return s.ours.p50; });
  const double a99 = median([](const Series& s) { return s.ours.p99; });
  const double b50 = median([](const Series& s) { return s.theirs.p50; });
  const double b99 = median([](const Series& s) { return s.theirs.p99; });
  const double ratio = median([](const Series& s) { return s.ours.p50 / s.theirs.p50; });
  std::string cpu;
  if (how.cpu) {
    char text[200];
    std::snprintf(
        text, sizeof text, "; CPU p50 %.0f ns, p99 %.0f ns; baseline CPU p50 %.0f ns, p99 %.0f ns; CPU ratio p50 %.2f",
        median([](const Series& s) { return s.oursCpu.p50; }), median([](const Series& s) { return s.oursCpu.p99; }),
        median([](const Series& s) { return s.theirsCpu.p50; }),
        median([](const Series& s) { return s.theirsCpu.p99; }),
        median([](const Series& s) { return s.oursCpu.p50 / s.theirsCpu.p50; }));
    cpu = text;
  }
  std::string series;
  if (how.series > 1) series = "; median of " + std::to_string(how.series) + " series";
  std::printf(
      "%s: %.0f ops/s (p50 %.0f ns, p99 %.0f ns); baseline %.0f ops/s (p50 %.0f ns, p99 %.0f ns); "
      "ratio p50 %.2f; speed %.2fx of the baseline%s%s\n",
      name, 1e9 / a50, a50, a99, 1e9 / b50, b50, b99, ratio, 1 / ratio, cpu.c_str(), series.c_str());
  std::fflush(stdout);
}

// The same for sides timed from their start to their return.
inline void Compare(const char* name, const Comparison& how, const std::function<void(int)>& candidate,
                    const std::function<void(int)>& baseline) {
  auto timed = [](const std::function<void(int)>& side) {
    return [side](int operations) {
      const auto begun = std::chrono::steady_clock::now();
      side(operations);
      return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - begun).count();
    };
  };
  CompareTimed(name, how, timed(candidate), timed(baseline));
}

// One series of wall-time rounds.
inline void CompareInterleaved(const char* name, int rounds, int operations, const std::function<void(int)>& candidate,
                               const std::function<void(int)>& baseline) {
  Comparison how;
  how.rounds = rounds;
  how.operations = operations;
  Compare(name, how, candidate, baseline);
}

}  // namespace vybench
