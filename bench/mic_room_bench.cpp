// A room entered through the agents, from Bob's enter to his first picture and first sound of the
// anchor, against the engine alone (a bare client: connect, enter, a player on the same anchor),
// in alternating rounds, with the engine's device-scan pause of 500 ms (the product's) and at 0.
// The stand-in service, its HTTP API and the media relay run in this process with Bob, signed in
// through the facade's agents; the anchor is avgate_e2e_peer in a process of its own, hosting the
// synthetic camera and a tone. The process's first room is shown apart: it meets the device
// lists first.
// The goal: with the pause at 500 ms, p50 and the first room within 150 ms of the engine alone.
#include <QGuiApplication>
#include <QMetaObject>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "agent_client.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/render/stamp_target.h"
#include "dorvant/agents/room_agent.h"
#include "interleaved.h"
#include "peer_process.h"
#include "signalling/features/room_hall.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr quint64 kAnchor = 10001;
constexpr quint64 kViewer = 10002;
constexpr quint64 kStage = 80001;
constexpr int kRounds = 12;
const char* const kSpeaker = "vy:speaker:0";

using vybench::Until;
using vybench::WallMicros;

// When the speaker first played something audible since begun (wall clock, microseconds); 0
// while it has not.
int64_t FirstSoundSince(int64_t begun) {
  for (const avgate::PlayedBuffer& buffer : avgate::VirtualAudio::Instance().Played(kSpeaker)) {
    if (buffer.wall_us < begun) continue;
    for (int16_t s : buffer.pcm)
      if (s > 2000 || s < -2000) return buffer.wall_us;
  }
  return 0;
}

struct Round {
  double picture_ms = 0;
  double sound_ms = 0;
};

// Waits for the window's first picture and the speaker's first sound after begun.
bool Measure(avgate::StampTarget& window, int64_t begun, Round* out) {
  int64_t sound = 0;
  if (!Until([&] { return window.FirstShownUs() != 0 && (sound = FirstSoundSince(begun)) != 0; })) return false;
  out->picture_ms = double(window.FirstShownUs() - begun) / 1000;
  out->sound_ms = double(sound - begun) / 1000;
  return true;
}

constexpr double kGoalMs = 150;

const char* Verdict(double extra, bool goal) {
  if (!goal) return "";
  return extra <= kGoalMs ? " (within 150 ms)" : " (MORE than 150 ms)";
}

void Report(const char* what, const std::vector<double>& ours, const std::vector<double>& raw, bool goal) {
  const vybench::Percentiles a = vybench::Summarise(ours);
  const vybench::Percentiles b = vybench::Summarise(raw);
  const double extra = a.p50 - b.p50;
  std::printf("%s: room p50 %.1f ms, p99 %.1f ms; engine alone p50 %.1f ms, p99 %.1f ms; p50 %+.1f ms%s\n", what, a.p50,
              a.p99, b.p50, b.p99, extra, Verdict(extra, goal));
}

// The process's first room against the first round of the engine alone.
void ReportFirst(const char* what, double ours, double raw) {
  std::printf("%s, first room: room %.1f ms; engine alone %.1f ms; %+.1f ms%s\n", what, ours, raw, ours - raw,
              Verdict(ours - raw, true));
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  vybench::liveAsAgentClient(home);
  QGuiApplication app(argc, argv);

  // The service: Bob and the anchor, the anchor on the first microphone of her room.
  vybench::RoomService service;
  devserver::UserDirectory& directory = service.signalling.directory();
  client_home::addUser(directory, kAnchor, 880001, "alice", "alice123", "Alice");
  client_home::addUser(directory, kViewer, 880002, "bob", "bob123", "Bob");
  devserver::AddRoom(directory, {kStage, kAnchor, "Alice's stage", 801});
  devserver::SetMicState(directory, kStage, 2, kAnchor);
  if (!service.start()) return 1;
  const int port = service.mediaPort;

  avgate::PeerProcess anchor({AVGATE_E2E_PEER, "--port", std::to_string(port), "--uid", std::to_string(kAnchor),
                              "--room", std::to_string(kStage), "--host",
                              "vy:cam:yuy2:480x360@30:id=" + std::to_string(kAnchor), "vy:mic:tone:440"});
  if (anchor.WaitLine("ready") != "ready") {
    std::fprintf(stderr, "the anchor cannot host\n");
    return 1;
  }

  if (!vybench::signInThroughTheAgents(service, "bob", "bob123")) {
    std::fprintf(stderr, "Bob cannot sign in\n");
    return 1;
  }
  RoomAgent* room = VyClient::instance()->getRoomAgent();
  avgate::StampTarget host;
  int groupWindow = 0;
  emit room->saveHostWnd(host.target());
  emit room->saveGroupChatWnd(&groupWindow);
  // Bob enters, sees and hears her, and leaves again.
  const auto throughTheRoom = [&](Round* out) {
    host.Clear();
    const int64_t begun = WallMicros();
    emit room->enterChannel(kStage);
    if (!Measure(host, begun, out)) return false;
    emit room->setExitChannel(kViewer, kStage, kViewer, 0);
    if (!Until([&] { return !room->isInRoom(); })) return false;
    vybench::waitForTheRoomsMedia();
    return true;
  };
  // The same anchor played with the engine's calls alone.
  const auto engineAlone = [&](Round* out) {
    avgate::StampTarget window;
    const int64_t begun = WallMicros();
    Vy_serverConnect(static_cast<int>(kViewer), "127.0.0.1", port);
    Vy_enterRoom(static_cast<int>(kStage), 0);
    int flags = 3;
    Vy_Player* player =
        Vy_playerCreate(static_cast<int>(kAnchor), &flags, window.target(), window.target(), nullptr, kSpeaker);
    Vy_playerStart(player);
    Vy_playerStartAudio(player);
    Vy_playerStartVideo(player);
    const bool ok = Measure(window, begun, out);
    Vy_playerStopAudio(player);
    Vy_playerStopVideo(player);
    Vy_playerStop(player);
    Vy_playerDestroy(player);
    Vy_leaveRoom(static_cast<int>(kStage));
    return ok;
  };

  for (const auto pause : {500ms, 0ms}) {
    avgate::SetDeviceScanPause(pause);
    std::vector<double> ourPictures, ourSounds, rawPictures, rawSounds;
    for (int round = 0; round < kRounds; ++round) {
      Round ours, theirs;
      if (!throughTheRoom(&ours) || !engineAlone(&theirs)) {
        std::fprintf(stderr, "round %d: no picture or no sound\n", round);
        return 1;
      }
      ourPictures.push_back(ours.picture_ms);
      ourSounds.push_back(ours.sound_ms);
      rawPictures.push_back(theirs.picture_ms);
      rawSounds.push_back(theirs.sound_ms);
    }
    std::printf("device-scan pause %lld ms, %d rounds each, interleaved\n", static_cast<long long>(pause.count()),
                kRounds);
    const bool goal = pause == 500ms;
    Report("room entered to the first picture", ourPictures, rawPictures, goal);
    Report("room entered to the first sound", ourSounds, rawSounds, false);
    if (goal) {
      ReportFirst("room entered to the first picture", ourPictures.front(), rawPictures.front());
      ReportFirst("room entered to the first sound", ourSounds.front(), rawSounds.front());
    }
  }
  QMetaObject::invokeMethod(
      room, [] {}, Qt::BlockingQueuedConnection);
  return 0;
}
