// The client's end: the parts that hold threads or devices (the agent library's threads, the chat
// audio thread, the view threads, the network thread) add their ends here, and when the
// application object goes (after the program's windows) they all start, side by side, each on a
// thread of its own. Each has kBudget from that start; what is still running then is given up
// where it stands and logged, "the end of the process: given up: <part> while <what it was doing>
// (<ms> into the end)". The one end given time past the budget (the transcoding and database
// threads', which run out what the user would otherwise lose) holds the process that long, and only
// while it runs: a process that gave something up ends, at its exit, without running its static
// objects' ends, so that nothing given up runs on into them, as a restart's exec leaves nothing of
// it running into the next run.
//
// The budget counts from the ends' start, not from the quit's: a slow teardown of the windows
// before them takes nothing from it, and the log names what was stuck, not what came after a slow
// window. The agent library's last steps at the quit (aboutToQuit) have a budget of their own.
//
// Threads: atEnd any; the application object's end runs the ends.
#pragma once

#include "process_end/process_end.h"

#include <QString>

#include <chrono>
#include <functional>

namespace client_end {

using process_end::Clock;
using process_end::End;
using process_end::Progress;

// From the ends' start to the moment every end but the one given more is given up on.
constexpr std::chrono::milliseconds kBudget{1200};

// Adds a part's end, given up kBudget after the ends' start or, for one that keeps what the user
// would otherwise lose, `overrun` after that. `then` runs on the thread that ends the application,
// after every end has returned or been given up, when this one returned in time (what must run
// there: deferred deletions of the main thread's objects).
void atEnd(const QString& part, End end, std::function<void()> then = {},
           Clock::duration overrun = Clock::duration::zero());

}  // namespace client_end
