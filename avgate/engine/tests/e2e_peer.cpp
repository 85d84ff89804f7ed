// One client of the two-process tests: connects to the relay as --uid, enters --room, and
// hosts (--host CAMERA MIC, MIC "none" for pictures only) or talks in the group chat (--talk MIC) or only listens to it
// (--listen). Says "ready" once it does, "event E D" for each connection event, and "heard
// HZ" (the loudest frequency the group chat played) on "report". Reads commands: "linkmic on",
// "linkmic off", "report", "quit"; "host off" and "host on" stop and start hosting again
// ("host 1" once it hosts), "talk off" and "talk on" the talking ("talk 1" once it talks).
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "avgate/capture/camera.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/tone_meter.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/render/render_target.h"

namespace {

void OnEvent(void*, int event, int detail) {
  std::printf("event %d %d\n", event, detail);
  std::fflush(stdout);
}

int AllowTalk(int, int) { return 0; }

// The host's preview goes nowhere: the link-mic layout needs one.
void ShowNothing(void*, const uint8_t* const[3], const int[3], int, int, int64_t) {}
VyRenderTarget preview_window{ShowNothing, nullptr, nullptr, nullptr};
void TalkEnded() {}

}  // namespace

int main(int argc, char** argv) {
  int port = 0, uid = 0, room = 0;
  std::string camera, mic, talk;
  bool listen = false;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    if (flag == "--port" && i + 1 < argc)
      port = std::atoi(argv[++i]);
    else if (flag == "--uid" && i + 1 < argc)
      uid = std::atoi(argv[++i]);
    else if (flag == "--room" && i + 1 < argc)
      room = std::atoi(argv[++i]);
    else if (flag == "--host" && i + 2 < argc)
      camera = argv[++i], mic = argv[++i];
    else if (flag == "--talk" && i + 1 < argc)
      talk = argv[++i];
    else if (flag == "--listen")
      listen = true;
  }
  ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
  avgate::SetDeviceScanPause(std::chrono::milliseconds(0));
  if (!camera.empty()) avgate::SetSyntheticCameras({camera});
  avgate::VirtualAudio::Instance().SetCaptureNames({mic.empty() ? talk : mic});

  if (Vy_init(32, OnEvent, nullptr) != 0 || Vy_serverConnect(uid, "127.0.0.1", port) != 0) {
    std::printf("cannot connect\n");
    return 1;
  }
  Vy_enterRoom(room, 0);
  Vy_Host* host = nullptr;
  Vy_GroupChat* chat = nullptr;
  const auto startHosting = [&] {
    int fps = 0;
    host = Vy_hostCreate(&preview_window, camera.c_str(), mic.c_str(), &fps, 0);
    const bool sound = mic != "none";  // "none": pictures only
    return host && Vy_hostStart(host) == 0 && (!sound || Vy_hostStartAudio(host) == 0) && Vy_hostStartVideo(host) == 0;
  };
  // As a client stops: the capture first, so no block reaches a host that is gone.
  const auto stopHosting = [&] {
    if (!host) return;
    Vy_hostStopAudio(host);
    Vy_hostStopVideo(host);
    Vy_hostStop(host);
    Vy_hostDestroy(host, 0);
    host = nullptr;
  };
  if (!camera.empty() && !startHosting()) {
    std::printf("cannot host\n");
    return 1;
  }
  if (!talk.empty() || listen) {
    chat = Vy_groupChatCreate(AllowTalk, TalkEnded, nullptr, "");
    if (!chat || (!talk.empty() && Vy_groupChatCreateSpeaker(chat, talk.c_str()) != 0)) {
      std::printf("cannot chat\n");
      return 1;
    }
    Vy_groupChatEnterRoom(chat);
    if (!talk.empty()) {
      Vy_groupChatStartSpeaker(chat);
      Vy_groupChatAction(1, uid);  // the room learns who talks before the voice comes
    }
  }
  std::printf("ready\n");
  std::fflush(stdout);

  for (std::string line; std::getline(std::cin, line) && line != "quit";) {
    if (line == "linkmic on" || line == "linkmic off") {
      std::printf("linkmic %d\n", Vy_hostSetConnectMic(host, line == "linkmic on"));
    } else if (line == "host off") {
      stopHosting();
    } else if (line == "host on" && !camera.empty()) {
      std::printf("host %d\n", host == nullptr && startHosting() ? 1 : 0);
    } else if (line == "talk off" && chat && !talk.empty()) {
      Vy_groupChatStopSpeaker(chat);
    } else if (line == "talk on" && chat && !talk.empty()) {
      const bool talking = Vy_groupChatStartSpeaker(chat) == 0;
      Vy_groupChatAction(1, uid);
      std::printf("talk %d\n", talking ? 1 : 0);
    } else if (line == "report") {
      std::printf("heard %d\n", avgate::DominantTone(avgate::VirtualAudio::Instance().Played(""), 8000));
    }
    std::fflush(stdout);
  }
  stopHosting();
  if (chat) {
    Vy_groupChatStopSpeaker(chat);
    Vy_groupChatDestroySpeaker(chat);
    Vy_groupChatLeaveRoom(chat);
    Vy_groupChatDestroy(chat);
  }
  Vy_leaveRoom(room);
  Vy_serverClose();
  return 0;
}
