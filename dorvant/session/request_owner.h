// Which hub answers for a request of the signalling client, by its command number, so that a
// request that timed out or could not be sent reaches the agent that waits for its answer.
#pragma once

#include <cstdint>

enum class RequestOwner { None, Login, Buddy, Chat, GroupChat, Room };

RequestOwner requestOwner(uint16_t command);
