// Where a voice message's sound comes from: mono 8000 Hz signed 16-bit samples, handed over in
// blocks on a thread of the source's own. Chat capture of the media engine's devices by
// default; tests feed their own. Free of Qt.
//
// Threads: hasInput, start and stop on the owner's thread; the samples callback on the source's
// thread, never after stop has returned.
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

  virtual ~VoiceSource() = default;
  // Whether there is an input to record from now.
  virtual bool hasInput() = 0;
  // Starts delivering; false when the input cannot be opened.
  virtual bool start(Samples samples) = 0;
  virtual void stop() = 0;
};

// The media engine's 8 kHz chat capture of the named microphone, or of the first listed when
// the name is empty or no longer listed (with VY_MEDIA_DEVICES=virtual, the virtual ones).
std::unique_ptr<VoiceSource> chatCaptureSource(std::string device);

}  // namespace voice
