// PortAudio's devices. PortAudio is loaded and initialised once for the process, when a device
// is first asked for, and kept: its streams may be opened and closed from any thread at any time.
#include <dlfcn.h>
#include <portaudio.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "avgate/capture/audio_devices.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/media_log.h"

namespace avgate {

namespace {

// PortAudio's functions, taken from the library when a device is first asked for: a process
// that plays nothing yet (the client before its first sound or room) does not map it and what
// it brings (JACK among them). A library that cannot be had leaves every function null.
struct PortAudioCalls {
  decltype(&Pa_Initialize) Initialize = nullptr;
  decltype(&Pa_GetErrorText) GetErrorText = nullptr;
  decltype(&Pa_GetDeviceCount) GetDeviceCount = nullptr;
  decltype(&Pa_GetDefaultInputDevice) GetDefaultInputDevice = nullptr;
  decltype(&Pa_GetDefaultOutputDevice) GetDefaultOutputDevice = nullptr;
  decltype(&Pa_GetDeviceInfo) GetDeviceInfo = nullptr;
  decltype(&Pa_OpenStream) OpenStream = nullptr;
  decltype(&Pa_StartStream) StartStream = nullptr;
  decltype(&Pa_StopStream) StopStream = nullptr;
  decltype(&Pa_AbortStream) AbortStream = nullptr;
  decltype(&Pa_CloseStream) CloseStream = nullptr;
};

// Function is deduced from the field, so the cast takes that field's type. Nothing checks that the
// name matches the field: a wrong pairing would compile and fail at the call.
template <typename Function>
bool Take(void* library, const char* name, Function* into) {
  *into = reinterpret_cast<Function>(dlsym(library, name));
  return *into != nullptr;
}

// The table is filled on the first call, and other threads calling meanwhile wait for it. A failed
// load is kept as well: later calls get the same empty table and do not try again.
const PortAudioCalls& Pa() {
  static const PortAudioCalls calls = [] {
    PortAudioCalls found;
    // RTLD_NOW makes an unresolved symbol fail here rather than at some later call. The handle is
    // not closed, so the functions stay mapped for the rest of the process.
    void* library = dlopen(VY_PORTAUDIO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      log_print(kLogError, "[audio] %s cannot be loaded: %s\n", VY_PORTAUDIO_LIBRARY, dlerror());
      return found;
    }
    bool all = true;
    // &= does not short-circuit, so each function is looked up even after one was missing.
    all &= Take(library, "Pa_Initialize", &found.Initialize);
    all &= Take(library, "Pa_GetErrorText", &found.GetErrorText);
    all &= Take(library, "Pa_GetDeviceCount", &found.GetDeviceCount);
    all &= Take(library, "Pa_GetDefaultInputDevice", &found.GetDefaultInputDevice);
    all &= Take(library, "Pa_GetDefaultOutputDevice", &found.GetDefaultOutputDevice);
    all &= Take(library, "Pa_GetDeviceInfo", &found.GetDeviceInfo);
    all &= Take(library, "Pa_OpenStream", &found.OpenStream);
    all &= Take(library, "Pa_StartStream", &found.StartStream);
    all &= Take(library, "Pa_StopStream", &found.StopStream);
    all &= Take(library, "Pa_AbortStream", &found.AbortStream);
    all &= Take(library, "Pa_CloseStream", &found.CloseStream);
    if (all) return found;
    log_print(kLogError, "[audio] %s lacks PortAudio's functions\n", VY_PORTAUDIO_LIBRARY);
    // An empty table instead of a partly filled one: Initialised() can then test Initialize alone
    // to know that the others are there too.
    return PortAudioCalls{};
  }();
  return calls;
}

// Must have returned true before other functions of the table are called, since they may be null.
// The outcome of the one attempt is kept, failure included.
bool Initialised() {
  static const bool ok = [] {
    if (Pa().Initialize == nullptr) return false;
    const PaError error = Pa().Initialize();
    if (error != paNoError) log_print(kLogError, "[audio] Pa_Initialize error: %s\n", Pa().GetErrorText(error));
    return error == paNoError;
  }();
  return ok;
}

// The input or output device names, PortAudio's default device first.
bool ListNames(bool input, std::vector<std::string>* names) {
  // Cleared before the checks, so a failure leaves an empty list and not the caller's old one.
  // True with an empty list means that PortAudio works but has no device for this direction.
  names->clear();
  if (!Initialised()) return false;
  const int count = Pa().GetDeviceCount();
  // A negative count is a PortAudio error code.
  if (count < 0) return false;
  const PaDeviceIndex preferred = input ? Pa().GetDefaultInputDevice() : Pa().GetDefaultOutputDevice();
  for (int i = 0; i < count; ++i) {
    const PaDeviceInfo* info = Pa().GetDeviceInfo(i);
    // A device may serve one direction only; zero channels in the wanted one leaves it out.
    if (!info || (input ? info->maxInputChannels : info->maxOutputChannels) <= 0) continue;
    if (i == preferred) {
      // With devices A, B, C and C the default, the list grows A, then A B, then C A B. Without a
      // default, preferred is paNoDevice, which equals no index, and the order stays PortAudio's.
      names->insert(names->begin(), info->name);
    } else {
      names->push_back(info->name);
    }
  }
  return true;
}

// Index of the first device with this name that has channels in the wanted direction. An empty
// name skips the search and takes the default without a log line; an unknown one is logged and
// takes the default too. The result can be paNoDevice. Call after Initialised() succeeded.
PaDeviceIndex Lookup(bool input, const std::string& name) {
  const int count = Pa().GetDeviceCount();
  for (int i = 0; i < count && !name.empty(); ++i) {
    const PaDeviceInfo* info = Pa().GetDeviceInfo(i);
    if (info && name == info->name && (input ? info->maxInputChannels : info->maxOutputChannels) > 0) return i;
  }
  if (!name.empty()) log_print(kLogError, "[audio] no device named %s, the default device plays\n", name.c_str());
  return input ? Pa().GetDefaultInputDevice() : Pa().GetDefaultOutputDevice();
}

// One PortAudio stream in one direction: one callback is set and the other is null. PortAudio
// keeps this object's address for OnBuffer, so the object must not move while the stream is open.
class PortAudioStream final : public AudioStream {
 public:
  PortAudioStream(CaptureCallback capture, PlaybackCallback playback)
      : capture_(std::move(capture)), playback_(std::move(playback)) {}
  ~PortAudioStream() override {
    if (stream_) {
      // Abort drops the buffers still waiting, where Stop would play them out. The stream is
      // closed in the destructor's body, before the callbacks that OnBuffer uses are destroyed.
      Pa().AbortStream(stream_);
      Pa().CloseStream(stream_);
    }
  }

