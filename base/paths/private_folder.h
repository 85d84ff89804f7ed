// Where the programs and libraries keep what they write for the user alone: the user's private XDG
// state folder, made with mode 0700 where it does not exist yet (files in it are made 0600 by
// their writers). One rule for every log of the project, so that the signalling library, the
// agent library and the media engine write side by side. Free of Qt; safe on any thread.
#pragma once

#include <string>

namespace vy {

// The log folder: $VY_LOG_DIR when set (tests move it there), else $XDG_STATE_HOME/vy/log (an
// absolute value only), else $HOME/.local/state/vy/log.
std::string PrivateLogFolder();

// Makes folder and its missing parents with mode 0700; false when it cannot.
bool MakePrivateFolder(const std::string& folder);

// For a folder that must be ours alone (where a local socket listens): makes its missing parents
// as MakePrivateFolder does and the folder itself with mode 0700 when it is missing, then looks at
// the folder without following a link. True only when it is a real folder of this user, which is
// then left without group and other permissions. A link in its place is refused: following it
// would change the mode of, and put our files in, whatever folder it leads to. Trailing slashes
// are ignored (with one, the system would follow the link).
bool MakeOwnPrivateFolder(const std::string& folder);

}  // namespace vy
