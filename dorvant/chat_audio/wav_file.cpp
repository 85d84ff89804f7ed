/*
 * Reads a 16-bit PCM WAV file into samples ready to play and works out how long they last. readWav
 * walks the chunks in file order, takes the layout from the format chunk and returns at the first
 * data chunk, so the format has to come first. An empty string means success; otherwise the text
 * says what is wrong, and the sound may be partly filled.
 */
#include "wav_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace chat_audio {

namespace {

uint32_t le32(const std::string& s, size_t at) {
  // The caller makes sure four bytes are there. The cast to uint8_t keeps a signed char from
  // spreading its sign: 44 AC 00 00 gives 44100.
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

}  // namespace

int64_t PcmSound::milliseconds() const {
  if (channels <= 0 || sampleRate <= 0) return 0;
  // 88200 samples in 2 channels at 44100 Hz are 44100 frames, so 1000 ms.
  return static_cast<int64_t>(samples.size() / static_cast<size_t>(channels)) * 1000 / sampleRate;
}

std::string readWav(const std::string& path, PcmSound* sound) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "the file cannot be read";
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0)
    return "the file is not a WAV file";
  bool format = false;
  for (size_t at = 12; at + 8 <= file.size();) {
    const std::string id = file.substr(at, 4);
    const size_t size = le32(file, at + 4);
    const size_t body = at + 8;
    // Cannot wrap below zero, as the loop condition keeps body within the file.
    const size_t available = file.size() - body;
    if (id == "fmt " && size >= 16 && available >= 16) {
      if (le16(file, body) != 1 || le16(file, body + 14) != 16) return "the file is not 16-bit PCM";
      sound->channels = le16(file, body + 2);
      sound->sampleRate = static_cast<int>(le32(file, body + 4));
      format = sound->channels > 0 && sound->sampleRate > 0;
    } else if (id == "data") {
      if (!format) return "the file has no usable format";
      const size_t frame = static_cast<size_t>(sound->channels) * 2;
      // A declared size beyond the file's end is cut to the bytes present.
      const size_t length = size < available ? size : available;
      // Drops a broken last frame: 10 bytes of stereo, at 4 a frame, leave 8.
      const size_t whole = length - length % frame;
      if (whole == 0) return "the file holds no sound";
      sound->samples.resize(whole / 2);
      std::memcpy(sound->samples.data(), file.data() + body, whole);  // little-endian, as the machine
      return "";
    }
    // Chunks are padded to an even length, so a size of 5 skips 6.
    at = body + size + (size & 1);
  }
  return "the file holds no sound";
}

}  // namespace chat_audio
