#pragma once

#include <string>
#include <vector>

namespace vy::setup {

// The program that a desktop entry's Exec= key starts (its first argument, unquoted and
// unescaped); empty when the entry has none.
std::string desktopEntryProgram(const std::string& contents);

// The menu and desktop entries of the product: "Rozu.desktop" in the menu folder and on the
// desktop, and the entries of the "Rozu" submenu folder. Only entries whose program lies inside
// `installFolder` are removed; another installation's entries stay. The submenu folder goes
// when it is left empty. Failed removals are added to `remains`.
// Taskbar and start-menu pins have no counterpart on Linux desktops, so there are none to undo.
void removeMenuEntries(const std::string& installFolder, const std::string& applicationsFolder,
                       const std::string& desktopFolder, std::vector<std::string>& remains);

}  // namespace vy::setup
