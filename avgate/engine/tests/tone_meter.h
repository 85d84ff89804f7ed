// The frequency a recorded sound holds, from the zero crossings of its first channel over
// the audible buffers; 0 when nothing audible was played.
#pragma once

#include <vector>

#include "avgate/capture/virtual_audio.h"

namespace avgate {

inline int DominantTone(const std::vector<PlayedBuffer>& played, int sample_rate, int channels = 1) {
  long crossings = 0, samples = 0;
  for (const PlayedBuffer& buffer : played) {
    bool audible = false;
    for (int16_t s : buffer.pcm) audible |= s > 500 || s < -500;
    if (!audible) continue;
    for (size_t i = static_cast<size_t>(channels); i < buffer.pcm.size(); i += static_cast<size_t>(channels))
      crossings += (buffer.pcm[i - static_cast<size_t>(channels)] < 0) != (buffer.pcm[i] < 0);
    samples += static_cast<long>(buffer.pcm.size()) / channels;
  }
  return samples ? static_cast<int>(crossings * sample_rate / (2 * samples)) : 0;
}

}  // namespace avgate
