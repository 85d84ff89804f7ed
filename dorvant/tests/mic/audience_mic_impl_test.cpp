// The audience's players and media over the recording engine: the players of the first
// microphone and of the link-mic partner (states, link conditions, failing steps), the rebuild
// after a break, closing, one user's audio or video, volume, recording and reports.
#include "mic/audience_mic_impl.h"
#include "mic_rig.h"
#include "qt_test_support.h"

#include <QDir>
#include <QFile>

namespace {

using namespace mic_rig;

class AudienceTest : public MicRig {
 protected:
  AudienceTest() { userIs(kBob); }

  // The engine's player calls without their prefix ("Create 10001 0x10 vy:speaker:0",
  // "StartAudio #1"), the device scans left out.
  QStringList playerCalls() {
    QStringList out;
    for (const std::string& call : calls()) {
      QString line = QString::fromStdString(call);
      if (!line.startsWith(QLatin1String("Vy_player"))) continue;
      line.remove(0, 9);
      if (line.startsWith(QLatin1String("Create"))) {
        const QStringList words = line.split(QLatin1Char(' '));  // Create uid flags window window callback "speaker"
        line = QStringLiteral("Create %1 %2 %3").arg(words[1], words[3], QString(words[6]).remove(QLatin1Char('"')));
      }
      out << line;
    }
    return out;
  }

