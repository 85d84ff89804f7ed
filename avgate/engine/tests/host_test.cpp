// Hosting: which modes announce the stream, the camera's frame rate, and the upload framing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

#include "avgate/render/capture_target.h"
#include "avgate/render/detachable_target.h"
#include "engine_fixture.h"
#include "engine_internal.h"
#include "kestrap/stream_format.h"
#include "wiremod/vywire.h"

namespace avgate {
namespace {

using recording_wire::Calls;
using recording_wire::Names;

kestrap::StreamConfig Announced() {
  for (const WireCall& c : Calls())
    if (c.name == "registerConfig") {
      EXPECT_EQ(c.args, (std::vector<long long>{1, 180}));
      auto read = kestrap::readStreamConfig(c.data.data(), static_cast<int>(c.data.size()));
      EXPECT_TRUE(read.config.has_value());
      return read.config.value_or(kestrap::StreamConfig{});
    }
  ADD_FAILURE() << "nothing announced";
  return {};
}

TEST_F(EngineTest, ModesDecideWhetherTheStreamIsAnnounced) {
  int fps = 25;
  Vy_Host* host = Vy_hostCreate(nullptr, kCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Names(), (std::vector<std::string>{"setKeyFrameCallback", "registerConfig", "startAction"}));
  kestrap::StreamConfig config = Announced();
  EXPECT_EQ(config.streamFlags, 3);
  EXPECT_EQ(config.vWidth, 480);
  EXPECT_EQ(config.vHeight, 360);
  EXPECT_EQ(config.vFps, 25) << "a given rate replaces the profile's";
  EXPECT_EQ(config.aSampleRate, 48000);
  EXPECT_EQ(Vy_hostStartPreview(host), -1) << "no preview window";
  EXPECT_EQ(Vy_hostDestroy(host, 0), 0);
  EXPECT_EQ(Names().back(), "setKeyFrameCallback") << "the relay's requests stop before the recorder goes";
  EXPECT_EQ(Calls().back().args, std::vector<long long>{0});
  EXPECT_EQ(Names().end()[-2], "stopAction");

  recording_wire::Reset();
  fps = 0;
  host = Vy_hostCreate(nullptr, kCamera, kMic, &fps, 1);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Vy_hostDestroy(host, 1), 0);
  EXPECT_TRUE(Calls().empty()) << "the link-mic mode never announces nor stops";

  CaptureTarget preview;
  host = Vy_hostCreate(preview.target(), kCamera, nullptr, &fps, 2);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Announced().streamFlags, 0) << "preview only publishes no stream";
  EXPECT_EQ(Vy_hostDestroy(host, 2), 0);
}

// A voice before any show: the microphone alone is hosted and announced, with no camera to find
// (the machine may have none) and no preview; only audio goes up.
TEST_F(EngineTest, TheVoiceModeHostsTheMicrophoneAloneWithoutACamera) {
  SetSyntheticCameras({});
  int fps = -1;
  Vy_Host* host = Vy_hostCreate(nullptr, "", kMic, &fps, 3);
  ASSERT_NE(host, nullptr);
  const kestrap::StreamConfig config = Announced();
  EXPECT_EQ(config.streamFlags, kestrap::kHasAudio);
  EXPECT_EQ(config.aSampleRate, 48000);
  EXPECT_EQ(Vy_hostStartPreview(host), -1) << "no preview";
  EXPECT_EQ(Vy_hostStartVideo(host), -1) << "no camera";
  ASSERT_EQ(Vy_hostStart(host), 0);
  ASSERT_EQ(Vy_hostStartAudio(host), 0);
  EXPECT_TRUE(recording_wire::WaitFor([](const std::vector<WireCall>& calls) {
    for (const WireCall& c : calls)
      if (c.name == "upload" && c.args[0] == VYWIRE_CHANNEL_AUDIO) return true;
    return false;
  })) << "her voice goes up";
  EXPECT_EQ(Vy_hostStopAudio(host), 0);
  EXPECT_EQ(Vy_hostStop(host), 0);
  EXPECT_EQ(Vy_hostDestroy(host, 0), 0);
  for (const WireCall& c : Calls()) {
    if (c.name == "upload") {
      EXPECT_EQ(c.args[0], VYWIRE_CHANNEL_AUDIO) << "nothing but audio";
    }
  }
}

