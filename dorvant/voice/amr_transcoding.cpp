/*
 * Runs one conversion synchronously with the codec functions and turns its outcome into a signal,
 * logging failures first.
 */
#include "amr_transcoding.h"

#include "amr_codec.h"
#include "gearbin/logger.h"

AMRTranscoding* AMRTranscoding::instance() {
  static AMRTranscoding* const transcoding = new AMRTranscoding;
  return transcoding;
}

void AMRTranscoding::transcode(quint64 transcodeId, const QString& wavFile, const QString& amrFile, bool encode,
                               quint64 duration) {
  // The two paths swap places with the direction, as the codec takes its input first.
  const TranscodeOutcome outcome = encode ? encodeWavToAmr(wavFile, amrFile) : decodeAmrToWav(amrFile, wavFile);
  // Names the output file for both signals, so listeners can match a failure as well as a success.
  const QString& written = encode ? amrFile : wavFile;
  if (outcome.ok) {
    emit signal_EndTranscoding(transcodeId, encode, written, duration);
    return;
  }
  Logger::instance()->LogError(
      QStringLiteral("voice %1 failed: %2")
          .arg(encode ? QStringLiteral("encoding") : QStringLiteral("decoding"), outcome.error));
  emit signal_TranscodingFailed(transcodeId, encode, written, duration, outcome.error);
}

void AMRTranscoding::setTranscodeInterface(amrFileDecAndEncInterface* transcodeInterface) {
  // The setter may be called from any thread, so the pointer is replaced under the lock.
  QMutexLocker lock(&mutex_);
  transcodeInterface_ = transcodeInterface;
}