  AudienceMicImpl audience_{roleParts()};
};

TEST_F(AudienceTest, ThePlayersFollowTheFirstMicrophoneAndAFullLink) {
  const QString first = QStringLiteral("Create 10001 0x10 vy:speaker:0");
  const QString partner = QStringLiteral("Create 10003 0x20 vy:speaker:0");
  const struct {
    const char* what;
    int firstMedia;
    quint64 link;
    int linkMedia;
    bool partnerQueued;
    const char* failing;  // an engine call line that fails, or ""
    QStringList players;
    QStringList ui;
    int result;
  } rows[] = {
      {"nothing on", 0, 0, 0, false, "", {first, "Start #1"}, {"ui linker 0", "ui linker 0"}, 0},
      {"video",
       1,
       0,
       0,
       false,
       "",
       {first, "Start #1", "StartVideo #1"},
       {"ui linker 0", "ui stack 2 0", "ui linker 0"},
       0},
      {"audio",
       2,
       0,
       0,
       false,
       "",
       {first, "Start #1", "StartAudio #1", "SetVolume #1 30"},
       {"ui linker 0", "ui stack 3 0", "ui linker 0"},
       0},
      {"both",
       3,
       0,
       0,
       false,
       "",
       {first, "Start #1", "StartAudio #1", "SetVolume #1 30", "StartVideo #1"},
       {"ui linker 0", "ui stack 3 0", "ui stack 2 0", "ui linker 0"},
       0},
      {"the audio fails: the video still plays",
       3,
       0,
       0,
       false,
       "Vy_playerStartAudio #1",
       {first, "Start #1", "StartAudio #1", "StartVideo #1"},
       {"ui linker 0", "ui stack 2 0", "ui linker 0"},
       0},
      {"the engine makes no player", 3, 0, 0, false, "Vy_playerCreate", {first}, {"ui linker 0"}, 1},
      {"the player does not start",
       3,
       0,
       0,
       false,
       "Vy_playerStart #1",
       {first, "Start #1", "Destroy #1"},
       {"ui linker 0"},
       1},
      {"the video fails: the player stays",
       1,
       0,
       0,
       false,
       "Vy_playerStartVideo #1",
       {first, "Start #1", "StartVideo #1"},
       {"ui linker 0"},
       1},
      {"a linked partner with video and audio",
       3,
       kCarol,
       3,
       true,
       "",
       {first, "Start #1", "StartAudio #1", "SetVolume #1 30", "StartVideo #1", partner, "Start #2", "StartAudio #2",
        "SetVolume #1 30", "SetVolume #2 30", "StartVideo #2"},
       {"ui linker 0", "ui stack 3 0", "ui stack 2 0", "ui linker 1", "ui stack 2 0"},
       0},
      {"a partner with video alone still gets his audio started",
       1,
       kCarol,
       1,
       true,
       "",
       {first, "Start #1", "StartVideo #1", partner, "Start #2", "StartAudio #2", "SetVolume #1 30", "SetVolume #2 30",
        "StartVideo #2"},
       {"ui linker 0", "ui stack 2 0", "ui linker 1", "ui stack 2 0"},
       0},
      {"a partner with audio alone gets no player",
       1,
       kCarol,
       2,
       true,
       "",
       {first, "Start #1", "StartVideo #1"},
       {"ui linker 0", "ui stack 2 0"},
       0},
      {"a partner not queued gets no player",
       1,
       kCarol,
       3,
       false,
       "",
       {first, "Start #1", "StartVideo #1"},
       {"ui linker 0", "ui stack 2 0"},
       0},
      {"the partner's player does not start",
       1,
       kCarol,
       3,
       true,
       "Vy_playerStart #2",
       {first, "Start #1", "StartVideo #1", partner, "Start #2", "Destroy #2"},
       {"ui linker 0", "ui stack 2 0"},
       1},
      {"the partner's audio fails: his video still plays",
       1,
       kCarol,
       3,
       true,
       "Vy_playerStartAudio #2",
       {first, "Start #1", "StartVideo #1", partner, "Start #2", "StartAudio #2", "StartVideo #2"},
       {"ui linker 0", "ui stack 2 0", "ui linker 1", "ui stack 2 0"},
       0},
      {"the partner's video fails",
       1,
       kCarol,
       3,
       true,
       "Vy_playerStartVideo #2",
       {first, "Start #1", "StartVideo #1", partner, "Start #2", "StartAudio #2", "SetVolume #1 30", "SetVolume #2 30",
        "StartVideo #2", "StopAudio #2", "Stop #2", "Destroy #2"},
       {"ui linker 0", "ui stack 2 0"},
       1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    engine_.startOver();
    engine_.setDevices(RecordingEngine::Devices::Playback, {"vy:speaker:0"});
    if (*row.failing) engine_.setResult(row.failing, -1);
    stateIs(kAlice, row.firstMedia, row.link, row.linkMedia);
    if (row.partnerQueued)
      queueIs({{kAlice, 2}, {kCarol, 0}});
    else
      queueIs({{kAlice, 2}});
    take();
    EXPECT_EQ(audience_.makePlayers(), row.result);
    EXPECT_EQ(playerCalls(), row.players);
    EXPECT_EQ(take("ui"), row.ui);
    players_.destroyAllPlayers();
  }
}

// The user's volume outlives each player's audio start; the first players get the start volume.
TEST_F(AudienceTest, EachAudioStartKeepsTheUsersVolume) {
  engine_.setDevices(RecordingEngine::Devices::Playback, {"vy:speaker:0"});
  stateIs(kAlice, 3, kCarol, 3);
  queueIs({{kAlice, 2}, {kCarol, 0}});
  audience_.setVolume(70);
  take();
  EXPECT_EQ(audience_.makePlayers(), 0);
  EXPECT_EQ(playerCalls().filter("SetVolume"), (QStringList{"SetVolume #1 70", "SetVolume #1 70", "SetVolume #2 70"}));
  players_.destroyAllPlayers();
}

// The players are made again through a fresh microphone state: the room is left, the server
// reconnected, and the state asked for; its answer makes the next agent.
TEST_F(AudienceTest, ARebuildReconnectsAndAsksTheStateAgain) {
  const struct {
    const char* what;
    bool queued;
    const char* failing;
    QStringList room;
    bool rebuilt;
  } rows[] = {
      {"an empty queue touches nothing", false, "", {}, false},
      {"rebuilt", true, "", {"room connected 1", "room mic-state 10002 20001"}, true},
      {"no connection", true, "Vy_serverConnect", {"room connected 0"}, false},
      {"the server does not close", true, "Vy_serverClose", {}, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    engine_.startOver();
    if (*row.failing) engine_.setResult(row.failing, -1);
    stateIs(kAlice, 3);
    if (row.queued)
      queueIs({{kAlice, 2}});
    else
      queueIs({});
    players_.createPlayer(kAlice, kHostWindow, {});
    media_.setInRoom(kRoom, true);
    engine_.clearCalls();
    take();
    audience_.mediaNetbroken();
    EXPECT_EQ(take("room"), row.room);
    const QStringList ui = take("ui");
    EXPECT_EQ(ui.contains(QStringLiteral("ui stack 4 0")), !row.rebuilt) << "stack 4 after a failed rebuild";
    if (!row.queued) {
      EXPECT_TRUE(engine_.calls().empty());
    }
    if (row.rebuilt) {
      const std::vector<std::string> expected = {"Vy_playerDestroy #1", "Vy_leaveRoom 20001", "Vy_serverClose",
                                                 "Vy_serverConnect 10002 127.0.0.1 9100"};
      EXPECT_EQ(engine_.calls(), expected);
      EXPECT_EQ(players_.getPlayer(kAlice), nullptr);
    }
    players_.destroyAllPlayers();
  }
}

TEST_F(AudienceTest, ClosingTearsDownThePlayersAndLeavesTheRoomButNotTheServer) {
  players_.createPlayer(kAlice, kHostWindow, {});
  players_.createGroupChat(kGroupWindow);
  players_.groupChatEnterRoom();
  media_.setInRoom(kRoom, true);
  calls();
  take();
  audience_.closeRoomCloseMedia(kRoom);
  EXPECT_TRUE(audience_.isClosing());
  const std::vector<std::string> expected = {"Vy_playerDestroy #1", "Vy_leaveRoom 20001", "Vy_groupChatLeaveRoom #2",
                                             "Vy_groupChatAction 3 0"};
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(take(), (QStringList{"ui linker 0"}));
}

// One user's audio or video as the room announces it: the first microphone's or the partner's
// media state and queue icon follow; a step that fails changes nothing.
TEST_F(AudienceTest, OneUsersAudioAndVideoFollowTheAnnouncements) {
  stateIs(kAlice, 1, kCarol, 0);
  queueIs({{kAlice, 9}, {kCarol, 0}});
  players_.createPlayer(kAlice, kHostWindow, {});
  players_.startPlayer(kAlice);

  EXPECT_EQ(audience_.openMicAudio(true, kAlice), 0);
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 3);
  EXPECT_EQ(queueNow(), "queue 20001 10001:8,10003:0") << "linked: the first shows 8";

  audience_.startPlayerVedio(false, kCarol);
  ASSERT_TRUE(waitUntil([&] { return status_.getMicStateInfo().linkIdMediaState == 1; })) << "his stream is there";
  EXPECT_EQ(queueNow(), "queue 20001 10001:8,10003:9");
  EXPECT_NE(players_.getPlayer(kCarol), nullptr);
  EXPECT_EQ(audience_.openMicAudio(false, kCarol), 0);
  EXPECT_EQ(status_.getMicStateInfo().linkIdMediaState, 3);

  EXPECT_EQ(audience_.closeMicAudio(true, kAlice), 0);
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 1);
  EXPECT_EQ(queueNow(), "queue 20001 10001:9,10003:8");

  take();
  EXPECT_EQ(audience_.closeMicVedio(false, kCarol), 0);
  const MicStateInfo unlinked = status_.getMicStateInfo();
  EXPECT_EQ(unlinked.currentLinkMicId, 0u);
  EXPECT_FALSE(unlinked.currentLinkMicMode);
  EXPECT_EQ(players_.getPlayer(kCarol), nullptr);
  EXPECT_EQ(queueNow(), "queue 20001 10001:0,10003:0");
  EXPECT_TRUE(take("ui").contains(QStringLiteral("ui linker 0")));

  EXPECT_EQ(audience_.closeMicVedio(true, kAlice), 0);
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 0);
  EXPECT_EQ(take("ui").last(), QStringLiteral("ui stack 0 0"));

