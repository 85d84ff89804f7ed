// Where a voice message's sound comes from: mono 8000 Hz signed 16-bit samples, handed over in
// blocks on a thread of the source's own. The media engine's microphone by default
// (engine_voice_source.h); tests feed their own. Free of Qt.
//
// Threads: hasInput, start and stop on the owner's thread; the samples, and a failure found once
// started, on the source's threads, neither after stop has returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace voice {

constexpr int kSampleRate = 8000;

class VoiceSource {
 public:
  using Samples = std::function<void(const int16_t* pcm, size_t count)>;
  // The input could not be opened after all: no samples come.
  using Failed = std::function<void(const std::string& why)>;

  virtual ~VoiceSource() = default;
  // Whether there is an input to record from now.
  virtual bool hasInput() = 0;
  // Starts delivering; false when the input cannot be opened, or later `failed`.
  virtual bool start(Samples samples, Failed failed) = 0;
  virtual void stop() = 0;
};

}  // namespace voice
