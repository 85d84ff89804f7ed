#include "fronvel/chat/engine_sound.h"

#include "fronvel/chat/voice/wav_playback.h"
#include "gearbin/logger.h"

#include <QFile>
#include <QTimer>

namespace {

constexpr int kDoneCheckMs = 200;

}  // namespace

EngineSound::EngineSound(QObject* parent)
    : QObject(parent), playback_(std::make_unique<voice::WavPlayback>()), done_(new QTimer(this)) {
  done_->setInterval(kDoneCheckMs);
  connect(done_, &QTimer::timeout, this, [this] {
    if (playback_->playing()) return;
    playback_->stop();
    done_->stop();
  });
}

EngineSound::~EngineSound() = default;

QString EngineSound::play(const QString& path) {
  const QString why = QString::fromStdString(playback_->play(QFile::encodeName(path).toStdString()));
  if (!why.isEmpty()) {
    Logger::instance()->LogError(QStringLiteral("%1 cannot be played: %2").arg(path, why));
    return why;
  }
  done_->start();
  return {};
}
