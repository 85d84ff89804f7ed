// The tone share tells tones apart where the dominant tone cannot: two tones in one buffer or
// in buffers taken in turn, as two players writing one sink give them.
#include "avgate/capture/tone_meter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace avgate {
namespace {

// 20 ms of stereo at 48 kHz holding the tones, each at amplitude 6000 (the right channel silent,
// which the share must skip).
PlayedBuffer buffer(std::initializer_list<int> tones, int phaseSamples = 0) {
  PlayedBuffer made;
  for (int i = 0; i < 960; ++i) {
    double x = 0;
    for (const int hz : tones) x += 6000 * std::sin(2 * 3.14159265358979323846 * hz * (i + phaseSamples) / 48000.0);
    made.pcm.push_back(static_cast<int16_t>(x));
    made.pcm.push_back(0);
  }
  return made;
}

TEST(ToneShare, TellsEachToneOfWhatPlayed) {
  struct Case {
    const char* what;
    std::vector<PlayedBuffer> played;
    double at440, at660;
  };
  const std::vector<Case> cases = {
      {"one tone", {buffer({440}), buffer({440}, 960)}, 1.0, 0.0},
      {"two tones together", {buffer({440, 660}), buffer({440, 660}, 960)}, 0.5, 0.5},
      {"two tones in turn", {buffer({440}), buffer({660})}, 0.5, 0.5},
      {"silence", {PlayedBuffer{0, 0, std::vector<int16_t>(1920, 0)}}, 0.0, 0.0},
      {"nothing", {}, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ToneShare(c.played, 48000, 440, 2), c.at440, 0.1) << c.what;
    EXPECT_NEAR(ToneShare(c.played, 48000, 660, 2), c.at660, 0.1) << c.what;
  }
}

}  // namespace
}  // namespace avgate