  // Failing steps change neither state nor queue.
  engine_.setResult("Vy_playerStartAudio", -1);
  EXPECT_EQ(audience_.openMicAudio(true, kAlice), 1);
  EXPECT_EQ(audience_.closeMicAudio(true, kCarol), 1) << "no player";
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 0);
  engine_.setResult("Vy_playerStartVideo", -1);
  audience_.startPlayerVedio(true, kAlice);
  EXPECT_TRUE(waitUntil([&] { return logged("AudienceMicImpl::startvedio()-->Open FirstMic [10001] Vedio Failed."); }));
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 0);
}

// The first microphone's voice alone, before any video of hers: her player is made for it in the
// host window once her stream is on the media server, and her area says her audio is live; her
// voice stopped, the player goes. A voice stopped before her stream came is never played.
TEST_F(AudienceTest, TheFirstMicrophonesVoiceAloneIsPlayedUntilItStops) {
  stateIs(kAlice, 0);
  queueIs({{kAlice, 0}});
  take();
  EXPECT_EQ(audience_.openMicAudio(true, kAlice), 0);
  ASSERT_TRUE(waitUntil([&] { return status_.getMicStateInfo().firstIdMediaState == 2; })) << "her stream is there";
  EXPECT_EQ(playerCalls(),
            (QStringList{"Create 10001 0x10 vy:speaker:0", "Start #1", "StartAudio #1", "SetVolume #1 30"}));
  EXPECT_EQ(queueNow(), "queue 20001 10001:2");
  EXPECT_TRUE(take("ui").contains("ui stack 3 0"));

  EXPECT_EQ(audience_.closeMicAudio(true, kAlice), 0);
  EXPECT_EQ(playerCalls(), (QStringList{"StopAudio #1", "Stop #1", "Destroy #1"}));
  EXPECT_EQ(players_.getPlayer(kAlice), nullptr);
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 0);
  EXPECT_EQ(queueNow(), "queue 20001 10001:0");
  EXPECT_EQ(take("ui").filter("ui stack"), QStringList{"ui stack 0 0"});

  engine_.hold("Vy_getPlayerStream");
  EXPECT_EQ(audience_.openMicAudio(true, kAlice), 0);
  ASSERT_TRUE(engine_.waitForCalls("Vy_getPlayerStream", 1));
  EXPECT_EQ(audience_.closeMicAudio(true, kAlice), 0);
  engine_.letGo("Vy_getPlayerStream");
  EXPECT_FALSE(waitUntil([&] { return players_.getPlayer(kAlice) != nullptr; }, 100));
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 0);
}

