// What plays a transcript's voice messages: one at a time, a new one ending the one before. It
// tells when a voice is heard (and for how long), when it ended (played through, stopped or
// followed by another) and when one cannot be played. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QObject>
#include <QString>

class FRONVEL_EXPORT VoicePlayer : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  virtual void play(const QString& path) = 0;

 signals:
  void sig_playing(QString path, qint64 milliseconds);
  void sig_ended(QString path);
  void sig_failed(QString path, QString why);
};
