// The start of the transport: the three agents, the two worker groups and the library's timing.
#pragma once

#include "transport/message_handler.h"

namespace vywire {

// Starts the transport around handler, once per process: true when it did. A later call only
// logs its refusal; the agents keep the first handler. The handler must outlive the transport.
// Host thread, before the library is used from other threads.
bool Init(IMessageHandler* handler);

}  // namespace vywire