  // Called once, before Start or Stop, which pass stream_ on without a check.
  bool Open(bool input, const StreamParams& params) {
    PaStreamParameters device{};
    device.device = Lookup(input, params.device);
    if (device.device == paNoDevice) return false;
    device.channelCount = params.channels;
    // Interleaved 16-bit samples, which the casts in OnBuffer rely on.
    device.sampleFormat = paInt16;
    device.suggestedLatency = params.latency_seconds;
    // A null parameter block switches that direction off, so the stream either records or plays.
    const PaError error = Pa().OpenStream(&stream_, input ? &device : nullptr, input ? nullptr : &device,
                                          params.sample_rate, static_cast<unsigned long>(params.frames_per_buffer),
                                          paNoFlag, &PortAudioStream::OnBuffer, this);
    if (error != paNoError) {
      log_print(kLogError, "[audio] Pa_OpenStream error: %s\n", Pa().GetErrorText(error));
      // Keeps the destructor from closing a stream that did not open.
      stream_ = nullptr;
    }
    return stream_ != nullptr;
  }

  bool Start() override { return Pa().StartStream(stream_) == paNoError; }
  // Pa_StopStream returns once the callback has finished its last buffer.
  void Stop() override { Pa().StopStream(stream_); }

 private:
  // Runs on PortAudio's own thread. frames counts samples per channel: 480 frames of stereo are
  // 960 values in the buffer.
  static int OnBuffer(const void* input, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void* self_pointer) {
    auto* self = static_cast<PortAudioStream*>(self_pointer);
    if (self->capture_ && input) self->capture_(static_cast<const int16_t*>(input), frames);
    if (self->playback_ && output) self->playback_(static_cast<int16_t*>(output), frames);
    // Keeps the stream going until it is stopped or aborted from outside.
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
    // Without a default output the index is paNoDevice, for which PortAudio gives no info.
    const PaDeviceInfo* info = Pa().GetDeviceInfo(Pa().GetDefaultOutputDevice());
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
  // The stream is on the heap before it is opened, because Open hands its address to PortAudio.
  // When opening fails, it is destroyed on return and the callbacks moved into it go too.
  static std::unique_ptr<AudioStream> Open(bool input, const StreamParams& params, CaptureCallback capture,
                                           PlaybackCallback playback) {
    if (!Initialised()) return nullptr;
    auto stream = std::make_unique<PortAudioStream>(std::move(capture), std::move(playback));
    if (!stream->Open(input, params)) return nullptr;
    return stream;
  }
};

}  // namespace

// The object is not deleted, so the reference holds even during static destruction. Making it does
// not load PortAudio; the first listing or opening does.
AudioDevices& PortAudioDevices() {
  static PortAudio* devices = new PortAudio();
  return *devices;
}

// The match is exact and case-sensitive; an unset variable means real devices.
bool VirtualDevicesSelected() {
  const char* choice = std::getenv("VY_MEDIA_DEVICES");
  return choice && std::strcmp(choice, "virtual") == 0;
}

// The choice is made on the first call and kept, so a later change of the environment has no
// effect. The cast gives both branches one type.
AudioDevices& ProcessAudioDevices() {
  static AudioDevices& devices =
      VirtualDevicesSelected() ? static_cast<AudioDevices&>(VirtualAudio::Instance()) : PortAudioDevices();
  return devices;
}

}  // namespace avgate
