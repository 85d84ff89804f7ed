// The chat windows' sounds on the engine's devices, the ones its rooms play and record on: a
// sound played once (a notification or a voice message), and the microphone's capture of a voice
// message.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "avgate/capture/audio_devices.h"
#include "avgate/capture/audio_output.h"
#include "avgate/capture/chat_audio.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/media_log.h"

using namespace avgate;

struct Vy_Sound {
  AudioOutput* output;
};

struct Vy_VoiceCapture {
  Vy_VoiceSamples samples;
  void* context;
  void* capture = nullptr;
};

namespace {

// The named microphone while it is listed, else the first listed; empty without any.
std::string ChosenMicrophone(const char* name) {
  std::vector<std::string> names;
  if (!ProcessAudioDevices().CaptureNames(&names) || names.empty()) return {};
  if (name != nullptr && std::find(names.begin(), names.end(), name) != names.end()) return name;
  return names.front();
}

int DeliverVoice(void* context, KR_Frame* block) {
  auto* self = static_cast<Vy_VoiceCapture*>(context);
  if (block->samples > 0) self->samples(self->context, reinterpret_cast<const short*>(block->data[0]), block->samples);
  return 0;
}

}  // namespace

extern "C" {

Vy_Sound* Vy_soundStart(const char* speakerName, int channels, int sampleRate, const short* pcm, int frames) {
  if (channels <= 0 || sampleRate <= 0 || pcm == nullptr || frames <= 0) return nullptr;
  AudioOutput* output = audio_output_create(speakerName, channels, sampleRate);
  if (output == nullptr) return nullptr;
  // The whole sound is queued at once, in fewer blocks than the output keeps.
  const size_t frame = static_cast<size_t>(channels) * 2;
  const size_t total = static_cast<size_t>(frames);
  const size_t blocks = kMaxQueuedBlocks - 4;
  const size_t perBlock = (total + blocks - 1) / blocks;
  for (size_t first = 0; first < total; first += perBlock) {
    const size_t count = std::min(perBlock, total - first);
    KR_AudioBlock wanted{};
    wanted.samples = static_cast<int32_t>(count);
    KR_AudioBlock* block = audio_output_get_block(output, &wanted);
    if (block == nullptr) break;
    std::memcpy(block->data, reinterpret_cast<const char*>(pcm) + first * frame, count * frame);
    block->size = static_cast<int32_t>(count * frame);
    block->fill = block->size;
    audio_output_push_block(output, block);
  }
  if (audio_output_start(output) != 0) {
    audio_output_destroy(output);
    return nullptr;
  }
  return new Vy_Sound{output};
}

int Vy_soundStop(Vy_Sound* sound) {
  if (sound == nullptr) return -1;
  audio_output_stop(sound->output);
  audio_output_destroy(sound->output);
  delete sound;
  return 0;
}

Vy_VoiceCapture* Vy_voiceCaptureStart(const char* micName, int sampleRate, int samplesPerBlock, Vy_VoiceSamples samples,
                                      void* context) {
  if (samples == nullptr) return nullptr;
  const std::string microphone = ChosenMicrophone(micName);
  if (microphone.empty()) {
    log_print(kLogError, "[voice] no microphone is listed\n");
    return nullptr;
  }
  auto self = std::make_unique<Vy_VoiceCapture>(Vy_VoiceCapture{samples, context});
  self->capture = chat_capture_create(microphone.c_str(), sampleRate, 1, samplesPerBlock, DeliverVoice, self.get());
  if (self->capture == nullptr) {
    log_print(kLogError, "[voice] the microphone %s cannot be opened\n", microphone.c_str());
    return nullptr;
  }
  chat_capture_start(self->capture);
  return self.release();
}

int Vy_voiceCaptureStop(Vy_VoiceCapture* capture) {
  if (capture == nullptr) return -1;
  chat_capture_destroy(capture->capture);  // returns once its thread delivers no more
  delete capture;
  return 0;
}

}  // extern "C"
