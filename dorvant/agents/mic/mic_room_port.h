// What the microphone logic needs of the rest of the client: the current user, room and
// anchor, the room server's microphone requests (sent through the room agent, whose answers
// come back through the microphone hub) and the service's HTTP calls of a show.
//
// forRoomAgent(room) is the one the room agent hands its microphone agents; tests record.
//
// Threads: the microphone agents' (the media thread for the process's room agent): the room
// agent's getters and flag are read under its locks, and its requests, signals connected to its
// own slots, are queued to its thread.
#pragma once

#include "dorvant/records/room_requests.h"
#include "service_records/room_datas_def.h"
#include "service_records/user_info_datas_def.h"

#include <QByteArray>

#include <memory>

class RoomAgent;

class MicRoomPort {
 public:
  virtual ~MicRoomPort() = default;

  // A port over room (which must outlive it); null: the facade's room agent, when there is one.
  static std::unique_ptr<MicRoomPort> forRoomAgent(RoomAgent* room);
  // The facade's, made on first use.
  static MicRoomPort* facade();

  virtual SHOW_USER_INFO currentUser() const = 0;
  virtual CHANNEL_INFO currentChannel() const = 0;
  virtual ANCHOR_INFO currentAnchor() const = 0;
  // A user of the room's audience; false when the room does not list him.
  virtual bool audienceInfo(quint64 userId, SHOW_USER_INFO& out) const = 0;

  // The room server's microphone requests.
  virtual void sendControlMicQueueRequest(int type, int action) = 0;
  virtual void sendControlMicMenuRequest(int action, quint64 userId) = 0;
  virtual void sendFreeVoiceRequest(int action) = 0;
  virtual void sendGetMicUserListRequest() = 0;
  virtual void sendGetFreeVoiceUserListRequest() = 0;
  virtual void sendSetAnchorHeartBeat(quint64 start, quint64 length) = 0;
  // Asks for the room's microphone state again; its answer makes a fresh microphone agent.
  virtual void askMicState(quint64 userId, quint64 channelId) = 0;

  // Whether the media server is connected, as the room agent keeps it for the next agent.
  virtual void setConnectFlag(bool connected) = 0;
  virtual bool connectFlag() const = 0;
  // The room's anchor left the microphone: the views hide him and the room forgets him.
  virtual void hideAnchor() = 0;
  virtual void updateAnchorFlowerTotal(qint64 total) = 0;

  // The service's HTTP API.
  virtual void requestStartLive(quint64 channelId, int type) = 0;
  virtual void reportAnchor(quint64 channelId, quint64 reporterId, quint64 reportedId, int type,
                            const QByteArray& evidence, int flag) = 0;
};
