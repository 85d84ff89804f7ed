// The sound devices under the media engine: PortAudio, or clock-paced virtual devices when
// VY_MEDIA_DEVICES=virtual (tests and machines without sound cards). Devices are chosen by
// name; an unknown name falls back to the default device.
//
// Threads: lists and opening run on the caller's thread. A stream's callback runs on the
// stream's own thread; Stop returns only once no callback runs any more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace avgate {

// Interleaved signed 16-bit frames from the device.
using CaptureCallback = std::function<void(const int16_t* pcm, size_t frames)>;
// Fill all frames (interleaved signed 16-bit) for the device.
using PlaybackCallback = std::function<void(int16_t* pcm, size_t frames)>;

struct StreamParams {
  std::string device;  // a listed name; unknown or empty means the default device
  int sample_rate = 48000;
  int channels = 2;
  int frames_per_buffer = 960;
  double latency_seconds = 0.1;
};

class AudioStream {
 public:
  virtual ~AudioStream() = default;
  virtual bool Start() = 0;
  virtual void Stop() = 0;
};

class AudioDevices {
 public:
  virtual ~AudioDevices() = default;
  // The device names, the default device first; false when the devices cannot be listed.
  virtual bool CaptureNames(std::vector<std::string>* names) = 0;
  virtual bool PlaybackNames(std::vector<std::string>* names) = 0;
  // The default output's name without listing the others (no scan); false when there is none.
  virtual bool DefaultPlaybackName(std::string* name) = 0;
  // Changes whenever the devices the lists name may have changed. PortAudio's devices are the
  // ones it found at its start, for the life of the process.
  virtual uint64_t Generation() { return 0; }
  // nullptr when the stream cannot be made.
  virtual std::unique_ptr<AudioStream> OpenCapture(const StreamParams& params, CaptureCallback callback) = 0;
  virtual std::unique_ptr<AudioStream> OpenPlayback(const StreamParams& params, PlaybackCallback callback) = 0;
};

// The process's devices, chosen on first use: virtual when VY_MEDIA_DEVICES is "virtual".
AudioDevices& ProcessAudioDevices();
bool VirtualDevicesSelected();

// Made on first use; PortAudio's devices.
AudioDevices& PortAudioDevices();

}  // namespace avgate
