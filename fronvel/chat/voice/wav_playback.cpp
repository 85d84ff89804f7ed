/*
 * Reads a whole WAV file into memory and queues all of its samples on an audio output before
 * starting it. readWav walks the chunks for the format and the samples; play cuts the samples into
 * blocks, starts the output and works out when the sound ends. No end is reported from the output:
 * playing compares the clock with endsAt_, and the output stays open until stop, the next play or
 * the destructor releases it.
 */
#include "wav_playback.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

#include "avgate/capture/audio_output.h"

namespace voice {

namespace {

struct Pcm {
  int channels = 0;
  int sampleRate = 0;
  std::string bytes;  // interleaved 16-bit samples
};

// The casts to uint8_t keep bytes from 0x80 up from being sign-extended over the higher ones. The
// caller has to make sure that at + 3 lies inside the string.
uint32_t le32(const std::string& s, size_t at) {
  return static_cast<uint32_t>(static_cast<uint8_t>(s[at])) |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 2])) << 16 |
         static_cast<uint32_t>(static_cast<uint8_t>(s[at + 3])) << 24;
}
uint16_t le16(const std::string& s, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

// The samples of a 16-bit PCM WAV file; empty what when it is one.
std::string readWav(const std::string& path, Pcm* pcm) {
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
    const size_t available = file.size() - body;
    if (id == "fmt " && size >= 16 && available >= 16) {
      if (le16(file, body) != 1 || le16(file, body + 14) != 16) return "the file is not 16-bit PCM";
      pcm->channels = le16(file, body + 2);
      pcm->sampleRate = static_cast<int>(le32(file, body + 4));
      // Zero channels would make the frame size 0, and a zero rate would divide by zero in play. A
      // rate too large for int turns negative and is refused as well.
      format = pcm->channels > 0 && pcm->sampleRate > 0;
    } else if (id == "data") {
      if (!format) return "the file has no usable format";
      const size_t frame = static_cast<size_t>(pcm->channels) * 2;
      const size_t length = size < available ? size : available;  // a recording cut short plays what it has
      // Only whole frames are kept: 10 bytes of stereo sound, at 4 bytes a frame, become 8.
      pcm->bytes = file.substr(body, length - length % frame);
      return pcm->bytes.empty() ? "the file holds no sound" : "";
    }
    // Chunks are padded to an even length, so a chunk of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  return "the file holds no sound";
}

}  // namespace

WavPlayback::~WavPlayback() { stop(); }

std::string WavPlayback::play(const std::string& path) {
  stop();
  Pcm pcm;
  const std::string unreadable = readWav(path, &pcm);
  if (!unreadable.empty()) return unreadable;
  output_ = avgate::audio_output_create(nullptr, pcm.channels, pcm.sampleRate);
  if (output_ == nullptr) return "no speaker can be opened";
  // The whole sound is queued at once, in fewer blocks than the output keeps.
  const size_t frame = static_cast<size_t>(pcm.channels) * 2;
  const size_t frames = pcm.bytes.size() / frame;
  const size_t blocks = avgate::kMaxQueuedBlocks - 4;
  // Rounded up so that no more than `blocks` blocks result: were it 10, 95 frames would give nine
  // blocks of 10 and one of 5. readWav returns at least one frame, so perBlock is never 0 and the
  // loop advances.
  const size_t perBlock = (frames + blocks - 1) / blocks;
  for (size_t first = 0; first < frames; first += perBlock) {
    const size_t count = std::min(perBlock, frames - first);
    KR_AudioBlock wanted{};
    wanted.samples = static_cast<int32_t>(count);
    KR_AudioBlock* block = avgate::audio_output_get_block(output_, &wanted);
    if (block == nullptr) break;
    std::memcpy(block->data, pcm.bytes.data() + first * frame, count * frame);
    block->size = static_cast<int32_t>(count * frame);
    block->fill = block->size;
    avgate::audio_output_push_block(output_, block);
  }
  if (avgate::audio_output_start(output_) != 0) {
    output_ = nullptr;  // a start that fails destroys the output
    return "the speaker does not start";
  }
  // The last block stays in the output after it left the queue: the sound ends by the clock,
  // with the output's latency after it.
  endsAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(frames * 1000 / pcm.sampleRate + 300);
  return "";
}

// One second of sound counts as playing for 1300 ms after the start, the 300 being the allowance
// for latency.
bool WavPlayback::playing() const { return output_ != nullptr && std::chrono::steady_clock::now() < endsAt_; }

// Resetting output_ to null lets stop be called again, as the destructor does, without destroying
// the output twice.
void WavPlayback::stop() {
  if (output_ == nullptr) return;
  avgate::audio_output_stop(output_);
  avgate::audio_output_destroy(output_);
  output_ = nullptr;
}

}  // namespace voice
