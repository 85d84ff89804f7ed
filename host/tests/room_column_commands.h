// vy-host-driven's commands for the room window's right-hand column, so that end-to-end tests
// read what a user sees there and act as he would (lists, texts and tabs as JSON arrays, whose
// strings hold anything whole):
//   list <object>              prints "list <object> [<name>, ...]": a room list's rows, in order
//   tabs                       prints "tabs [<title>, ...]": the list tabs' titles
//   pane <object>              prints "pane <object> [<line>, ...]": a chat pane's lines as text
//   say <text>                 types the text into the room's input and sends it to the room
//   whisper <text>             the same, privately to the partner chosen
//   redpacket <money> <shares> <wish>  sends a red packet through the room's dialog, filled in
//   member <user id>           prints "member <user id> [<entry>, ...]": the menu on a member of
//                              the room's lists, as a right click on him opens it
//   member <user id> <entry>   picks the entry (in a submenu too)
// UI thread.
#pragma once

#include <QString>

#include <functional>

// Runs one of the commands above; false for any other command.
bool runRoomColumnCommand(const QString& line, const std::function<void(const QString&)>& reply);
