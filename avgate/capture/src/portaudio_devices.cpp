// PortAudio's devices. PortAudio is initialised once for the process and kept: its streams
// may be opened and closed from any thread at any time.
#include <portaudio.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "avgate/capture/audio_devices.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/media_log.h"

namespace avgate {

namespace {

bool Initialised() {
  static const bool ok = [] {
    const PaError error = Pa_Initialize();
    if (error != paNoError) log_print(kLogError, "[audio] Pa_Initialize error: %s\n", Pa_GetErrorText(error));
    return error == paNoError;
  }();
  return ok;
}

// The input or output device names, PortAudio's default device first.
bool ListNames(bool input, std::vector<std::string>* names) {
  names->clear();
  if (!Initialised()) return false;
  const int count = Pa_GetDeviceCount();
  if (count < 0) return false;
  const PaDeviceIndex preferred = input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
  for (int i = 0; i < count; ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (!info || (input ? info->maxInputChannels : info->maxOutputChannels) <= 0) continue;
    if (i == preferred) {
      names->insert(names->begin(), info->name);
    } else {
      names->push_back(info->name);
    }
  }
  return true;
}

PaDeviceIndex Lookup(bool input, const std::string& name) {
  const int count = Pa_GetDeviceCount();
  for (int i = 0; i < count && !name.empty(); ++i) {
    const PaDeviceInfo* info = Pa_GetDeviceInfo(i);
    if (info && name == info->name && (input ? info->maxInputChannels : info->maxOutputChannels) > 0) return i;
  }
  if (!name.empty()) log_print(kLogError, "[audio] no device named %s, the default device plays\n", name.c_str());
  return input ? Pa_GetDefaultInputDevice() : Pa_GetDefaultOutputDevice();
}

class PortAudioStream final : public AudioStream {
 public:
  PortAudioStream(CaptureCallback capture, PlaybackCallback playback)
      : capture_(std::move(capture)), playback_(std::move(playback)) {}
  ~PortAudioStream() override {
    if (stream_) {
      Pa_AbortStream(stream_);
      Pa_CloseStream(stream_);
    }
  }

  bool Open(bool input, const StreamParams& params) {
    PaStreamParameters device{};
    device.device = Lookup(input, params.device);
    if (device.device == paNoDevice) return false;
    device.channelCount = params.channels;
    device.sampleFormat = paInt16;
    device.suggestedLatency = params.latency_seconds;
    const PaError error =
        Pa_OpenStream(&stream_, input ? &device : nullptr, input ? nullptr : &device, params.sample_rate,
                      static_cast<unsigned long>(params.frames_per_buffer), paNoFlag, &PortAudioStream::OnBuffer, this);
    if (error != paNoError) {
      log_print(kLogError, "[audio] Pa_OpenStream error: %s\n", Pa_GetErrorText(error));
      stream_ = nullptr;
    }
    return stream_ != nullptr;
  }

  bool Start() override { return Pa_StartStream(stream_) == paNoError; }
  // Pa_StopStream returns once the callback has finished its last buffer.
  void Stop() override { Pa_StopStream(stream_); }

 private:
  static int OnBuffer(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void* self_pointer) {
    auto* self = static_cast<PortAudioStream*>(self_pointer);
    if (self->capture_ && input) self->capture_(static_cast<const int16_t*>(input), frames);
    if (self->playback_ && output) self->playback_(static_cast<int16_t*>(output), frames);
    return paContinue;
  }

  const CaptureCallback capture_;
  const PlaybackCallback playback_;
  PaStream* stream_ = nullptr;
};

class PortAudio final : public AudioDevices {
 public:
  bool CaptureNames(std::vector<std::string>* names) override { return ListNames(true, names); }
  bool PlaybackNames(std::vector<std::string>* names) override { return ListNames(false, names); }
  bool DefaultPlaybackName(std::string* name) override {
    if (!Initialised()) return false;
    const PaDeviceInfo* info = Pa_GetDeviceInfo(Pa_GetDefaultOutputDevice());
    if (!info || !info->name) return false;
    *name = info->name;
    return true;
  }

  std::unique_ptr<AudioStream> OpenCapture(const StreamParams& params, CaptureCallback callback) override {
    return Open(true, params, std::move(callback), nullptr);
  }
  std::unique_ptr<AudioStream> OpenPlayback(const StreamParams& params, PlaybackCallback callback) override {
    return Open(false, params, nullptr, std::move(callback));
  }

 private:
  static std::unique_ptr<AudioStream> Open(bool input, const StreamParams& params, CaptureCallback capture,
                                           PlaybackCallback playback) {
    if (!Initialised()) return nullptr;
    auto stream = std::make_unique<PortAudioStream>(std::move(capture), std::move(playback));
    if (!stream->Open(input, params)) return nullptr;
    return stream;
  }
};

}  // namespace

AudioDevices& PortAudioDevices() {
  static PortAudio* devices = new PortAudio();
  return *devices;
}

bool VirtualDevicesSelected() {
  const char* choice = std::getenv("VY_MEDIA_DEVICES");
  return choice && std::strcmp(choice, "virtual") == 0;
}

AudioDevices& ProcessAudioDevices() {
  static AudioDevices& devices =
      VirtualDevicesSelected() ? static_cast<AudioDevices&>(VirtualAudio::Instance()) : PortAudioDevices();
  return devices;
}

}  // namespace avgate
