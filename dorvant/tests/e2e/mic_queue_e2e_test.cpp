// The microphone queue over loopback, four users in Alice's room: Alice hosts its first
// microphone; Bob (this process, a star anchor) and Carol are its audience, Dave one of its
// managers; each on virtual devices with a tone of his own. They queue, Alice holds the time
// and forbids grabbing, Dave moves the queue; Bob is linked with Alice and seen and heard by
// everyone, survives a broken connection and is unlinked; Carol, no star, turns a link down;
// Dave and Carol speak freely; Dave survives a broken connection, removes Carol and clears the
// queue.
#include "avgate/capture/camera.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "dorvant/records/fixed_texts.h"
#include "dorvant/records/room_converted_records.h"
#include "mic_lines.h"
#include "mic_road.h"
#include "relay_pictures.h"

#include <QMap>

#include <chrono>
#include <thread>

namespace {

using namespace mic_road;

const QString kBobCamera = QStringLiteral("vy:cam:yuy2:480x360@30:id=10002");
constexpr int kManager = 4;
constexpr int kStar = 2;

class MicQueueRoad : public MicRoad {
 protected:
  MicQueueRoad() {
    devserver::SetManageLevel(service_.directory(), kStage, kDave, kManager);
    devserver::SetAnchorType(service_.directory(), kStage, kBob, kStar);
    avgate::SetSyntheticCameras({kBobCamera.toStdString()});
    avgate::VirtualAudio::Instance().SetCaptureNames({"vy:mic:tone:660"});
  }

  // Alice hosts; Carol and Dave enter with their microphone agents (audience and manager), then
  // Bob (audience).
  void everyoneEnters() {
    alice_ = driver("alice", {"--cameras", kAliceCamera, "--mics", "vy:mic:tone:440"});
    aliceHosts(*alice_);
    carol_ = driver("carol", {"--mics", "vy:mic:tone:550"});
    dave_ = driver("dave", {"--mics", "vy:mic:tone:880"});
    enters(*carol_, AudienceRole);
    enters(*dave_, ManagerRole);
    bobSignsIn();
    SignalRecorder roles(room_, &RoomAgent::sig_setCurUserRole);
    bobEnters(kStage);
    ASSERT_TRUE(roles.waitFor());
    EXPECT_EQ(std::get<0>(roles.last()), AudienceRole);
  }
  void enters(DriverProcess& client, UserRole role) {
    client.does(QStringLiteral("r-enter %1").arg(kStage));
    ASSERT_TRUE(client.says(QStringLiteral("room entered %1").arg(kStage))) << client.unread();
    ASSERT_TRUE(client.says(QStringLiteral("mic role %1").arg(role))) << client.unread();
  }
  void grabs(DriverProcess& client, quint64 user) {
    client.does("r-mic 3 0");
    ASSERT_TRUE(client.says(QStringLiteral(",%1:0").arg(user))) << "queued: " << client.unread();
  }

  QString bobsQueue() {
    MicUserList queue;
    room_->getMicUserList(queue);
    return mic_lines::queueLine(queue).section(QLatin1Char(' '), 2);
  }
  static QString queueOf(DriverProcess& client) {
    return client.ask("r-queue", "now queue").section(QLatin1Char(' '), 3);
  }
  // Every client's queue comes to be as expected ("uid:icon[:link],...").
  void everyQueueIs(const QString& expected) {
    for (DriverProcess* client : {alice_.get(), carol_.get(), dave_.get()}) {
      QString shown;
      EXPECT_TRUE(waitUntil([&] { return (shown = queueOf(*client)) == expected; }))
          << expected.toStdString() << " but " << shown.toStdString();
    }
    EXPECT_TRUE(waitUntil([&] { return bobsQueue() == expected; })) << bobsQueue().toStdString();
  }

