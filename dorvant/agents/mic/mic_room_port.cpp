/*
 * Carries the microphone logic's calls to the room agent and to Webmule. Each call looks the agent
 * up through room(). Without one, getters return default records or false, and requests are
 * dropped silently. Server requests go through onRoom to the agent's thread, while getters, the
 * connect flag and signal emissions run on the caller's thread. The two HTTP calls need no room
 * agent.
 */
#include "mic_room_port.h"

#include "dorvant/agents/room_agent.h"
#include "dorvant/agents/util_agent.h"
#include "dorvant/vy_client.h"
#include "webmule/webmule.h"

// The room agent sends the requests on its thread: from the media thread each is sent after the
// call returns, in the order called.
class RoomAgentMicPort final : public MicRoomPort {
 public:
  explicit RoomAgentMicPort(RoomAgent* room) : fixed_(room) {}

  SHOW_USER_INFO currentUser() const override {
    RoomAgent* r = room();
    return r != nullptr ? r->currentUser() : SHOW_USER_INFO();
  }
  CHANNEL_INFO currentChannel() const override {
    CHANNEL_INFO channel;
    if (RoomAgent* r = room()) r->getCurrentChannelInfo(channel);
    return channel;
  }
  ANCHOR_INFO currentAnchor() const override {
    ANCHOR_INFO anchor;
    if (RoomAgent* r = room()) r->getCurrentAnchorInfo(anchor);
    return anchor;
  }
  bool audienceInfo(quint64 userId, SHOW_USER_INFO& out) const override {
    RoomAgent* r = room();
    return r != nullptr && r->getAudienceInfo(out, userId);
  }

  void sendControlMicQueueRequest(int type, int action) override {
    onRoom([type, action](RoomAgent& r) { r.sendControlMicQueue(static_cast<MicControlType_e>(type), action); });
  }
  void sendControlMicMenuRequest(int action, quint64 userId) override {
    onRoom([action, userId](RoomAgent& r) { r.sendControlMicMenu(static_cast<ControlMicMenuAction>(action), userId); });
  }
  void sendFreeVoiceRequest(int action) override {
    onRoom([action](RoomAgent& r) { r.sendFreeVoice(static_cast<FreeVoiceAction>(action)); });
  }
  void sendGetMicUserListRequest() override {
    onRoom([](RoomAgent& r) { r.sendGetMicUserList(); });
  }
  void sendGetFreeVoiceUserListRequest() override {
    onRoom([](RoomAgent& r) { r.sendGetFreeVoiceUserList(); });
  }
  void sendSetAnchorHeartBeat(quint64 start, quint64 length) override {
    onRoom([start, length](RoomAgent& r) { r.sendAnchorHeartBeat(start, length); });
  }
  void askMicState(quint64 userId, quint64 channelId) override {
    // The signal is emitted on the calling thread, so unlike the requests above it does not pass
    // through onRoom.
    if (RoomAgent* r = room()) emit r->sig_getMicStateInfo(userId, channelId);
  }

  void setConnectFlag(bool connected) override {
    if (RoomAgent* r = room()) r->setConnectFlag(connected);
  }
  bool connectFlag() const override {
    bool connected = false;
    if (RoomAgent* r = room()) r->getConnectFlag(connected);
    return connected;
  }
  void hideAnchor() override {
    // The tag is hidden even when there is no room agent, because this comes before the null test.
    if (UtilAgent* util = VyClient::instance()->getUtilAgent()) emit util->sig_hideTag();
    RoomAgent* r = room();
    if (r == nullptr) return;
    emit r->sig_hideAnchor();
    // The anchor is cleared after the signal, so a slot that runs directly during the emit can
    // still read who he was.
    r->setCurrentAnchorInfo(ANCHOR_INFO());
  }
  void updateAnchorFlowerTotal(qint64 total) override {
    if (RoomAgent* r = room()) emit r->sig_updateAnchorFlowerTotalNum(total);
  }

  void requestStartLive(quint64 channelId, int type) override {
    Webmule::instance()->requestStartLive(channelId, type);
  }
  void reportAnchor(quint64 channelId, quint64 reporterId, quint64 reportedId, int type, const QByteArray& evidence,
                    int flag) override {
    Webmule::instance()->reportAnchor(channelId, reporterId, reportedId, type, evidence, flag);
  }

 private:
  // The facade's agent is looked up on each call and not cached, so a port without a fixed agent
  // follows one that appears or changes later.
  RoomAgent* room() const { return fixed_ != nullptr ? fixed_ : VyClient::instance()->getRoomAgent(); }
  // On the room agent's thread: at once from there, else queued.
  void onRoom(std::function<void(RoomAgent&)> request) const {
    // With r as context, Qt runs the lambda at once on r's own thread and otherwise queues it. If
    // r is destroyed first, Qt discards the queued call, so the captured pointer is not used
    // afterwards. The request must capture its arguments by value, because the caller's frame may
    // be gone when it runs.
    if (RoomAgent* r = room()) QMetaObject::invokeMethod(r, [r, request = std::move(request)] { request(*r); });
  }

  RoomAgent* const fixed_;
};

std::unique_ptr<MicRoomPort> MicRoomPort::forRoomAgent(RoomAgent* room) {
  return std::make_unique<RoomAgentMicPort>(room);
}

MicRoomPort* MicRoomPort::facade() {
  // Allocated once and never deleted, so it is not torn down by static destruction at exit.
  static MicRoomPort* const port = new RoomAgentMicPort(nullptr);
  return port;
}
