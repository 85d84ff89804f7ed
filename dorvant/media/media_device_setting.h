// What the media side remembers about devices and windows: the user's audio and camera
// choices in "audioAndVideoConfig.ini" (in the global settings folder), the media server's
// address and port, and the window handles the room widgets hand in (the host preview, the
// link-mic partner, the voice group chat and the microphone volume's change notices). It owns
// the mixer control and is the one way to set the microphone volume.
//
// Threads: the file and the mixer on the media thread only; the handles, the port and the
// address from any thread.
#pragma once

#include "dorvant/records/room_requests.h"
#include "mixer/mixer_volume_control.h"

#include <QMutex>
#include <QObject>
#include <QSettings>
#include <QString>

class MixerApi;

class MediaDeviceSetting : public QObject {
  Q_OBJECT
 public:
  static MediaDeviceSetting* instance();
  // settingsFolder: where the settings file is; its name is appended as it stands. mixer: the
  // mixer's calls; it must outlive this.
  MediaDeviceSetting(const QString& settingsFolder, MixerApi* mixer);

  QString settingsPath() const;
  // A key missing from the file reads as a fresh installation's value.
  void readAudioInfo(AUDIO_INFO& out);
  void writeAudioInfo(const AUDIO_INFO& info);
  void readMediaInfo(MEDIA_INFO& out);
  void writeMediaInfo(const MEDIA_INFO& info);
  void readSpeakerName(QString& out);
  void writeSpeakerName(const QString& name);

  // Window handles (render targets), null until set.
  void* getHostWnd() const;
  void setHostWnd(void* window);
  void* getLinkerWnd() const;
  void setLinkerWnd(void* window);
  void* getGroupChatWnd() const;
  void setGroupChatWnd(void* window);
  void* getMicVolumeWnd() const;
  // Also attaches the mixer: opened with the first window, the controls looked up each time.
  void setMicVolumeWnd(void* window);

  int getAVSrvPort() const;
  void setAVSrvPort(int port);
  QString getAVSrvIP() const;
  void setAVSrvIP(const QString& address);

  // Sets the microphone volume control the mixer found to value, in the control's own units.
  // True whatever the mixer answers.
  bool setMicVolume(int value);

 private:
  // A value under a mutex of its own.
  template <typename T>
  class Guarded {
   public:
    T get() const {
      QMutexLocker lock(&mutex_);
      return value_;
    }
    void set(const T& value) {
      QMutexLocker lock(&mutex_);
      value_ = value;
    }

   private:
    mutable QMutex mutex_;
    T value_{};
  };

  Guarded<void*> hostWnd_;
  Guarded<void*> linkerWnd_;
  Guarded<void*> groupChatWnd_;
  Guarded<void*> micVolumeWnd_;
  Guarded<int> port_;
  Guarded<QString> address_;
  QSettings settings_;
  MixerVolumeControl mixer_;
};
