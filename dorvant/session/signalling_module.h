// The signalling library (Talvik, with Protocol Buffers and glog under it) is a module of the
// agent library: loaded with the first request the agents send, which the first sign-in makes,
// not when the client starts. Loading it maps and links some five shared objects and registers
// every message schema with Protocol Buffers, a few milliseconds that the login window need not
// wait for. A library that is missing or broken is said in the log once; its client then sends
// nothing (every request answers 0, as a client that cannot send does), so that the sign-in fails
// with its message and nothing crashes.
//
// Threads: any; the first call loads the library, on the thread that makes it (the agent thread).
#pragma once

#include <QString>

class IKorvoCommon;

namespace signalling_module {

// The process's signalling client: the library's own (the linked one's when the program links
// it, see useLinked), or the one that sends nothing.
IKorvoCommon& client();

// Programs that link the library's objects (dorvant_linked_signalling): its factory, put in
// before main.
void useLinked(IKorvoCommon* (*create)());

// The load's one step, apart for tests: the client of the library at `builtPath` (looked for
// beside the agent library first), or null with what went wrong in `error`.
IKorvoCommon* clientFrom(const QString& builtPath, QString* error);

}  // namespace signalling_module
