/*
 * Passes connection and room calls to the media engine, with the service's 64-bit ids cut to the
 * engine's int only after a range check. A MediaStep chain holds a call's checks, engine call and
 * log lines. enterRoom and leaveRoom change the mutex-guarded room set from the chain's success
 * callback, so a refused call leaves the set as it was. Engine events go out through the hub.
 */
#include "media_manager.h"

#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "engine_calls.h"
#include "media_id.h"
#include "media_player_manager.h"
#include "media_step.h"

MediaManager* MediaManager::instance() {
  static MediaManager* const manager = new MediaManager(RoomMicModeSigSender::instance());
  MediaEngine::instance(manager);
  return manager;
}

MediaManager::MediaManager(RoomMicModeSigSender* hub) : IMediaObserver(nullptr), hub_(hub) {}

bool MediaManager::serverConnect(quint64 userId, const QByteArray& address, int port) {
  int mediaId = 0;
  const QString failed = QStringLiteral("AVServer Connect Failed!");
  // The lambda takes mediaId by reference because needs fills it within the same chain. 2147483647
  // is the largest id that passes; 2147483648 is refused before the engine is called.
  return MediaStep()
      .needs(toMediaId(userId, &mediaId), idRefused(failed))
      .run([&] { return engineCalls().serverConnect(mediaId, address.constData(), port); }, failed,
           QStringLiteral("AVServer Connect."));
}

// Leaves rooms_ as it is: a room still in the set counts as entered after the close, until
// leaveRoom or setInRoom takes it out.
bool MediaManager::serverClose() {
  return MediaStep().run([] { return engineCalls().serverClose(); }, QStringLiteral("AVServer Close Failed!"),
                         QStringLiteral("AVServer Close."));
}

bool MediaManager::enterRoom(quint64 roomId) {
  int mediaId = 0;
  const QString failed = QStringLiteral("AVServer EnterRoom Failed.");
  return MediaStep()
      .unlessAlready(isInRoom(roomId), QStringLiteral("Media Already EnterRoom."))
      .needs(toMediaId(roomId, &mediaId), idRefused(failed))
      .run([&] { return engineCalls().enterRoom(mediaId, 0); }, failed, QStringLiteral("AVServer EnterRoom."),
           [this, roomId] { setInRoom(roomId, true); });
}

bool MediaManager::leaveRoom(quint64 roomId) {
  int mediaId = 0;
  const QString failed = QStringLiteral("AVServer LeaveRoom Failed.");
  return MediaStep()
      .unlessAlready(!isInRoom(roomId), QStringLiteral("AVServer Already LeaveRoom."))
      .needs(toMediaId(roomId, &mediaId), idRefused(failed))
      .run([&] { return engineCalls().leaveRoom(mediaId); }, failed, QStringLiteral("AVServer LeaveRoom."),
           [this, roomId] { setInRoom(roomId, false); });
}

bool MediaManager::isInRoom() const {
  QMutexLocker lock(&inRoomMutex_);
  return !rooms_.isEmpty();
}

bool MediaManager::isInRoom(quint64 roomId) const {
  QMutexLocker lock(&inRoomMutex_);
  return rooms_.contains(roomId);
}

// Locks inRoomMutex_ itself, and the mutex is not recursive, so callers must not hold it. The room
// calls therefore run the engine without the lock.
void MediaManager::setInRoom(quint64 roomId, bool inRoom) {
  QMutexLocker lock(&inRoomMutex_);
  if (inRoom)
    rooms_.insert(roomId);
  else
    rooms_.remove(roomId);
}

MediaPlayerManager* MediaManager::playerManager() const { return MediaPlayerManager::instance(); }

const MediaEvent* MediaManager::onMediaEvent(const MediaEvent* event) {
  emit hub_->sig_MediaNetBroken(false);
  return event;
}
