// A voice message or a notification sound played through the media engine's audio output: the
// device layer the room plays through (ALSA by way of PortAudio, or the virtual devices with
// VY_MEDIA_DEVICES=virtual), so a desktop without a PulseAudio server hears it as it hears the
// room. Plays 16-bit PCM WAV files. Free of Qt.
//
// Threads: every member on the owner's thread; the device's thread plays.
#pragma once

#include <chrono>
#include <string>

namespace avgate {
struct AudioOutput;
}

namespace voice {

class WavPlayback {
 public:
  WavPlayback() = default;
  WavPlayback(const WavPlayback&) = delete;
  WavPlayback& operator=(const WavPlayback&) = delete;
  ~WavPlayback();

  // Plays the file from its start on the default speaker, ending what played before. Returns what
  // went wrong, empty once it plays: a file that is not 16-bit PCM WAV, or no speaker to play on.
  std::string play(const std::string& path);
  // True until the sound has been played; the owner then stops the output.
  bool playing() const;
  // Lets go of the speaker.
  void stop();

 private:
  avgate::AudioOutput* output_ = nullptr;
  std::chrono::steady_clock::time_point endsAt_;
};

}  // namespace voice
