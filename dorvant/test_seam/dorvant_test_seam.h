// Tests only, and private to the agent library's tests: what a view test needs to run the
// facade's agents on a fake signalling client. Not part of the front door.
#pragma once

#include "dorvant/export.h"

#include <QList>

class IKorvoCommon;
class QThread;

// The process's signalling holder takes `client` instead of the signalling library's. Call it
// before anything uses the holder (before the facade's agents are made); false, and nothing
// changed, when the holder exists already. The client must live until the process ends.
DORVANT_EXPORT bool holdSignallingClientForTests(IKorvoCommon& client);

// The library's worker threads that are running (agents, transcoding, database), so a test can
// wait until what was queued to them has run.
DORVANT_EXPORT QList<QThread*> runningAgentThreadsForTests();
