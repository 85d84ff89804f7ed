// Two clients in two processes in one room through the media relay: the anchor's pictures
// and tone reach a player, the link-mic layout lowers her rate, play goes on through lost
// packets, a killed session is reported once; and the group chat carries one talker to two
// listeners, muted locally on request.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "avgate/capture/camera_stamp.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/tone_meter.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/render/detachable_target.h"
#include "avgate/render/render_target.h"
#include "media/media_relay.h"
#include "peer_process.h"
#include "relay_pictures.h"

namespace avgate {
namespace {

constexpr int kRoom = 5;
constexpr int kAlice = 1001;
constexpr int kBob = 1002;
constexpr int kCarol = 1003;

int64_t WallMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Reads the stamp of every picture the player shows.
class StampTarget {
 public:
  StampTarget() : target_{Present, this, nullptr, nullptr} {}
  VyRenderTarget* target() { return &target_; }
  std::vector<CameraStamp> stamps() {
    std::lock_guard<std::mutex> hold(lock_);
    return stamps_;
  }
  bool WaitFor(size_t count, std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, limit, [&] { return stamps_.size() >= count; });
  }
  // When each flash began to show (wall clock, microseconds).
  std::vector<int64_t> flashes() {
    std::lock_guard<std::mutex> hold(lock_);
    return flashes_;
  }
  // Pictures shown, stamped or not (a lost packet spoils pictures up to the next key frame).
  size_t presented() {
    std::lock_guard<std::mutex> hold(lock_);
    return presented_;
  }
  bool WaitForPresented(size_t count, std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, limit, [&] { return presented_ >= count; });
  }

 private:
  static void Present(void* ctx, const uint8_t* const planes[3], const int linesizes[3], int width, int height,
                      int64_t) {
    auto* self = static_cast<StampTarget*>(ctx);
    {
      // A flash paints the whole picture white; the usual picture is a grey ramp.
      const bool white = planes[0][(height / 2) * linesizes[0] + width / 2] > 200 &&
                         planes[0][(height * 3 / 4) * linesizes[0] + width / 4] > 200;
      std::lock_guard<std::mutex> hold(self->lock_);
      ++self->presented_;
      if (white && !self->white_) self->flashes_.push_back(WallMicros());
      self->white_ = white;
      self->changed_.notify_all();
    }
    CameraStamp stamp;
    const uint8_t* y = planes[0];
    const int pitch = linesizes[0];
    if (!ReadStamp([&](int x, int row) { return int(y[row * pitch + x]); }, width, height, &stamp)) return;
    std::lock_guard<std::mutex> hold(self->lock_);
    self->stamps_.push_back(stamp);
    self->changed_.notify_all();
  }

  VyRenderTarget target_;
  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<CameraStamp> stamps_;
  size_t presented_ = 0;
  bool white_ = false;
  std::vector<int64_t> flashes_;
};

// A window of the client's: what it is shown lands in memory of its own (as a video widget's
// scaler and picture do), and it may go while a player still draws into it.
class Window {
 public:
  VyRenderTarget* target() { return target_.target(); }
  bool WaitFor(size_t count, std::chrono::seconds limit = std::chrono::seconds(30)) {
    std::unique_lock<std::mutex> hold(lock_);
    return changed_.wait_for(hold, limit, [&] { return shown_ >= count; });
  }

