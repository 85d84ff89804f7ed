// The machine's mixers through ALSA's simple mixer: "default" (which reaches PulseAudio or
// PipeWire through their ALSA plugin) when it opens, then every sound card ("hw:N"). The
// notice window is kept and not used: nothing here posts change notices. ALSA's own error
// lines are kept quiet while it is asked (a machine without sound cards is not an error).
//
// Threads: one caller at a time.
#pragma once

#include "element_mixer.h"

class AlsaMixer final : public ElementMixerBackend {
 public:
  std::vector<std::string> devices() override;
  std::unique_ptr<ElementMixerDevice> open(const std::string& device, void* window) override;
};
