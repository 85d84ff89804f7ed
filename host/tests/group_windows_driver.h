// vy-host-driven's commands for the group dialogs and the member panel (see host_driver.cpp for
// the console; the dialogs, once open, are worked with group_tab_driver.h's dialog-set,
// dialog-tick and dialog-press, the object names being GroupSettingMain, GroupCreate and
// GroupInviteFriends):
//   group-settings <group> <page>  opens a settings dialog of the group on the page (1-4)
//   group-create                   opens the create dialog
//   group-invite <group>           opens the invite dialog, as the group chat window's button
//   invite-choose <friend>         in the invite dialog shown: types the id into the search box
//                                  and presses the first friend listed; prints "invite chosen
//                                  <ids in order>"
//   picker-file <group> <path>     the group's picture picker is given the file, as its file
//                                  dialog would be
//   members <group>                prints "members <group> <id>/<role>/<name>|..." from the member
//                                  panel of the group's chat window (opened, hidden, if needed)
//   member-menu <group> <member> [<caption>]  right-clicks the member's row in that panel,
//                                  prints "member menu <caption>|..." and chooses the caption
#pragma once

#include <QString>

namespace group_windows_driver {

// Runs one command; false when the line names none of these.
bool run(const QString& line, void (*reply)(const QString& line));

}  // namespace group_windows_driver
