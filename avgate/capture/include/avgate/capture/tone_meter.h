// The frequency a recorded sound holds, from the zero crossings of its first channel over
// the audible buffers; 0 when nothing audible was played. SinkMeter reads what the virtual
// sinks played since a mark.
#pragma once

#include <algorithm>
#include <cmath>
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

// How much of the audible buffers' energy lies at hz, 0 to 1 (a Goertzel filter at exactly hz
// over each buffer's first channel): unlike the zero crossings, it tells two tones played
// together, or in turn, one from the other.
inline double ToneShare(const std::vector<PlayedBuffer>& played, int sample_rate, int hz, int channels = 1) {
  const double pi = 3.14159265358979323846;
  const double coefficient = 2 * std::cos(2 * pi * hz / sample_rate);
  double atTone = 0, energy = 0;
  for (const PlayedBuffer& buffer : played) {
    double s1 = 0, s2 = 0, own = 0;
    size_t samples = 0;
    for (size_t i = 0; i < buffer.pcm.size(); i += static_cast<size_t>(channels)) {
      const double x = buffer.pcm[i];
      const double s0 = x + coefficient * s1 - s2;
      s2 = s1;
      s1 = s0;
      own += x * x;
      ++samples;
    }
    if (samples == 0 || own < 500.0 * 500.0 * static_cast<double>(samples) / 4) continue;
    atTone += 2 * (s1 * s1 + s2 * s2 - coefficient * s1 * s2) / static_cast<double>(samples);
    energy += own;
  }
  return energy > 0 ? std::min(1.0, atTone / energy) : 0;
}

// What each virtual sink ("" the default one) played since its mark.
class SinkMeter {
 public:
  struct Heard {
    int hz = 0;        // the loudest tone
    long audible = 0;  // samples beyond +-500
  };
  void Mark(const std::string& sink) { marks_[sink] = VirtualAudio::Instance().PlayedCount(sink); }
  Heard Since(const std::string& sink, int sample_rate, int channels) {
    const std::vector<PlayedBuffer> played = SinceMark(sink);
    Heard heard;
    for (const PlayedBuffer& buffer : played)
      for (int16_t s : buffer.pcm) heard.audible += s > 500 || s < -500;
    heard.hz = DominantTone(played, sample_rate, channels);
    return heard;
  }
  double ShareSince(const std::string& sink, int sample_rate, int channels, int hz) {
    return ToneShare(SinceMark(sink), sample_rate, hz, channels);
  }

 private:
  std::vector<PlayedBuffer> SinceMark(const std::string& sink) {
    return VirtualAudio::Instance().Played(sink, marks_[sink]);
  }

  std::map<std::string, uint64_t> marks_;  // counts of what each sink played
};

}  // namespace avgate
