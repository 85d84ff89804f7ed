// Both signalling servers of the stand-in service around one directory, started so that a
// sign-in at the terminal access server hands the client on to this message transfer server.
#pragma once

#include "signalling/message_transfer_server.h"
#include "signalling/terminal_access_server.h"
#include "signalling/user_directory.h"

namespace devserver {

class SignallingStandIn {
 public:
  SignallingStandIn();

  // Ports on 127.0.0.1; 0 picks free ones. Throws std::runtime_error when a port is taken.
  void Start(int tas_port = 0, int mts_port = 0);

  UserDirectory& directory() { return directory_; }
  TerminalAccessServer& tas() { return tas_; }
  MessageTransferServer& mts() { return mts_; }

 private:
  UserDirectory directory_;
  MessageTransferServer mts_;
  TerminalAccessServer tas_;
};

}  // namespace devserver
