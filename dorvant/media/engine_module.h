// The media engine's module (libAvgate with the codecs under it, about a hundred shared objects):
// loaded when the user heads into a room, on a thread of its own so that the load overlaps the
// room's signalling, or at once when something needs the engine before that (device lists in the
// settings). A module that is missing or broken is said in the log once; its table then fails
// every call, so that a room shows its media failed and nothing crashes.
//
// While the loader maps and links the module (most of the load, tens of milliseconds) no thread
// of the process can start: glibc holds a lock across a dlopen that a new thread's set-up takes.
// Whatever the way into the first room starts on another thread is started before the load.
//
// Threads: any; the load ahead runs on a thread of its own.
#pragma once

#include "engine_calls.h"

#include <QString>

#include <functional>

namespace engine_module {

// Starts loading the module on a thread of its own, unless it is loaded or loading. Once it is
// loaded, and before anyone waiting for it goes on, `loaded` runs there with its table.
void loadAhead(std::function<void(const VyEngineCalls&)> loaded);
// The module's table: loads it now unless a load ahead runs, which it waits for. The failing
// table when the module cannot be loaded.
const VyEngineCalls& calls();
// Whether the module was loaded with every function of the table.
bool loaded();
// Whether a load ended without the module.
bool failed();
// Waits until no load runs (the end of the process).
void waitForLoad();

// The load's one step, apart for tests: the table of the module at `builtPath` (looked for beside
// the agent library first), the caller's, or null with what went wrong in `error`.
const VyEngineCalls* tableFrom(const QString& builtPath, QString* error);

}  // namespace engine_module
