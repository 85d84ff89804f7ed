// vy-host-driven's commands for the group tab and the windows it opens (see host_driver.cpp for
// the console):
//   group-tab                      prints "group tab list|empty <id>/<owner>/<name>|..." (the page
//                                  shown, then every row in order)
//   group-menu <group>|- [<caption>]  right-clicks the group's row (-: the space below the rows),
//                                  prints "group menu <caption>|<caption>..." and chooses the
//                                  caption if one is given
//   group-open <group>             double-clicks the group's row with the left button
//   group-join <group>             asks to join the group, as the group-search page's link does
//   windows                        prints "window <name> <texts shown>" for every window shown
//                                  (prompts, dialogs, the tab's own window), then "windows end"
//   window-close <name>            closes every window of that name that is shown
//   dialog-press <name> <button>   presses the button in the window of that name
//   dialog-tick <name> <button>    ticks the radio button or check box
//                                  both print "done <name> <button>", or "not enabled <name> <button>"
//   dialog-set <name> <field> <text>   fills the line edit or text box (the rest of the line)
// A window is found by its object name (GroupJoinReply, GroupQuit, PromptWidget, ...).
#pragma once

#include <QString>

namespace group_tab_driver {

// Runs one command; false when the line names none of these.
bool run(const QString& line, void (*reply)(const QString& line));

}  // namespace group_tab_driver
