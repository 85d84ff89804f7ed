// The media connection: the media server and the media room of the current channel, and the
// door to the stream players. instance() also starts the media engine unless it runs (each
// room's microphone agent asks for it, so a failed start is tried again at the next room). enterRoom and
// leaveRoom keep which rooms are entered, so a second enter of a room or a leave of one not
// entered succeeds without the engine; a room whose leave failed stays entered, and another room
// is still entered through the engine. The server calls always reach it. Every engine event is told
// to the views as a lost media connection (the hub's sig_MediaNetBroken(false)).
//
// Ids are the service's; one that does not fit the engine fails its call with an error line.
//
// Threads: the media thread; the in-room flag from any thread; onMediaEvent on an engine thread.
#pragma once

#include "media_engine.h"

#include <QByteArray>
#include <QMutex>
#include <QSet>

class MediaPlayerManager;
class RoomMicModeSigSender;

class MediaManager : public IMediaObserver {
  Q_OBJECT
 public:
  static MediaManager* instance();
  // hub: where lost connections are told; it must outlive the manager.
  explicit MediaManager(RoomMicModeSigSender* hub);

  // address: the media server's host name or address (Latin-1).
  bool serverConnect(quint64 userId, const QByteArray& address, int port);
  bool serverClose();
  bool enterRoom(quint64 roomId);
  bool leaveRoom(quint64 roomId);
  // Whether any room is entered; whether this one is.
  bool isInRoom() const;
  bool isInRoom(quint64 roomId) const;
  void setInRoom(quint64 roomId, bool inRoom);
  MediaPlayerManager* playerManager() const;

  const MediaEvent* onMediaEvent(const MediaEvent* event) override;
  void onMediaData(int, int, int) override {}

 private:
  RoomMicModeSigSender* const hub_;
  mutable QMutex inRoomMutex_;
  QSet<quint64> rooms_;
};