  // Waits until a driver's window (host or linker) showed 20 pictures of sender's camera with
  // rising counters, counting from now.
  bool showsCamera(DriverProcess& client, const QString& window, quint64 sender) {
    client.does("r-clear " + window);
    if (!client.says("cleared " + window)) return false;
    return waitUntil(
        [&] {
          const Stamps seen(client.ask("r-stamps " + window, "stamps " + window).section(' ', 2));
          return seen.count >= 20 && seen.sender == sender && seen.rising;
        },
        30000);
  }
  // The share of each tone in what a driver's sink played over the next second.
  QMap<int, double> driverHears(DriverProcess& client, const QString& sink, int rate, int channels,
                                const QList<int>& tones) {
    client.does("r-mark " + sink);
    if (!client.says("marked " + sink)) return {};
    std::this_thread::sleep_for(1s);
    QStringList hz;
    for (const int tone : tones) hz << QString::number(tone);
    const QString answer = client.ask(
        QStringLiteral("r-tone %1 %2 %3 %4").arg(sink).arg(rate).arg(channels).arg(hz.join(' ')), "tone " + sink);
    QMap<int, double> shares;
    for (const QString& word : answer.split(' ').mid(4))
      shares[word.section(':', 0, 0).toInt()] = word.section(':', 1).toDouble();
    return shares;
  }
  // The same of Bob's sink.
  QMap<int, double> bobHearsTones(const std::string& sink, int rate, int channels, const QList<int>& tones) {
    sinks_.Mark(sink);
    std::this_thread::sleep_for(1s);
    QMap<int, double> shares;
    for (const int tone : tones) shares[tone] = sinks_.ShareSince(sink, rate, channels, tone);
    return shares;
  }

  // A user's pictures once his encoder took his layout's rate in; that rate as his encoder keeps
  // it is what tells his layout (relay_pictures.h).
  RelayPictures picturesAtHisRate(quint64 user) { return PicturesAtNewRate(relay_, static_cast<uint32_t>(user)); }
  // Whether the relay holds the user's host and his pictures reach it (one is waited for, within
  // a deadline that a busy machine keeps).
  bool hostsAtTheRelay(quint64 user) {
    const auto uid = static_cast<uint32_t>(user);
    return !relay_.HostConfig(uid).empty() && PicturesAtRelay(relay_, uid, 1, 10s).count > 0;
  }
  // Whether none of the user's pictures reach the relay while Alice's host uploads its next 60:
  // her pictures are the clock, which a busy machine slows as it slows his.
  bool noPicturesWhileAlicesCome(quint64 user) {
    constexpr uint64_t kClock = 60;
    const auto uid = static_cast<uint32_t>(user);
    const uint64_t before = relay_.Counters(uid).video_packets_in;
    const RelayPictures alices = PicturesAtRelay(relay_, static_cast<uint32_t>(kAlice), kClock, 20s);
    return alices.count == kClock && relay_.Counters(uid).video_packets_in == before;
  }

