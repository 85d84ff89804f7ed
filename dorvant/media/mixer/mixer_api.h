// The calls of a system mixer that MixerVolumeControl makes, shaped after the multimedia mixer
// it was first written for: devices by index; on each device destination lines (the capture
// line and the speakers), the source lines connected to a destination (microphone, line-in,
// wave-out), and controls on a line (a volume, with its bounds and a single-channel value).
// Every call returns 0 on success.
//
// Threads: one caller at a time.
#pragma once

#include <cstdint>

using MixerHandle = void*;

namespace mixer {

// Component types of lines, and the volume control type, as the multimedia mixer numbers them.
constexpr uint32_t kDstWaveIn = 7;
constexpr uint32_t kDstSpeakers = 4;
constexpr uint32_t kSrcMicrophone = 4099;
constexpr uint32_t kSrcLine = 4098;
constexpr uint32_t kSrcWaveOut = 4104;
constexpr uint32_t kVolume = 0x50030001;
// A source type meaning "the destination line itself".
constexpr int64_t kNoSource = -1;

}  // namespace mixer

struct MixerLine {
  uint32_t destination = 0;  // the destination's index on its device
  uint32_t source = 0;       // the source's index on its destination
  uint32_t lineId = 0;
  uint32_t componentType = 0;
  uint32_t connections = 0;  // of a destination: how many sources it has
};

struct MixerControl {
  uint32_t controlId = 0;
  int32_t minimum = 0;
  int32_t maximum = 0;
};

class MixerApi {
 public:
  virtual ~MixerApi() = default;

  virtual int deviceCount() = 0;
  // window receives the device's change notices.
  virtual int open(int device, void* window, MixerHandle* handle) = 0;
  virtual int capabilities(MixerHandle handle) = 0;
  virtual int destinationLine(MixerHandle handle, uint32_t componentType, MixerLine* line) = 0;
  virtual int sourceLine(MixerHandle handle, uint32_t destination, uint32_t source, MixerLine* line) = 0;
  virtual int lineControl(MixerHandle handle, uint32_t lineId, uint32_t controlType, MixerControl* control) = 0;
  virtual int getValue(MixerHandle handle, uint32_t controlId, int32_t* value) = 0;
  virtual int setValue(MixerHandle handle, uint32_t controlId, int32_t value) = 0;
  virtual int close(MixerHandle handle) = 0;
};

// The system's mixer: the virtual one when VY_MEDIA_DEVICES is "virtual", else ALSA's. It lives
// as long as the process.
MixerApi* systemMixerApi();
