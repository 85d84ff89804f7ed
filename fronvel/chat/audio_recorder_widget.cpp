/*
 * Puts a face on the one process-wide recorder. prepareRecord names the owner and the output file,
 * startRecord begins, and the recorder's signals then come back to this bar, where isMine drops
 * those of other conversations. Send and cancel both merely stop the recorder; cancelRequested_
 * carries the user's choice over to slot_finishedRecord, which hands the file on or deletes it.
 * Reaching the time limit takes a separate path that needs no button.
 */
#include "fronvel/chat/audio_recorder_widget.h"

#include "fronvel/chat/audio_recorder.h"
#include "gearbin/file_path_mgr.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kRecordingTip = QStringLiteral("正在录音");

// The kind's voice folder with "/" throughout and no "/" at its end.
QString folderOf(int kind) {
  // Stays empty for a kind that is neither of the two; prepareRecord allows for that.
  QString folder;
  if (kind == AudioRecorder::GroupKind) folder = FilePathMgr::instance()->getUserGroupChatAudioPath();
  if (kind == AudioRecorder::FriendKind) folder = FilePathMgr::instance()->getUserChatAudioPath();
  // One separator style lets callers join with a plain "/": "C:\voice\" becomes "C:/voice". The
  // size check below keeps a lone "/" from being chopped to nothing.
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
  return folder;
}

}  // namespace

