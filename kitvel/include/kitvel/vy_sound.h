// The client's short notification sounds, played by kind from WAV files named without an
// extension in "wave/" beside the programs (program_folder.h), wherever the client was started
// from. Playing returns at once; without an audio device nothing is heard and nothing is
// reported. UI thread.
#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT VySound : public QObject {
  Q_OBJECT

 public:
  // Starts playing a file in the background: the client's player of the media engine's speaker
  // (Qt's own players would bring Qt Multimedia and its sound server into every start).
  using Player = std::function<void(const QString& file)>;

  VySound(QObject* parent, Player player);
  ~VySound() override;

  void playSound(int kind);

  // The file a kind plays, a full path; empty for kinds that play nothing.
  static QString fileOfKind(int kind);

 private:
  Player m_player;
};
