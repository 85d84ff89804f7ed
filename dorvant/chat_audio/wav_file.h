// The sound of a 16-bit PCM WAV file, as the chat windows play it: a notification sound or a
// voice message. Free of Qt.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace chat_audio {

struct PcmSound {
  int channels = 0;
  int sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved

  int64_t milliseconds() const;
};

// Reads the file's sound into `sound`; what is wrong with the file, empty once read. A data
// chunk cut short (a recording that ended early) gives what it holds.
std::string readWav(const std::string& path, PcmSound* sound);

}  // namespace chat_audio
