// The recording bar a chat window embeds (hidden until it records): "正在录音" and the seconds
// recorded (12″) over a band that fills in 60 seconds, and "发送" and "取消". It follows the
// process's recorder, acts only on its own conversation's recording (kind and id), and tells its
// window that a file is ready to send or that the recording was dropped. A recording that
// reaches 60 seconds is sent as it stands and the bar says so. Every bar shows the recorder's
// errors. UI thread.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "fronvel/fronvel_export.h"

class QLabel;
class QPushButton;
class QTimer;

class FRONVEL_EXPORT AudioRecorderWidget : public QWidget {
  Q_OBJECT

 public:
  explicit AudioRecorderWidget(QWidget* parent = nullptr);

  int recordState();
  // kind: AudioRecorder::GroupKind (the group voice folder) or FriendKind (the one-to-one one).
  void prepareRecord(quint64 recorderId, int kind);
  int startRecord();
  void stopRecord();

  int elapsedSeconds() const { return elapsedSeconds_; }
  QString tipText() const;

 signals:
  void sig_finishedRecord(QString filepath, QString filename, quint64 recorderId, quint64 Duration);
  void sig_canceledRecord(quint64 recorderId);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private slots:
  void slot_send();
  void slot_cancel();
  void slot_errorRecord(QString errorInfo);
  void slot_updateDurationRecord(QString filepath, QString filename, qint64 nTimeLen, int kind, quint64 recorderId);
  void slot_timeOutRecord(QString filepath, QString filename, int kind, quint64 recorderId);
  void slot_finishedRecord(QString filepath, QString filename, int kind, quint64 recorderId);

 private:
  bool isMine(int kind, quint64 recorderId) const;
  bool recordsNow() const;
  void end();
  void showSeconds(int seconds);

  QLabel* label_;
  QLabel* labelTip_;
  QLabel* labelSeconds_;
  QPushButton* btnSend_;
  QPushButton* btnCancel_;
  QTimer* hideLater_;  // the bar stays a moment to say why it sent
  const int maxSeconds_;
  int elapsedSeconds_ = 0;
  bool cancelRequested_ = false;
  const QColor backColor_{171, 204, 246, 255};
  const QColor progressColor_{96, 167, 236, 255};
  quint64 recorderId_ = 0;
  int kind_ = -1;
};
