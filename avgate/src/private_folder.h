// The user's private XDG state folders: made with mode 0700 where they do not exist yet.
#pragma once

#include <string>

namespace avgate {

// $VY_LOG_DIR when set, else $XDG_STATE_HOME/vy/log (an absolute value only), else
// $HOME/.local/state/vy/log.
std::string PrivateLogFolder();

// Makes folder and its missing parents with mode 0700; false when it cannot.
bool MakePrivateFolder(const std::string& folder);

}  // namespace avgate
