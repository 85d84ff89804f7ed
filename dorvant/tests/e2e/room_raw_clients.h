// What a raw signalling client does in a room of the stand-in service (raw_room_client.h), with
// the passwords of the room road's users: each account followed by "123".
#pragma once

#include "client_home.h"
#include "raw_room_client.h"

#include <memory>
#include <string>

namespace room_road {

// A raw client signed in as `account`, in the room and subscribed to its group.
inline std::unique_ptr<RawSignallingClient> joins(int tasPort, int mtsPort, uint64_t user, const char* account,
                                                  uint64_t room) {
  return joinsSignedIn(tasPort, mtsPort, user, account, client_home::digest((std::string(account) + "123").c_str()),
                       room);
}

}  // namespace room_road
