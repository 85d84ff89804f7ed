/*
 * Wraps the chat audio capture as the recorder's voice source, with the microphone's name fixed at
 * construction.
 */
#include "fronvel/chat/engine_voice_source.h"

#include "dorvant/chat_audio/voice_capture.h"

#include <utility>

namespace {

// 20 ms blocks.
constexpr int kBlockSamples = voice::kSampleRate / 50;

class EngineVoiceSource final : public voice::VoiceSource {
 public:
  explicit EngineVoiceSource(std::string microphone) : microphone_(std::move(microphone)) {}

  bool hasInput() override { return true; }
  bool start(Samples samples, Failed failed) override {
    // Returning true means only that the attempt was handed over; a microphone that does not open
    // is told later through `failed`.
    capture_.start(microphone_, voice::kSampleRate, kBlockSamples, std::move(samples), std::move(failed));
    return true;
  }
  void stop() override { capture_.stop(); }

 private:
  const std::string microphone_;
  chat_audio::VoiceCapture capture_;
};

}  // namespace

std::unique_ptr<voice::VoiceSource> engineVoiceSource(std::string microphone) {
  return std::make_unique<EngineVoiceSource>(std::move(microphone));
}
