// The frequency a recorded sound holds, from the zero crossings of its first channel over
// the audible buffers; 0 when nothing audible was played. SinkMeter reads what the virtual
// sinks played since a mark.
#pragma once

#include <algorithm>
#include <map>
#include <string>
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

// What each virtual sink ("" the default one) played since its mark.
class SinkMeter {
 public:
  struct Heard {
    int hz = 0;        // the loudest tone
    long audible = 0;  // samples beyond +-500
  };
  void Mark(const std::string& sink) { marks_[sink] = VirtualAudio::Instance().Played(sink).size(); }
  Heard Since(const std::string& sink, int sample_rate, int channels) {
    std::vector<PlayedBuffer> played = VirtualAudio::Instance().Played(sink);
    played.erase(played.begin(), played.begin() + static_cast<long>(std::min(marks_[sink], played.size())));
    Heard heard;
    for (const PlayedBuffer& buffer : played)
      for (int16_t s : buffer.pcm) heard.audible += s > 500 || s < -500;
    heard.hz = DominantTone(played, sample_rate, channels);
    return heard;
  }

 private:
  std::map<std::string, size_t> marks_;
};

}  // namespace avgate