// The room tells of the partner's video before his host has announced it to the media server:
// the server is asked at once and then after pauses that double from 5 ms up to 250 ms, each
// ask on a thread of its own, and his player is made once the server has his stream, with the
// sound he opened meanwhile. Unanswered, the wait ends at its deadline, 4 s after it began,
// and he is played anyway; unlinked while his stream is awaited, he is never played.
TEST_F(AudienceTest, APartnersStreamIsAskedForWithGrowingPausesUntilItsDeadline) {
  const QStringList played = {"Create 10003 0x20 vy:speaker:0", "Start #1", "StartVideo #1", "StartAudio #1"};
  std::vector<int> pauses = {5, 10, 20, 40, 80, 160};
  pauses.insert(pauses.end(), 14, 250);  // 7 asks in the first 315 ms, then one each 250 ms
  pauses.push_back(185);                 // to the deadline
  for (const bool arrives : {true, false}) {
    SCOPED_TRACE(arrives ? "his stream arrives" : "it never does");
    players_.destroyAllPlayers();
    stateIs(kAlice, 1, kCarol, 0);
    queueIs({{kAlice, 9}, {kCarol, 0}});
    engine_.startOver();
    engine_.setResult("Vy_getPlayerStream 10003", -1);
    const qint64 begun = clock_.now();
    audience_.startPlayerVedio(false, kCarol);
    EXPECT_EQ(audience_.openMicAudio(false, kCarol), 0);
    // Arriving, the stream is there at the ninth ask, 815 ms on; else the deadline comes after
    // the 21st.
    const int paused = arrives ? 8 : 21;
    for (int asked = 1; asked <= paused; ++asked) {
      const int pause = pauses[static_cast<size_t>(asked - 1)];
      ASSERT_TRUE(waitUntil([&] {
        return engine_.count("Vy_getPlayerStream") == asked && clock_.nextDueIn() == pause;
      })) << "after ask "
          << asked;
      EXPECT_EQ(players_.getPlayer(kCarol), nullptr) << "not without his stream";
      if (arrives && asked == paused) engine_.setResult("Vy_getPlayerStream 10003", 0);
      clock_.advance(pause);
    }
    ASSERT_TRUE(waitUntil([&] { return status_.getMicStateInfo().linkIdMediaState == 3; }));
    EXPECT_EQ(engine_.count("Vy_getPlayerStream"), arrives ? 9 : 21);
    EXPECT_EQ(clock_.now() - begun, arrives ? 815 : IMicModeAgentImpl::kStreamWaitMs);
    EXPECT_EQ(playerCalls(), played) << "one player, made once";
    EXPECT_EQ(queueNow(), "queue 20001 10001:9,10003:8");
    EXPECT_EQ(clock_.nextDueIn(), -1) << "the wait is over";
  }

  audience_.closeMicVedio(false, kCarol);
  stateIs(kAlice, 1, kCarol, 0);
  engine_.startOver();
  engine_.setResult("Vy_getPlayerStream 10003", -1);
  audience_.startPlayerVedio(false, kCarol);
  ASSERT_TRUE(waitUntil([&] { return clock_.nextDueIn() == 5; }));
  audience_.closeMicVedio(false, kCarol);
  EXPECT_EQ(clock_.nextDueIn(), -1) << "no wait left";
  engine_.setResult("Vy_getPlayerStream 10003", 0);
  clock_.advance(IMicModeAgentImpl::kStreamWaitMs);
  EXPECT_FALSE(waitUntil([&] { return players_.getPlayer(kCarol) != nullptr; }, 100));
  EXPECT_EQ(engine_.count("Vy_getPlayerStream"), 1);
}

