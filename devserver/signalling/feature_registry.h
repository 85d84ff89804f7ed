// How a feature of the stand-in service adds its commands without touching the servers: a file
// of its own defines one registration at namespace scope,
//
//   const devserver::FeatureRegistration kFriends(devserver::Server::kTerminalAccess, &AddFriendCommands);
//
// and every server of that kind built afterwards installs it. Feature files live in
// devserver/signalling/features/ and are compiled in by their folder. A feature that keeps
// something of a signed-in user (a stay in a room) registers what to do when the user's last
// connection to the server is gone the same way, with a SessionEndRegistration.
//
// Threads: registrations run while the program starts; InstallFeatures on a server's thread
// before it starts; EndSessionFeatures on the server's thread, outside the directory's lock.
#pragma once

#include <cstdint>

#include "signalling/command_table.h"
#include "signalling/user_directory.h"

namespace devserver {

enum class Server { kTerminalAccess, kMessageTransfer };

using FeatureInstaller = void (*)(CommandTable& table);

class FeatureRegistration {
 public:
  FeatureRegistration(Server server, FeatureInstaller install);
};

// Adds the commands of every feature registered for server, in registration order.
void InstallFeatures(Server server, CommandTable& table);

using SessionEndHandler = void (*)(UserDirectory& directory, uint64_t user_id);

class SessionEndRegistration {
 public:
  SessionEndRegistration(Server server, SessionEndHandler handler);
};

// Tells every feature registered for server that the user has no connection to it any more.
void EndSessionFeatures(Server server, UserDirectory& directory, uint64_t user_id);

}  // namespace devserver
