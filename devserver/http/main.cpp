// Serves the HTTP stand-in on the loopback ports of the client's default server settings:
// 8090 (live and upload API), 8080 (file and image server) and 8588 (load balancing), with the
// demo world's user cards (the same directory of demo users vy-devserver serves), channels and
// the pictures drawn at build time.
// Usage: vy-http-standin [--login HOST:PORT] [--media HOST:PORT] [--ports API,FILES,BALANCE]
// (a port of 0 is any free one; the "serving" lines tell which).
#include "demo_channels.h"
#include "directory_profiles.h"
#include "http_stand_in.h"
#include "media/media_address.h"
#include "signalling/demo_users.h"
#include "signalling/features/chat_groups.h"
#include "signalling/features/gift_catalogue.h"
#include "signalling/features/room_catalogues.h"
#include "signalling/user_directory.h"
#include "stand_in_json.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sstream>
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

bool parsePorts(const char* text, int (*ports)[3]) {
  std::istringstream in(text);
  char comma1 = 0;
  char comma2 = 0;
  int parsed[3];
  if (!(in >> parsed[0] >> comma1 >> parsed[1] >> comma2 >> parsed[2]) || comma1 != ',' || comma2 != ',' ||
      !(in >> std::ws).eof())
    return false;
  for (int i = 0; i < 3; ++i) {
    if (parsed[i] < 0 || parsed[i] > 65535) return false;
    (*ports)[i] = parsed[i];
  }
  return true;
}

// The hall program's recent rooms: the demo rooms, by the number a visitor enters them with.
std::string demoHallHistory() {
  std::string rooms;
  for (const devserver::DemoRoom& room : devserver::kDemoRooms) {
    const std::string number = std::to_string(room.short_id != 0 ? room.short_id : room.channel_id);
    rooms += std::string(rooms.empty() ? "" : ",") + "{\"roomiD\":\"" + number + "\",\"number\":" + number +
             ",\"roomname\":" + devserver::jsonString(room.name) + ",\"online\":" + std::to_string(room.online) +
             ",\"islive\":" + (room.live ? "1" : "0") + ",\"pic\":" + devserver::jsonString(room.picture) +
             ",\"iconid\":3,\"vestlevel\":0}";
  }
  return "{\"resultcode\":200,\"action\":1,\"result\":[" + rooms + "]}";
}

}  // namespace

int main(int argc, char** argv) {
  std::pair<std::string, int> login{"127.0.0.1", 9000};
  std::pair<std::string, int> media{devserver::kMediaRelayHost, devserver::kMediaRelayPort};
  int ports[3] = {8090, 8080, 8588};
  for (int i = 1; i < argc; ++i) {
    const bool hasValue = i + 1 < argc;
    if (hasValue && std::strcmp(argv[i], "--login") == 0 && parseAddress(argv[i + 1], &login)) {
      ++i;
    } else if (hasValue && std::strcmp(argv[i], "--media") == 0 && parseAddress(argv[i + 1], &media)) {
      ++i;
    } else if (hasValue && std::strcmp(argv[i], "--ports") == 0 && parsePorts(argv[i + 1], &ports)) {
      ++i;
    } else {
      std::fprintf(stderr, "usage: %s [--login HOST:PORT] [--media HOST:PORT] [--ports API,FILES,BALANCE]\n", argv[0]);
      return 2;
    }
  }

  // The demo users' cards, the same vy-devserver signs them in with.
  devserver::UserDirectory directory;
  devserver::AddDemoWorld(directory);
  devserver::HttpStandIn servers[3];
  for (int i = 0; i < 3; ++i) {
    // One file store: a picture uploaded through the API is served by the file and image host.
    if (i > 0) servers[i].shareFilesWith(servers[0]);
    servers[i].setLoginAddress(login.first, login.second);
    servers[i].setMediaAddress(media.first, media.second);
    devserver::ServeDirectoryCards(servers[i], directory);
    if (servers[i].start(ports[i]) < 0) {
      std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", ports[i]);
      return 1;
    }
    std::printf("serving %s\n", servers[i].baseUrl().c_str());
  }
  // The hall shows categories with the captions of its own buttons, whose icons the image host has.
  servers[0].setDemoHallLabels(servers[0].baseUrl(), servers[1].baseUrl() + "/image");
  servers[0].setHallDocument(devserver::HallDocument::ChannelHistory, demoHallHistory());
  servers[1].putDemoHallIcons();
  // And the pictures of the signalling stand-in's demo car catalogue.
  servers[1].putDemoPictures(devserver::DemoCarPictures());
  // And the pictures of its gift catalogue.
  servers[1].putDemoPictures(devserver::DemoGiftPictures());
  // And those of the popular anchors, which the first one's API names.
  servers[1].putDemoPictures(devserver::HttpStandIn::popularAnchorPictures());
  // And the ready-made group pictures a group's owner may choose.
  servers[1].putDemoPictures(devserver::DemoGroupAvatars());
  // Bob's channel lists and the recommendations.
  devserver::PutDemoChannels(servers[0], devserver::kDemoBob.user_id);
  // The demo world's pictures as drawn at build time: heads, groups, gifts, channels and tiles.
  if (devserver::PutDrawnPictures(servers[1]) == 0) std::fprintf(stderr, "vy-http-standin: no drawn pictures\n");
  std::fflush(stdout);

  std::signal(SIGINT, [](int) { stopRequested = 1; });
  std::signal(SIGTERM, [](int) { stopRequested = 1; });
  while (!stopRequested) pause();
  return 0;
}
