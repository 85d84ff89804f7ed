// Audio and pictures of a stream that arrives at its own pace come out together: on a
// clock-paced audio device and the player's picture timing, the picture and the sound of the
// same pts are presented within 100 ms of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "kestrap/kestrap.h"
#include "player_rig.h"
#include "stream_maker.h"

using namespace kestrap_test;

TEST(PlayerTiming, PictureAndSoundOfTheSamePtsWithin100Ms) {
  const int fps = 25, markers = 50;
  MadeStream s = makeStream({1, true, 480, 360, fps, (markers + 10) / double(fps), 10});
  // Publishers stamp packets with their capture clock, which is never near 0.
  for (auto& m : s.packets) {
    m.pts += 3600000000;
    m.dts += 3600000000;
  }
  PlayerRig rig;
  KR_Player* p = rig.createPlaying(s.config);
  ASSERT_NE(p, nullptr);

  // The network: every packet arrives when the clock reaches its dts.
  int64_t firstDts = s.packets.front().dts;
  int64_t firstAudioPts = INT64_MAX;
  for (const auto& m : s.packets)
    if (m.avType == 1) firstAudioPts = std::min(firstAudioPts, m.pts);
  auto start = std::chrono::system_clock::now();
  for (const auto& m : s.packets) {
    std::this_thread::sleep_until(start + std::chrono::microseconds(m.dts - firstDts));
    auto b = m.framed();
    p->ops.ff_pushAV(p, 0, b.data(), unsigned(b.size()));
  }
  EXPECT_TRUE(rig.waitUntil([&] { return int(rig.shown.size()) >= markers; }));
  p->ops.ff_stop(p);
  p->ops.ff_destroy(p);

  // The audio device starts once it holds its threshold of sound and then plays at the clock's
  // pace; sample n of the stream sounds at deviceStart + n / rate.
  const int64_t bytesPerSecond = 48000 * 4;
  const size_t thresholdBytes = size_t(rig.audio.bufferThreshold) * bytesPerSecond / 1000000;
  int64_t deviceStart = 0;
  size_t bytes = 0;
  for (size_t i = 0; i < rig.pushedBlockTimes.size() && !deviceStart; ++i) {
    bytes += rig.pushedBlockSizes[i];
    if (bytes >= thresholdBytes) deviceStart = rig.pushedBlockTimes[i];
  }
  ASSERT_NE(deviceStart, 0);
  std::vector<int64_t> gaps;
  for (const auto& shown : rig.shown) {
    if (shown.pts < 0 || int(gaps.size()) == markers) continue;
    int64_t soundAt = deviceStart + (shown.pts - firstAudioPts);
    gaps.push_back(std::llabs(shown.at - soundAt));
  }
  ASSERT_EQ(int(gaps.size()), markers);
  std::nth_element(gaps.begin(), gaps.begin() + markers / 2, gaps.end());
  EXPECT_LT(gaps[markers / 2], 100000) << "median gap in microseconds";
}
