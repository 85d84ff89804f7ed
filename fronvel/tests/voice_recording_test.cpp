// A voice message recorded from the media engine's virtual microphones with the clocks ticked by
// hand: the WAV the voice codec takes, its length, its limit and its failures.
#include "voice_recording.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "avgate/capture/virtual_audio.h"

namespace {

struct Wav {
  std::string riff, wave, fmt, data;
  uint16_t format = 0, channels = 0, bits = 0;
  uint32_t rate = 0, riffSize = 0, dataSize = 0;
  std::vector<int16_t> samples;
};

uint32_t le(const std::string& bytes, size_t at, int width) {
  uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

Wav readWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav wav;
  if (bytes.size() < 44) return wav;
  wav.riff = bytes.substr(0, 4);
  wav.riffSize = le(bytes, 4, 4);
  wav.wave = bytes.substr(8, 4);
  wav.fmt = bytes.substr(12, 4);
  wav.format = static_cast<uint16_t>(le(bytes, 20, 2));
  wav.channels = static_cast<uint16_t>(le(bytes, 22, 2));
  wav.rate = le(bytes, 24, 4);
  wav.bits = static_cast<uint16_t>(le(bytes, 34, 2));
  wav.data = bytes.substr(36, 4);
  wav.dataSize = le(bytes, 40, 4);
  for (size_t at = 44; at + 1 < bytes.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(le(bytes, at, 2)));
  return wav;
}

class VoiceRecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
    ::setenv("VY_LOG_DIR", "/tmp/vy_voice_test_logs", 1);
    devices().SetManualClock(true);
    char pattern[] = "/tmp/vy_voice_XXXXXX";
    folder = ::mkdtemp(pattern);
  }
  void TearDown() override {
    devices().SetCaptureNames({"vy:mic:tone:440", "vy:mic:silence", "vy:mic:ring"});
    std::system(("rm -rf " + folder).c_str());
  }
  static avgate::VirtualAudio& devices() { return avgate::VirtualAudio::Instance(); }
  // Twenty milliseconds of the devices' time per tick.
  static void seconds(double s) { devices().Tick(static_cast<int>(s * 50)); }

  std::string folder;
};

TEST_F(VoiceRecordingTest, ThreeSecondsOfTheFirstMicrophoneGiveThreeSecondsOfMono8kHzPcm) {
  auto source = voice::chatCaptureSource("");
  ASSERT_TRUE(source->hasInput());
  voice::VoiceRecording recording(*source);
  std::vector<int64_t> told;
  const std::string path = folder + "/5_1700000000.wav";
  ASSERT_EQ(recording.start(path, 60000,
                            [&](int64_t ms, bool full) {
                              EXPECT_FALSE(full);
                              told.push_back(ms);
                            }),
            "");
  EXPECT_TRUE(recording.running());
  seconds(3);
  EXPECT_EQ(recording.stop(), 3000);
  EXPECT_FALSE(recording.running());
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back(), 3000);

  const Wav wav = readWav(path);
  EXPECT_EQ(wav.riff, "RIFF");
  EXPECT_EQ(wav.wave, "WAVE");
  EXPECT_EQ(wav.fmt, "fmt ");
  EXPECT_EQ(wav.data, "data");
  EXPECT_EQ(wav.format, 1);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.rate, 8000u);
  EXPECT_EQ(wav.bits, 16);
  EXPECT_EQ(wav.dataSize, 3u * 8000 * 2);
  EXPECT_EQ(wav.riffSize, 36 + wav.dataSize);
  ASSERT_EQ(wav.samples.size(), 3u * 8000);
  // The first listed microphone is the 440 Hz tone: count its rising zero crossings.
  int rising = 0, peak = 0;
  for (size_t i = 1; i < wav.samples.size(); ++i) {
    rising += wav.samples[i - 1] < 0 && wav.samples[i] >= 0;
    peak = std::max(peak, std::abs(int(wav.samples[i])));
  }
  EXPECT_NEAR(rising, 3 * 440, 3);
  EXPECT_NEAR(peak, 8000, 100);
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(VoiceRecordingTest, TheSetMicrophoneIsUsedWhileItIsListed) {
  const struct {
    const char* device;
    int loudest;                                                    // of the samples recorded
  } cases[] = {{"vy:mic:silence", 0}, {"vy:mic:unplugged", 8000}};  // no longer listed: the first listed
  for (const auto& c : cases) {
    auto source = voice::chatCaptureSource(c.device);
    voice::VoiceRecording recording(*source);
    const std::string path = folder + "/" + c.device + ".wav";
    ASSERT_EQ(recording.start(path, 60000, nullptr), "");
    seconds(1);
    EXPECT_EQ(recording.stop(), 1000);
    const Wav wav = readWav(path);
    ASSERT_EQ(wav.samples.size(), 8000u);
    int loudest = 0;
    for (int16_t s : wav.samples) loudest = std::max(loudest, std::abs(int(s)));
    EXPECT_NEAR(loudest, c.loudest, 100) << c.device;
  }
}

TEST_F(VoiceRecordingTest, ARecordingEndsAtItsLimitWithTheFileWhole) {
  auto source = voice::chatCaptureSource("");
  voice::VoiceRecording recording(*source);
  int64_t last = 0;
  int fullTold = 0;
  ASSERT_EQ(recording.start(folder + "/long.wav", 60000,
                            [&](int64_t ms, bool full) {
                              last = ms;
                              fullTold += full;
                            }),
            "");
  seconds(62);
  EXPECT_EQ(last, 60000);
  EXPECT_GT(fullTold, 0);
  EXPECT_EQ(recording.stop(), 60000);
  const Wav wav = readWav(folder + "/long.wav");
  EXPECT_EQ(wav.dataSize, 60u * 8000 * 2);
  EXPECT_EQ(wav.samples.size(), 60u * 8000);
}

TEST_F(VoiceRecordingTest, NoMicrophoneAnExistingFileOrAMissingFolderStartNothing) {
  const std::string existing = folder + "/taken.wav";
  std::ofstream(existing) << "earlier recording";
  auto source = voice::chatCaptureSource("");
  voice::VoiceRecording recording(*source);
  EXPECT_NE(recording.start(existing, 60000, nullptr), "");
  EXPECT_NE(recording.start(folder + "/no/such/folder.wav", 60000, nullptr), "");
  EXPECT_FALSE(recording.running());
  std::ifstream in(existing);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "earlier recording");

  devices().SetCaptureNames({});
  EXPECT_FALSE(source->hasInput());
  EXPECT_NE(recording.start(folder + "/none.wav", 60000, nullptr), "");
  EXPECT_EQ(::access((folder + "/none.wav").c_str(), F_OK), -1) << "no file is left behind";
  EXPECT_EQ(recording.stop(), 0);
}

}  // namespace
