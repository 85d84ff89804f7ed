// vy-host-driven's commands for the main panel's card and the windows it brings, so that end-to-end
// tests act as a user would and read what he sees (texts as JSON arrays, whose strings hold
// anything whole):
//   enter <object> <text>   types the text into the line edit and presses Return
//   reminders               prints "reminders [<pay 0|1> <text>, ...]": each renewal reminder
//                           shown, whether it offers payment and its text as shown
//   live-notices            prints "live-notices [<anchor> <channel> <text>, ...]": each
//                           live-start popup shown, with its line as shown
// UI thread.
#pragma once

#include <QString>

#include <functional>

// Runs one of the commands above; false for any other command.
bool runPanelCommand(const QString& line, const std::function<void(const QString&)>& reply);