// A media server that does not answer holds no one: the role goes on while the ask is out, the
// wait ends at its deadline with the ask still unanswered, and leaving the room ends a wait at
// once. An answer that comes after its wait ended is not acted on.
TEST_F(AudienceTest, AnUnansweredAskHoldsNeitherTheRoleNorItsRoom) {
  engine_.hold("Vy_getPlayerStream");
  stateIs(kAlice, 1, kCarol, 0);
  queueIs({{kAlice, 9}, {kCarol, 0}});
  const qint64 begun = clock_.now();
  audience_.startPlayerVedio(false, kCarol);
  ASSERT_TRUE(engine_.waitForCalls("Vy_getPlayerStream", 1));
  EXPECT_EQ(audience_.openMicAudio(false, kCarol), 0) << "the role answers while the ask is out";
  EXPECT_EQ(clock_.nextDueIn(), IMicModeAgentImpl::kStreamWaitMs) << "the deadline's";
  clock_.advance(IMicModeAgentImpl::kStreamWaitMs);
  ASSERT_TRUE(waitUntil([&] { return status_.getMicStateInfo().linkIdMediaState == 3; })) << "played anyway";
  EXPECT_EQ(clock_.now() - begun, IMicModeAgentImpl::kStreamWaitMs);
  engine_.letGo("Vy_getPlayerStream");
  EXPECT_FALSE(
      waitUntil([&] { return engine_.count("Vy_getPlayerStream") > 1 || engine_.count("Vy_playerCreate") > 1; }, 100));

  // Left while an ask is out: no player, no other ask, whatever the answer.
  players_.destroyAllPlayers();
  stateIs(kAlice, 1, kCarol, 0);
  engine_.startOver();
  engine_.hold("Vy_getPlayerStream");
  audience_.startPlayerVedio(false, kCarol);
  ASSERT_TRUE(engine_.waitForCalls("Vy_getPlayerStream", 1));
  audience_.closeRoomCloseMedia(kRoom);
  EXPECT_EQ(clock_.nextDueIn(), -1) << "the wait ended with the room";
  engine_.letGo("Vy_getPlayerStream");
  clock_.advance(IMicModeAgentImpl::kStreamWaitMs);
  EXPECT_FALSE(waitUntil([&] { return engine_.count("Vy_playerCreate") > 0; }, 100));
  EXPECT_EQ(engine_.count("Vy_getPlayerStream"), 1);
}

