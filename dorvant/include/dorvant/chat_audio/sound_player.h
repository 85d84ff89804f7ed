// The chat windows' sounds, notification sounds and voice messages (16-bit PCM WAV files),
// played on the media engine's default speaker: the device layer of the engine's module, which
// the rooms play on too. The file is read, the module loaded and the speaker opened, played and
// closed on the chat audio thread, a thread of its own, so that no call here waits for a device.
// One sound at a time: a new one ends the one before. Free of Qt.
//
// Threads: the members on the owner's thread; the events on the chat audio thread, never once
// the destructor returned.
#pragma once

#include "dorvant/export.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

struct VyEngineCalls;

namespace chat_audio {

class AudioThread;

// The engine whose devices play and record; the media engine's own (its module) by default.
using Engine = const VyEngineCalls& (*)();

class DORVANT_EXPORT SoundPlayer {
 public:
  struct Events {
    // The sound is heard from now on, for so long.
    std::function<void(const std::string& path, int64_t milliseconds)> playing;
    // It played to its end, or was stopped or followed by another.
    std::function<void(const std::string& path)> ended;
    // It cannot be played: the file is no sound, or no speaker opens.
    std::function<void(const std::string& path, const std::string& why)> failed;
  };

  // On the process's chat audio thread and the media engine.
  explicit SoundPlayer(Events events);
  SoundPlayer(Events events, AudioThread& thread, Engine engine);
  // Ends what plays, on the chat audio thread; what was asked before plays no more.
  ~SoundPlayer();
  SoundPlayer(const SoundPlayer&) = delete;
  SoundPlayer& operator=(const SoundPlayer&) = delete;

  void play(const std::string& path);
  void stop();

 private:
  struct State;
  std::shared_ptr<State> state_;
  AudioThread& thread_;
};

}  // namespace chat_audio
