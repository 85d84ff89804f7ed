// The microphone road's fixture: the stand-in service, its HTTP API and the media relay in this
// process; Bob signed in here through the facade's agents, the other clients agent drivers in
// processes of their own, every client on virtual devices. Alice hosts the demo room's first
// microphone.
#pragma once

#include "agent_thread_mgr.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/tone_meter.h"
#include "avgate/render/stamp_target.h"
#include "driver_process.h"
#include "media/media_relay.h"
#include "media_player_manager.h"
#include "room_road.h"

#include <chrono>
#include <thread>

namespace mic_road {

using namespace room_road;
using namespace std::chrono_literals;

constexpr quint64 kStage = 80001;
const QString kAliceCamera = QStringLiteral("vy:cam:yuy2:480x360@30:id=10001");

// A camera stamp summary "COUNT SENDER RISING" as numbers.
struct Stamps {
  int count = 0;
  quint64 sender = 0;
  bool rising = false;
  explicit Stamps(const QString& summary) {
    const QStringList words = summary.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    count = words.value(0).toInt();
    sender = words.value(1).toULongLong();
    rising = words.value(2) == QLatin1String("1");
  }
};

class MicRoad : public RoomRoad {
 protected:
  MicRoad() {
    avgate::SetDeviceScanPause(0ms);
    devserver::AddRoom(service_.directory(), {kStage, kAlice, "Alice's stage", 801});
    devserver::SetGrabPower(service_.directory(), kStage, 1);
    relayPort_ = relay_.Start(0);
    http_.setMediaAddress("127.0.0.1", relayPort_);
    emit room_->saveHostWnd(host_.target());
    emit room_->saveLinkerWnd(linker_.target());
    emit room_->saveGroupChatWnd(&groupWindow_);
  }

  QString httpBase() const { return QString::fromStdString(http_.baseUrl()); }

  std::unique_ptr<DriverProcess> driver(const QString& account, const QStringList& devices = {}) {
    return std::make_unique<DriverProcess>(home_, httpBase(), account, devices + QStringList{"--scan-pause", "0"});
  }

  // Alice enters the demo room, takes its empty microphone, previews, then opens her video and
  // audio, each confirmed by the room.
  void aliceHosts(DriverProcess& alice) {
    alice.does(QStringLiteral("r-enter %1").arg(kStage));
    ASSERT_TRUE(alice.says(QStringLiteral("room entered %1").arg(kStage))) << alice.unread();
    ASSERT_TRUE(alice.says("mic role 3")) << "the owner manages the room: " << alice.unread();
    alice.does("r-mic 3 0");
    ASSERT_TRUE(alice.says("mic role 3")) << "her grab is answered: " << alice.unread();
    alice.does("r-preview 1");
    ASSERT_TRUE(alice.says("mic role 0")) << "on the first microphone she is the anchor: " << alice.unread();
    ASSERT_TRUE(alice.says("mic stack 2 0")) << "her preview shows: " << alice.unread();
    opensVideoAndAudio(alice);
  }
  void opensVideoAndAudio(DriverProcess& alice) {
    alice.does("r-mic 0 0");
    ASSERT_TRUE(alice.says("mic tools 0 1")) << "her video is on: " << alice.unread();
    alice.does("r-mic 1 0");
    ASSERT_TRUE(alice.says("mic voice 1 自由发言")) << "her audio is on: " << alice.unread();
    // Her video made her host anew, whose camera counts from the start: the preview's earlier
    // pictures are forgotten.
    alice.does("r-clear host");
    ASSERT_TRUE(alice.says("cleared host"));
  }

  // Waits until a driver's host window showed 20 pictures of Alice's with rising counters.
  bool showsAlice(DriverProcess& client) {
    return waitUntil(
        [&] {
          const Stamps seen(client.ask("r-stamps host", "stamps host").section(' ', 2));
          return seen.count >= 20 && seen.sender == kAlice && seen.rising;
        },
        30000);
  }
  // Waits until Bob's host window showed count more pictures of sender with rising counters.
  bool bobSees(quint64 sender, int count = 20) {
    return waitUntil(
        [&] {
          const Stamps seen(QString::fromStdString(host_.Summary()));
          return seen.count >= count && seen.sender == sender && seen.rising;
        },
        30000);
  }
  // What Bob's first speaker played over the next second.
  avgate::SinkMeter::Heard bobHears() {
    sinks_.Mark("vy:speaker:0");
    std::this_thread::sleep_for(1s);
    return sinks_.Since("vy:speaker:0", 48000, 2);
  }
  // Runs f on the media thread (where the media objects live), after what was queued there,
  // and returns what it gives.
  template <typename F>
  auto onMediaThread(F f) {
    decltype(f()) result{};
    QObject there;
    there.moveToThread(AgentThreadMgr::getMediaThread());
    QMetaObject::invokeMethod(
        &there, [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
  }
  bool bobPlays(quint64 user) {
    return onMediaThread([user] { return MediaPlayerManager::instance()->getPlayer(user) != nullptr; });
  }
  bool bobConnected() {
    bool connected = false;
    room_->getConnectFlag(connected);
    return connected;
  }
  void bobLeaves() {
    SignalRecorder queues(room_, &RoomAgent::sig_setMiclistDataForUI);
    emit room_->setExitChannel(kBob, kStage, kBob, 0);
    // Queue pushes still on their way are shown before the room is left; without a media
    // connection each video push costs its player's four configuration asks (4 s).
    EXPECT_TRUE(waitUntil([&] { return queues.count() > 0 && std::get<0>(queues.last()).users.isEmpty(); }, 30000))
        << "the views' queue is emptied";
    ASSERT_TRUE(waitUntil([&] { return !room_->isInRoom(); }));
  }

  devserver::MediaRelay relay_;
  int relayPort_ = 0;
  avgate::StampTarget host_;
  avgate::StampTarget linker_;
  int groupWindow_ = 0;
  avgate::SinkMeter sinks_;
};

}  // namespace mic_road
