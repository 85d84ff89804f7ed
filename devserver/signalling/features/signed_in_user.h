// What the features share: the directory entry of the user a request comes from.
#pragma once

#include "signalling/command_table.h"
#include "signalling/user_directory.h"

namespace devserver {

// The signed-in user of the exchange's connection. Always there: the directory never removes a
// user, and only a user of the directory signs in.
inline UserEntry& SignedInUser(DirectoryData& data, Exchange& exchange) {
  return *data.Find(exchange.session().user_id);
}

}  // namespace devserver
