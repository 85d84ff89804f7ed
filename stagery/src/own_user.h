// The signed-in user's id as the room views ask it of the user information agent.
#pragma once

#include "dorvant/agents/user_info_agent.h"

#include <QtGlobal>

// All 64 bits set when there is no agent: an id no user has, unlike 0.
inline quint64 ownUserId(const UserInfoAgent* users) { return users ? users->getCurrentUserId() : ~quint64(0); }
