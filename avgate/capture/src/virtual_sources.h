// What a virtual microphone hears, chosen by its name (see virtual_audio.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace avgate {

class VirtualSource {
 public:
  virtual ~VirtualSource() = default;
  // Writes frames interleaved frames, the first being frame number first_frame of the stream.
  virtual void Fill(int16_t* out, size_t frames, int channels, int sample_rate, uint64_t first_frame) = 0;
};

// Takes up to count samples of the named ring into out; the number taken.
using RingReader = std::function<size_t(int16_t* out, size_t count)>;

std::unique_ptr<VirtualSource> MakeVirtualSource(const std::string& device, RingReader ring);

}  // namespace avgate
