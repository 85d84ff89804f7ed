/*
 * Runs the ends side by side on detached threads that share one State. add() starts a thread that
 * sleeps until run() sets going or the destructor sets letGo; run() then sleeps on the same
 * condition variable until each slot is done or past its time. The Ending and each thread hold the
 * State by shared_ptr, and its one mutex guards the flags, the list of slots and what the slots
 * report.
 */
#include "process_end.h"

#include <algorithm>
#include <thread>
#include <utility>

namespace process_end {

namespace {

// The name and overrun are set before the slot is shared; stage and done change afterwards, under
// the State's lock.
struct Slot {
  std::string name;
  Clock::duration overrun;
  std::string stage;
  bool done = false;
};

}  // namespace

// Shared with every end's thread: a thread given up still finds it.
struct Ending::State {
  explicit State(Clock::duration b) : budget(b) {}

  std::mutex lock;
  std::condition_variable changed;
  const Clock::duration budget;
  bool begun = false;
  Clock::time_point deadline;  // set once, before the ends go
  bool going = false;          // run() began: the ends' threads run them
  bool letGo = false;          // the Ending went without running them
  bool ran = false;
  std::vector<std::shared_ptr<Slot>> slots;

  // The caller holds the lock. Later calls change nothing, so the deadline stays as first set.
  void beginHeld(Clock::time_point now) {
    if (begun) return;
    begun = true;
    deadline = now + budget;
  }
};

namespace {

// Lives on the stack of the end's thread and holds references, so work handed to another thread
// must not use it after the end returns.
class SlotProgress final : public Progress {
 public:
  SlotProgress(std::mutex& lock, Clock::time_point deadline, Slot& slot)
      : lock_(lock), deadline_(deadline), slot_(slot) {}
  Clock::time_point deadline() const override { return deadline_; }
  void stage(const std::string& doing) override {
    std::lock_guard<std::mutex> hold(lock_);
    slot_.stage = doing;
  }

 private:
  std::mutex& lock_;
  const Clock::time_point deadline_;
  Slot& slot_;
};

}  // namespace

void Latch::set() {
  {
    std::lock_guard<std::mutex> hold(lock_);
    set_ = true;
  }
  changed_.notify_all();
}

bool Latch::waitUntil(Clock::time_point until) {
  std::unique_lock<std::mutex> hold(lock_);
  return changed_.wait_until(hold, until, [this] { return set_; });
}

void Latch::wait() {
  std::unique_lock<std::mutex> hold(lock_);
  changed_.wait(hold, [this] { return set_; });
}

Ending::Ending(Clock::duration budget) : state_(std::make_shared<State>(budget)) {}

Ending::~Ending() {
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    if (!state_->going) state_->letGo = true;
  }
  state_->changed.notify_all();
}

void Ending::begin(Clock::time_point now) {
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->beginHeld(now);
}

Clock::time_point Ending::deadline() {
  std::lock_guard<std::mutex> hold(state_->lock);
  state_->beginHeld(Clock::now());
  return state_->deadline;
}

void Ending::add(std::string name, End end, Clock::duration overrun) {
  auto slot = std::make_shared<Slot>();
  slot->name = std::move(name);
  slot->overrun = overrun;
  {
    std::lock_guard<std::mutex> hold(state_->lock);
    if (state_->going || state_->ran) return;
    state_->slots.push_back(slot);
  }
  std::thread([state = state_, slot, end = std::move(end)] {
    Clock::time_point deadline;
    {
      std::unique_lock<std::mutex> hold(state->lock);
      state->changed.wait(hold, [&state] { return state->going || state->letGo; });
      // Tests going, not letGo: an end runs only if run() began.
      if (!state->going) return;
      deadline = state->deadline;
    }
    SlotProgress progress(state->lock, deadline, *slot);
    // Called without the lock, which stage() takes itself and run() needs to look at the other
    // slots.
    end(progress);
    {
      std::lock_guard<std::mutex> hold(state->lock);
      slot->done = true;
    }
    state->changed.notify_all();
  }).detach();
}

std::vector<GivenUp> Ending::run() {
  std::unique_lock<std::mutex> hold(state_->lock);
  if (state_->ran) return {};
  state_->ran = true;
  state_->beginHeld(Clock::now());
  state_->going = true;
  state_->changed.notify_all();
  // Each end is waited for until it returns or its own moment passes; the run wakes at each such
  // moment still ahead, so that an end given time past the deadline holds the run only while it
  // still runs.
  for (;;) {
    const Clock::time_point now = Clock::now();
    Clock::time_point next = Clock::time_point::max();
    for (const std::shared_ptr<Slot>& slot : state_->slots) {
      // With a budget of 5 s, an overrun of 2 s puts this at 7 s after the quit began, and no
      // overrun at 5 s.
      const Clock::time_point givenUpAt = state_->deadline + slot->overrun;
      if (!slot->done && now < givenUpAt) next = std::min(next, givenUpAt);
    }
    if (next == Clock::time_point::max()) break;
    // Gives up the lock while it sleeps, so ends can report; an early wake only repeats the loop.
    state_->changed.wait_until(hold, next);
  }
  std::vector<GivenUp> givenUp;
  // Judged now, under the lock: an end that passed its moment but finished while a longer one was
  // awaited is not reported.
  for (const std::shared_ptr<Slot>& slot : state_->slots)
    if (!slot->done) givenUp.push_back({slot->name, slot->stage});
  return givenUp;
}

}  // namespace process_end
