// vy-host-driven's commands for the main panel's tray and routing (see host_driver.cpp for the
// console):
//   tray                 prints "tray <1 while flashing, else 0> <notice box rows, joined by |>"
//   tray-click           clicks the tray icon as a person does (a desktop without a tray gets
//                        the same as the icon's click would do)
//   tray-menu <action>   chooses the panel's menu entry (action_switchAccount, say), the tray's or
//                        the bottom bar's; prints "tray-menu <action> <1 when there was one, else 0>"
//   state <0..4>         sets the own online state through the panel
//   auto-reply <text>    turns the automatic reply on with that one text in the settings window
//   window <friend>      prints "window <friend> <1 while he has a chat window> <1 while shown>"
#pragma once

#include <QString>

namespace panel_driver {

// Runs one command; false when the line names none of these.
bool run(const QString& line, void (*reply)(const QString& line));

}  // namespace panel_driver
