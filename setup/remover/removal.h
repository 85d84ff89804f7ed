#pragma once

#include <string>
#include <vector>

#include "prompter.h"

namespace vy::setup {

// Where one removal acts. All of it is read from the user's environment once, up front.
struct RemovalPlaces {
  std::string installFolder;                  // real path of the folder the remover runs from
  std::vector<std::string> protectedFolders;  // home and XDG folders, never removed
  std::string applicationsFolder;             // the menu's entries: $XDG_DATA_HOME/applications
  std::string desktopFolder;
};

enum RemovalExit {
  Removed = 0,        // everything is gone
  Cancelled = 1,      // the user said no before anything changed
  Refused = 2,        // the folder is not an installation, or one that must never be deleted
  PartlyRemoved = 3,  // the pass ran to its end, but something stayed (listed in the message)
};

// The whole pass: checks the folder, ends the running clients after asking, removes the menu
// and desktop entries and the installation folder (the remover's own file with it); then
// reports. The user's own data (history, settings, downloads) is never touched.
RemovalExit runRemoval(const RemovalPlaces& places, Prompter& prompter);

}  // namespace vy::setup
