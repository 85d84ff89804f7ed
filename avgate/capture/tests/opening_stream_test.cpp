// Streams opened off their owner's thread: what the owner asks while one opens takes effect once
// it is open, an owner that lets go of one still opening leaves it to be closed unstarted, and a
// device layer that never returns from an opening (VY_VIRTUAL_DEVICES_HANG=open) keeps none of
// the speakers and microphones of a room's players, its anchor and group chat from being made, started,
// stopped and destroyed at once.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "avgate/capture/audio_output.h"
#include "avgate/capture/chat_audio.h"
#include "avgate/capture/mic_capture.h"
#include "opening_stream.h"
#include "virtual_fixture.h"

namespace avgate {
namespace {

using namespace std::chrono_literals;

// What the device did with the one stream it opened.
struct Device {
  std::mutex lock;
  std::condition_variable changed;
  bool let_open = false;
  bool opens = true;
  int starts = 0, stops = 0;
  bool closed = false;

  template <typename Pred>
  bool Wait(Pred pred) {
    std::unique_lock<std::mutex> hold(lock);
    return changed.wait_for(hold, 30s, pred);
  }
  void Note(const std::function<void()>& change) {
    {
      std::lock_guard<std::mutex> hold(lock);
      change();
    }
    changed.notify_all();
  }
};

class FakeStream final : public AudioStream {
 public:
  explicit FakeStream(std::shared_ptr<Device> device) : device_(std::move(device)) {}
  ~FakeStream() override {
    device_->Note([&] { device_->closed = true; });
  }
  bool Start() override {
    device_->Note([&] { ++device_->starts; });
    return true;
  }
  void Stop() override {
    device_->Note([&] { ++device_->stops; });
  }

