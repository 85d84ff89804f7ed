// The anchor's preview through the agents, from her click on "开始预览" to her first own picture in
// the host window, against the engine's bare host (created with a given frame rate, started, its
// preview started) to its first preview picture, in alternating rounds. Alice is this process,
// signed in through the facade's agents; each round of either side has a camera of its own that no
// host used before, as the first preview of a process meets its camera, and the agents' round
// enters her room and takes its empty first microphone before the click, and leaves after.
// The stand-in service, its HTTP API and the media relay run in this process, on virtual devices.
// The goal: p50 within 300 ms of the bare host.
#include <QGuiApplication>
#include <QMetaObject>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

#include "agent_client.h"
#include "avgate/capture/camera.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/render/capture_target.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/records/room_requests.h"
#include "interleaved.h"
#include "signalling/features/room_hall.h"

namespace {

using namespace std::chrono_literals;

constexpr quint64 kAlice = 10001;
constexpr quint64 kStage = 80001;
constexpr int kRounds = 10;
constexpr double kGoalMs = 300;
const char* const kMic = "vy:mic:tone:440";

using vybench::Until;
using vybench::WallMicros;

// When the window was first shown a picture after its first `before`; 0 while it was not.
int64_t shownAfter(avgate::CaptureTarget& window, size_t before) {
  const std::vector<avgate::CapturedPicture> shown = window.pictures();
  return shown.size() > before ? shown[before].presented_us : 0;
}

// A camera no host of this process used before.
std::string freshCamera() {
  static int next = 20000;
  return "vy:cam:yuy2:480x360@30:id=" + std::to_string(++next);
}

int Fail(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  vybench::liveAsAgentClient(home);
  QGuiApplication app(argc, argv);
  avgate::SetDeviceScanPause(0ms);
  avgate::VirtualAudio::Instance().SetCaptureNames({kMic});

  // The service: Alice's room, whose empty first microphone she may take.
  vybench::RoomService service;
  client_home::addUser(service.signalling.directory(), kAlice, 880001, "alice", "alice123", "Alice");
  devserver::AddRoom(service.signalling.directory(), {kStage, kAlice, "Alice's stage", 801});
  devserver::SetMicState(service.signalling.directory(), kStage, 2, 0);
  devserver::SetGrabPower(service.signalling.directory(), kStage, 1);
  if (!service.start()) return Fail("no HTTP stand-in");
  if (!vybench::signInThroughTheAgents(service, "alice", "alice123")) return Fail("Alice cannot sign in");
  RoomAgent* room = VyClient::instance()->getRoomAgent();
  avgate::CaptureTarget window;
  int groupWindow = 0;
  emit room->saveHostWnd(window.target());
  emit room->saveGroupChatWnd(&groupWindow);
  bool grabOffered = false;
  QObject::connect(room, &RoomAgent::sig_setUIRobMicBtn, &app,
                   [&](QueueMicModeAction, const QString&, bool enabled, bool) { grabOffered = enabled; });
  const auto onTheFirstMicrophone = [&] {
    MicUserList queue;
    room->getMicUserList(queue);
    return !queue.users.isEmpty() && queue.users.first().uid == kAlice;
  };

  // Alice enters her room, takes its first microphone, previews on a fresh camera and leaves
  // again; what went wrong, or null.
  const auto throughTheAgents = [&](double* out) -> const char* {
    avgate::SetSyntheticCameras({freshCamera()});
    grabOffered = false;
    emit room->enterChannel(kStage);
    if (!Until([&] { return grabOffered; })) return "Alice is not offered the first microphone";
    emit room->sendControlMicQueueRequest(queue_mic_mode, 0);
    if (!Until(onTheFirstMicrophone)) return "Alice does not take the first microphone";
    const size_t before = window.pictures().size();
    Until([] { return false; }, 500ms);
    if (shownAfter(window, before) != 0) return "Alice's host window shows pictures before her preview";
    const int64_t begun = WallMicros();
    emit room->clickPreview(true);
    if (!Until([&] { return shownAfter(window, before) != 0; })) return "Alice's preview shows nothing";
    *out = double(shownAfter(window, before) - begun) / 1000;
    emit room->clickPreview(false);
    emit room->sendControlMicQueueRequest(queue_mic_mode, 1);
    if (!Until([&] { return !onTheFirstMicrophone(); })) return "Alice does not leave the first microphone";
    emit room->setExitChannel(kAlice, kStage, kAlice, 0);
    if (!Until([&] { return !room->isInRoom(); })) return "Alice does not leave her room";
    vybench::waitForTheRoomsMedia();
    return nullptr;
  };
  // The same preview with the engine's calls alone, its rate given.
  const auto engineAlone = [&](double* out) -> const char* {
    const std::string camera = freshCamera();
    avgate::SetSyntheticCameras({camera});
    avgate::CaptureTarget preview;
    Vy_serverConnect(static_cast<int>(kAlice), "127.0.0.1", service.mediaPort);
    Vy_enterRoom(static_cast<int>(kStage), 0);
    const int64_t begun = WallMicros();
    int fps = 30;
    Vy_Host* host = Vy_hostCreate(preview.target(), camera.c_str(), kMic, &fps, 0);
    const bool shown = host != nullptr && Vy_hostStart(host) == 0 && Vy_hostStartPreview(host) == 0 &&
                       Until([&] { return shownAfter(preview, 0) != 0; });
    *out = double(shownAfter(preview, 0) - begun) / 1000;
    if (host != nullptr) {
      Vy_hostStopPreview(host);
      Vy_hostStop(host);
      Vy_hostDestroy(host, 0);
    }
    Vy_leaveRoom(static_cast<int>(kStage));
    Vy_serverClose();
    return shown ? nullptr : "the bare host's preview shows nothing";
  };

  std::vector<double> ours, raw;
  for (int round = 0; round < kRounds; ++round) {
    double agents = 0, bare = 0;
    if (const char* failed = throughTheAgents(&agents)) return Fail(failed);
    if (const char* failed = engineAlone(&bare)) return Fail(failed);
    ours.push_back(agents);
    raw.push_back(bare);
  }
  const vybench::Percentiles a = vybench::Summarise(ours);
  const vybench::Percentiles b = vybench::Summarise(raw);
  const double extra = a.p50 - b.p50;
  std::printf("%d rounds each, interleaved, each on a camera not used before\n", kRounds);
  std::printf(
      "preview clicked to the first own picture: agents p50 %.1f ms, p99 %.1f ms; bare host p50 %.1f ms, p99 %.1f ms; "
      "p50 %+.1f ms%s\n",
      a.p50, a.p99, b.p50, b.p99, extra, extra <= kGoalMs ? " (within 300 ms)" : " (MORE than 300 ms)");
  std::fflush(stdout);
  QMetaObject::invokeMethod(
      room, [] {}, Qt::BlockingQueuedConnection);
  return 0;
}
