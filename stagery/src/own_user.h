// The signed-in user as the room views ask the user information agent for him.
#pragma once

#include "dorvant/agents/user_info_agent.h"
#include "dorvant/vy_client.h"

#include <QtGlobal>

// All 64 bits set when there is no agent: an id no user has, unlike 0.
inline quint64 ownUserId(const UserInfoAgent* users) { return users ? users->getCurrentUserId() : ~quint64(0); }

// The facade's record of the signed-in user.
inline SHOW_USER_INFO ownUserRecord() {
  SHOW_USER_INFO me;
  VyClient::instance()->getUserInfoAgent()->getCurrentUserInfo(me);
  return me;
}
