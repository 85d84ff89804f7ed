/*
 * Locates the microphone and speaker volume controls among the open mixer devices and remembers
 * where they are. attach opens the devices, then searches them in order for a matching source
 * line, and keeps the device index together with the control id, since an id means something only
 * on its own device. The handles sit in a fixed table, which close empties and the destructor
 * closes.
 */
#include "mixer_volume_control.h"

#include <algorithm>

MixerVolumeControl::MixerVolumeControl(MixerApi* api) : api_(api) {}

MixerVolumeControl::~MixerVolumeControl() { close(); }

// Null stands both for an index outside the table and for a device that is not open, so callers
// need a single test.
MixerHandle MixerVolumeControl::handleOf(int mixer) const {
  return mixer >= 0 && mixer < kMaxMixers ? handles_[mixer] : nullptr;
}

// A device that cannot be opened or queried ends the opening there: the count keeps the devices
// before it, and a later call tries again only while the first device is not open.
bool MixerVolumeControl::open(void* window) {
  if (handles_[0] != nullptr) return true;
  // Limited to the table's size, so the loop cannot run past handles_: 20 devices give a count of
  // 15.
  mixerCount_ = std::min(api_->deviceCount(), kMaxMixers);
  for (int i = 0; i < mixerCount_; ++i) {
    if (api_->open(i, window, &handles_[i]) != 0 || api_->capabilities(handles_[i]) != 0) {
      mixerCount_ = i;
      return false;
    }
  }
  return true;
}

bool MixerVolumeControl::findOnAny(uint32_t destination, int64_t source, Place* place) {
  for (int i = 0; i < mixerCount_; ++i) {
    uint32_t controlId = 0;
    if (findControl(i, destination, source, mixer::kVolume, &controlId)) {
      *place = {i, controlId};
      return true;
    }
  }
  return false;
}

void MixerVolumeControl::attach(void* window) {
  if (!open(window)) return;
  Place found;
  // Every device is tried for a microphone source before any is tried for line-in, so a microphone
  // on the second device wins over a line-in on the first.
  if (findOnAny(mixer::kDstWaveIn, mixer::kSrcMicrophone, &found) ||
      findOnAny(mixer::kDstWaveIn, mixer::kSrcLine, &found)) {
    getValue(found.mixer, found.controlId, &micBounds_.current);
    mic_ = found;
  }
  if (findOnAny(mixer::kDstSpeakers, mixer::kSrcWaveOut, &found)) {
    getValue(found.mixer, found.controlId, &speakerBounds_.current);
    speaker_ = found;
  }
}

// The source's volume, else (when the source has none of its own) the destination's.
bool MixerVolumeControl::findControl(int mixer, uint32_t destination, int64_t source, uint32_t controlType,
                                     uint32_t* controlId) {
  const MixerHandle handle = handleOf(mixer);
  if (handle == nullptr) return false;
  MixerLine line;
  if (api_->destinationLine(handle, destination, &line) != 0) return false;
  if (source != mixer::kNoSource) {
    const uint32_t connections = line.connections;
    const uint32_t destinationIndex = line.destination;
    if (connections == 0) return false;
    bool found = false;
    for (uint32_t s = 0; s < connections && !found; ++s) {
      MixerLine candidate;
      if (api_->sourceLine(handle, destinationIndex, s, &candidate) != 0) return false;
      if (candidate.componentType == static_cast<uint32_t>(source)) {
        line = candidate;
        found = true;
      }
    }
    if (!found) return false;
  }
  MixerControl control;
  // For example, a Mic element without a capture volume has no control, and the volume of the
  // Capture element is used in its place.
  if (api_->lineControl(handle, line.lineId, controlType, &control) != 0) {
    MixerLine own;
    if (api_->destinationLine(handle, destination, &own) != 0) return false;
    if (source != mixer::kNoSource && destination == mixer::kDstWaveIn && own.componentType != mixer::kDstWaveIn)
      return false;
    if (api_->lineControl(handle, own.lineId, controlType, &control) != 0) return false;
  }
  // The bounds follow the latest control found for that side, also when findControl is called
  // directly and mic_ or speaker_ stays as it was.
  Bounds& bounds = destination == mixer::kDstWaveIn ? micBounds_ : speakerBounds_;
  bounds.maximum = control.maximum;
  bounds.minimum = control.minimum;
  *controlId = control.controlId;
  return true;
}

bool MixerVolumeControl::getValue(int mixer, uint32_t controlId, int32_t* value) {
  const MixerHandle handle = handleOf(mixer);
  if (handle == nullptr || api_->getValue(handle, controlId, value) != 0) {
    *value = -1;
    return false;
  }
  return true;
}

bool MixerVolumeControl::setValue(int mixer, uint32_t controlId, int32_t value) {
  const MixerHandle handle = handleOf(mixer);
  return handle != nullptr && api_->setValue(handle, controlId, value) == 0;
}

bool MixerVolumeControl::close() {
  bool result = true;
  for (MixerHandle& handle : handles_) {
    if (handle == nullptr) continue;
    // A failure does not stop the loop, and the slot is cleared either way, so a second close has
    // nothing to do and open can start afresh.
    result = api_->close(handle) == 0;
    handle = nullptr;
  }
  return result;
}
