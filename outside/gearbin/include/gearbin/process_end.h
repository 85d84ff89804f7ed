// The client's end within one deadline: the parts that hold threads or devices (the agent
// library's threads, the chat audio thread, the view threads, the network thread) add their ends
// here, and when the application object goes they all run side by side, each on a thread of its
// own, until kBudget after the quit began (the application's aboutToQuit, or that end itself in a
// program without an event loop). What is still running then is given up where it stands and
// logged, "the end of the process: given up: <part> while <what it was doing>"; a process that
// gave something up ends, at its exit, without running its static objects' ends, so that nothing
// given up runs on into them, as a restart's exec leaves nothing of it running into the next run.
//
// Threads: atEnd, begin and deadline any; the application object's end runs the ends.
#pragma once

#include "process_end/process_end.h"

#include <QString>

#include <chrono>
#include <functional>

namespace process_end {

// From the quit's beginning to the moment every part's end is given up on: with the program's own
// teardown before and after, the client quits within 2 s whatever is stuck.
constexpr std::chrono::milliseconds kBudget{1200};

// Adds a part's end, given up at the deadline or, for one that keeps what the user would otherwise
// lose, `overrun` after it (only such an end holds the quit past the deadline). `then` runs on the
// thread that ends the application, after every end has returned or been given up, when this one
// returned in time (what must run there: deferred deletions of the main thread's objects).
void atEnd(const QString& part, End end, std::function<void()> then = {},
           Clock::duration overrun = Clock::duration::zero());
// The quit begins: the deadline counts from here. The first call counts.
void begin();
Clock::time_point deadline();

}  // namespace process_end
