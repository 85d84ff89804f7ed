// Where the media relay listens when the stand-in service runs for a developer's client: the
// HTTP stand-in's media-server look-up answers this address, and vy-devserver starts the relay
// on it.
#pragma once

namespace devserver {

constexpr const char* kMediaRelayHost = "127.0.0.1";
constexpr int kMediaRelayPort = 9100;

}  // namespace devserver