  std::unique_ptr<DriverProcess> alice_, carol_, dave_;
};

// The queue: Bob and Dave grab; Alice forbids grabbing, which greys Carol's button, and allows
// it again; Carol grabs. Everyone sees the one queue; Alice holds the time and every control
// button follows; Dave moves Carol up (once: the push carries the queue the move applies to).
// Then Alice links Bob, who accepts and hosts: everyone's linker opens and plays his microphone
// beside Alice's, and Alice's host takes the link-mic layout's rate. The relay drops Bob: his
// host comes back and Carol hears him again. Dave unlinks him: the linkers close, nobody plays
// him, Bob is audience again and his host is gone. Dave links Carol, no star: her client
// cancels the link, which the room allows her.
TEST_F(MicQueueRoad, TheQueueIsSteeredAndALinkedUserIsSeenAndHeardUntilUnlinked) {
  everyoneEnters();
  emit room_->sendControlMicQueueRequest(queue_mic_mode, 0);
  ASSERT_TRUE(waitUntil([&] { return bobsQueue() == "10001:2,10002:0"; })) << bobsQueue().toStdString();
  grabs(*dave_, kDave);

  alice_->does("r-mic 5 0");
  EXPECT_TRUE(carol_->says(QStringLiteral("mic grab %1 %2 0 1").arg(QueueMicGrab).arg(MicCaption::kGrabMic)))
      << "Carol may not grab: " << carol_->unread();
  alice_->does("r-mic 5 1");
  EXPECT_TRUE(carol_->says(QStringLiteral("mic grab %1 %2 1 1").arg(QueueMicGrab).arg(MicCaption::kGrabMic)))
      << "Carol may grab again: " << carol_->unread();
  grabs(*carol_, kCarol);
  everyQueueIs("10001:2,10002:0,10004:0,10003:0");

  SignalRecorder bobsControl(room_, &RoomAgent::sig_setUIControlMicBtn);
  alice_->does("r-mic 4 0");
  const QString held = QStringLiteral("mic control %1 %2 ").arg(ControlMicRelease).arg(MicCaption::kReleaseMic);
  EXPECT_TRUE(alice_->says(held + "1 1")) << alice_->unread();
  EXPECT_TRUE(dave_->says(held + "1 1")) << "a manager may let it go: " << dave_->unread();
  EXPECT_TRUE(carol_->says(held + "0 1")) << "the audience may not: " << carol_->unread();
  ASSERT_TRUE(bobsControl.waitFor());
  EXPECT_EQ(std::get<0>(bobsControl.last()), ControlMicRelease);
  EXPECT_FALSE(std::get<2>(bobsControl.last()));

  dave_->does(QStringLiteral("r-menu 4 %1").arg(kCarol));
  everyQueueIs("10001:2,10002:0,10003:0,10004:0");

  // Alice links Bob; he is asked, accepts, opens his video and his audio.
  SignalRecorder asked(room_, &RoomAgent::sig_setUIAskAgreeLinkMic);
  SignalRecorder roles(room_, &RoomAgent::sig_setCurUserRole);
  alice_->does(QStringLiteral("r-menu 0 %1").arg(kBob));
  ASSERT_TRUE(asked.waitFor()) << "Bob is asked";
  emit room_->clickAcceptLinkMic(true);
  ASSERT_TRUE(roles.waitFor());
  EXPECT_EQ(std::get<0>(roles.last()), LinkMicPartnerRole);
  emit room_->sendControlMicQueueRequest(video_mode, 0);
  emit room_->sendControlMicQueueRequest(audio_mode, 0);
  // The link-mic layout keeps the middle half of each picture, which cuts the camera's stamp
  // off: the linker is seen open and his pictures reach the relay, his tone is heard.
  for (DriverProcess* client : {alice_.get(), carol_.get(), dave_.get()})
    EXPECT_TRUE(client->says("mic linker 1")) << "the linker opens: " << client->unread();
  everyQueueIs("10001:8,10002:8:link,10003:0,10004:0");
  for (DriverProcess* client : {alice_.get(), carol_.get(), dave_.get()}) {
    QMap<int, double> tones;
    // Alice does not play herself; the others play her beside him.
    const double herShare = client == alice_.get() ? 0 : 0.03;
    EXPECT_TRUE(waitUntil(
        [&] {
          tones = driverHears(*client, "vy:speaker:0", 48000, 2, {440, 660});
          return tones.value(660) > 0.3 && tones.value(440) >= herShare;
        },
        30000))
        << "440 " << tones.value(440) << ", 660 " << tones.value(660);
  }
  EXPECT_TRUE(hostsAtTheRelay(kBob)) << "his pictures reach the relay";
  const RelayPictures aliceLinked = picturesAtHisRate(kAlice);
  std::printf("Alice's pictures linked: %.0f kb/s encoded, %llu pictures at %d a second announced\n",
              aliceLinked.encodedKbps(), static_cast<unsigned long long>(aliceLinked.count), aliceLinked.announcedFps);
  EXPECT_LT(aliceLinked.encodedKbps(), kLinkMicKbps * kRateSlack) << "the link-mic layout's rate";

  // The relay drops Bob: his host comes back, and Carol's linker shows him again.
  ASSERT_TRUE(relay_.KillSession(kBob));
  ASSERT_TRUE(waitUntil([&] { return relay_.Hellos(kBob) == 2; }, 20000)) << "Bob greets the relay again";
  EXPECT_TRUE(waitUntil([&] { return hostsAtTheRelay(kBob); }, 30000)) << "his host is back";
  const RelayPictures bobs = picturesAtHisRate(kBob);
  std::printf("Bob's pictures back: %.0f kb/s encoded, %llu pictures at %d a second announced\n", bobs.encodedKbps(),
              static_cast<unsigned long long>(bobs.count), bobs.announcedFps);
  // Within the link-mic layout's rate. A camera measured slow, as on a busy machine, makes pictures
  // that need less than either layout's rate: only one measured near its 30 a second tells them apart.
  EXPECT_LT(bobs.encodedKbps(), kLinkMicKbps * kRateSlack) << "in the link-mic layout";
  QMap<int, double> carols;
  EXPECT_TRUE(waitUntil(
      [&] { return (carols = driverHears(*carol_, "vy:speaker:0", 48000, 2, {660})).value(660) > 0.3; }, 30000))
      << "Carol hears him again: " << carols.value(660);

  // Dave unlinks him.
  dave_->does(QStringLiteral("r-menu 1 %1").arg(kBob));
  for (DriverProcess* client : {alice_.get(), carol_.get(), dave_.get()})
    EXPECT_TRUE(client->says("mic linker 0")) << client->unread();
  ASSERT_TRUE(waitUntil([&] { return std::get<0>(roles.last()) == AudienceRole; })) << "Bob is audience again";
  everyQueueIs("10001:2,10002:0,10003:0,10004:0");
  // His host is gone from the relay and his pictures stop coming; what was queued of his voice
  // plays out, however long a busy machine takes, and then nobody plays him.
  EXPECT_TRUE(waitUntil([&] { return relay_.HostConfig(static_cast<uint32_t>(kBob)).empty(); }, 30000))
      << "his host is gone";
  EXPECT_TRUE(waitUntil([&] { return noPicturesWhileAlicesCome(kBob); }, 90000)) << "his pictures stop";
  for (DriverProcess* client : {alice_.get(), carol_.get(), dave_.get()}) {
    double his = 0;
    EXPECT_TRUE(waitUntil(
        [&] { return (his = driverHears(*client, "vy:speaker:0", 48000, 2, {660}).value(660)) < 0.05; }, 30000))
        << "his player is gone: 660 " << his;
  }

  // Dave links Carol, who is no star: her client cancels the link.
  SignalRecorder menus(RoomMicModeSigSender::instance(), &RoomMicModeSigSender::sig_OnNotifyMicControlMenu);
  dave_->does(QStringLiteral("r-menu 0 %1").arg(kCarol));
  ASSERT_TRUE(waitUntil(
      [&] {
        for (std::size_t i = 0; i < menus.count(); ++i) {
          const auto push = std::get<0>(menus.at(i)).value<carried::MicControlMenuNotify_s>().record;
          if (push.operator_id == kCarol && push.to_uid == kCarol && push.action_ == CancelLink) return true;
        }
        return false;
      },
      20000))
      << "Carol's unlink reaches the room";
  everyQueueIs("10001:2,10002:0,10003:0,10004:0");
}

// Free voice: Dave speaks, and Bob and Carol hear him; Carol speaks too, and Bob hears both;
// Dave stops and Bob hears Carol alone. The relay drops Dave: his players come back through a
// fresh microphone state. Dave removes Carol and clears the queue: every queue is empty, Bob's
// anchor display is reset and Alice's host is gone.
TEST_F(MicQueueRoad, QueuedUsersSpeakFreelyAndAManagerClearsTheRoom) {
  everyoneEnters();
  grabs(*dave_, kDave);
  grabs(*carol_, kCarol);
  everyQueueIs("10001:2,10004:0,10003:0");

  dave_->does("r-voice 1");
  EXPECT_TRUE(dave_->says(",10004:2")) << "his own speaker started: " << dave_->unread();
  QMap<int, double> bobs, carols;
  EXPECT_TRUE(waitUntil(
      [&] {
        return (bobs = bobHearsTones("", 8000, 1, {880, 550})).value(880) > 0.3;
      },
      30000))
      << "Bob hears Dave: " << bobs.value(880);
  EXPECT_TRUE(waitUntil([&] { return (carols = driverHears(*carol_, "-", 8000, 1, {880})).value(880) > 0.3; }, 30000))
      << "Carol hears Dave: " << carols.value(880);

  carol_->does("r-voice 1");
  EXPECT_TRUE(carol_->says(",10003:2")) << carol_->unread();
  EXPECT_TRUE(waitUntil(
      [&] {
        bobs = bobHearsTones("", 8000, 1, {880, 550});
        return bobs.value(880) > 0.1 && bobs.value(550) > 0.1;
      },
      30000))
      << "Bob hears both: 880 " << bobs.value(880) << ", 550 " << bobs.value(550);

  dave_->does("r-voice 0");
  EXPECT_TRUE(dave_->says(",10004:0")) << dave_->unread();
  EXPECT_TRUE(waitUntil(
      [&] {
        bobs = bobHearsTones("", 8000, 1, {880, 550});
        return bobs.value(880) < 0.05 && bobs.value(550) > 0.3;
      },
      30000))
      << "Dave ends, Carol goes on: 880 " << bobs.value(880) << ", 550 " << bobs.value(550);

  // The relay drops Dave: he plays Alice again.
  ASSERT_TRUE(relay_.KillSession(kDave));
  ASSERT_TRUE(waitUntil([&] { return relay_.Hellos(kDave) == 2; }, 20000)) << dave_->unread();
  EXPECT_TRUE(showsCamera(*dave_, "host", kAlice)) << dave_->unread();

  // Dave removes Carol, then clears the queue.
  dave_->does(QStringLiteral("r-menu 6 %1").arg(kCarol));
  everyQueueIs("10001:2,10004:0");
  SignalRecorder anchorHidden(room_, &RoomAgent::sig_hideAnchor);
  dave_->does(QStringLiteral("r-menu 5 %1").arg(kDave));
  everyQueueIs("");
  EXPECT_TRUE(anchorHidden.waitFor()) << "Bob's anchor display is reset";
  EXPECT_TRUE(waitUntil([&] { return relay_.HostConfig(static_cast<uint32_t>(kAlice)).empty(); }, 30000))
      << "Alice's host is gone";
}

}  // namespace
