// Voice messages and notification sounds played on the media engine's speaker, as the room is
// heard (Qt's own players need a PulseAudio server, and without one stay silent and say
// nothing). The file is read and the speaker opened, played and let go on the chat audio thread
// (dorvant/chat_audio/sound_player.h), never here: play() returns at once and what became of the
// sound comes back as the player's signals. A sound that cannot be played is logged. UI thread.
#pragma once

#include "fronvel/chat/voice_player.h"
#include "fronvel/fronvel_export.h"

#include <memory>

namespace chat_audio {
class SoundPlayer;
}

class FRONVEL_EXPORT EngineSound : public VoicePlayer {
  Q_OBJECT
 public:
  explicit EngineSound(QObject* parent = nullptr);
  ~EngineSound() override;

  // A 16-bit PCM WAV file.
  void play(const QString& path) override;

 private:
  std::unique_ptr<chat_audio::SoundPlayer> player_;
};