// The anchor's preview draws into her room window's video, which goes when she closes the window,
// whatever the media side is doing then: the host's preview draws into nothing from then on.
TEST_F(EngineTest, APreviewWindowThatGoesWhileThePreviewRunsReceivesNothingMore) {
  std::atomic<int> shown{0};
  auto window =
      std::make_unique<DetachableTarget>([&](const uint8_t* const*, const int*, int, int, int64_t) { ++shown; });
  int fps = 0;
  Vy_Host* host = Vy_hostCreate(window->target(), kCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(Vy_hostStart(host), 0);
  ASSERT_EQ(Vy_hostStartPreview(host), 0);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (shown < 3 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_GE(shown, 3);
  window.reset();
  const int atGone = shown;
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the camera's next pictures
  EXPECT_EQ(Vy_hostStopPreview(host), 0);
  EXPECT_EQ(Vy_hostStop(host), 0);
  EXPECT_EQ(Vy_hostDestroy(host, 0), 0);
  EXPECT_EQ(shown, atGone);
}

TEST_F(EngineTest, FailedCreationAnnouncesNothing) {
  struct Case {
    const char* what;
    const char* camera;
    const char* mic;
    int mode;
  };
  const Case cases[] = {
      {"preview only without a window", kCamera, kMic, 2},
      {"no camera name", nullptr, kMic, 0},
      {"unknown camera", "vy:cam:yuy2:640x480@30", kMic, 0},
      {"microphone differing in case", kCamera, "VY:MIC:TONE:440", 0},
      {"undefined mode", kCamera, kMic, 4},
      {"the voice mode without a microphone", kCamera, "vy:mic:tone:550", 3},
  };
  for (const Case& c : cases) {
    int fps = 0;
    EXPECT_EQ(Vy_hostCreate(nullptr, c.camera, c.mic, &fps, c.mode), nullptr) << c.what;
  }
  EXPECT_TRUE(Calls().empty());
}

// A camera of 15 frames a second, whose rate its hosts measure.
constexpr const char* kSlowCamera = "vy:cam:yuy2:480x360@15:id=8";
constexpr const char* kSilentCamera = "vy:cam:yuy2:480x360@0";

// The rate kept for the camera at that capture size, once kept; 0 when it is not within a minute.
int KeptOnce(const char* camera, int width, int height) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (KeptFrameRate(camera, width, height, 30) == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return KeptFrameRate(camera, width, height, 30);
}

// A host opens its camera once, for the recorder: a rate not measured yet is the profile's at
// once, and the host's own frames measure it for the camera's next host.
TEST_F(EngineTest, AHostMeasuresItsCameraOnItsOwnFramesForTheCamerasNextHost) {
  SetSyntheticCameras({kSlowCamera, kSilentCamera});
  int fps = -1;
  Vy_Host* host = Vy_hostCreate(nullptr, kSlowCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(fps, 30) << "the profile's rate until the camera is measured";
  EXPECT_EQ(Announced().vFps, 30);
  EXPECT_EQ(SyntheticCameraOpenings(kSlowCamera), 1) << "no capture of its own to measure the camera first";
  EXPECT_EQ(KeptFrameRate(kSlowCamera, 480, 360, 30), 0);
  ASSERT_EQ(Vy_hostStart(host), 0);
  ASSERT_EQ(Vy_hostStartVideo(host), 0);
  const int measured = KeptOnce(kSlowCamera, 480, 360);
  Vy_hostDestroy(host, 0);
  // The synthetic camera stamps frames when it delivers them, so a loaded machine (or a
  // sanitizer's slower painting) lowers the measure; the arithmetic itself is checked on given
  // counts below. A camera with frames is measured, never faster than it runs.
  EXPECT_GT(measured, 0);
  EXPECT_LE(measured, 16);

  recording_wire::Reset();
  fps = -1;
  host = Vy_hostCreate(nullptr, kSlowCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(fps, measured) << "the camera's next host takes its rate";
  EXPECT_EQ(Announced().vFps, measured);
  EXPECT_EQ(SyntheticCameraOpenings(kSlowCamera), 2);
  Vy_hostDestroy(host, 0);

  fps = -1;
  host = Vy_hostCreate(nullptr, kSilentCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr) << "a silent camera keeps the profile's rate";
  EXPECT_EQ(fps, 30);
  EXPECT_EQ(Vy_hostStart(host), 0);
  EXPECT_EQ(Vy_hostStartVideo(host), 0);
  Vy_hostDestroy(host, 0);
  EXPECT_EQ(KeptFrameRate(kSilentCamera, 480, 360, 30), 0) << "nothing measured, nothing kept";
}

// A camera may deliver fewer frames at one capture size than at another: a rate is kept for the
// size (and the rate asked) it was measured at, and the link-mic profile's 480x180 is measured
// apart from the show's 480x360.
TEST_F(EngineTest, ACamerasRateIsKeptByCaptureSizeAndAskedRate) {
  SetSyntheticCameras({kSlowCamera});
  int fps = -1;
  Vy_Host* host = Vy_hostCreate(nullptr, kSlowCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(Vy_hostStart(host), 0);
  ASSERT_EQ(Vy_hostStartVideo(host), 0);
  const int measured = KeptOnce(kSlowCamera, 480, 360);
  Vy_hostDestroy(host, 0);
  ASSERT_GT(measured, 0);

  fps = -1;
  host = Vy_hostCreate(nullptr, kSlowCamera, kMic, &fps, 1);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(fps, 30) << "not measured at the link-mic size yet";
  ASSERT_EQ(Vy_hostStart(host), 0);
  ASSERT_EQ(Vy_hostStartVideo(host), 0);
  EXPECT_GT(KeptOnce(kSlowCamera, 480, 180), 0);
  Vy_hostDestroy(host, 1);
  EXPECT_EQ(KeptFrameRate(kSlowCamera, 480, 360, 30), measured) << "the show's size keeps its own";
  EXPECT_EQ(KeptFrameRate(kSlowCamera, 480, 360, 15), 0) << "nor is it the rate of another asked rate";
}

TEST(HostFrameRate, CountsTheIntervalsBetweenFrames) {
  EXPECT_EQ(MeasuredFrameRate(62, 2033333), 30) << "the 62nd frame of 30 a second is the first past 2 s";
  EXPECT_EQ(MeasuredFrameRate(27, 2080000), 13);
  EXPECT_EQ(MeasuredFrameRate(1, 2500000), 0) << "one frame has no interval";
  EXPECT_EQ(MeasuredFrameRate(3, 0), 0);
}

TEST(HostUpload, FramesEachPacketOnTheChannelOfItsKind) {
  struct Case {
    int av_type, key_frame, size;
    int result, channel;
  };
  const Case cases[] = {
      {1, 0, 100, 0, 0},      {1, 1, 100, 0, 0},                        // audio stays on channel 0 even when marked key
      {2, 1, 100, 0, 1},      {2, 0, 100, 0, 2}, {2, 0, 524264, 0, 2},  // the largest block: 24 + 524264 = 524288
      {2, 0, 524265, -1, -1},                                           // one byte more is not sent
  };
  for (const Case& c : cases) {
    recording_wire::Reset();
    std::vector<uint8_t> payload(static_cast<size_t>(c.size), 0x5a);
    KR_Packet packet{c.av_type, 900, 800, c.key_frame, c.size, payload.data()};
    EXPECT_EQ(UploadEncodedPacket(&packet), c.result) << c.size;
    auto calls = recording_wire::Calls();
    if (c.result != 0) {
      EXPECT_TRUE(calls.empty());
      continue;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, (std::vector<long long>{c.channel, c.size + 24}));
    auto read =
        kestrap::readFramedPacket(1, c.channel, calls[0].data.data(), static_cast<unsigned>(calls[0].data.size()));
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->avType, c.av_type);
    EXPECT_EQ(read->keyFrame, c.key_frame != 0);
    EXPECT_EQ(read->pts, 900);
    EXPECT_EQ(read->dts, 800);
    EXPECT_EQ(read->payloadLength, c.size);
  }
}

TEST_F(EngineTest, PublishedPacketsReachTheServerFramed) {
  int fps = 0;
  CaptureTarget preview;
  Vy_Host* host = Vy_hostCreate(preview.target(), kCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Vy_hostStart(host), 0);
  EXPECT_EQ(Vy_hostStartAudio(host), 0);
  EXPECT_EQ(Vy_hostStartVideo(host), 0);
  auto seen = [](int channel) {
    return [channel](const std::vector<WireCall>& calls) {
      for (const WireCall& c : calls)
        if (c.name == "upload" && c.args[0] == channel) return true;
      return false;
    };
  };
  EXPECT_TRUE(recording_wire::WaitFor(seen(0))) << "audio";
  EXPECT_TRUE(recording_wire::WaitFor(seen(1))) << "video key frame";
  EXPECT_EQ(Vy_hostStartPreview(host), 0);
  EXPECT_TRUE(preview.WaitFor(3)) << "the preview shows the camera";
  EXPECT_EQ(Vy_hostSetConnectMic(host, 1), 0);
  EXPECT_EQ(Vy_hostStopVideo(host), 0);
  EXPECT_EQ(Vy_hostStopAudio(host), 0);
  EXPECT_EQ(Vy_hostStop(host), 0);
  EXPECT_EQ(Vy_hostDestroy(host, 0), 0);
  for (const WireCall& c : Calls()) {
    if (c.name == "upload") {
      EXPECT_EQ(c.data.substr(0, 2), "Vy");
    }
  }
}

// A viewer who joins the stream between two regular key frames (one every ten pictures) gets
// one with the next picture or the one after, instead of up to a third of a second later.
TEST_F(EngineTest, ViewerJoiningBetweenKeyFramesGetsOneAtOnce) {
  int fps = 0;
  Vy_Host* host = Vy_hostCreate(nullptr, kCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(Vy_hostStart(host), 0);
  ASSERT_EQ(Vy_hostStartVideo(host), 0);
  // The video uploads' key flags, in order.
  auto keys = [](const std::vector<WireCall>& calls) {
    std::vector<bool> flags;
    for (const WireCall& c : calls)
      if (c.name == "upload" && c.args[0] != VYWIRE_CHANNEL_AUDIO)
        flags.push_back(c.args[0] == VYWIRE_CHANNEL_VIDEO_KEY);
    return flags;
  };
  ASSERT_TRUE(recording_wire::WaitFor([&](const std::vector<WireCall>& calls) {
    const std::vector<bool> k = keys(calls);
    return k.size() >= 3 && k[0] && !k.end()[-1] && !k.end()[-2];
  })) << "a key frame, then two others";
  const std::vector<bool> before = keys(Calls());
  const long sinceKey = before.end() - std::find(before.rbegin(), before.rend(), true).base();
  ASSERT_LT(sinceKey, 7) << "the encoder fell too far behind the camera for the test to tell";
  ASSERT_TRUE(recording_wire::AskForKeyFrame());
  ASSERT_TRUE(recording_wire::WaitFor(
      [&](const std::vector<WireCall>& calls) { return keys(calls).size() >= before.size() + 2; }));
  const std::vector<bool> after = keys(Calls());
  EXPECT_TRUE(after[before.size()] || after[before.size() + 1])
      << "no key frame within two pictures; " << sinceKey << " pictures since the last one";
  EXPECT_EQ(Vy_hostStopVideo(host), 0);
  EXPECT_EQ(Vy_hostStop(host), 0);
  EXPECT_EQ(Vy_hostDestroy(host, 0), 0);
  EXPECT_FALSE(recording_wire::AskForKeyFrame()) << "a destroyed host hears no more requests";
}

TEST_F(EngineTest, AHostDestroyedWhileItsAudioRunsStopsItsMicrophoneFirst) {
  int fps = 0;
  CaptureTarget preview;
  Vy_Host* host = Vy_hostCreate(preview.target(), kCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(Vy_hostStart(host), 0);
  EXPECT_EQ(Vy_hostStartAudio(host), 0);
  EXPECT_TRUE(recording_wire::WaitFor([](const std::vector<WireCall>& calls) {
    for (const WireCall& c : calls)
      if (c.name == "upload" && c.args[0] == 0) return true;
    return false;
  })) << "audio";
  EXPECT_EQ(Vy_hostDestroy(host, 0), 0);
  // A microphone left running would go on delivering blocks into the deleted host.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
}

// The engine's log in a folder of the test's own, which the engine's first line fixes.
class HostLogTest : public EngineTest {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vy_host_log_XXXXXX";
    folder_ = ::mkdtemp(name);
    ::setenv("VY_LOG_DIR", folder_.c_str(), 1);
    EngineTest::SetUp();
  }
  void TearDown() override { std::system(("rm -rf '" + folder_ + "'").c_str()); }

  size_t Lines() const {
    std::ifstream log(folder_ + "/log.txt");
    return static_cast<size_t>(std::count(std::istreambuf_iterator<char>(log), {}, '\n'));
  }

 private:
  std::string folder_;
};

// At the engine's usual level a host's log tells its starts and stops, never a line per picture
// (the encoder reports every picture as an FFmpeg debug line): a hosting client ran to megabytes.
TEST_F(HostLogTest, AHostWritesNoLinePerPictureAtTheUsualLevel) {
  int fps = 0;
  Vy_Host* host = Vy_hostCreate(nullptr, kCamera, kMic, &fps, 0);
  ASSERT_NE(host, nullptr);
  ASSERT_EQ(Vy_hostStart(host), 0);
  ASSERT_EQ(Vy_hostStartVideo(host), 0);
  auto pictures = [](size_t count) {
    return [count](const std::vector<WireCall>& calls) {
      return size_t(std::count_if(calls.begin(), calls.end(), [](const WireCall& c) {
               return c.name == "upload" && c.args[0] != VYWIRE_CHANNEL_AUDIO;
             })) >= count;
    };
  };
  ASSERT_TRUE(recording_wire::WaitFor(pictures(10)));
  const size_t started = Lines();
  ASSERT_TRUE(recording_wire::WaitFor(pictures(40)));
  const size_t later = Lines();
  EXPECT_EQ(Vy_hostStopVideo(host), 0);
  EXPECT_EQ(Vy_hostStop(host), 0);
  EXPECT_EQ(Vy_hostDestroy(host, 0), 0);
  EXPECT_LT(later - started, 10u) << "30 pictures more, " << later - started << " lines more";
}

}  // namespace
}  // namespace avgate
