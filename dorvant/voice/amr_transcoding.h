// Voice conversion between WAV and AMR-NB files, and its outcome signals. One process-wide
// object; transcode() runs on the transcoding thread (through amrFileDecAndEncMgr), so the
// signals are emitted there and reach every listener queued. Every listener receives every
// outcome and recognises its own by direction, id and path.
#pragma once

#include <QMutex>
#include <QObject>
#include <QString>

// What the chat agents hand to the transcoder when they are created. Outcomes do not travel
// through it: they come from AMRTranscoding's signals.
class amrFileDecAndEncInterface : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  void signal_EndTranscoding(quint64 transcodeId, bool encode, QString filePath);
};

class AMRTranscoding : public QObject {
  Q_OBJECT
 public:
  // Any thread; created on first use, never destroyed.
  static AMRTranscoding* instance();

  // Transcoding thread: encodes `wavFile` to `amrFile` (encode) or decodes `amrFile` to
  // `wavFile`, then emits exactly one of the two signals. `transcodeId` and `duration` are
  // the requester's own and pass through unchanged.
  void transcode(quint64 transcodeId, const QString& wavFile, const QString& amrFile, bool encode, quint64 duration);

  // Any thread: keeps the requester's interface, replacing the one kept before.
  void setTranscodeInterface(amrFileDecAndEncInterface* transcodeInterface);

 signals:
  // The file written (the AMR file when encoding, the WAV file when decoding), with the
  // path exactly as requested.
  void signal_EndTranscoding(quint64 transcodeId, bool encode, QString filePath, quint64 duration);
  // The conversion failed and wrote nothing; `filePath` is the file it was to write.
  void signal_TranscodingFailed(quint64 transcodeId, bool encode, QString filePath, quint64 duration, QString reason);

 private:
  AMRTranscoding() = default;

  QMutex mutex_;
  amrFileDecAndEncInterface* transcodeInterface_ = nullptr;
};
