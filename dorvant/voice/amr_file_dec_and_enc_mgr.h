// The chat agents' door to voice conversion. The object lives on the transcoding thread;
// requesters emit sig_FileTransconding from their own thread, so requests are queued there
// and run one at a time in the order they were made. Outcomes come from AMRTranscoding.
#pragma once

#include <QObject>
#include <QString>

class amrFileDecAndEncMgr : public QObject {
  Q_OBJECT
 public:
  // Any thread; created on first use (which starts the transcoding thread), never destroyed.
  static amrFileDecAndEncMgr* instance();

 signals:
  // A request: the requester's id, the WAV file, the AMR file, true to encode WAV to AMR
  // (false to decode AMR to WAV), and the requester's duration.
  void sig_FileTransconding(quint64 transcodeId, QString wavFile, QString amrFile, bool encode, quint64 duration);

 protected slots:
  // Transcoding thread.
  void StartTrascoding(quint64 nGroupID, const QString& WAVFile, const QString& AMRFile, bool bEncode,
                       quint64 nDuration);

 private:
  amrFileDecAndEncMgr();
};
