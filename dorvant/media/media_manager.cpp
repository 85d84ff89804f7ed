#include "media_manager.h"

#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "engine_calls.h"
#include "media_id.h"
#include "media_player_manager.h"
#include "media_step.h"

MediaManager* MediaManager::instance() {
  static MediaManager* const manager = [] {
    auto* created = new MediaManager(RoomMicModeSigSender::instance());
    MediaEngine::instance(created);
    return created;
  }();
  return manager;
}

MediaManager::MediaManager(RoomMicModeSigSender* hub) : IMediaObserver(nullptr), hub_(hub) {}

bool MediaManager::serverConnect(quint64 userId, const QByteArray& address, int port) {
  int mediaId = 0;
  const QString failed = QStringLiteral("AVServer Connect Failed!");
  return MediaStep()
      .needs(toMediaId(userId, &mediaId), idRefused(failed))
      .run([&] { return engineCalls().serverConnect(mediaId, address.constData(), port); }, failed,
           QStringLiteral("AVServer Connect."));
}

bool MediaManager::serverClose() {
  return MediaStep().run([] { return engineCalls().serverClose(); }, QStringLiteral("AVServer Close Failed!"),
                         QStringLiteral("AVServer Close."));
}

bool MediaManager::enterRoom(quint64 roomId) {
  int mediaId = 0;
  const QString failed = QStringLiteral("AVServer EnterRoom Failed.");
  return MediaStep()
      .unlessAlready(isInRoom(), QStringLiteral("Media Already EnterRoom."))
      .needs(toMediaId(roomId, &mediaId), idRefused(failed))
      .run([&] { return engineCalls().enterRoom(mediaId, 0); }, failed, QStringLiteral("AVServer EnterRoom."),
           [this] { setInRoom(true); });
}

bool MediaManager::leaveRoom(quint64 roomId) {
  int mediaId = 0;
  const QString failed = QStringLiteral("AVServer LeaveRoom Failed.");
  return MediaStep()
      .unlessAlready(!isInRoom(), QStringLiteral("AVServer Already LeaveRoom."))
      .needs(toMediaId(roomId, &mediaId), idRefused(failed))
      .run([&] { return engineCalls().leaveRoom(mediaId); }, failed, QStringLiteral("AVServer LeaveRoom."),
           [this] { setInRoom(false); });
}

bool MediaManager::isInRoom() const {
  QMutexLocker lock(&inRoomMutex_);
  return inRoom_;
}

void MediaManager::setInRoom(bool inRoom) {
  QMutexLocker lock(&inRoomMutex_);
  inRoom_ = inRoom;
}

MediaPlayerManager* MediaManager::playerManager() const { return MediaPlayerManager::instance(); }

const MediaEvent* MediaManager::onMediaEvent(const MediaEvent* event) {
  emit hub_->sig_MediaNetBroken(false);
  return event;
}
