/*
 * Routes the directory's group pushes through the transfer server, and starts that server first so
 * that its real port is in the directory before any client can sign in.
 */
#include "signalling/signalling_stand_in.h"

namespace devserver {

SignallingStandIn::SignallingStandIn() : mts_(directory_), tas_(directory_) {
  directory_.SetMessageTransferPush([this](uint64_t user_id, uint16_t cmd, const std::string& body, uint8_t mode) {
    return mts_.Push(user_id, cmd, body, mode);
  });
}

void SignallingStandIn::Start(int tas_port, int mts_port) {
  const int port = mts_.Start(mts_port);
  directory_.SetMessageTransferAddress(SignallingServer::kHost, static_cast<uint32_t>(port));
  tas_.Start(tas_port);
}

}  // namespace devserver
