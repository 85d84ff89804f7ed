// A player made through the media wrappers (MediaPlayerManager: createPlayer, then start,
// audio and video) against the same Vy_* calls made directly, in alternating rounds: the time
// from the first call to the first picture shown and to the first sound played. The anchor is
// avgate_e2e_peer in a process of its own, hosting the synthetic camera and a tone; this
// process joins the room through the relay's core and plays her on a fresh virtual speaker
// each round. The wrappers' goal: at most 5 % or 10 ms more than the direct calls, at p50.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "avgate/capture/device_lists.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/render/render_target.h"
#include "gearbin/logger.h"
#include "interleaved.h"
#include "media/media_relay.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "peer_process.h"

namespace {

constexpr int kRoom = 20001;
constexpr int kAnchor = 10001;
constexpr int kViewer = 10002;
constexpr int kRounds = 15;

using Clock = std::chrono::steady_clock;

int64_t WallMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// When the first picture was shown (wall clock, microseconds).
class FirstPicture {
 public:
  FirstPicture() : target_{Present, this, nullptr, nullptr} {}
  VyRenderTarget* target() { return &target_; }
  bool Wait(int64_t* at) {
    std::unique_lock<std::mutex> hold(lock_);
    if (!shown_.wait_for(hold, std::chrono::seconds(30), [&] { return at_ != 0; })) return false;
    *at = at_;
    return true;
  }

 private:
  static void Present(void* ctx, const uint8_t* const[3], const int[3], int, int, int64_t) {
    auto* self = static_cast<FirstPicture*>(ctx);
    std::lock_guard<std::mutex> hold(self->lock_);
    if (self->at_ == 0) self->at_ = WallMicros();
    self->shown_.notify_all();
  }

  VyRenderTarget target_;
  std::mutex lock_;
  std::condition_variable shown_;
  int64_t at_ = 0;
};

// When the speaker first played something audible (wall clock, microseconds).
bool FirstSound(const std::string& speaker, int64_t* at) {
  const auto until = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < until) {
    for (const avgate::PlayedBuffer& buffer : avgate::VirtualAudio::Instance().Played(speaker)) {
      for (int16_t s : buffer.pcm) {
        if (s > 2000 || s < -2000) {
          *at = buffer.wall_us;
          return true;
        }
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return false;
}

struct Round {
  double picture_ms = 0;
  double sound_ms = 0;
};

// One player from the first call to its first picture and sound, then torn down.
bool Measure(const std::function<void(void* window, const std::string& speaker)>& make,
             const std::function<void()>& tear_down, int round, Round* out) {
  FirstPicture window;
  const std::string speaker = "bench-speaker-" + std::to_string(round);
  const int64_t begun = WallMicros();
  make(window.target(), speaker);
  int64_t picture = 0, sound = 0;
  const bool ok = window.Wait(&picture) && FirstSound(speaker, &sound);
  tear_down();
  out->picture_ms = double(picture - begun) / 1000;
  out->sound_ms = double(sound - begun) / 1000;
  return ok;
}

void Report(const char* what, const std::vector<double>& ours, const std::vector<double>& raw) {
  const vybench::Percentiles a = vybench::Summarise(ours);
  const vybench::Percentiles b = vybench::Summarise(raw);
  const double extra = a.p50 - b.p50;
  const bool within = extra <= 10 || extra <= 0.05 * b.p50;
  std::printf(
      "%s: wrappers p50 %.1f ms, p99 %.1f ms; direct calls p50 %.1f ms, p99 %.1f ms; p50 %+.1f ms (%+.1f %%) %s\n",
      what, a.p50, a.p99, b.p50, b.p99, extra, 100 * extra / b.p50,
      within ? "within 5 % or 10 ms" : "MORE than 5 % and 10 ms");
}

}  // namespace

int main() {
  ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
  ::setenv("VY_LOG_DIR", "/tmp/vy_media_wrappers_bench_logs", 1);
  Logger::instance()->setSink([](Logger::Level, const QString&) {});  // lines are made, not written
  avgate::SetDeviceScanPause(std::chrono::milliseconds(0));
  devserver::MediaRelay relay;
  const int port = relay.Start(0);
  avgate::PeerProcess anchor({AVGATE_E2E_PEER, "--port", std::to_string(port), "--uid", std::to_string(kAnchor),
                              "--room", std::to_string(kRoom), "--host",
                              "vy:cam:yuy2:480x360@30:id=" + std::to_string(kAnchor), "vy:mic:tone:440"});
  MediaManager* media = MediaManager::instance();  // starts the engine
  if (anchor.WaitLine("ready") != "ready" || !media->serverConnect(kViewer, "127.0.0.1", port) ||
      !media->enterRoom(kRoom)) {
    std::fprintf(stderr, "the anchor or the viewer cannot join the relay\n");
    return 1;
  }
  MediaPlayerManager& players = *media->playerManager();
  Vy_Player* direct = nullptr;
  const auto wrapped = [&](void* window, const std::string& speaker) {
    players.createPlayer(kAnchor, window, QByteArray::fromStdString(speaker));
    players.startPlayerAll(kAnchor);
  };
  const auto raw = [&](void* window, const std::string& speaker) {
    int flags = 3;
    direct = Vy_playerCreate(kAnchor, &flags, window, window, nullptr, speaker.c_str());
    Vy_playerStart(direct);
    Vy_playerStartAudio(direct);
    Vy_playerStartVideo(direct);
  };
  const auto rawDown = [&] {
    Vy_playerStopAudio(direct);
    Vy_playerStopVideo(direct);
    Vy_playerStop(direct);
    Vy_playerDestroy(direct);
  };

  std::vector<double> ourPictures, ourSounds, rawPictures, rawSounds;
  for (int round = 0; round < kRounds; ++round) {
    Round ours, theirs;
    if (!Measure(
            wrapped, [&] { players.destroyPlayer(kAnchor); }, 2 * round, &ours) ||
        !Measure(raw, rawDown, 2 * round + 1, &theirs)) {
      std::fprintf(stderr, "round %d: a player showed or played nothing\n", round);
      return 1;
    }
    ourPictures.push_back(ours.picture_ms);
    ourSounds.push_back(ours.sound_ms);
    rawPictures.push_back(theirs.picture_ms);
    rawSounds.push_back(theirs.sound_ms);
  }
  std::printf("%d rounds each, interleaved\n", kRounds);
  Report("createPlayer to the first picture", ourPictures, rawPictures);
  Report("createPlayer to the first sound", ourSounds, rawSounds);
  media->leaveRoom(kRoom);
  media->serverClose();
  return 0;
}
