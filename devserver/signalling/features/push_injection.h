// Pushes of the stand-in service that no client request causes, for tests and the vy-devserver
// console: any group message (group events, room and link-mic events, red packets, member states,
// pushed texts, chat) to everyone the group reaches, or to one user; and a personal notice (the
// service's JSON text: reminders, level-ups) to one user.
//
// Threads: any thread but a server's own, outside the directory's lock.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "signalling/signalling_stand_in.h"
#include "signalling/user_directory.h"

namespace devserver {

struct InjectedGroupMessage {
  uint64_t group_number = 0;
  // A value of the group types; for a single user only: everyone else gets the type they know the
  // group by.
  uint32_t group_type = 0;
  uint64_t from_user_id = 0;
  uint32_t message_type = 0;
  std::string message;  // bytes as given: a serialized event, a text, or anything
};

// Returns how many users had a connection to receive it.
size_t InjectGroupMessage(UserDirectory& directory, const InjectedGroupMessage& message);
size_t InjectGroupMessageTo(UserDirectory& directory, uint64_t user_id, const InjectedGroupMessage& message);

// A personal notice pushed by the terminal access server; true when the user had a connection
// there to receive it. The text is sent as given, so it may be anything.
bool InjectPersonalNotice(TerminalAccessServer& tas, uint64_t user_id, const std::string& text);

// A message of the wire schemas from its full name and text form, for example
// "roomserver.online_user_count" and "_channel_id: 800 _user_count: 57". Fields the schema
// requires may be left out. None when the name is unknown or the text does not parse.
std::optional<std::string> EncodeWireMessage(const std::string& full_name, const std::string& text);

// The console's commands, one a line:
//   push <group number> <message type> <from user> <content>
//   push-to <user id> <group number> <group type> <message type> <from user> <content>
//   notice-to <user id> <text>
// where <content> is "text" and the rest of the line as bytes, or a message's full name and its
// text form, and <text> is the rest of the line as bytes; and the audience commands of
// signalling/features/room_audience.h. Returns the line to print.
std::string RunPushCommand(SignallingStandIn& service, const std::string& line);

// Runs the commands of `in` until it ends, printing each result to `out`; lines that begin with
// "answer" are the answer switches of signalling/answer_switches.h.
void RunPushConsole(SignallingStandIn& service, std::istream& in, std::ostream& out);

}  // namespace devserver
