// The legacy 44.1 kHz to 48 kHz stereo resampler.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "kestrap/kestrap.h"

// At 48 kHz the 4410 input frames become 4410 * 48000 / 44100 = 4800 frames.
TEST(Resample, StereoFrom44100To48000KeepsTheToneAndATrailingZero) {
  const int frames = 4410;  // 100 ms
  std::vector<int16_t> in(frames * 2);
  for (int i = 0; i < frames; ++i) in[2 * i] = in[2 * i + 1] = int16_t(10000 * std::sin(2 * M_PI * 1000 * i / 44100.0));
  // The 0x55 filling shows where writing ends: one zero follows the samples and the byte after it
  // must be untouched.
  std::vector<char> out(frames * 4 * 2, char(0x55));
  int bytes = KR_Resample(reinterpret_cast<const char*>(in.data()), int(in.size() * 2), out.data());
  EXPECT_EQ(bytes % 4, 0);
  EXPECT_NEAR(bytes / 4, 4800, 2);
  EXPECT_EQ(out[bytes], 0);
  EXPECT_EQ(out[bytes + 1], char(0x55));
  // A 1 kHz tone at 48 kHz: one period every 48 samples.
  const auto* s = reinterpret_cast<const int16_t*>(out.data());
  int crossings = 0;
  // The count skips the first 100 frames; 4800 frames give 2 * 4699 / 48 = 195 expected sign
  // changes.
  for (int i = 100; i < bytes / 4 - 1; ++i) crossings += (s[2 * i] < 0) != (s[2 * i + 2] < 0);
  EXPECT_NEAR(crossings, 2 * (bytes / 4 - 101) / 48, 2);
  EXPECT_EQ(KR_Resample(nullptr, 100, out.data()), 0);
  // Three bytes are less than one 4-byte stereo frame, so nothing comes out.
  EXPECT_EQ(KR_Resample(reinterpret_cast<const char*>(in.data()), 3, out.data()), 0);
}
