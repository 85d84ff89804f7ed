#pragma once

#include "removal.h"

namespace vy::setup {

// The user's folders as the desktop defines them ($HOME, $XDG_* and the user-dirs file),
// for the remover running from `installFolder`.
RemovalPlaces removalPlaces(const std::string& installFolder);

}  // namespace vy::setup
