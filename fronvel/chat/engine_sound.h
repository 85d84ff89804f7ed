// Voice messages and notification sounds played through the media engine's speaker, as the room
// is heard (Qt's own players need a PulseAudio server, and without one stay silent and say
// nothing). One sound at a time: a new one ends the one before; the speaker is let go once the
// sound has been played. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QObject>
#include <QString>

#include <memory>

class QTimer;

namespace voice {
class WavPlayback;
}

class FRONVEL_EXPORT EngineSound : public QObject {
  Q_OBJECT
 public:
  explicit EngineSound(QObject* parent = nullptr);
  ~EngineSound() override;

  // Plays a 16-bit PCM WAV file; what went wrong when it cannot play (logged), empty once it plays.
  QString play(const QString& path);

 private:
  std::unique_ptr<voice::WavPlayback> playback_;
  QTimer* done_;
};