AudioRecorderWidget::AudioRecorderWidget(QWidget* parent)
    : QWidget(parent), hideLater_(new QTimer(this)), maxSeconds_(AudioRecorder::kMaxSeconds) {
  if (objectName().isEmpty()) setObjectName(QStringLiteral("AudioRecorderWidget"));
  resize(400, 30);
  setWindowTitle(QStringLiteral("录音"));
  setStyleSheet(
      QStringLiteral("QPushButton{border:1px solid rgb(220,220,220);background:rgb(240,240,240);}"
                     "QPushButton:hover{border:1px solid rgb(36,184,225);}"));
  auto* layout = new QHBoxLayout(this);
  layout->setObjectName(QStringLiteral("horizontalLayout"));
  layout->setSpacing(10);
  layout->setContentsMargins(5, 0, 10, 0);
  label_ = new QLabel(this);
  label_->setObjectName(QStringLiteral("label"));
  label_->setPixmap(QPixmap(QStringLiteral(":/chatWindow/Resources/chatWindow/icon_record.png")));
  labelTip_ = new QLabel(kRecordingTip, this);
  labelTip_->setObjectName(QStringLiteral("label_tip"));
  // Error texts from the recorder land in this label, so markup in them must show as typed.
  labelTip_->setTextFormat(Qt::PlainText);
  labelSeconds_ = new QLabel(this);
  labelSeconds_->setObjectName(QStringLiteral("label_seconds"));
  labelSeconds_->setTextFormat(Qt::PlainText);
  // Shown by showSeconds once a recording is prepared.
  labelSeconds_->hide();
  btnSend_ = new QPushButton(QStringLiteral("发送"), this);
  btnSend_->setObjectName(QStringLiteral("btn_send"));
  btnSend_->setFixedSize(75, 24);
  btnCancel_ = new QPushButton(QStringLiteral("取消"), this);
  btnCancel_->setObjectName(QStringLiteral("btn_cancel"));
  btnCancel_->setFixedSize(75, 24);
  // The input keeps the keyboard: what the user types next goes there, not to a button that hides.
  for (QPushButton* button : {btnSend_, btnCancel_}) button->setFocusPolicy(Qt::NoFocus);
  layout->addWidget(label_);
  layout->addWidget(labelTip_);
  layout->addWidget(labelSeconds_);
  layout->addSpacerItem(new QSpacerItem(145, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  layout->addWidget(btnSend_);
  layout->addWidget(btnCancel_);

  hideLater_->setSingleShot(true);
  // Three seconds to read the limit message. slot_timeOutRecord starts the timer and prepareRecord
  // stops it.
  hideLater_->setInterval(3000);
  connect(hideLater_, &QTimer::timeout, this, &QWidget::hide);
  connect(btnSend_, &QPushButton::clicked, this, &AudioRecorderWidget::slot_send);
  connect(btnCancel_, &QPushButton::clicked, this, &AudioRecorderWidget::slot_cancel);
  // The recorder is shared, so these connections bring in the signals of recordings begun by other
  // windows too.
  AudioRecorder* recorder = AudioRecorder::instance();
  connect(recorder, &AudioRecorder::sig_errorRecord, this, &AudioRecorderWidget::slot_errorRecord);
  connect(recorder, &AudioRecorder::sig_updateDurationRecord, this, &AudioRecorderWidget::slot_updateDurationRecord);
  connect(recorder, &AudioRecorder::sig_timeOutRecord, this, &AudioRecorderWidget::slot_timeOutRecord);
  connect(recorder, &AudioRecorder::sig_finishedRecord, this, &AudioRecorderWidget::slot_finishedRecord);
}

int AudioRecorderWidget::recordState() { return AudioRecorder::instance()->recordState(); }

// Must run before startRecord, which takes no arguments: owner, folder and file name reach the
// recorder here.
void AudioRecorderWidget::prepareRecord(quint64 recorderId, int kind) {
  recorderId_ = recorderId;
  kind_ = kind;
  // A hide still pending from a recording that hit the limit would otherwise take the bar away
  // during the new one.
  hideLater_->stop();
  labelTip_->setText(kRecordingTip);
  showSeconds(0);
  AudioRecorder::instance()->setRecorderId(recorderId, kind);
  const QString folder = folderOf(kind);
  // Id 42 at second 1700000000 gives the stem "42_1700000000".
  const QString stem = QStringLiteral("%1_%2").arg(recorderId).arg(QDateTime::currentSecsSinceEpoch());
  // Never over an earlier recording of the same second: that one may have been sent.
  QString name = stem + QStringLiteral(".wav");
  // If "42_1700000000.wav" is taken, "42_1700000000_1.wav" is tried, then "_2", until a name is
  // free. With an empty folder the test is skipped, since it would look in the root directory.
  for (int n = 1; !folder.isEmpty() && QFileInfo::exists(folder + QLatin1Char('/') + name); ++n)
    name = QStringLiteral("%1_%2.wav").arg(stem).arg(n);
  AudioRecorder::instance()->setOutput(folder, name);
}

int AudioRecorderWidget::startRecord() { return AudioRecorder::instance()->startRecord(); }

void AudioRecorderWidget::stopRecord() { AudioRecorder::instance()->stopRecord(); }

QString AudioRecorderWidget::tipText() const { return labelTip_->text(); }

// A bar's buttons end only its own recording: one left showing an error must not stop the
// recording another window has started since.
void AudioRecorderWidget::slot_send() {
  if (!recordsNow()) return;
  cancelRequested_ = false;
  stopRecord();
}

void AudioRecorderWidget::slot_cancel() {
  if (!recordsNow()) return;
  // Set before stopRecord, because the finished signal may be handled while that call is still
  // running.
  cancelRequested_ = true;
  stopRecord();
}

// The signal carries neither kind nor id, so there is nothing to filter by. The seconds give way
// to the message.
void AudioRecorderWidget::slot_errorRecord(QString errorInfo) {
  labelTip_->setText(errorInfo);
  labelSeconds_->hide();
}

void AudioRecorderWidget::showSeconds(int seconds) {
  labelSeconds_->setText(QStringLiteral("%1\u2033").arg(seconds));
  labelSeconds_->show();
}

void AudioRecorderWidget::slot_updateDurationRecord(QString, QString, qint64 nTimeLen, int kind, quint64 recorderId) {
  if (!isMine(kind, recorderId)) return;
  // Clamped before narrowing to int, so the band cannot outgrow the bar: with a limit of 60, 75
  // counts as 60 and -1 as 0.
  elapsedSeconds_ = int(qBound<qint64>(0, nTimeLen, maxSeconds_));
  showSeconds(elapsedSeconds_);
  // The band is painted by this widget, not by the label, so it needs its own repaint.
  update();
}

void AudioRecorderWidget::slot_finishedRecord(QString filepath, QString filename, int kind, quint64 recorderId) {
  if (!isMine(kind, recorderId)) return;
  if (cancelRequested_) {
    const QString path = filepath + QLatin1Char('/') + filename;
    // A file that was never written is passed over, and the cancellation is still announced below.
    if (QFileInfo(path).isFile()) QFile::remove(path);
    emit sig_canceledRecord(recorderId);
  } else {
    // The duration has to be read before end() sets it back to zero.
    emit sig_finishedRecord(filepath, filename, recorderId, quint64(elapsedSeconds_));
  }
  end();
  hide();
}

// At the limit the recording is sent as it stands, not thrown away, and the bar says why for
// a moment.
void AudioRecorderWidget::slot_timeOutRecord(QString filepath, QString filename, int kind, quint64 recorderId) {
  if (!isMine(kind, recorderId)) return;
  emit sig_finishedRecord(filepath, filename, recorderId, quint64(elapsedSeconds_));
  // end() leaves the bar visible, unlike slot_finishedRecord, which hides it at once; the message
  // below needs it on screen.
  end();
  labelTip_->setText(QStringLiteral("录音已满%1秒，已自动发送").arg(maxSeconds_));
  hideLater_->start();
}

void AudioRecorderWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::NoPen);
  painter.fillRect(rect(), backColor_);
  // The division is done in float: 15 of 60 seconds on a 400-pixel bar gives 100 pixels, where
  // whole numbers would give 0 until the last second.
  const int band = int(float(width()) * (float(elapsedSeconds_) / float(maxSeconds_)));
  painter.fillRect(QRect(0, 0, band, height()), progressColor_);
}

// Both parts count: a group and a friend may carry the same id.
bool AudioRecorderWidget::isMine(int kind, quint64 recorderId) const {
  return kind == kind_ && recorderId == recorderId_;
}

// Asks the recorder who owns the current recording instead of trusting this bar's own fields,
// which stay set after a recording ends.
bool AudioRecorderWidget::recordsNow() const {
  const AudioRecorder* recorder = AudioRecorder::instance();
  return recorder->isRecording() && isMine(recorder->recorderKind(), recorder->recorderId());
}

// Common clean-up after a finished or full recording. Call it after the result is emitted, and let
// the caller decide about hiding.
void AudioRecorderWidget::end() {
  elapsedSeconds_ = 0;
  cancelRequested_ = false;
  labelSeconds_->hide();
  update();
}
