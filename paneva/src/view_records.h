// Registers the records the hall views carry in queued signals, under their own names (the
// group "_UI" records, the chat display records, the view's copies of the agents' records).
// Any thread; once per process, however often it is called.
#pragma once

void registerViewRecords();
