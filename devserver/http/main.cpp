// Serves the HTTP stand-in on the loopback ports of the client's default server settings:
// 8090 (live and upload API), 8080 (file and image server) and 8588 (load balancing).
// Usage: vy-http-standin [--login HOST:PORT] [--media HOST:PORT]
#include "demo_channels.h"
#include "http_stand_in.h"
#include "media/media_address.h"
#include "signalling/demo_users.h"
#include "signalling/features/chat_groups.h"
#include "signalling/features/gift_catalogue.h"
#include "signalling/features/room_catalogues.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include <unistd.h>

namespace {

volatile std::sig_atomic_t stopRequested = 0;

bool parseAddress(const char* text, std::pair<std::string, int>* out) {
  const std::string value = text;
  const auto colon = value.rfind(':');
  if (colon == std::string::npos) return false;
  try {
    const int port = std::stoi(value.substr(colon + 1));
    if (port <= 0 || port > 65535) return false;
    *out = {value.substr(0, colon), port};
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::pair<std::string, int> login{"127.0.0.1", 9000};
  std::pair<std::string, int> media{devserver::kMediaRelayHost, devserver::kMediaRelayPort};
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (hasValue && std::strcmp(argv[i], "--login") == 0 && parseAddress(argv[i + 1], &login)) {
      ++i;
    } else if (hasValue && std::strcmp(argv[i], "--media") == 0 && parseAddress(argv[i + 1], &media)) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: %s [--login HOST:PORT] [--media HOST:PORT]\n", argv[0]);
      return 2;
    }
  }

  devserver::HttpStandIn servers[3];
  const int ports[3] = {8090, 8080, 8588};
  for (int i = 0; i < 3; ++i) {
    // One file store: a picture uploaded through the API is served by the file and image host.
    if (i > 0) servers[i].shareFilesWith(servers[0]);
    servers[i].setLoginAddress(login.first, login.second);
    servers[i].setMediaAddress(media.first, media.second);
    if (servers[i].start(ports[i]) < 0) {
      std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", ports[i]);
      return 1;
    }
    std::printf("serving %s\n", servers[i].baseUrl().c_str());
  }
  // The hall shows categories with the captions of its own buttons, whose icons the image host has.
  servers[0].setDemoHallLabels(servers[0].baseUrl(), servers[1].baseUrl() + "/image");
  servers[1].putDemoHallIcons();
  // And the pictures of the signalling stand-in's demo car catalogue.
  servers[1].putDemoPictures(devserver::DemoCarPictures());
  // And the pictures of its gift catalogue.
  servers[1].putDemoPictures(devserver::DemoGiftPictures());
  // And the ready-made group pictures a group's owner may choose.
  servers[1].putDemoPictures(devserver::DemoGroupAvatars());
  // Bob's channel lists, the recommendations and their pictures.
  devserver::PutDemoChannels(servers[0], servers[1], devserver::kDemoBob.user_id);
  std::fflush(stdout);

  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  while (!stopRequested) pause();
  return 0;
}
