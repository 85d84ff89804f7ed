/*
 * Hands sound files to the media engine's player and turns its callbacks into this object's
 * signals. play() passes the path as encoded bytes; the callbacks decode it again, so listeners
 * get the file name as a QString. Each callback queues its work on this object's thread, and
 * nothing is emitted from inside the callback.
 */
#include "fronvel/chat/engine_sound.h"

#include "dorvant/chat_audio/sound_player.h"
#include "gearbin/logger.h"

#include <QFile>

namespace {

QString decoded(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }

}  // namespace

EngineSound::EngineSound(QObject* parent) : VoicePlayer(parent) {
  // The chat audio thread's news comes here queued, and goes with this object.
  chat_audio::SoundPlayer::Events events;
  // The path is decoded into the inner lambda's own copy, because the referenced string may be
  // gone when the queued call runs.
  events.playing = [this](const std::string& path, int64_t milliseconds) {
    QMetaObject::invokeMethod(
        this, [this, file = decoded(path), milliseconds] { emit sig_playing(file, milliseconds); },
        Qt::QueuedConnection);
  };
  events.ended = [this](const std::string& path) {
    QMetaObject::invokeMethod(
        this, [this, file = decoded(path)] { emit sig_ended(file); }, Qt::QueuedConnection);
  };
  events.failed = [this](const std::string& path, const std::string& why) {
    QMetaObject::invokeMethod(
        this,
        [this, file = decoded(path), reason = QString::fromStdString(why)] {
          Logger::instance()->LogError(QStringLiteral("%1 cannot be played: %2").arg(file, reason));
          emit sig_failed(file, reason);
        },
        Qt::QueuedConnection);
  };
  player_ = std::make_unique<chat_audio::SoundPlayer>(std::move(events));
}

EngineSound::~EngineSound() = default;

void EngineSound::play(const QString& path) { player_->play(QFile::encodeName(path).toStdString()); }
