/*
 * Drives one voice recording at a time over a replaceable sound source and reports it through
 * signals. startRecord hands the recording two callbacks, which post progress and failure to the
 * recorder's own thread. A recording ends by stopRecord, by the time limit, by a source failure or
 * by a change of source. Each start and each of these ends advances generation_, so reports still
 * queued from an earlier recording no longer match and are dropped.
 */
#include "fronvel/chat/audio_recorder.h"

#include "fronvel/chat/engine_voice_source.h"
#include "fronvel/chat/voice/voice_recording.h"
#include "gearbin/logger.h"

#include <QFile>
#include <QPointer>

AudioRecorder* AudioRecorder::instance() {
  static AudioRecorder* recorder = new AudioRecorder();  // lives until the process ends
  return recorder;
}

AudioRecorder::AudioRecorder() : source_(engineVoiceSource(std::string())) {
  recording_ = std::make_unique<voice::VoiceRecording>(*source_);
}

// The recording was built on *source_, so it goes first. The destructor stands here because the
// header only declares VoiceRecording, and deleting it needs the full type.
AudioRecorder::~AudioRecorder() { recording_.reset(); }

void AudioRecorder::setSource(std::unique_ptr<voice::VoiceSource> source) {
  recording_.reset();  // stops a running recording with its source
  // Makes reports still queued from the old source stale.
  ++generation_;
  source_ = std::move(source);
  if (source_) recording_ = std::make_unique<voice::VoiceRecording>(*source_);
}

void AudioRecorder::setInputDevice(const QString& name) {
  // Setting the same microphone again must not reach setSource, which would end a running
  // recording.
  if (name == device_) return;
  device_ = name;
  setSource(engineVoiceSource(name.toStdString()));
}

int AudioRecorder::recordState() {
  if (!source_ || !recording_) return NoRecorder;
  // Asked before hasInput(), so a running recording counts as Recording whatever the source says
  // of its input.
  if (recording_->running()) return Recording;
  return source_->hasInput() ? Ready : NoInput;
}

bool AudioRecorder::isRecording() const { return recording_ && recording_->running(); }

void AudioRecorder::setRecorderId(quint64 id, int kind) {
  recorderId_ = id;
  kind_ = kind;
}

void AudioRecorder::setOutput(QString folder, QString fileName) {
  // Both parts are replaced or neither; an incomplete pair leaves the earlier output in place.
  if (folder.isEmpty() || fileName.isEmpty()) return;
  folder_ = std::move(folder);
  fileName_ = std::move(fileName);
}

int AudioRecorder::startRecord() {
  // Ready is also returned when the start fails further down; sig_errorRecord is what tells the
  // two apart.
  const int before = recordState();
  if (before != Ready) return before;
  if (folder_.isEmpty() || fileName_.isEmpty()) {
    emit sig_errorRecord(QStringLiteral("录音文件未设置"));
    return before;
  }
  // The callbacks carry this number. If it is 4, finish() makes generation_ 5, and a late report
  // with 4 is ignored.
  const quint64 generation = ++generation_;
  QPointer<AudioRecorder> self(this);
  // The source's threads: each report goes to the UI thread, where a stale one is dropped.
  const auto progress = [self, generation](int64_t milliseconds, bool full) {
    QMetaObject::invokeMethod(
        self.data(),
        [self, generation, milliseconds, full] {
          if (self) self->slot_durationChanged(generation, milliseconds, full);
        },
        Qt::QueuedConnection);
  };
  const auto failed = [self, generation](const std::string& why) {
    QMetaObject::invokeMethod(
        self.data(),
        [self, generation, reason = QString::fromStdString(why)] {
          if (self) self->slot_sourceFailed(generation, reason);
        },
        Qt::QueuedConnection);
  };
  const std::string error = recording_->start(QFile::encodeName(folder_ + QLatin1Char('/') + fileName_).toStdString(),
                                              qint64(kMaxSeconds) * 1000, progress, failed);
  if (!error.empty()) {
    Logger::instance()->LogError(QStringLiteral("voice recorder: ") + QString::fromStdString(error));
    emit sig_errorRecord(QStringLiteral("录音失败：") + QString::fromStdString(error));
    return before;
  }
  // No second equals -1, so the first report is told even at 0 seconds. Reports are queued, so
  // none is handled before this line.
  lastSeconds_ = -1;
  return before;
}

void AudioRecorder::stopRecord() {
  // After the time limit has ended the recording this returns quietly, so the end is not told
  // twice.
  if (!recording_ || !recording_->running()) return;
  if (!finish()) return;
  emit sig_finishedRecord(folder_, fileName_, kind_, recorderId_);
}

bool AudioRecorder::finish() {
  // Advanced before stop(), so progress already queued cannot reach the bars after the final
  // length.
  ++generation_;
  const qint64 milliseconds = recording_->stop();
  if (milliseconds < 0) {
    Logger::instance()->LogError(QStringLiteral("voice recorder: the recording could not be written whole"));
    emit sig_errorRecord(QStringLiteral("录音文件写入失败"));
    return false;
  }
  // The bars hear the length the file really has, to the nearest second: a recording stopped
  // after two seconds holds a few milliseconds less, and is two seconds of voice.
  const qint64 seconds = qMin<qint64>((milliseconds + 500) / 1000, kMaxSeconds);
  if (seconds != lastSeconds_) emit sig_updateDurationRecord(folder_, fileName_, seconds, kind_, recorderId_);
  lastSeconds_ = seconds;
  return true;
}

void AudioRecorder::slot_durationChanged(quint64 generation, qint64 milliseconds, bool full) {
  // The generation is compared first: setSource may leave recording_ null, but it also advances
  // generation_, so a stale report never gets to the pointer.
  if (generation != generation_ || !recording_->running()) return;
  // Rounded down while running, so 1960 ms still shows 1, and the bars hear only changes of the
  // whole second.
  const qint64 seconds = milliseconds / 1000;
  if (seconds != lastSeconds_) {
    lastSeconds_ = seconds;
    emit sig_updateDurationRecord(folder_, fileName_, seconds, kind_, recorderId_);
  }
  if (!full) return;
  // When the file could not be completed, finish() has already told the error and no time-out
  // follows.
  if (finish()) emit sig_timeOutRecord(folder_, fileName_, kind_, recorderId_);
}

void AudioRecorder::slot_sourceFailed(quint64 generation, const QString& why) {
  if (generation != generation_ || !recording_->running()) return;
  // A second failure report from the same recording is then stale, so the error is told once.
  ++generation_;
  recording_->stop();
  QFile::remove(folder_ + QLatin1Char('/') + fileName_);  // it holds no sound
  Logger::instance()->LogError(QStringLiteral("voice recorder: ") + why);
  emit sig_errorRecord(QStringLiteral("录音失败：无法打开麦克风"));
}
