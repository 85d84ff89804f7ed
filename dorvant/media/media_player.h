// One remote user's stream played by the media engine: its player handle and whether playback,
// audio, video and an MP4 recording run. Every operation returns whether the wanted state
// holds now and logs one line; one that finds its state already there returns true without
// the engine (so a stop on a player that never started needs no handle), and a failure leaves
// the state as it was.
//
// Threads: the media thread only (the microphone agents'), or one test's.
#pragma once

#include "avgate/engine/vy_engine.h"

#include <QByteArray>
#include <QObject>
#include <QString>

class MediaPlayer : public QObject {
  Q_OBJECT
 public:
  // window: where the engine draws the video (a render target); speakerName: the playback
  // device, empty for the default one.
  MediaPlayer(quint64 userId, void* window, const QByteArray& speakerName);

  bool create();
  bool destroy();
  bool start();
  bool startAudio();
  bool startVideo();
  bool stop();
  bool stopAudio();
  bool stopVideo();
  // Records the received stream into fileName, stopping a recording that runs first.
  bool startMp4(const QByteArray& fileName);
  bool stopMp4();
  // Reaches the engine with or without a handle.
  bool setVolume(int percent);
  // The engine saves snapshots of the video as prefix + two digits + ".jpg", one a second at most.
  bool report(const QByteArray& prefix);
  // Whether its sound should play now: the stream has sound, and it was asked to start (whether
  // the engine took the start or not) and not stopped since; and whether the engine's speaker
  // plays it (false also while the speaker still opens).
  bool soundWanted() const { return soundAsked_ && (streamFlags_ & 1) != 0; }
  bool soundPlays() const;

  quint64 getUserId() const { return userId_; }
  bool hasHandle() const { return handle_ != nullptr; }

 private:
  QString line(const char* text) const;

  const quint64 userId_;
  void* const window_;
  const QByteArray speakerName_;
  Vy_Player* handle_ = nullptr;
  int streamFlags_ = 3;  // asked: audio and video; the engine writes back what the stream has
  bool started_ = false;
  bool audioStarted_ = false;
  bool soundAsked_ = false;
  bool videoStarted_ = false;
  bool recording_ = false;
};