 private:
  std::shared_ptr<Device> device_;
};

// An opening that returns when the test lets it.
std::shared_ptr<OpeningStream> BeginHeld(const std::shared_ptr<Device>& device) {
  return OpeningStream::Begin(
      [device]() -> std::unique_ptr<AudioStream> {
        std::unique_lock<std::mutex> hold(device->lock);
        device->changed.wait(hold, [&] { return device->let_open; });
        if (!device->opens) return nullptr;
        return std::make_unique<FakeStream>(device);
      },
      "a test stream");
}

void LetOpen(Device& device) {
  device.Note([&] { device.let_open = true; });
}

TEST(OpeningStream, WhatIsAskedWhileItOpensTakesEffectOnceItIsOpen) {
  using Phase = OpeningStream::Phase;
  struct Case {
    const char* name;
    bool opens;
    std::function<void(OpeningStream&)> meanwhile;
    Phase phase;  // once opened
    int starts;
  };
  const Case cases[] = {
      {"nothing asked", true, [](OpeningStream&) {}, Phase::kStopped, 0},
      {"a start", true, [](OpeningStream& s) { EXPECT_TRUE(s.Start()); }, Phase::kRunning, 1},
      {"a start taken back", true,
       [](OpeningStream& s) {
         EXPECT_TRUE(s.Start());
         EXPECT_TRUE(s.Stop());
       },
       Phase::kStopped, 0},
      {"a start of a device that cannot be opened", false, [](OpeningStream& s) { EXPECT_TRUE(s.Start()); },
       Phase::kFailed, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto device = std::make_shared<Device>();
    device->opens = c.opens;
    std::shared_ptr<OpeningStream> stream = BeginHeld(device);
    EXPECT_EQ(stream->phase(), Phase::kOpening);
    c.meanwhile(*stream);
    LetOpen(*device);
    ASSERT_TRUE(stream->WaitOpened(30s));
    EXPECT_EQ(stream->phase(), c.phase);
    EXPECT_TRUE(device->Wait([&] { return device->starts == c.starts; })) << device->starts;
    EXPECT_EQ(stream->Start(), c.phase == Phase::kStopped) << "a later start, as an open stream takes it";
    stream->Close();
    EXPECT_TRUE(device->Wait([&] { return device->closed || !c.opens; }));
  }
}

TEST(OpeningStream, OneLetGoWhileItOpensIsClosedUnstartedWhenTheOpeningReturns) {
  auto device = std::make_shared<Device>();
  std::shared_ptr<OpeningStream> stream = BeginHeld(device);
  EXPECT_TRUE(stream->Start());
  stream->Close();
  stream.reset();  // the owner is gone
  LetOpen(*device);
  EXPECT_TRUE(device->Wait([&] { return device->closed && device->starts == 0; })) << "closed unstarted";
}

// Each step of a room's speakers and microphones on a device layer that never opens a stream,
// on a thread of its own, so that one that waits for the device fails here instead of hanging.
class DevicesThatNeverOpen : public VirtualDevicesTest {
 protected:
  void SetUp() override {
    ::setenv("VY_VIRTUAL_DEVICES_HANG", "open", 1);  // before the devices are made
    VirtualDevicesTest::SetUp();
  }
  static bool ReturnsAtOnce(const std::function<void()>& step) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> returned = done->get_future();
    std::thread([step, done] {
      step();
      done->set_value();
    }).detach();
    return returned.wait_for(10s) == std::future_status::ready;
  }
};

TEST_F(DevicesThatNeverOpen, APlayersSpeakerIsMadeStartedFedAndDestroyedWithoutWaitingForIt) {
  AudioOutput* output = nullptr;
  ASSERT_TRUE(ReturnsAtOnce([&] { output = audio_output_open("vy:speaker:0", 2, 48000); }));
  ASSERT_NE(output, nullptr);
  EXPECT_EQ(audio_output_start(output), 0) << "asked: it plays once open";
  EXPECT_EQ(audio_output_state(output), 0) << "not playing";
  for (int i = 0; i < 100; ++i) {
    KR_AudioBlock wanted{};
    wanted.samples = 960;
    audio_output_push_block(output, audio_output_get_block(output, &wanted));
  }
  EXPECT_EQ(audio_output_queued(output), kMaxQueuedBlocks) << "the latest blocks alone";
  EXPECT_EQ(audio_output_stop(output), 0);
  EXPECT_TRUE(ReturnsAtOnce([&] { EXPECT_EQ(audio_output_destroy(output), 0); }));
}

int IgnoreBlock(void*, KR_Frame*) { return 0; }

TEST_F(DevicesThatNeverOpen, AGroupChatsMicrophoneAndSpeakersAreMadeStartedAndDestroyedWithoutWaitingForThem) {
  EXPECT_TRUE(ReturnsAtOnce([] {
    void* capture = chat_capture_open("vy:mic:tone:300", 8000, 1, 400, IgnoreBlock, nullptr);
    ASSERT_NE(capture, nullptr);
    chat_capture_start(capture);
    chat_capture_stop(capture);
    chat_capture_destroy(capture);
  }));
  EXPECT_TRUE(ReturnsAtOnce([] {
    int channels = 0, rate = 0;
    void* playback = chat_playback_create(&channels, &rate, nullptr, nullptr);
    ASSERT_NE(playback, nullptr);
    EXPECT_EQ(chat_playback_start(playback), 0) << "asked";
    chat_playback_stop(playback);
    chat_playback_destroy(playback);
  }));
}

void IgnoreMicBlock(KR_Frame*, void*) {}

TEST_F(DevicesThatNeverOpen, AnAnchorsMicrophoneIsMadeStartedStoppedAndDestroyedWithoutWaitingForIt) {
  EXPECT_TRUE(ReturnsAtOnce([] {
    MicCapture* capture = audio_capture_create("vy:mic:tone:440", 48000, 2, 1024, IgnoreMicBlock, nullptr);
    ASSERT_NE(capture, nullptr);
    EXPECT_FALSE(audio_capture_opened(capture, 50));
    EXPECT_EQ(audio_capture_start(capture), 0) << "asked: it records once open";
    EXPECT_EQ(audio_capture_stop(capture), 0);
    EXPECT_EQ(audio_capture_destroy(capture), 0);
  }));
}

// Who needs the device open before going on (a chat's sound, a voice message) is told it cannot
// be, at the deadline, and its opening is let go.
TEST_F(DevicesThatNeverOpen, WhatNeedsItsDeviceOpenFailsAtTheDeadlineInsteadOfWaitingForIt) {
  EXPECT_TRUE(ReturnsAtOnce([] { EXPECT_EQ(audio_output_create("vy:speaker:0", 2, 48000), nullptr); }));
  EXPECT_TRUE(ReturnsAtOnce(
      [] { EXPECT_EQ(chat_capture_create("vy:mic:tone:300", 8000, 1, 400, IgnoreBlock, nullptr), nullptr); }));
}

}  // namespace
}  // namespace avgate
