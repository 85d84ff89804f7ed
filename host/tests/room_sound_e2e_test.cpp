// A room's sound end to end: Bob is vy-host-driven, whose hall program (the hall stand-in) opens
// Alice's room as a click in the hall would; Alice is the agent driver hosting her show (a test
// picture and a 440 Hz tone) against the stand-in service and the media relay of this process.
// With a sound device that never opens, Bob's window still shows her picture and tells him that
// her sound cannot start, and he leaves and enters again. Through a real sound server (PortAudio,
// ALSA, the pulse plugin, a PulseAudio server of the test's own) her tone plays without a break
// and he leaves the room (room_rounds_e2e_test.cpp enters and leaves twenty rooms there).
#include "avgate/capture/tone_meter.h"
#include "media/media_relay.h"
#include "qt_test_support.h"
#include "room_e2e_rig.h"
#include "signalling/features/room_hall.h"
#include "sound_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kToneHz = 440;
constexpr int kJudgedSeconds = 5;
constexpr int kFrameMs = 10;  // the grain of silence

// What one second of a recording held: its share of the tone and how much of it was silent.
struct Second {
  double share = 0;
  double silent = 0;
};

// The seconds of interleaved samples from the first audible 10 ms on; empty until sound came.
std::vector<Second> secondsFromTheFirstSound(const std::vector<int16_t>& samples) {
  const size_t channels = SoundServer::kChannels;
  const size_t frame = SoundServer::kRate / 1000 * kFrameMs * channels;
  const auto audible = [&](size_t at) {
    return std::any_of(samples.begin() + static_cast<std::ptrdiff_t>(at),
                       samples.begin() + static_cast<std::ptrdiff_t>(at + frame),
                       [](int16_t s) { return std::abs(s) > 500; });
  };
  size_t first = 0;
  while (first + frame <= samples.size() && !audible(first)) first += frame;
  std::vector<Second> seconds;
  const size_t second = SoundServer::kRate * channels;
  for (size_t at = first; at + second <= samples.size(); at += second) {
    std::vector<avgate::PlayedBuffer> frames;
    int silent = 0;
    for (size_t f = at; f < at + second; f += frame) {
      silent += !audible(f);
      frames.push_back({0, 0,
                        std::vector<int16_t>(samples.begin() + static_cast<std::ptrdiff_t>(f),
                                             samples.begin() + static_cast<std::ptrdiff_t>(f + frame))});
    }
    seconds.push_back({avgate::ToneShare(frames, SoundServer::kRate, kToneHz, SoundServer::kChannels),
                       static_cast<double>(silent) / static_cast<double>(frames.size())});
  }
  return seconds;
}

class RoomSoundEndToEnd : public RoomEndToEndRig {
 protected:
  RoomSoundEndToEnd() {
    devserver::SetGrabPower(demo_.service.directory(), kAliceRoom, 1);
    demo_.http.setMediaAddress("127.0.0.1", relay_.Start(0));
  }
  ~RoomSoundEndToEnd() override { stopClients(); }

  devserver::MediaRelay relay_;
};

TEST_F(RoomSoundEndToEnd, ASoundDeviceThatNeverOpensLeavesThePictureShownAndTellsBob) {
  aliceHosts();
  QProcessEnvironment hang;
  hang.insert("VY_VIRTUAL_DEVICES_HANG", "open");
  bobSignsInAndTheHallSends(QStringLiteral("openchannelid:%1").arg(kAliceRoom), hang);
  ASSERT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
      << bob_->lines().join("\n");
  EXPECT_TRUE(waitUntil([&] { return ask("video hostVideo", "video hostVideo") != "video hostVideo 0x0"; }, kRoomMs))
      << "her picture shows: " << ask("text lbl_playState").toStdString();
  const QString told = QStringLiteral("shown prompt 扬声器无法打开，听不到声音。请检查声音设备后重新进入房间。");
  EXPECT_TRUE(waitUntil(
      [&] {
        bob_->send("prompts");
        return !bob_->waitNext("prompts end", kRoomMs).isEmpty() && bob_->said(told);
      },
      kRoomMs))
      << "his window tells him her sound cannot start";
  EXPECT_TRUE(shows("text lbl_playState", "text lbl_playState")) << "her picture, with no state said over it";

  // He leaves with her speaker still opening, and enters again: the picture shows once more.
  bob_->send("close VyRoomWindow");
  EXPECT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 left").arg(kAliceRoom))
      << "his client " << (bob_->running() ? "runs" : "ended");
  bob_->send(QStringLiteral("open %1").arg(kAliceRoom));
  ASSERT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom));
  EXPECT_TRUE(showsThat("video hostVideo", [](const QString& reply) { return reply != "video hostVideo 0x0"; }));
}

// Her microphone never opens: her show goes out all the same, and Bob sees her picture.
TEST_F(RoomSoundEndToEnd, AnAnchorWhoseMicrophoneNeverOpensStillShowsHerPicture) {
  QProcessEnvironment hang;
  hang.insert("VY_VIRTUAL_DEVICES_HANG", "open");
  aliceHosts(hang);
  bobSignsInAndTheHallSends(QStringLiteral("openchannelid:%1").arg(kAliceRoom));
  ASSERT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
      << bob_->lines().join("\n");
  EXPECT_TRUE(showsThat("video hostVideo", [](const QString& reply) { return reply != "video hostVideo 0x0"; }))
      << alice_->unread();
}

// The sound server runs on its own clock, not the test's: continuity is judged over the seconds
// from the first sound on, each second on its own, as long as the deadline leaves for them.
TEST_F(RoomSoundEndToEnd, ThroughARealSoundServerHerTonePlaysWithoutABreakAndBobLeavesTheRoom) {
  SoundServer server(home_.path() + "/pulse");
  if (!server.failure().isEmpty()) GTEST_SKIP() << server.failure().toStdString();
  aliceHosts();
  ASSERT_TRUE(server.startRecording());
  QProcessEnvironment real = server.clientEnvironment();
  real.insert("VY_MEDIA_DEVICES", "");
  bobSignsInAndTheHallSends(QStringLiteral("openchannelid:%1").arg(kAliceRoom), real);
  ASSERT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
      << bob_->lines().join("\n");

  std::vector<Second> seconds;
  EXPECT_TRUE(waitUntil(
      [&] {
        return static_cast<int>((seconds = secondsFromTheFirstSound(server.recorded())).size()) >= kJudgedSeconds;
      },
      kRoomMs))
      << "her sound reached the sound server for " << seconds.size() << " s";
  for (size_t i = 0; i < seconds.size() && i < kJudgedSeconds; ++i) {
    EXPECT_GE(seconds[i].share, 0.9) << "second " << i << ": her tone";
    EXPECT_LE(seconds[i].silent, 0.05) << "second " << i << ": silence";
  }

  bob_->send("close VyRoomWindow");
  EXPECT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 left").arg(kAliceRoom))
      << "his client " << (bob_->running() ? "runs" : "ended");
  EXPECT_EQ(ask("rooms", "rooms"), "rooms") << "his client lives on";
}

}  // namespace
