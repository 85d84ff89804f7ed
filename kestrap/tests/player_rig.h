// Test tables for a player: a stream table, an audio output and a video output that record
// every call, and helpers to wait for what they saw.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "kestrap/kestrap.h"

namespace kestrap_test {

int threadCount();
// True once the process has no more threads than count. A joined thread may still be listed
// for a moment while the kernel finishes it, and nothing signals its going, so this looks
// again (for up to 10 s) instead of waiting on a condition.
bool threadsBackTo(int count);

class PlayerRig {
 public:
  PlayerRig();
  ~PlayerRig();

  KR_PlayerParams params(const std::vector<uint8_t>& config, bool audio = true, bool video = true);
  KR_Player* create(const std::vector<uint8_t>& config, bool audio = true, bool video = true);
  // Created, playing, with audio and video open (each asserted).
  KR_Player* createPlaying(const std::vector<uint8_t>& config);

  // Waits (with a generous time-out) until pred holds under the rig's lock.
  bool waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = std::chrono::seconds(30));

  KR_StreamOps stream{};
  KR_AudioOutputOps audio{};
  KR_VideoOutputOps video{};

  // What the outputs give back: s16 at this rate and channel count, pictures of this size
  // and format (0 width: the decoded size).
  int outChannels = 2;
  int outRate = 48000;
  int pictureWidth = 0;
  int pictureHeight = 0;
  int pictureFormat = 0;  // AV_PIX_FMT_YUV420P
  bool failVideoCreate = false;
  bool failAudioCreate = false;

  std::mutex lock;
  std::vector<uint8_t> pcm;
  struct Shown {
    int64_t pts;
    int64_t at;
  };
  std::vector<Shown> shown;
  std::vector<int64_t> pushedBlockTimes;
  std::vector<size_t> pushedBlockSizes;
  std::atomic<int> streamOpens{0}, streamCloses{0}, audioOpens{0}, audioCloses{0}, videoOpens{0}, videoCloses{0};
  std::atomic<int> audioCreates{0}, audioStarts{0}, audioStops{0}, audioDestroys{0}, recycled{0}, overruns{0};
  std::atomic<int> allocated{0};
  std::atomic<int> videoCreates{0}, videoStarts{0}, videoStops{0}, videoDestroys{0}, livePictures{0};

 private:
  std::condition_variable changed_;
  friend struct RigCallbacks;
};

}  // namespace kestrap_test
