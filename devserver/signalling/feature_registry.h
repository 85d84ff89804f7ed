// How a feature of the stand-in service adds its commands without touching the servers: a file
// of its own defines one registration at namespace scope,
//
//   const devserver::FeatureRegistration kFriends(devserver::Server::kTerminalAccess, &AddFriendCommands);
//
// and every server of that kind built afterwards installs it. Feature files live in
// devserver/signalling/features/ and are compiled in by their folder.
//
// Threads: registrations run while the program starts; InstallFeatures on a server's thread
// before it starts.
#pragma once

#include "signalling/command_table.h"

namespace devserver {

enum class Server { kTerminalAccess, kMessageTransfer };

using FeatureInstaller = void (*)(CommandTable& table);

class FeatureRegistration {
 public:
  FeatureRegistration(Server server, FeatureInstaller install);
};

// Adds the commands of every feature registered for server, in registration order.
void InstallFeatures(Server server, CommandTable& table);

}  // namespace devserver
