// The end of a process within one deadline: the ends of its parts (threads to stop, devices to
// close, queues to run out) each run on a thread of its own, beside the others, and all are
// bounded by one deadline counted from the quit's beginning, so that the slowest part, not the
// sum of them, sets how long a quit takes. An end still running at the deadline is given up
// where it stands, told with the stage it had reached, and its thread is left to it; an end that
// keeps what the user would otherwise lose (a queue of writes to run out) may be given a time past
// the deadline of its own, and only it is waited for then. Each end's
// thread is made when the end is added and waits there: a thread made at the quit could wait
// behind a library load the dynamic loader holds its lock for. Free of Qt.
//
// Threads: any. An end's progress is told its stage from any thread the end hands its work to,
// for as long as the end runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace process_end {

using Clock = std::chrono::steady_clock;

// What an end is given: the one deadline, and where to say what it does now (for the line of an
// end given up).
class Progress {
 public:
  virtual ~Progress() = default;
  virtual Clock::time_point deadline() const = 0;
  virtual void stage(const std::string& doing) = 0;
};

using End = std::function<void(Progress& progress)>;

// What an end waits for when it hands work to another thread: set once there, when the work is
// done. Held through a shared_ptr by the work too, which may outlive a wait that gave up.
class Latch {
 public:
  void set();
  // True once set; false when `until` came first.
  bool waitUntil(Clock::time_point until);
  // No limit of its own: the end it serves is bounded, and given up, by the deadline.
  void wait();

 private:
  std::mutex lock_;
  std::condition_variable changed_;
  bool set_ = false;
};

struct GivenUp {
  std::string name;
  std::string stage;  // what it said last; empty when it said nothing
};

class Ending {
 public:
  explicit Ending(Clock::duration budget);
  // Ends never run are let go; one still running keeps what it uses.
  ~Ending();
  Ending(const Ending&) = delete;
  Ending& operator=(const Ending&) = delete;

  // The quit begins: the deadline is now and the budget. The first call counts.
  void begin(Clock::time_point now = Clock::now());
  // The deadline, the quit begun by this call when it had not been.
  Clock::time_point deadline();

  // Adds an end, given up at the deadline, or `overrun` after it; one added after run() began
  // never runs.
  void add(std::string name, End end, Clock::duration overrun = Clock::duration::zero());
  // Runs every end added, side by side, and returns once each has returned or passed the moment it
  // is given up at (the deadline begun here when the quit had not been): what was still running
  // then, in the order added. Runs once; a later call returns nothing.
  std::vector<GivenUp> run();

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace process_end
