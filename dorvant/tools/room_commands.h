// The agent driver's room commands and lines (see agent_driver.cpp for the protocol):
//   prints:    room entered <channel> | room tip <text> | room notice <text>
//              room enter <user> | room leave <user>      another user came into or left the room
//              room queue <user>,...                      the microphone queue the server pushes
//   commands:  r-enter <channel> | r-leave | r-notice <text> | r-mic <type> <action>
//              r-menu <action> <user>
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class RoomAgent;

namespace room_commands {

class RoomWindow : public QObject {
 public:
  // Writes the room's lines; on context's thread.
  RoomWindow(RoomAgent* room, std::function<void(const QString&)> write, QObject* parent = nullptr);
  // Runs one room command; false when the words name none.
  bool run(const QStringList& words, quint64 me);

 private:
  RoomAgent* const room_;
  const std::function<void(const QString&)> write_;
};

}  // namespace room_commands
