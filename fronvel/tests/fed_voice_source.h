// A microphone the test speaks into: 20 ms blocks of a rising count arrive when fed, on the
// test's thread; whether it has an input and opens, and its failure once started, are the test's.
// Free of Qt.
#pragma once

#include "voice_source.h"

#include <utility>
#include <vector>

class FedVoiceSource : public voice::VoiceSource {
 public:
  bool input = true;
  bool opens = true;
  Samples samples;
  Failed failed;

  bool hasInput() override { return input; }
  bool start(Samples s, Failed f) override {
    if (!opens) return false;
    samples = std::move(s);
    failed = std::move(f);
    return true;
  }
  void stop() override {
    samples = nullptr;
    failed = nullptr;
  }

  void feed(double seconds) {
    std::vector<int16_t> block(160);
    for (int i = 0; i < static_cast<int>(seconds * 50) && samples; ++i) {
      for (int16_t& sample : block) sample = static_cast<int16_t>(fed_++ % 30000);
      samples(block.data(), block.size());
    }
  }

 private:
  int fed_ = 0;
};
