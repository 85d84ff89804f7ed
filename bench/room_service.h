// The service the room benchmarks run in their own process: the stand-in signalling service,
// its HTTP API and the media relay, the API telling a client where the other two are.
#pragma once

#include "directory_profiles.h"
#include "http_stand_in.h"
#include "media/media_relay.h"
#include "signalling/signalling_stand_in.h"

namespace vybench {

struct RoomService {
  devserver::SignallingStandIn signalling;
  devserver::HttpStandIn http;
  devserver::MediaRelay relay;
  int mediaPort = 0;

  // Starts the three once signalling.directory() holds the benchmark's users and rooms; false
  // when the HTTP API does not start.
  bool start() {
    signalling.Start();
    devserver::ServeDirectoryCards(http, signalling.directory());
    if (http.start() <= 0) return false;
    mediaPort = relay.Start(0);
    http.setLoginAddress(devserver::SignallingServer::kHost, signalling.tas().port());
    http.setMediaAddress("127.0.0.1", mediaPort);
    return true;
  }
};

}  // namespace vybench
