// Finds the microphone and speaker volume controls of the system mixer and sets the microphone
// volume. attach opens every mixer device with the window that receives their change notices
// (the first attach only; later ones keep the devices opened with that window) and looks the
// two controls up again: the microphone's is the capture line's microphone source, else its
// line-in source, else the capture line's own volume; the speaker's is the speakers' wave-out
// source, else the speakers' own volume. Values are in the control's own range; nothing scales
// them. No failure is logged or reported: a control not found leaves the previous one (mixer 0,
// control 0 at first), which a later set addresses without effect.
//
// Threads: the media thread only (the microphone agents'), or one test's.
#pragma once

#include "mixer_api.h"

#include <cstdint>

class MixerVolumeControl {
 public:
  // The handle table's size: devices beyond it are not opened.
  static constexpr int kMaxMixers = 15;

  explicit MixerVolumeControl(MixerApi* api);
  ~MixerVolumeControl();
  MixerVolumeControl(const MixerVolumeControl&) = delete;
  MixerVolumeControl& operator=(const MixerVolumeControl&) = delete;

  void attach(void* window);
  // Opens every device once; true when all opened or they were open already.
  bool open(void* window);
  // source: a source type, or mixer::kNoSource for the destination line itself.
  bool findControl(int mixer, uint32_t destination, int64_t source, uint32_t controlType, uint32_t* controlId);
  // value is -1 when the read fails.
  bool getValue(int mixer, uint32_t controlId, int32_t* value);
  bool setValue(int mixer, uint32_t controlId, int32_t value);
  // True when the last close made succeeded, or none was needed.
  bool close();

  int micMixer() const { return mic_.mixer; }
  uint32_t micControl() const { return mic_.controlId; }
  int speakerMixer() const { return speaker_.mixer; }
  uint32_t speakerControl() const { return speaker_.controlId; }
  int mixerCount() const { return mixerCount_; }

 private:
  struct Place {
    int mixer = 0;
    uint32_t controlId = 0;
  };
  struct Bounds {
    int32_t maximum = 0;
    int32_t minimum = 0;
    int32_t current = 0;
  };

  MixerHandle handleOf(int mixer) const;
  // The first mixer with that control; false when none has it.
  bool findOnAny(uint32_t destination, int64_t source, Place* place);

  MixerApi* const api_;
  Place mic_;
  Place speaker_;
  Bounds micBounds_;
  Bounds speakerBounds_;
  int mixerCount_ = 0;
  MixerHandle handles_[kMaxMixers] = {};
};
