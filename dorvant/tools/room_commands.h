// The agent driver's room commands and lines (see agent_driver.cpp for the protocol):
//   prints:    room entered <channel> | room tip <text> | room notice <text>
//              room enter <user> | room leave <user>      another user came into or left the room
//              room queue <user>,...                      the microphone queue the server pushes
//              room gift <result> | room shout <result> | room heart <result>   the answers
//              room hearts <left>                         the user's hearts left today
//              room redpacket <result>                    the red-packet service's answer
//              room gift-from <user> <gift> <count>       a gift given in the room
//              room heart-from <user> <anchor>            a heart given in the room
//              mic <line>                                 every microphone signal the room window
//                                                         gets (mic_lines.h)
//   commands:  r-enter <channel> | r-leave | r-notice <text> | r-mic <type> <action>
//              r-menu <action> <user> | r-preview 0|1 | r-volume <percent>
//              r-voice 1|0 (free voice) | r-accept 1|0 (a link invitation)
//              r-queue -> now queue <channel> <uid>:<icon>[:link],...   the queue as it stands
//              r-record 1 <path> | r-record 0 | r-report <user> <path> <type> <flag>
//              r-report-window | r-reopen
//              r-gift <gift> <count>                      paid in coins
//              r-shout <text> | r-heart
//              r-redpacket <money> <shares> <wish>        into the current room
//              r-live                                     the anchor tells her followers she is live
//              r-stamps host|linker -> stamps <window> <count> <sender> <rising>
//              r-clear host|linker (forgets the stamps read so far)
//              r-mark <sink> | r-tone <sink> <rate> <channels> [<hz>...]
//                -> tone <sink> <hz> <audible> [<hz>:<share>...]   (the share of each tone, 0-1)
// The host and linker windows read the camera stamps of what they show; a sink is a virtual
// speaker's name, "-" the default one (the group chat's).
#pragma once

#include "avgate/capture/tone_meter.h"
#include "avgate/render/stamp_target.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class RoomAgent;

namespace room_commands {

class RoomWindow : public QObject {
 public:
  // Hands the room agent its windows and writes the room's lines; on context's thread.
  RoomWindow(RoomAgent* room, std::function<void(const QString&)> write, QObject* parent = nullptr);
  // Runs one room command; false when the words name none.
  bool run(const QStringList& words, quint64 me);

 private:
  // The microphone and media commands; false when the words name none.
  bool runMedia(const QStringList& words);
  avgate::StampTarget* window(const QString& name);

  RoomAgent* const room_;
  const std::function<void(const QString&)> write_;
  avgate::StampTarget host_;
  avgate::StampTarget linker_;
  int groupChatWindow_ = 0;
  avgate::SinkMeter sinks_;
};

}  // namespace room_commands
