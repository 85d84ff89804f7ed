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

// The zero crossings of the audible buffers' first channel, and their frames, counted buffer by
// buffer: a crossing between two audible buffers in a row counts too, so that short buffers of a
// low rate (the group chat's 20 ms at 8 kHz) do not read low.
struct Crossings {
  long crossings = 0, frames = 0;
  void Add(const std::vector<int16_t>& pcm, int channels) {
    bool audible = false;
    for (int16_t s : pcm) audible |= s > 500 || s < -500;
    const size_t step = static_cast<size_t>(channels);
    if (!audible || pcm.size() < step) {
      follows_ = false;
      return;
    }
    if (follows_) crossings += (last_ < 0) != (pcm[0] < 0);
    for (size_t i = step; i < pcm.size(); i += step) crossings += (pcm[i - step] < 0) != (pcm[i] < 0);
    frames += static_cast<long>(pcm.size()) / channels;
    last_ = pcm[(pcm.size() / step - 1) * step];
    follows_ = true;
  }
  int Hz(int sample_rate) const { return frames ? static_cast<int>(crossings * sample_rate / (2 * frames)) : 0; }

 private:
  bool follows_ = false;  // the last buffer added was audible
  int16_t last_ = 0;      // its last sample of the first channel
};

inline int DominantTone(const std::vector<PlayedBuffer>& played, int sample_rate, int channels = 1) {
  Crossings count;
  for (const PlayedBuffer& buffer : played) count.Add(buffer.pcm, channels);
  return count.Hz(sample_rate);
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
