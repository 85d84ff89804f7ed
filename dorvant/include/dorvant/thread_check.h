// Thread affinity that can be checked: a slot that must run on one thread says so first,
//   VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
// and a call on any other thread aborts the process, naming the function and both threads.
// ThreadSanitizer cannot see the locks inside Debian's Qt, so this is how the sanitizer runs
// (debug builds) catch a wrong-thread call. Builds without assertions compile it away. The
// view libraries use it too, for the slots of view objects on the view threads.
#pragma once

#include "dorvant/export.h"

class QThread;

// Aborts unless the calling thread is `expected`.
DORVANT_EXPORT void vyCheckThread(const QThread* expected, const char* function);

#ifdef NDEBUG
#define VY_ASSERT_THREAD(expected) static_cast<void>(0)
#else
#define VY_ASSERT_THREAD(expected) vyCheckThread((expected), __PRETTY_FUNCTION__)
#endif
