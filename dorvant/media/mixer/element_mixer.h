// The mixer calls over a mixer of named elements, as ALSA's simple mixer shows a device: the
// capture line is the "Capture" element with the sources "Mic" (microphone) and "Line"
// (line-in); the speakers are "Master" with the source "PCM" (wave-out). A line's volume
// control is its element's capture volume (capture line) or playback volume (speakers); the
// control's id is the element's index counted from 1 (0 names no control: it is what the id of
// a control never found is left at) and its values are the element's own.
//
// Threads: one caller at a time.
#pragma once

#include "mixer_api.h"

#include <memory>
#include <string>
#include <vector>

struct MixerElement {
  std::string name;
  bool captureVolume = false;
  bool playbackVolume = false;
  long minimum = 0;
  long maximum = 0;
};

// One open mixer device.
class ElementMixerDevice {
 public:
  virtual ~ElementMixerDevice() = default;
  virtual std::vector<MixerElement> elements() = 0;
  // capture: the element's capture volume, else its playback volume (every channel alike).
  virtual bool volume(size_t element, bool capture, long* value) = 0;
  virtual bool setVolume(size_t element, bool capture, long value) = 0;
};

class ElementMixerBackend {
 public:
  virtual ~ElementMixerBackend() = default;
  // The devices there are, in order.
  virtual std::vector<std::string> devices() = 0;
  // Null when the device cannot be opened. window is kept for the device's change notices.
  virtual std::unique_ptr<ElementMixerDevice> open(const std::string& device, void* window) = 0;
};

class ElementMixerApi final : public MixerApi {
 public:
  // backend must outlive this.
  explicit ElementMixerApi(ElementMixerBackend* backend);

  int deviceCount() override;
  int open(int device, void* window, MixerHandle* handle) override;
  int capabilities(MixerHandle handle) override;
  int destinationLine(MixerHandle handle, uint32_t componentType, MixerLine* line) override;
  int sourceLine(MixerHandle handle, uint32_t destination, uint32_t source, MixerLine* line) override;
  int lineControl(MixerHandle handle, uint32_t lineId, uint32_t controlType, MixerControl* control) override;
  int getValue(MixerHandle handle, uint32_t controlId, int32_t* value) override;
  int setValue(MixerHandle handle, uint32_t controlId, int32_t value) override;
  int close(MixerHandle handle) override;

 private:
  ElementMixerBackend* const backend_;
  std::vector<std::string> devices_;  // as the last deviceCount listed them
};
