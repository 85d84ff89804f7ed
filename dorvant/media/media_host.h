// The user's own publisher in the media engine (the host): camera and microphone captured,
// encoded and sent to the media server, with a local preview. Every operation returns whether
// the wanted state holds now and logs one line. start and startAudio find an on state and stop
// there; startVideo and startPreview restart (stop, then start) so a repeated call reopens the
// camera or the preview. The states are independent: stop leaves audio, video and preview as
// they are, destroy clears only the handle; the owner stops each first.
//
// Threads: the media thread only (the microphone agents'), or one test's.
#pragma once

#include "avgate/engine/vy_engine.h"

#include <QByteArray>
#include <QObject>

class MediaHost : public QObject {
  Q_OBJECT
 public:
  // The engine's host modes the client uses: the show's camera and microphone, with a preview
  // (its first profiles), and the microphone alone, with neither camera nor preview, for a voice
  // before any show or preview.
  enum Mode { ShowMode = 0, VoiceMode = 3 };

  // Names are the engine's device names (UTF-8), kept whole.
  MediaHost(void* previewWindow, const QByteArray& cameraName, const QByteArray& micName, Mode mode = ShowMode);

  // The engine measures the camera's rate (fps -1).
  bool create();
  bool destroy(int mode);
  bool start();
  bool startAudio();
  bool startVideo();
  bool startPreview();
  bool stop();
  bool stopAudio();
  bool stopVideo();
  bool stopPreview();
  // 1: the link-mic picture layout; 0: back to the full one.
  bool setImagFlex(int type);
  bool hasHandle() const { return handle_ != nullptr; }
  bool carriesVoiceAlone() const { return mode_ == VoiceMode; }
  bool audioOn() const { return audioOn_; }

 private:
  // Stops the stream when it runs (stopFailed logged on failure), then starts it.
  bool restart(bool& on, int (*engineStop)(Vy_Host*), int (*engineStart)(Vy_Host*), const char* stopFailed,
               const char* startFailed, const char* started);

  void* const previewWindow_;
  const QByteArray cameraName_;
  const QByteArray micName_;
  const Mode mode_;
  Vy_Host* handle_ = nullptr;
  bool started_ = false;
  bool audioOn_ = false;
  bool videoOn_ = false;
  bool previewOn_ = false;
};
