// The stand-in's answer switches by command name, for the vy-devserver console and tests, one
// command a line:
//   answer <command> fail <status>       answered with that frame status and no body
//   answer <command> never               recorded, never answered
//   answer <command> now                 answered by its handler again, at once
//   answer JoinGroupVerify|ExitGroup|DeleteGroup code <code>
//                                        every request to join with a text, to leave or to
//                                        dissolve a group gets that result code and changes nothing
// where <command> is a name of the command table, for example UpdateGroupNotice; the switch
// goes to the server that carries the command.
//
// Threads: any thread but a server's own.
#pragma once

#include <string>

#include "signalling/signalling_stand_in.h"

namespace devserver {

// Returns the line to print.
std::string RunAnswerCommand(SignallingStandIn& service, const std::string& line);

}  // namespace devserver
