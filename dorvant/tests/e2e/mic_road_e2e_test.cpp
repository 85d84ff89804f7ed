// The microphone road over loopback: the stand-in service, its HTTP API and the media relay in
// this process; Bob signed in here through the facade's agents, Alice and Carol agent drivers
// in processes of their own, every client on virtual devices. Alice takes the microphone of the
// demo room and hosts; whoever enters sees and hears her; broken media connections are built
// again; leaving takes the room's media down; a report carries its evidence.
#include "gearbin/file_path_mgr.h"
#include "mic_road.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <thread>

namespace {

using namespace mic_road;

TEST_F(MicRoad, AnAnchorIsSeenAndHeardByWhoeverEntersAndEveryBrokenConnectionIsBuiltAgain) {
  auto alice = driver("alice", {"--cameras", kAliceCamera, "--mics", "vy:mic:tone:440"});
  aliceHosts(*alice);
  ASSERT_TRUE(showsAlice(*alice)) << "her preview shows her camera: " << alice->line().toStdString();

  bobSignsIn();
  SignalRecorder stacks(room_, &RoomAgent::sig_setUIChangePlayStack);
  bobEnters(kStage);
  ASSERT_TRUE(bobSees(kAlice)) << host_.Summary();
  ASSERT_TRUE(waitUntil([&] { return stacks.count() >= 2 && std::get<0>(stacks.last()) == PlayStackVideo; }));
  EXPECT_EQ(std::get<0>(stacks.at(stacks.count() - 2)), PlayStackAudioOnly) << "her sound, then her pictures";
  avgate::SinkMeter::Heard heard;
  ASSERT_TRUE(waitUntil([&] { return (heard = bobHears()).audible > 20000; }, 30000));
  EXPECT_NEAR(heard.hz, 440, 30) << "Bob's first speaker plays her microphone";

  auto carol = driver("carol");
  carol->does(QStringLiteral("r-enter %1").arg(kStage));
  ASSERT_TRUE(carol->says(QStringLiteral("room entered %1").arg(kStage)));
  EXPECT_TRUE(showsAlice(*carol)) << "Carol sees her too: " << carol->line().toStdString();
  carol->does("r-mark vy:speaker:0");
  ASSERT_TRUE(carol->says("marked"));
  std::this_thread::sleep_for(1s);
  const QStringList carolHears = carol->ask("r-tone vy:speaker:0 48000 2", "tone vy:speaker:0").split(' ');
  EXPECT_NEAR(carolHears.value(2).toInt(), 440, 30) << carol->line().toStdString();

  emit room_->setVolume(0);
  std::this_thread::sleep_for(1500ms);  // what was queued at the old volume plays out
  EXPECT_EQ(bobHears().audible, 0) << "silent at volume 0";

  // The relay drops Bob: his player is made again through a fresh microphone state.
  ASSERT_TRUE(relay_.KillSession(kBob));
  ASSERT_TRUE(waitUntil([&] { return relay_.Hellos(kBob) == 2; }, 20000)) << "Bob greets the relay again";
  ASSERT_TRUE(waitUntil([&] { return relay_.Rooms(kBob).count(kStage) == 1; })) << "and enters its media room";
  ASSERT_TRUE(waitUntil([&] { return bobPlays(kAlice); }));
  host_.Clear();
  EXPECT_TRUE(bobSees(kAlice, 10)) << host_.Summary();

  // The relay drops Alice: her host is made again (her camera counts from the start), and Bob's
  // pictures come back.
  ASSERT_TRUE(relay_.KillSession(kAlice));
  ASSERT_TRUE(waitUntil([&] { return relay_.Hellos(kAlice) == 2; }, 20000)) << alice->unread();
  ASSERT_TRUE(alice->says("mic stack 2 0")) << "her rebuild succeeded: " << alice->unread();
  const uint64_t before = relay_.Counters(kAlice).video_packets_in;
  ASSERT_TRUE(waitUntil([&] { return relay_.Counters(kAlice).video_packets_in > before + 10; }));
  host_.Clear();
  EXPECT_TRUE(bobSees(kAlice, 10)) << host_.Summary();
  const auto started = http_.queries("/live/MobileAnchor/startLive");
  ASSERT_EQ(started.size(), 1u) << "her show was started again at the service";
  EXPECT_EQ(started.front().find("channelid")->second, "80001");
  EXPECT_EQ(started.front().find("type")->second, "1");
}

// Free voice: Carol, queued behind Alice, speaks freely, and Bob enters while she talks: his
// client listens to her from the middle of her stream on, and hears her from her encoder's
// fresh start on (before, his decoder drifted off her voice within a second or two into a
// full-scale hum). When she stops, Bob hears her no more.
TEST_F(MicRoad, AListenerWhoEntersWhileSomeoneSpeaksFreelyHearsHerUntilSheStops) {
  auto alice = driver("alice", {"--cameras", kAliceCamera, "--mics", "vy:mic:tone:440"});
  aliceHosts(*alice);
  auto carol = driver("carol", {"--mics", "vy:mic:tone:550"});
  carol->does(QStringLiteral("r-enter %1").arg(kStage));
  ASSERT_TRUE(carol->says(QStringLiteral("room entered %1").arg(kStage)));
  ASSERT_TRUE(carol->says("mic role 2")) << "her microphone agent is there: " << carol->unread();
  carol->does("r-mic 3 0");
  ASSERT_TRUE(carol->says(",10003:0")) << "she is queued behind Alice: " << carol->unread();
  carol->does("r-voice 1");
  ASSERT_TRUE(carol->says(",10003:2")) << "her own speaker started: " << carol->unread();

  bobSignsIn();
  bobEnters(kStage);
  const auto bobHearsTheGroup = [&] {
    sinks_.Mark("");
    std::this_thread::sleep_for(1s);
    return sinks_.Since("", 8000, 1);
  };
  avgate::SinkMeter::Heard heard;
  ASSERT_TRUE(waitUntil([&] { return (heard = bobHearsTheGroup()).audible > 4000; }, 30000));
  std::this_thread::sleep_for(2s);  // past the time a decoder joining in the middle lasted
  for (int second = 0; second < 2; ++second) {
    heard = bobHearsTheGroup();
    EXPECT_NEAR(heard.hz, 550, 40) << "Bob's default sink plays Carol, second " << second;
    EXPECT_GT(heard.audible, 4000);
  }

  carol->does("r-voice 0");
  ASSERT_TRUE(carol->says(",10003:0")) << carol->unread();
  std::this_thread::sleep_for(1500ms);  // what was queued plays out
  EXPECT_EQ(bobHearsTheGroup().audible, 0) << "she stopped";
}

TEST_F(MicRoad, WithoutTheRelayNobodyPlaysOnceItIsBackTheRoomPlaysAndLeavingTakesItDown) {
  auto alice = driver("alice", {"--cameras", kAliceCamera, "--mics", "vy:mic:tone:440"});
  aliceHosts(*alice);
  bobSignsIn();
  bobEnters(kStage);
  ASSERT_TRUE(bobSees(kAlice, 10)) << host_.Summary();
  bobLeaves();

  // The relay stops: Alice's rebuild fails, and Bob entering gets no media and is told so.
  relay_.Stop();
  ASSERT_TRUE(alice->says("mic stack 4 0")) << alice->unread();
  SignalRecorder stacks(room_, &RoomAgent::sig_setUIChangePlayStack);
  bobEnters(kStage);
  ASSERT_TRUE(waitUntil([&] { return stacks.count() > 0 && std::get<0>(stacks.last()) == PlayStackMediaFailed; }));
  EXPECT_FALSE(bobConnected()) << "the connection failed and the room agent knows it";

  // Back: Alice reopens her media and opens her video and audio again; Bob enters again and
  // plays.
  ASSERT_EQ(relay_.Start(relayPort_), relayPort_);
  alice->does("r-reopen");
  ASSERT_TRUE(waitUntil([&] { return http_.queries("/live/MobileAnchor/startLive").size() == 1; }, 20000))
      << "her show starts again at the service: " << alice->unread();
  opensVideoAndAudio(*alice);
  bobLeaves();
  host_.Clear();
  bobEnters(kStage);
  ASSERT_TRUE(bobSees(kAlice, 10)) << host_.Summary();
  EXPECT_TRUE(bobConnected());
  EXPECT_TRUE(bobPlays(kAlice));

  // Bob reports Alice with a snapshot of what he sees.
  SignalRecorder shown(room_, &RoomAgent::sig_setUIShowReport);
  emit room_->showReportDlg();
  ASSERT_TRUE(shown.waitFor());
  const QDir reports(FilePathMgr::instance()->getUserInformHostPath());
  QString snapshot;
  ASSERT_TRUE(waitUntil([&] {
    const QStringList found = reports.entryList({"Report_10001_*.jpg"}, QDir::Files);
    if (found.isEmpty() || QFileInfo(reports.filePath(found.first())).size() == 0) return false;
    snapshot = reports.filePath(found.first());
    return true;
  }));
  QFile file(snapshot);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray evidence = file.readAll();
  emit room_->reportHost(kAlice, snapshot, 2, 0);
  ASSERT_TRUE(waitUntil([&] { return http_.reports().size() == 1; }));
  const devserver::HttpStandIn::AnchorReport report = http_.reports().front();
  EXPECT_EQ(report.evidence, evidence.toStdString());
  EXPECT_EQ(report.fields.at("reported"), "10001");
  EXPECT_EQ(report.fields.at("reporter"), "10002");
  EXPECT_EQ(report.fields.at("channelid"), "80001");

  // Leaving empties the queue, takes the players down and leaves the media room.
  bobLeaves();
  EXPECT_FALSE(bobPlays(kAlice));
  EXPECT_TRUE(waitUntil([&] { return relay_.Rooms(kBob).empty(); }));
}

}  // namespace
