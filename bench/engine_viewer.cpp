// The engine alone as a viewer, a process of its own for room_open_bench: the bare client of the
// media engine (linked, on virtual devices at the product's device-scan pause) that the client's
// room is measured against. Connects to the relay as --uid and plays --anchor in --room on the
// commands of its standard input: "play" connects, enters and starts a player of her sound and
// video, and says "picture" when the first picture is presented; "stop" tears it all down again
// and says "stopped"; "quit" ends. Says "ready" once the engine is set up.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "avgate/engine/vy_engine.h"
#include "avgate/render/render_target.h"

namespace {

std::atomic<bool> waiting{false};

// Says "picture" for the first picture presented after a "play".
void Present(void*, const uint8_t* const[3], const int[3], int, int, int64_t) {
  if (!waiting.exchange(false)) return;
  std::printf("picture\n");
  std::fflush(stdout);
}

VyRenderTarget window{Present, nullptr, nullptr, nullptr};

void OnEvent(void*, int, int) {}

}  // namespace

int main(int argc, char** argv) {
  int port = 0, uid = 0, room = 0, anchor = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (flag == "--port") port = value;
    if (flag == "--uid") uid = value;
    if (flag == "--room") room = value;
    if (flag == "--anchor") anchor = value;
  }
  ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
  if (Vy_init(32, OnEvent, nullptr) != 0) return 1;
  std::printf("ready\n");
  std::fflush(stdout);
  Vy_Player* player = nullptr;
  for (std::string line; std::getline(std::cin, line);) {
    if (line == "play" && player == nullptr) {
      waiting = true;
      Vy_serverConnect(uid, "127.0.0.1", port);
      Vy_enterRoom(room, 0);
      int flags = 3;
      player = Vy_playerCreate(anchor, &flags, &window, &window, nullptr, "vy:speaker:0");
      if (player == nullptr || Vy_playerStart(player) != 0 || Vy_playerStartAudio(player) != 0 ||
          Vy_playerStartVideo(player) != 0) {
        std::printf("cannot play\n");
        std::fflush(stdout);
      }
    } else if (line == "stop" && player != nullptr) {
      Vy_playerStopAudio(player);
      Vy_playerStopVideo(player);
      Vy_playerStop(player);
      Vy_playerDestroy(player);
      player = nullptr;
      Vy_leaveRoom(room);
      Vy_serverClose();
      std::printf("stopped\n");
      std::fflush(stdout);
    } else if (line == "quit") {
      break;
    }
  }
  if (player != nullptr) Vy_playerDestroy(player);
  Vy_destroy();
  return 0;
}
