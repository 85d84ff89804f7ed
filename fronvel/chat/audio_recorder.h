// The process's one voice recorder: a recording of a conversation (its kind and id) written as a
// mono 8000 Hz 16-bit WAV file, at most 60 seconds long, from the media engine's capture of the
// set microphone or the first listed, opened off the UI thread (engine_voice_source.h). It tells
// progress, the end, the 60-second limit and errors to every recording bar; only one recording
// runs at a time. UI thread (the source's blocks are written on its own thread; their progress
// and a microphone that did not open come here queued).
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "fronvel/chat/voice/voice_source.h"
#include "fronvel/fronvel_export.h"

namespace voice {
class VoiceRecording;
}

class FRONVEL_EXPORT AudioRecorder : public QObject {
  Q_OBJECT

 public:
  // The kinds of conversation: friend 5 and group 5 are two recordings.
  enum Kind { GroupKind = 0, FriendKind = 1 };
  // States: ready, no microphone, recording, no recorder.
  enum State { Ready = 0, NoInput = 1, Recording = 2, NoRecorder = 3 };
  static constexpr int kMaxSeconds = 60;

  static AudioRecorder* instance();
  ~AudioRecorder() override;

  // Replaces the sound source (tests; another platform's); stops a running recording.
  void setSource(std::unique_ptr<voice::VoiceSource> source);
  // The microphone to record from; empty or no longer listed: the first listed.
  void setInputDevice(const QString& name);

  int recordState();
  void setRecorderId(quint64 id, int kind);
  quint64 recorderId() const { return recorderId_; }
  int recorderKind() const { return kind_; }
  bool isRecording() const;
  // The next recording's file: folder + "/" + fileName. Both must be non-empty.
  void setOutput(QString folder, QString fileName);
  // Starts recording when ready; returns the state before the call (Ready when it started).
  int startRecord();
  // Ends a running recording and reports it finished.
  void stopRecord();

 signals:
  void sig_errorRecord(QString errorInfo);
  void sig_updateDurationRecord(QString filepath, QString filename, qint64 nTimeLen, int kind, quint64 recorderId);
  void sig_finishedRecord(QString filepath, QString filename, int kind, quint64 recorderId);
  // The recording reached 60 seconds and was stopped there; its file is complete.
  void sig_timeOutRecord(QString filepath, QString filename, int kind, quint64 recorderId);

 private:
  AudioRecorder();
  void slot_durationChanged(quint64 generation, qint64 milliseconds, bool full);
  // The microphone did not open after all: the recording ends without a file.
  void slot_sourceFailed(quint64 generation, const QString& why);
  // Stops the source and completes the file; false (and an error told) when it is incomplete.
  bool finish();

  std::unique_ptr<voice::VoiceSource> source_;
  std::unique_ptr<voice::VoiceRecording> recording_;
  QString device_;
  QString folder_;
  QString fileName_;
  quint64 recorderId_ = 0;
  int kind_ = FriendKind;
  qint64 lastSeconds_ = -1;
  quint64 generation_ = 0;  // of the running recording; older progress is dropped
};
