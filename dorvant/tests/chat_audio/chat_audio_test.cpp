// The chat windows' sounds and voice capture on a fake of the engine's devices: every device
// call, and the engine's own load, runs on the chat audio thread and never on the caller's; a
// device that never returns holds no caller, and the end gives up on it at its deadline; what
// becomes of a sound is told, and of a voice, up to its stop and not after.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "audio_thread.h"
#include "dorvant/chat_audio/sound_player.h"
#include "dorvant/chat_audio/voice_capture.h"
#include "fake_devices.h"

namespace chat_audio {
namespace {

using namespace std::chrono_literals;

// The case's own folder: ctest runs the cases side by side, each in a process of its own, and a
// name shared under /tmp let one case read a file that another was still writing.
const std::string& folder() {
  static const struct Folder {
    Folder() {
      char name[] = "/tmp/vy-chat-audio-XXXXXX";
      if (::mkdtemp(name)) path = name;
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string path;
  } own;
  return own.path;
}

std::string file(const std::string& name, const std::string& bytes) {
  const std::string path = folder() + "/" + name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A WAV file of `milliseconds` of a mono 8 kHz 16-bit count, of the format tag given (1: PCM).
std::string wav(const std::string& name, int milliseconds, int formatTag = 1) {
  const uint32_t samples = static_cast<uint32_t>(milliseconds * 8);
  std::string bytes = "RIFF";
  const auto u32 = [&bytes](uint32_t v) {
    for (int b = 0; b < 4; ++b) bytes += static_cast<char>((v >> (8 * b)) & 0xff);
  };
  const auto u16 = [&bytes](uint16_t v) {
    bytes += static_cast<char>(v & 0xff);
    bytes += static_cast<char>(v >> 8);
  };
  u32(36 + samples * 2);
  bytes += "WAVEfmt ";
  u32(16);
  u16(static_cast<uint16_t>(formatTag));
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  bytes += "data";
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(i + 1));
  return file(name, bytes);
}

// What a player told, in order: "playing <path> <ms>", "ended <path>", "failed <path>: <why>".
struct Told {
  std::mutex lock;
  std::condition_variable changed;
  std::vector<std::string> lines;

  SoundPlayer::Events events() {
    SoundPlayer::Events e;
    e.playing = [this](const std::string& path, int64_t ms) { add("playing " + path + " " + std::to_string(ms)); };
    e.ended = [this](const std::string& path) { add("ended " + path); };
    e.failed = [this](const std::string& path, const std::string& why) { add("failed " + path + ": " + why); };
    return e;
  }
  void add(std::string line) {
    std::lock_guard<std::mutex> hold(lock);
    lines.push_back(std::move(line));
    changed.notify_all();
  }
  // Waits up to 10 s for `count` lines; the lines then.
  std::vector<std::string> atLeast(size_t count) {
    std::unique_lock<std::mutex> hold(lock);
    changed.wait_for(hold, 10s, [&] { return lines.size() >= count; });
    return lines;
  }
};

class ChatAudio : public ::testing::Test {
 protected:
  FakeDevices devices;
  AudioThread thread;  // ends before the fake goes
  Told told;
};

TEST_F(ChatAudio, EveryDeviceCallAndTheEnginesLoadRunOnTheChatAudioThreadInTheOrderAsked) {
  const std::string sound = wav("short.wav", 40);
  SoundPlayer player(told.events(), thread, &FakeDevices::engine);
  VoiceCapture capture(thread, &FakeDevices::engine);
  player.play(sound);
  capture.start(
      "", 8000, 160, [](const int16_t*, size_t) {}, nullptr);
  ASSERT_TRUE(devices.waitUntil([&] { return devices.blocksDelivered >= 3; }));
  capture.stop();
  ASSERT_EQ(told.atLeast(2), (std::vector<std::string>{"playing " + sound + " 40", "ended " + sound}));
  ASSERT_TRUE(devices.waitUntil([&] { return devices.kept.size() >= 7; }));

  std::set<std::thread::id> threads;
  for (const FakeDevices::Call& call : devices.calls()) threads.insert(call.thread);
  EXPECT_EQ(threads.size(), 1u) << "one thread";
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u) << "never the caller's";
  const std::vector<std::string> names = devices.names();
  const auto at = [&names](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  EXPECT_LT(at("soundStart"), at("soundStop"));
  EXPECT_LT(at("voiceCaptureStart"), at("voiceCaptureStop"));
  EXPECT_EQ(names.size(), 4u);
}

TEST_F(ChatAudio, ADeviceThatNeverReturnsHoldsNoCallerAndTheEndGivesUpOnItAtItsDeadline) {
  const std::string sound = wav("hanging.wav", 40);
  devices.speakerHangs = true;
  {
    SoundPlayer player(told.events(), thread, &FakeDevices::engine);
    player.play(sound);
    ASSERT_TRUE(devices.waitUntil([&] { return !devices.kept.empty() && devices.kept.back().name == "soundStart"; }));
    player.play(sound);
    player.stop();
  }  // the player goes while its speaker hangs
  EXPECT_FALSE(thread.end(100ms)) << "the device still holds the thread";
  {
    std::lock_guard<std::mutex> hold(devices.lock);
    devices.speakerHangs = false;
  }
  devices.changed.notify_all();
  EXPECT_TRUE(thread.end(10s)) << "what it held ran once the device returned";
  EXPECT_EQ(devices.names(), (std::vector<std::string>{"soundStart", "soundStop"}))
      << "what the player asked before it went plays no more";
  EXPECT_TRUE(told.lines.empty()) << "nothing is told once the player went";
}

TEST_F(ChatAudio, WhatBecomesOfASoundIsToldAndASoundThatCannotPlaySaysWhy) {
  SoundPlayer player(told.events(), thread, &FakeDevices::engine);
  const std::string longer = wav("long.wav", 1000);
  const std::string shorter = wav("short.wav", 40);
  player.play(longer);
  player.play(shorter);  // ends the one before
  EXPECT_EQ(told.atLeast(4), (std::vector<std::string>{"playing " + longer + " 1000", "ended " + longer,
                                                       "playing " + shorter + " 40", "ended " + shorter}));

  const struct {
    std::string path;
    const char* why;
  } unplayable[] = {
      {folder() + "/none/missing.wav", "the file cannot be read"},
      {file("text.wav", "this is no recording"), "the file is not a WAV file"},
      {wav("empty.wav", 0), "the file holds no sound"},
      {wav("float.wav", 10, 3), "the file is not 16-bit PCM"},
  };
  for (const auto& u : unplayable) {
    const size_t before = told.atLeast(0).size();
    player.play(u.path);
    EXPECT_EQ(told.atLeast(before + 1).back(), "failed " + u.path + ": " + u.why);
  }
  {
    std::lock_guard<std::mutex> hold(devices.lock);
    devices.speakerOpens = false;
  }
  player.play(shorter);
  EXPECT_EQ(told.atLeast(9).back(), "failed " + shorter + ": no speaker can be opened");
  EXPECT_EQ(devices.names(),
            (std::vector<std::string>{"soundStart", "soundStop", "soundStart", "soundStop", "soundStart"}))
      << "a file that is no sound opens no speaker";
}

TEST_F(ChatAudio, AVoiceIsHandedOverUntilItsStopReturnedAndAMicrophoneThatDoesNotOpenIsTold) {
  VoiceCapture capture(thread, &FakeDevices::engine);
  std::mutex lock;
  size_t taken = 0;
  capture.start(
      "vy:mic:tone:440", 8000, 160,
      [&](const int16_t*, size_t count) {
        std::lock_guard<std::mutex> hold(lock);
        taken += count;
      },
      [&](const std::string&) { ADD_FAILURE() << "it opened"; });
  ASSERT_TRUE(devices.waitUntil([&] { return devices.blocksDelivered >= 5; }));
  capture.stop();
  size_t atStop = 0;
  {
    std::lock_guard<std::mutex> hold(lock);
    atStop = taken;
  }
  EXPECT_GE(atStop, 4u * 160);
  ASSERT_TRUE(devices.waitUntil([&] { return devices.kept.back().name == "voiceCaptureStop"; }));
  std::lock_guard<std::mutex> hold(lock);
  EXPECT_EQ(taken, atStop) << "nothing once the stop returned";

  // A microphone that does not open is told from the chat audio thread, instead of samples.
  {
    std::lock_guard<std::mutex> devicesHold(devices.lock);
    devices.microphoneOpens = false;
  }
  std::string why;
  capture.start(
      "", 8000, 160, [](const int16_t*, size_t) { ADD_FAILURE() << "samples of no microphone"; },
      [&](const std::string& reason) {
        std::lock_guard<std::mutex> toldHold(told.lock);
        why = reason;
        told.changed.notify_all();
      });
  std::unique_lock<std::mutex> toldHold(told.lock);
  EXPECT_TRUE(told.changed.wait_for(toldHold, 10s, [&] { return !why.empty(); }));
  EXPECT_EQ(why, "the microphone cannot be opened");
}

TEST_F(ChatAudio, ACaptureStoppedBeforeItsMicrophoneOpenedNeverOpensIt) {
  std::mutex gate;
  gate.lock();
  thread.post([&gate] { std::lock_guard<std::mutex> wait(gate); });  // the thread is busy
  VoiceCapture capture(thread, &FakeDevices::engine);
  capture.start(
      "", 8000, 160, [](const int16_t*, size_t) {}, [](const std::string&) { ADD_FAILURE(); });
  capture.stop();
  gate.unlock();
  EXPECT_TRUE(thread.end(10s));
  EXPECT_TRUE(devices.names().empty());
}

}  // namespace
}  // namespace chat_audio
