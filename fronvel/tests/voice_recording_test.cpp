// A voice message recorded from a source the test feeds: the WAV the voice codec takes, its
// length, its limit and its failures.
#include "voice_recording.h"

#include "fed_voice_source.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    char pattern[] = "/tmp/vy_voice_XXXXXX";
    folder = ::mkdtemp(pattern);
  }
  void TearDown() override { std::system(("rm -rf " + folder).c_str()); }

  std::string folder;
  FedVoiceSource source;
};

TEST_F(VoiceRecordingTest, ThreeSecondsFedGiveThreeSecondsOfMono8kHzPcmInAnOwnerOnlyFile) {
  voice::VoiceRecording recording(source);
  std::vector<int64_t> told;
  const std::string path = folder + "/5_1700000000.wav";
  ASSERT_EQ(recording.start(path, 60000,
                            [&](int64_t ms, bool full) {
                              EXPECT_FALSE(full);
                              told.push_back(ms);
                            }),
            "");
  EXPECT_TRUE(recording.running());
  source.feed(3);
  EXPECT_EQ(recording.stop(), 3000);
  EXPECT_FALSE(recording.running());
  EXPECT_EQ(source.samples, nullptr) << "the source stopped";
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
  for (size_t i = 0; i < wav.samples.size(); ++i) ASSERT_EQ(wav.samples[i], static_cast<int16_t>(i % 30000)) << i;
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(VoiceRecordingTest, ARecordingEndsAtItsLimitWithTheFileWhole) {
  voice::VoiceRecording recording(source);
  int64_t last = 0;
  int fullTold = 0;
  ASSERT_EQ(recording.start(folder + "/long.wav", 60000,
                            [&](int64_t ms, bool full) {
                              last = ms;
                              fullTold += full;
                            }),
            "");
  source.feed(62);
  EXPECT_EQ(last, 60000);
  EXPECT_GT(fullTold, 0);
  EXPECT_EQ(recording.stop(), 60000);
  const Wav wav = readWav(folder + "/long.wav");
  EXPECT_EQ(wav.dataSize, 60u * 8000 * 2);
  EXPECT_EQ(wav.samples.size(), 60u * 8000);
}

TEST_F(VoiceRecordingTest, AnExistingFileAMissingFolderOrAMicrophoneThatDoesNotOpenStartNothing) {
  const std::string existing = folder + "/taken.wav";
  std::ofstream(existing) << "earlier recording";
  voice::VoiceRecording recording(source);
  EXPECT_NE(recording.start(existing, 60000, nullptr), "");
  EXPECT_NE(recording.start(folder + "/no/such/folder.wav", 60000, nullptr), "");
  EXPECT_FALSE(recording.running());
  std::ifstream in(existing);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "earlier recording");

  source.opens = false;
  EXPECT_NE(recording.start(folder + "/none.wav", 60000, nullptr), "");
  EXPECT_EQ(::access((folder + "/none.wav").c_str(), F_OK), -1) << "no file is left behind";
  EXPECT_EQ(recording.stop(), 0);
}

TEST_F(VoiceRecordingTest, AMicrophoneThatFailsOnceStartedIsToldToTheOwner) {
  voice::VoiceRecording recording(source);
  std::string told;
  ASSERT_EQ(recording.start(folder + "/late.wav", 60000, nullptr, [&](const std::string& why) { told = why; }), "");
  source.failed("the microphone cannot be opened");
  EXPECT_EQ(told, "the microphone cannot be opened");
  EXPECT_EQ(recording.stop(), 0) << "nothing was recorded";
}

}  // namespace