// Carol's video opens, opens again and closes while the server holds the first ask, then opens
// once more: the ask of the wait replaced and closed was still queued and would have gone out
// before the current wait's, each costing up to 3 s against a silent server. It is withdrawn
// with its wait, so the current wait's ask goes out as soon as the one out is answered.
TEST_F(AudienceTest, TheAskOfAWaitThatEndedIsWithdrawn) {
  engine_.hold("Vy_getPlayerStream");
  engine_.setResult("Vy_getPlayerStream 10003", -1);
  stateIs(kAlice, 1, kCarol, 0);
  queueIs({{kAlice, 9}, {kCarol, 0}});
  audience_.startPlayerVedio(false, kCarol);
  ASSERT_TRUE(engine_.waitForCalls("Vy_getPlayerStream", 1));
  audience_.startPlayerVedio(false, kCarol);  // replaces the wait whose ask is out
  audience_.closeMicVedio(false, kCarol);     // ends the one that replaced it
  audience_.startPlayerVedio(false, kCarol);
  engine_.letGo("Vy_getPlayerStream");
  ASSERT_TRUE(waitUntil([&] { return clock_.nextDueIn() == 5; })) << "the current wait's first answer came";
  EXPECT_EQ(engine_.count("Vy_getPlayerStream"), 2);
}

TEST_F(AudienceTest, VolumeAndRecordingReachEveryPlayer) {
  for (quint64 user : {kAlice, kCarol}) {
    players_.createPlayer(user, kHostWindow, {});
    players_.startPlayer(user);
  }
  calls();
  take();
  audience_.setVolume(0);
  audience_.recordMP4(true, QStringLiteral("/tmp/room.mp4"));
  audience_.recordMP4(false, QString());
  const std::vector<std::string> expected = {"Vy_playerSetVolume #1 0",
                                             "Vy_playerSetVolume #2 0",
                                             "Vy_playerStartMp4 #1 \"/tmp/room.mp4\"",
                                             "Vy_playerStartMp4 #2 \"/tmp/room.mp4\"",
                                             "Vy_playerStopMp4 #1",
                                             "Vy_playerStopMp4 #2"};
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(take("ui"), (QStringList{"ui record 1", "ui record 0"}));
  engine_.setResult("Vy_playerStartMp4 #2 \"/tmp/room.mp4\"", -1);
  audience_.recordMP4(true, QStringLiteral("/tmp/room.mp4"));
  EXPECT_EQ(take("ui"), QStringList()) << "not every player records";
}

// The evidence is a regular file of at most 10 MiB, read whole; anything else goes as no
// evidence with an error line. The report goes either way.
TEST_F(AudienceTest, AReportSendsTheEvidenceFileWholeOnlyWhenItIsASmallRegularFile) {
  room_.user.userId = kBob;
  const QString small = dir_.path() + "/evidence.jpg";
  const QString big = dir_.path() + "/big.jpg";
  for (const auto& [path, size] : {std::pair<QString, qint64>{small, 3000}, {big, 11 * 1024 * 1024}}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
  }
  const struct {
    const char* what;
    QString path;
    int bytes;
    const char* why;
  } rows[] = {
      {"a snapshot", small, 3000, ""},
      {"missing", dir_.path() + "/none.jpg", 0, "no such file"},
      {"11 MiB", big, 0, "larger than 10 MiB"},
      {"a folder", dir_.path(), 0, "not a regular file"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    lines_.clear();
    audience_.reportHost(kAlice, row.path, 2, 1);
    EXPECT_EQ(take(), (QStringList{QStringLiteral("room report 20001 10002 10001 2 %1 1").arg(row.bytes)}));
    if (*row.why) {
      EXPECT_TRUE(logged(QLatin1String(row.why)));
    }
  }

  players_.createPlayer(kAlice, kHostWindow, {});
  audience_.showReportWidget();
  EXPECT_EQ(take(), (QStringList{"ui report"}));
}

}  // namespace