 private:
  void Show(const uint8_t* const planes[3], const int linesizes[3], int height) {
    std::lock_guard<std::mutex> hold(lock_);
    luma_.assign(planes[0], planes[0] + static_cast<size_t>(linesizes[0]) * static_cast<size_t>(height));
    ++shown_;
    changed_.notify_all();
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<uint8_t> luma_;
  size_t shown_ = 0;
  // Last: it is let go first, before what it draws into.
  DetachableTarget target_{[this](const uint8_t* const planes[3], const int linesizes[3], int, int height, int64_t) {
    Show(planes, linesizes, height);
  }};
};

// When each beep began to play (wall clock, microseconds).
std::vector<int64_t> BeepOnsets(const std::vector<PlayedBuffer>& played) {
  std::vector<int64_t> onsets;
  bool sounding = false;
  for (const PlayedBuffer& buffer : played) {
    bool loud = false;
    for (int16_t s : buffer.pcm) loud |= s > 2000 || s < -2000;
    if (loud && !sounding) onsets.push_back(buffer.wall_us);
    sounding = loud;
  }
  return onsets;
}

// Markers every 200 ms from the second second on: the flash's and the beep's times.
std::string Markers(int count) {
  std::string times;
  for (int i = 0; i < count; ++i) times += (i ? "," : "") + std::to_string(1000 + 200 * i);
  return times;
}

class TwoProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
    log_dir_ =
        std::string("/tmp/vy_engine_e2e_logs/") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ::setenv("VY_LOG_DIR", log_dir_.c_str(), 1);
    SetDeviceScanPause(std::chrono::milliseconds(0));
    port_ = relay_.Start(0);
  }
  std::unique_ptr<PeerProcess> Peer(int uid, std::vector<std::string> role) {
    std::vector<std::string> args = {AVGATE_E2E_PEER,     "--port", std::to_string(port_), "--uid",
                                     std::to_string(uid), "--room", std::to_string(kRoom)};
    args.insert(args.end(), role.begin(), role.end());
    auto peer = std::make_unique<PeerProcess>(args);
    EXPECT_EQ(peer->WaitLine("ready"), "ready") << "peer " << uid;
    return peer;
  }
  void Join(int uid) {
    ASSERT_EQ(Vy_init(32, nullptr, nullptr), 0);
    ASSERT_EQ(Vy_serverConnect(uid, "127.0.0.1", port_), 0);
    EXPECT_EQ(Vy_enterRoom(kRoom, 0), 0);
  }
  // Whether the shared log of both clients holds text, waiting for it up to the limit.
  bool LogHolds(const std::string& text, std::chrono::seconds limit = std::chrono::seconds(10)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      std::ifstream log(log_dir_ + "/log.txt");
      const std::string all((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
      if (all.find(text) != std::string::npos) return true;
      if (std::chrono::steady_clock::now() > until) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
  void StartPlaying(Vy_Player* player) {
    ASSERT_EQ(Vy_playerStart(player), 0);
    ASSERT_EQ(Vy_playerStartAudio(player), 0);
    ASSERT_EQ(Vy_playerStartVideo(player), 0);
  }
  void StopAndDestroy(Vy_Player* player) {
    Vy_playerStopVideo(player);
    Vy_playerStopAudio(player);
    Vy_playerStop(player);
    EXPECT_EQ(Vy_playerDestroy(player), 0);
  }

  devserver::MediaRelay relay_;
  int port_ = 0;
  std::string log_dir_;
};

TEST_F(TwoProcessTest, AnchorsPicturesAndToneReachAPlayerInAnotherProcess) {
  auto alice = Peer(kAlice, {"--host", "vy:cam:yuy2:480x360@30:id=1001", "vy:mic:tone:440"});
  Join(kBob);
  StampTarget window;
  int flags = 3;
  Vy_Player* player = Vy_playerCreate(kAlice, &flags, window.target(), nullptr, nullptr, "bob-speaker");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(flags, 3);
  StartPlaying(player);

  ASSERT_TRUE(window.WaitFor(20));
  auto stamps = window.stamps();
  for (size_t i = 0; i < stamps.size(); ++i) {
    EXPECT_EQ(stamps[i].sender_id, uint32_t(kAlice));
    if (i) {
      EXPECT_GT(stamps[i].counter, stamps[i - 1].counter);
    }
  }
  // Half a second of her tone, at the player's 48 kHz stereo.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  int tone = 0;
  while (std::chrono::steady_clock::now() < until) {
    auto played = VirtualAudio::Instance().Played("bob-speaker");
    if (played.size() > 50 && (tone = DominantTone(played, 48000, 2)) > 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_NEAR(tone, 440, 30);

  // Lost packets do not stop the player.
  relay_.SetDropPercent(5);
  EXPECT_TRUE(window.WaitForPresented(window.presented() + 30));
  relay_.SetDropPercent(0);

  // The link-mic layout encodes at 260 kb/s.
  const RelayPictures full = PicturesAtRelay(relay_, kAlice);
  alice->Send("linkmic on");
  EXPECT_EQ(alice->WaitLine("linkmic"), "linkmic 0");
  ExpectLinkMicPictures(full, PicturesAtNewRate(relay_, kAlice));

  // A killed session is reported once, to her only.
  ASSERT_TRUE(relay_.KillSession(kAlice));
  EXPECT_EQ(alice->WaitLine("event"), "event 1 0");
  EXPECT_EQ(alice->WaitLine("event", std::chrono::seconds(2)), "") << "reported twice";

  StopAndDestroy(player);
  Vy_leaveRoom(kRoom);
  Vy_serverClose();
}

// A client's room closed again and again: its player is closed on the media side as the client
// closes it, the sound first (a speaker that drains a different while at each close), while the
// window the player draws into goes at a moment of its own, so that the two meet in many orders.
// Whatever the order, nothing reaches a window that went.
TEST_F(TwoProcessTest, AWindowThatGoesWhileItsPlayerStillDrawsIntoItIsLetGoWhateverTheOrder) {
  auto alice = Peer(kAlice, {"--host", "vy:cam:yuy2:480x360@30:id=1001", "vy:mic:tone:440"});
  VirtualAudio::Instance().SetDrain(std::chrono::milliseconds(600));
  Join(kBob);
  // Three moments against the five drains: every pair of them in 15 rounds.
  constexpr int kGoneAfterMs[] = {0, 250, 700};
  for (int round = 0; round < 15; ++round) {
    SCOPED_TRACE(round);
    auto window = std::make_unique<Window>();
    int flags = 3;
    Vy_Player* player = Vy_playerCreate(kAlice, &flags, window->target(), nullptr, nullptr, "bob-speaker");
    ASSERT_NE(player, nullptr);
    StartPlaying(player);
    ASSERT_TRUE(window->WaitFor(5));
    std::thread media([player] {
      Vy_playerStopAudio(player);
      Vy_playerStopVideo(player);
      Vy_playerStop(player);
      EXPECT_EQ(Vy_playerDestroy(player), 0);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(kGoneAfterMs[round % 3]));
    window.reset();
    media.join();
  }
  Vy_leaveRoom(kRoom);
  Vy_serverClose();
}

TEST_F(TwoProcessTest, AnchorsFlashAndBeepArriveTogether) {
  constexpr int kMarkers = 40;  // device names stay within 255 bytes
  auto alice = Peer(kAlice, {"--host", "vy:cam:yuy2:480x360@30:id=1001:flash=" + Markers(kMarkers),
                             "vy:mic:beeps:" + Markers(kMarkers)});
  Join(kBob);
  StampTarget window;
  int flags = 3;
  Vy_Player* player = Vy_playerCreate(kAlice, &flags, window.target(), nullptr, nullptr, "bob-speaker");
  ASSERT_NE(player, nullptr);
  StartPlaying(player);
  // Alice's markers end 9 s after her devices start; on a loaded machine Bob's player may start
  // seconds later and see only the last of them, so a handful of pairs is enough to judge.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (window.flashes().size() < 20 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the last beeps play out
  const std::vector<int64_t> flashes = window.flashes();
  const std::vector<int64_t> beeps = BeepOnsets(VirtualAudio::Instance().Played("bob-speaker"));
  // Stopped before any assertion can leave: its display thread draws into `window`.
  StopAndDestroy(player);
  Vy_leaveRoom(kRoom);
  Vy_serverClose();
  ASSERT_GE(flashes.size(), 5u);
  ASSERT_GE(beeps.size(), 5u);

  // Each flash against the beep nearest to it: markers are 200 ms apart.
  std::vector<int64_t> gaps;
  for (int64_t flash : flashes) {
    int64_t nearest = beeps.front();
    for (int64_t beep : beeps)
      if (std::llabs(beep - flash) < std::llabs(nearest - flash)) nearest = beep;
    gaps.push_back(std::llabs(nearest - flash));
  }
  std::sort(gaps.begin(), gaps.end());
  const int64_t median = gaps[gaps.size() / 2];
  std::printf("%zu flashes, %zu beeps, median gap %lld us\n", flashes.size(), beeps.size(),
              static_cast<long long>(median));
  EXPECT_LT(median, 100000);
}

TEST_F(TwoProcessTest, UnreadableConfigurationsAndSpoiltPacketsAreRefusedAndPlayGoesOn) {
  relay_.SetBadConfigs(true);
  auto alice = Peer(kAlice, {"--host", "vy:cam:yuy2:480x360@30:id=1001", "vy:mic:tone:440"});
  Join(kBob);
  StampTarget window;
  int flags = 3;
  EXPECT_EQ(Vy_playerCreate(kAlice, &flags, window.target(), nullptr, nullptr, "bob-speaker"), nullptr);
  EXPECT_TRUE(LogHolds("field magic")) << "the log names what was refused";

  relay_.SetBadConfigs(false);
  flags = 3;
  Vy_Player* player = Vy_playerCreate(kAlice, &flags, window.target(), nullptr, nullptr, "bob-speaker");
  ASSERT_NE(player, nullptr);
  StartPlaying(player);
  ASSERT_TRUE(window.WaitFor(10));

  relay_.SetTruncate(true);
  const size_t shown = window.presented();
  std::this_thread::sleep_for(std::chrono::seconds(1));
  relay_.SetTruncate(false);
  const size_t stamped = window.stamps().size();
  EXPECT_TRUE(window.WaitFor(stamped + 10)) << "stamped pictures come again after spoilt ones";
  EXPECT_GT(window.presented(), shown);
  auto stamps = window.stamps();
  EXPECT_GT(stamps.back().counter, stamps[stamped - 1].counter);

  StopAndDestroy(player);
  Vy_leaveRoom(kRoom);
  Vy_serverClose();
}

TEST_F(TwoProcessTest, GroupChatCarriesOneTalkerToEveryListener) {
  auto carol = Peer(kCarol, {"--listen"});
  Join(kAlice);
  Vy_GroupChat* chat = Vy_groupChatCreate([](int, int) { return 0; }, [] {}, nullptr, "");
  ASSERT_NE(chat, nullptr);
  ASSERT_EQ(Vy_groupChatEnterRoom(chat), 0);
  auto bob = Peer(kBob, {"--talk", "vy:mic:tone:660"});

  // The audible samples alice's default sink played from the mark on (0: all it keeps).
  auto audible = [](uint64_t mark = 0) {
    long samples = 0;
    for (const PlayedBuffer& b : VirtualAudio::Instance().Played("", mark))
      for (int16_t s : b.pcm) samples += s > 500 || s < -500;
    return samples;
  };
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (audible() < 4000 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_NEAR(DominantTone(VirtualAudio::Instance().Played(""), 8000), 660, 50) << "alice hears bob";

  int carol_heard = 0;
  for (int i = 0; i < 50 && carol_heard == 0; ++i) {
    carol->Send("report");
    carol_heard = std::atoi(carol->WaitLine("heard").substr(6).c_str());
    if (!carol_heard) std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  EXPECT_NEAR(carol_heard, 660, 50) << "carol hears bob";

  // Muted here, bob falls silent for alice once what was queued has played, however long a busy
  // machine takes: a whole second played without an audible sample.
  ASSERT_EQ(Vy_groupChatForbidAllowSomebody(chat, 0, kBob), 0);
  const auto silent_by = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool silent = false;
  while (!silent && std::chrono::steady_clock::now() < silent_by) {
    const uint64_t mark = VirtualAudio::Instance().PlayedCount("");
    std::this_thread::sleep_for(std::chrono::seconds(1));
    silent = VirtualAudio::Instance().PlayedCount("") > mark && audible(mark) == 0;
  }
  EXPECT_TRUE(silent) << "bob is still heard after he was muted";

  Vy_groupChatLeaveRoom(chat);
  EXPECT_EQ(Vy_groupChatDestroy(chat), 0);
  Vy_leaveRoom(kRoom);
  Vy_serverClose();
}

}  // namespace
}  // namespace avgate
