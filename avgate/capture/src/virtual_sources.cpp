/*
 * Turns a virtual microphone's device name into a generator of 16-bit samples. MakeVirtualSource
 * matches the name against fixed prefixes and hands the text after the prefix to the chosen
 * source, whose Fill is then called for one buffer after another. Tone and Beeps compute every
 * sample from the frame number passed in and hold no position, while Ring and WavLoop ignore that
 * number and move on with each call, so their output depends on the calls before. Every source
 * fills the whole buffer, with zeros where it has no sound.
 */
#include "virtual_sources.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace avgate {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kAmplitude = 8000;

// The phase comes from the absolute frame number, so consecutive buffers join without a jump. For
// 250 Hz at 1000 frames per second, frame 1 is a quarter period in and gives 8000.
int16_t SineAt(double hz, uint64_t frame, int sample_rate) {
  return static_cast<int16_t>(kAmplitude * std::sin(2 * kPi * hz * static_cast<double>(frame) / sample_rate));
}

class Silence final : public VirtualSource {
 public:
  void Fill(int16_t* out, size_t frames, int channels, int, uint64_t) override {
    std::memset(out, 0, frames * static_cast<size_t>(channels) * sizeof(int16_t));
  }
};

class Tone final : public VirtualSource {
 public:
  explicit Tone(double hz) : hz_(hz) {}
  void Fill(int16_t* out, size_t frames, int channels, int sample_rate, uint64_t first) override {
    for (size_t f = 0; f < frames; ++f) {
      const int16_t value = SineAt(hz_, first + f, sample_rate);
      for (int c = 0; c < channels; ++c) *out++ = value;
    }
  }

 private:
  const double hz_;
};

class Beeps final : public VirtualSource {
 public:
  explicit Beeps(std::vector<int64_t> starts_ms) : starts_ms_(std::move(starts_ms)) {}
  void Fill(int16_t* out, size_t frames, int channels, int sample_rate, uint64_t first) override {
    for (size_t f = 0; f < frames; ++f) {
      const uint64_t frame = first + f;
      // Rounds down to whole milliseconds: at 8000 Hz frame 79 is still 9 ms and frame 80 is 10
      // ms.
      const int64_t ms = static_cast<int64_t>(frame * 1000 / static_cast<uint64_t>(sample_rate));
      bool on = false;
      // A beep covers 100 ms, its end excluded; overlapping starts merge into one longer beep.
      for (int64_t start : starts_ms_) on |= ms >= start && ms < start + 100;
      const int16_t value = on ? SineAt(1000, frame, sample_rate) : 0;
      for (int c = 0; c < channels; ++c) *out++ = value;
    }
  }

 private:
  const std::vector<int64_t> starts_ms_;
};

class Ring final : public VirtualSource {
 public:
  explicit Ring(RingReader read) : read_(std::move(read)) {}
  void Fill(int16_t* out, size_t frames, int channels, int, uint64_t) override {
    const size_t wanted = frames * static_cast<size_t>(channels);
    // The reader may return fewer samples than wanted, but not more: the rest is computed
    // unsigned.
    const size_t got = read_(out, wanted);
    std::memset(out + got, 0, (wanted - got) * sizeof(int16_t));
  }

 private:
  RingReader read_;
};

// The samples of a 16-bit PCM WAV file, looped; silence when it has none.
class WavLoop final : public VirtualSource {
 public:
  explicit WavLoop(const std::string& path) { Load(path); }
  void Fill(int16_t* out, size_t frames, int channels, int, uint64_t) override {
    const size_t wanted = frames * static_cast<size_t>(channels);
    for (size_t i = 0; i < wanted; ++i) {
      // Samples go out in file order; the file's own rate and channel count are not looked at.
      out[i] = samples_.empty() ? 0 : samples_[at_];
      if (!samples_.empty()) at_ = (at_ + 1) % samples_.size();
    }
  }

 private:
  void Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return;
    bool pcm16 = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
      uint32_t size = 0;
      std::memcpy(&size, bytes.data() + at + 4, 4);
      const std::string id = bytes.substr(at, 4);
      const size_t body = at + 8;
      // A chunk that claims more bytes than the file holds is cut to what is there, which keeps
      // the copy below in bounds.
      if (size > bytes.size() - body) size = static_cast<uint32_t>(bytes.size() - body);
      // The bit depth sits at bytes 14 and 15, hence at least 16.
      if (id == "fmt " && size >= 16) {
        uint16_t format = 0, bits = 0;
        std::memcpy(&format, bytes.data() + body, 2);
        std::memcpy(&bits, bytes.data() + body + 14, 2);
        // Must be settled before the data chunk comes: data without a 16-bit PCM format ahead of
        // it is skipped.
        pcm16 = format == 1 && bits == 16;
      } else if (id == "data" && pcm16) {
        samples_.resize(size / 2);
        std::memcpy(samples_.data(), bytes.data() + body, samples_.size() * 2);
        return;
      }
      // RIFF pads chunks to even length: a body of 5 bytes moves on by 6.
      at = body + size + (size & 1);
    }
  }

  std::vector<int16_t> samples_;
  size_t at_ = 0;
};

std::vector<int64_t> NumberList(const std::string& text) {
  std::vector<int64_t> numbers;
  std::stringstream items(text);
  for (std::string item; std::getline(items, item, ',');) {
    // "10,,200" gives 10 and 200; text that is no number gives 0.
    if (!item.empty()) numbers.push_back(std::atoll(item.c_str()));
  }
  return numbers;
}

bool Prefixed(const std::string& text, const std::string& prefix, std::string* rest) {
  if (text.compare(0, prefix.size(), prefix) != 0) return false;
  *rest = text.substr(prefix.size());
  return true;
}

}  // namespace

std::unique_ptr<VirtualSource> MakeVirtualSource(const std::string& device, RingReader ring) {
  std::string rest;
  if (Prefixed(device, "vy:mic:tone:", &rest)) return std::make_unique<Tone>(std::atof(rest.c_str()));
  if (Prefixed(device, "vy:mic:wav:", &rest)) return std::make_unique<WavLoop>(rest);
  if (Prefixed(device, "vy:mic:beeps:", &rest)) return std::make_unique<Beeps>(NumberList(rest));
  if (device == "vy:mic:ring") return std::make_unique<Ring>(std::move(ring));
  // Unknown names end here too, so the result is not null.
  return std::make_unique<Silence>();
}

}  // namespace avgate
