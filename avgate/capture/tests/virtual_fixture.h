// Puts the process on the virtual sound devices, with the scan pause off and the clocks ticked
// by hand unless a test asks for the paced clock.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "avgate/capture/device_lists.h"
#include "avgate/capture/virtual_audio.h"

namespace avgate {

class VirtualDevicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
    ::setenv("VY_LOG_DIR", "/tmp/vy_capture_test_logs", 0);  // unless a test reads its own
    ASSERT_TRUE(VirtualDevicesSelected());
    SetDeviceScanPause(std::chrono::milliseconds(0));
    devices().SetManualClock(true);
  }
  static VirtualAudio& devices() { return VirtualAudio::Instance(); }

  // Interleaved 16-bit samples 1, 2, 3, ... (never 0, so silence stands out), from first.
  static std::vector<int16_t> Ramp(size_t count, size_t first = 0) {
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = static_cast<int16_t>((first + i) % 30000 + 1);
    return samples;
  }
  static std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> bytes(samples.size() * 2);
    std::memcpy(bytes.data(), samples.data(), bytes.size());
    return bytes;
  }
  // What the device played, frames of pure silence left out.
  static std::vector<int16_t> Audible(const std::vector<PlayedBuffer>& played) {
    std::vector<int16_t> audible;
    for (const PlayedBuffer& buffer : played) {
      bool silent = true;
      for (int16_t s : buffer.pcm) silent &= s == 0;
      if (!silent) audible.insert(audible.end(), buffer.pcm.begin(), buffer.pcm.end());
    }
    return audible;
  }
};

}  // namespace avgate
