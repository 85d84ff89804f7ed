// The engine on virtual devices (paced clocks) over the recording network client, with the
// codec library started and the configuration retries recorded instead of slept.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "avgate/capture/camera.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/engine/engine_testing.h"
#include "avgate/engine/vy_engine.h"
#include "recording_wire.h"

namespace avgate {

class EngineTest : public ::testing::Test {
 protected:
  static constexpr const char* kCamera = "vy:cam:yuy2:480x360@30:id=7";
  static constexpr const char* kMic = "vy:mic:tone:440";

  void SetUp() override {
    ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
    ::setenv("VY_LOG_DIR", "/tmp/vy_engine_test_logs", 0);  // unless a test reads its own
    SetDeviceScanPause(std::chrono::milliseconds(0));
    SetSyntheticCameras({kCamera, "vy:cam:yuy2:480x360@0"});
    VirtualAudio::Instance().SetCaptureNames({kMic, "vy:mic:silence"});
    SetConfigRetrySleep([this](int ms) {
      std::lock_guard<std::mutex> hold(sleeps_lock_);
      sleeps_.push_back(ms);
    });
    ASSERT_EQ(Vy_init(32, nullptr, nullptr), 0);
    recording_wire::Reset();
  }

  std::vector<int> sleeps() {
    std::lock_guard<std::mutex> hold(sleeps_lock_);
    return sleeps_;
  }

  static size_t Count(const std::string& name) {
    size_t n = 0;
    for (const WireCall& c : recording_wire::Calls()) n += c.name == name;
    return n;
  }

 private:
  std::mutex sleeps_lock_;
  std::vector<int> sleeps_;
};

}  // namespace avgate
