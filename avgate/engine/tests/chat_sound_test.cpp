// The chat windows' sounds and voice capture on the engine's virtual devices, the clock ticked by
// hand: a sound is heard whole and then silence, a voice is captured in blocks from the set or the
// first listed microphone, and what cannot be had is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "avgate/capture/virtual_audio.h"
#include "avgate/engine/vy_engine.h"

namespace avgate {
namespace {

// Checks chat sounds and voice capture through the C interface, with virtual audio devices
// standing in for hardware. SetUp stops the devices' own clock, so audio moves only when a test
// calls Tick, 20 ms at a time, and exact sample and block counts can be asserted. Playback is
// judged by reading back what a named speaker received, capture by what the callback collected.
// VirtualAudio is one shared instance, so each test sets the microphone list it depends on.
class ChatSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
    ::setenv("VY_LOG_DIR", "/tmp/vy_engine_test_logs", 1);
    VirtualAudio::Instance().SetManualClock(true);
  }
  // Joins the speaker's buffers in the order played, silence included, so the size grows with
  // played time and not just with the sound.
  static std::vector<int16_t> Heard(const char* speaker) {
    std::vector<int16_t> all;
    for (const PlayedBuffer& buffer : VirtualAudio::Instance().Played(speaker))
      all.insert(all.end(), buffer.pcm.begin(), buffer.pcm.end());
    return all;
  }
};

TEST_F(ChatSoundTest, ASoundIsHeardWholeInOrderThenSilenceUntilStopped) {
  std::vector<short> pcm;
  // Values run from 1 to 8000 and are never 0, so a zero heard later can only be silence, and a
  // lost, repeated or swapped sample shows as a wrong number.
  for (int i = 0; i < 8000; ++i) pcm.push_back(static_cast<short>(i % 30000 + 1));  // one second of a count
  Vy_Sound* sound = Vy_soundStart("chat-speaker", 1, 8000, pcm.data(), static_cast<int>(pcm.size()));
  ASSERT_NE(sound, nullptr);
  VirtualAudio::Instance().Tick(60);  // 1.2 s
  std::vector<int16_t> played;
  for (const int16_t sample : Heard("chat-speaker"))
    if (sample != 0) played.push_back(sample);
  ASSERT_EQ(played.size(), pcm.size());
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], pcm[i]) << i;
  EXPECT_EQ(Vy_soundStop(sound), 0);
  // The count includes silence, so even a stopped sound that went on feeding zeros would make it
  // grow.
  const size_t stopped = Heard("chat-speaker").size();
  VirtualAudio::Instance().Tick(5);
  EXPECT_EQ(Heard("chat-speaker").size(), stopped) << "a stopped sound leaves the speaker";
}

// The set microphone while it is listed, else the first listed (the tone).
TEST_F(ChatSoundTest, AVoiceIsCapturedInBlocksFromTheSetMicrophoneWhileItIsListed) {
  VirtualAudio::Instance().SetCaptureNames({"vy:mic:tone:440", "vy:mic:silence"});
  const struct {
    const char* microphone;
    bool tone;
  } cases[] = {{"vy:mic:silence", false}, {"vy:mic:tone:440", true}, {"vy:mic:unplugged", true}, {nullptr, true}};
  for (const auto& c : cases) {
    // Filled by the callback through the context pointer, under the lock because the callback may
    // run on another thread. It must outlive the capture, which is stopped before the iteration
    // ends.
    struct Blocks {
      std::mutex lock;
      std::vector<int> sizes;
      int loud = 0;
    } blocks;
    Vy_VoiceCapture* capture = Vy_voiceCaptureStart(
        c.microphone, 8000, 160,
        [](void* context, const short* pcm, int count) {
          auto* b = static_cast<Blocks*>(context);
          std::lock_guard<std::mutex> hold(b->lock);
          b->sizes.push_back(count);
          for (int i = 0; i < count; ++i) b->loud += pcm[i] > 4000;
        },
        &blocks);
    ASSERT_NE(capture, nullptr) << c.microphone;
    VirtualAudio::Instance().Tick(10);
    EXPECT_EQ(Vy_voiceCaptureStop(capture), 0);
    // Had the stop not taken effect, these two ticks would add a block each and give 12 sizes
    // where 10 are expected.
    VirtualAudio::Instance().Tick(2);
    std::lock_guard<std::mutex> hold(blocks.lock);
    EXPECT_EQ(blocks.sizes, std::vector<int>(10, 160)) << "20 ms blocks of 8 kHz, none after the stop";
    EXPECT_EQ(blocks.loud > 0, c.tone) << (c.microphone ? c.microphone : "(none set)");
  }
}

TEST_F(ChatSoundTest, WhatCannotBePlayedOrCapturedIsRefused) {
  const short pcm[4] = {1, 2, 3, 4};
  EXPECT_EQ(Vy_soundStart(nullptr, 0, 8000, pcm, 4), nullptr) << "no channels";
  EXPECT_EQ(Vy_soundStart(nullptr, 1, 0, pcm, 4), nullptr) << "no rate";
  EXPECT_EQ(Vy_soundStart(nullptr, 1, 8000, nullptr, 4), nullptr) << "no samples";
  EXPECT_EQ(Vy_soundStart(nullptr, 1, 8000, pcm, 0), nullptr) << "nothing to play";
  EXPECT_EQ(Vy_soundStop(nullptr), -1);
  EXPECT_EQ(Vy_voiceCaptureStart(nullptr, 8000, 160, nullptr, nullptr), nullptr) << "no one to take the samples";
  EXPECT_EQ(Vy_voiceCaptureStart(
                nullptr, 8000, 0, [](void*, const short*, int) {}, nullptr),
            nullptr);
  EXPECT_EQ(Vy_voiceCaptureStop(nullptr), -1);
  // With an empty list there is no first microphone to fall back on, so an otherwise valid request
  // fails.
  VirtualAudio::Instance().SetCaptureNames({});
  EXPECT_EQ(Vy_voiceCaptureStart(
                nullptr, 8000, 160, [](void*, const short*, int) {}, nullptr),
            nullptr)
      << "no microphone listed";
}

}  // namespace
}  // namespace avgate
