// Voice messages and sounds played on the media engine's virtual speaker with the clock ticked by
// hand: what is heard, and the files that cannot play.
#include "wav_playback.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>
#include <vector>

#include "avgate/capture/virtual_audio.h"
#include "voice_recording.h"

namespace {

class WavPlaybackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
    ::setenv("VY_LOG_DIR", "/tmp/vy_voice_test_logs", 1);
    avgate::VirtualAudio::Instance().SetManualClock(true);
  }
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = std::string(::testing::TempDir()) + "/" + name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::vector<int16_t> heard() {
    std::vector<int16_t> all;
    for (const avgate::PlayedBuffer& buffer : avgate::VirtualAudio::Instance().Played(""))
      all.insert(all.end(), buffer.pcm.begin(), buffer.pcm.end());
    return all;
  }
};

TEST_F(WavPlaybackTest, AVoiceIsHeardWholeOnTheEnginesSpeaker) {
  std::string pcm;
  for (int i = 0; i < 8000; ++i) {  // one second of a rising count
    const int16_t sample = static_cast<int16_t>(i % 30000 + 1);
    pcm.push_back(static_cast<char>(sample & 0xff));
    pcm.push_back(static_cast<char>(sample >> 8));
  }
  const std::string path = file("voice.wav", voice::wavHeader(8000) + pcm);
  const size_t before = heard().size();
  voice::WavPlayback playback;
  ASSERT_EQ(playback.play(path), "");
  EXPECT_TRUE(playback.playing());
  avgate::VirtualAudio::Instance().Tick(60);  // 1.2 s
  std::vector<int16_t> played = heard();
  played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(before));
  std::vector<int16_t> sound;
  for (const int16_t sample : played)
    if (sample != 0) sound.push_back(sample);
  ASSERT_EQ(sound.size(), 8000u);
  for (size_t i = 0; i < sound.size(); ++i) ASSERT_EQ(sound[i], static_cast<int16_t>(i + 1)) << i;
  playback.stop();
  EXPECT_FALSE(playback.playing());
}

TEST_F(WavPlaybackTest, WhatCannotPlaySaysWhy) {
  const struct {
    const char* name;
    std::string bytes;
  } files[] = {
      {"missing.wav", ""},
      {"text.wav", "this is no recording"},
      {"empty.wav", voice::wavHeader(0)},
      {"float.wav",
       [] {
         std::string header = voice::wavHeader(10);
         header[20] = 3;  // IEEE float
         return header + std::string(20, '\1');
       }()},
  };
  for (const auto& f : files) {
    const std::string path = f.bytes.empty() && std::string(f.name) == "missing.wav"
                                 ? std::string(::testing::TempDir()) + "/none/missing.wav"
                                 : file(f.name, f.bytes);
    voice::WavPlayback playback;
    EXPECT_NE(playback.play(path), "") << f.name;
    EXPECT_FALSE(playback.playing()) << f.name;
  }
}

}  // namespace
