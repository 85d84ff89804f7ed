// The anchor's role over the recording engine: his host follows the server's answers, the
// heartbeat its clock, the rebuild its steps; the partner's stream follows the room's notices;
// modes, control, grabbing, menu actions, free voice and bans keep the state and the queue.
#include "mic/anchor_mic_impl.h"
#include "mic_rig.h"

namespace {

using namespace mic_rig;

ControlMicQueueResponse_s queueAnswer(int type, int action, quint64 flag = 0, quint64 channel = kRoom) {
  ControlMicQueueResponse_s answer{};
  answer.process_flag = flag;
  answer.uid = kAlice;
  answer.channel_id = channel;
  answer.type = type;
  answer.action = static_cast<uint64_t>(action);
  return answer;
}

class AnchorTest : public MicRig {
 protected:
  AnchorTest() {
    userIs(kAlice, 6);
    stateIs(kAlice, 0);
    queueIs({{kAlice, 0}});
    take();
  }
  ~AnchorTest() override { players_.destroyHost(); }

  // The engine's host calls without their prefix ("Create 0x10", "StartPreview #1").
  QStringList hostCalls() {
    QStringList out;
    for (const std::string& call : calls()) {
      QString line = QString::fromStdString(call);
      if (!line.startsWith(QLatin1String("Vy_host"))) continue;
      line.remove(0, 7);
      if (line.startsWith(QLatin1String("Create"))) line = line.section(QLatin1Char(' '), 0, 1);
      out << line;
    }
    return out;
  }
  // Alice hosts video and audio, confirmed; the log and calls are emptied.
  void hosting(int media = 3) {
    stateIs(kAlice, media == 3 ? 2 : 0);
    anchor_.onControlMicQueue(queueAnswer(0, 0));
    if (media == 3) anchor_.onControlMicQueue(queueAnswer(1, 0));
    media_.setInRoom(kRoom, true);
    calls();
    take();
  }

  AnchorMicImpl anchor_{roleParts()};
};

TEST_F(AnchorTest, TheHostFollowsTheServersVideoAndAudioAnswers) {
  const QStringList fullStart = {"Create 0x10", "Start #1", "StartPreview #1", "StartVideo #1"};
  const QStringList voiceAlone = {"Create 0x0", "Start #1", "StartAudio #1"};
  const struct {
    const char* what;
    int firstMedia;
    std::vector<std::pair<int, int>> answers;  // type, action
    const char* failing;
    QStringList host;
    int firstMediaAfter;
    bool beating;
    QStringList room;
  } rows[] = {
      {"video opened", 0, {{0, 0}}, "", fullStart, 1, true, {}},
      {"video opened beside audio", 2, {{0, 0}}, "", fullStart, 3, true, {}},
      {"the preview fails: the video is closed again",
       0,
       {{0, 0}},
       "Vy_hostStartPreview",
       {"Create 0x10", "Start #1", "StartPreview #1"},
       0,
       false,
       {"room queue 0 1"}},
      {"the camera fails: the video is closed again",
       0,
       {{0, 0}},
       "Vy_hostStartVideo",
       fullStart,
       0,
       false,
       {"room queue 0 1"}},
      {"audio opened", 1, {{0, 0}, {1, 0}}, "", fullStart + QStringList{"StartAudio #1"}, 3, true, {}},
      {"her voice before any show: her microphone alone is hosted", 0, {{1, 0}}, "", voiceAlone, 2, false, {}},
      {"her microphone does not start: her voice's host goes",
       0,
       {{1, 0}},
       "Vy_hostStartAudio",
       voiceAlone + QStringList{"Stop #1", "Destroy #1 0"},
       0,
       false,
       {}},
      {"her voice let go: its host goes",
       0,
       {{1, 0}, {1, 1}},
       "",
       voiceAlone + QStringList{"StopAudio #1", "Stop #1", "Destroy #1 0"},
       0,
       false,
       {}},
      {"her show after her voice alone: a host of the show carries both",
       0,
       {{1, 0}, {0, 0}},
       "",
       voiceAlone + QStringList{"StopAudio #1", "Stop #1", "Destroy #1 0", "Create 0x10", "Start #2", "StartAudio #2",
                                "StartPreview #2", "StartVideo #2"},
       3,
       true,
       {}},
      {"audio closed",
       1,
       {{0, 0}, {1, 0}, {1, 1}},
       "",
       fullStart + QStringList{"StartAudio #1", "StopAudio #1"},
       1,
       true,
       {}},
      {"video closed",
       2,
       {{0, 0}, {0, 1}},
       "",
       fullStart + QStringList{"StopPreview #1", "StopVideo #1"},
       2,
       false,
       {}},
      {"audio alone after the video closed",
       0,
       {{0, 0}, {0, 1}, {1, 0}},
       "",
       fullStart + QStringList{"StopPreview #1", "StopVideo #1", "StartAudio #1"},
       2,
       false,
       {}},
      {"a refused answer changes nothing", 0, {{0, 0}}, "refused", {}, 0, false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    players_.destroyHost();
    engine_.startOver();
    stateIs(kAlice, row.firstMedia);
    take();
    const bool refused = QLatin1String(row.failing) == QLatin1String("refused");
    if (!refused && *row.failing) engine_.setResult(row.failing, -1);
    AnchorMicImpl anchor(roleParts());
    for (const auto& [type, action] : row.answers) anchor.onControlMicQueue(queueAnswer(type, action, refused));
    EXPECT_EQ(hostCalls(), row.host);
    EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, row.firstMediaAfter);
    EXPECT_EQ(anchor.isHeartBeating(), row.beating);
    EXPECT_EQ(take("room"), row.room);
  }
  EXPECT_TRUE(logged("AnchorMicImpl::onControlMicQueue()-->error,process_flag=1"));
  anchor_.onControlMicQueue(queueAnswer(0, 0, 0, 20002));
  EXPECT_TRUE(logged("AnchorMicImpl::onControlMicQueue()-->channelID error,channel_id=20002,CurChannelID=20001"));
}

// Her voice before any show or preview: while she holds the button her microphone alone is
// hosted (the engine's voice mode: no camera to find, no preview) and her area says her audio is
// live; let go, the host goes. A preview asked while she talks carries her voice on in its host,
// which stays with the preview once she lets go.
TEST_F(AnchorTest, HerVoiceBeforeAnyShowIsHostedAloneAndAPreviewTakesItOver) {
  anchor_.onControlMicQueue(queueAnswer(1, 0));
  std::vector<std::string> made = calls();
  made.erase(std::remove_if(made.begin(), made.end(), [](const std::string& c) { return c.rfind("Vy_host", 0) != 0; }),
             made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"Vy_hostCreate 0x0 \"\" \"vy:mic:tone:440\" -1 3", "Vy_hostStart #1",
                                            "Vy_hostStartAudio #1"}));
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 2);
  EXPECT_EQ(queueNow(), "queue 20001 10001:2");
  QStringList ui = take("ui");
  EXPECT_TRUE(ui.contains("ui stack 3 0")) << ui.join('\n').toStdString();
  EXPECT_EQ(ui.filter("ui voice"), QStringList{"ui voice 1 自由发言"});

  anchor_.onControlMicQueue(queueAnswer(1, 1));
  EXPECT_EQ(hostCalls(), (QStringList{"StopAudio #1", "Stop #1", "Destroy #1 0"}));
  EXPECT_FALSE(players_.hasHost());
  EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 0);
  EXPECT_EQ(queueNow(), "queue 20001 10001:0");
  ui = take("ui");
  EXPECT_TRUE(ui.contains("ui stack 0 0")) << ui.join('\n').toStdString();
  EXPECT_EQ(ui.filter("ui voice"), QStringList{"ui voice 1 按F2说话"});

  anchor_.onControlMicQueue(queueAnswer(1, 0));
  calls();
  anchor_.clickPreview(true);
  EXPECT_EQ(hostCalls(), (QStringList{"StopAudio #2", "Stop #2", "Destroy #2 0", "Create 0x10", "Start #3",
                                      "StartAudio #3", "StartPreview #3"}));
  take();
  anchor_.onControlMicQueue(queueAnswer(1, 1));
  EXPECT_EQ(hostCalls(), QStringList{"StopAudio #3"});
  EXPECT_TRUE(players_.hasHost()) << "her preview goes on";
  EXPECT_FALSE(take("ui").contains("ui stack 0 0")) << "her preview still shows";
}

TEST_F(AnchorTest, HisOwnQueueEntryShowsHisAudio) {
  hosting(1);
  anchor_.onControlMicQueue(queueAnswer(1, 0));
  EXPECT_EQ(queueNow(), "queue 20001 10001:2");
  anchor_.onControlMicQueue(queueAnswer(1, 1));
  EXPECT_EQ(queueNow(), "queue 20001 10001:0");
  MicStateInfo linked = status_.getMicStateInfo();
  linked.currentLinkMicMode = true;
  linked.currentLinkMicId = kCarol;
  status_.setMicStateInfo(linked);
  anchor_.onControlMicQueue(queueAnswer(1, 0));
  EXPECT_EQ(queueNow(), "queue 20001 10001:8") << "linked";
  anchor_.onControlMicQueue(queueAnswer(1, 1));
  EXPECT_EQ(queueNow(), "queue 20001 10001:9");
  // Closing the video while linked ends the link at the server.
  anchor_.onControlMicQueue(queueAnswer(0, 1));
  EXPECT_EQ(take("room"), (QStringList{"room menu 1 10003"}));
}

// His show ends with its video and its audio closed, in either order: the state has no media
// left, the preview is offered again and the voice button says he no longer speaks.
TEST_F(AnchorTest, AnEndedShowOffersThePreviewAgainAndTheVoiceButtonFollowsItsAudio) {
  for (const bool videoFirst : {true, false}) {
    SCOPED_TRACE(videoFirst ? "video closed first" : "audio closed first");
    hosting();
    anchor_.onControlMicQueue(queueAnswer(videoFirst ? 0 : 1, 1));
    anchor_.onControlMicQueue(queueAnswer(videoFirst ? 1 : 0, 1));
    EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 0);
    const QStringList ui = take("ui");
    EXPECT_TRUE(ui.contains("ui player-control 1 0 开始视频 1 开始预览")) << ui.join('\n').toStdString();
    const QStringList voice = ui.filter("ui voice");
    ASSERT_FALSE(voice.isEmpty());
    EXPECT_EQ(voice.last(), "ui voice 1 按F2说话");
  }
}

// A mode that ends the queue, a cleared queue or his removal from it ends his show with his
// host: his row offers the preview and the start again, not the stop, and his voice button says
// what his audio is once it stopped.
TEST_F(AnchorTest, AQueueEndedUnderHisShowEndsItAndHisRowOffersTheShowAgain) {
  const struct {
    const char* what;
    std::function<void(AnchorMicImpl&)> act;
  } rows[] = {
      {"free mode, then the queue cleared",
       [](AnchorMicImpl& a) {
         a.onControlMicQueue(queueAnswer(2, 0));
         a.onControlMenuMic(menuAnswer(5, kAlice));
       }},
      {"chairman mode and the clearing pushed",
       [](AnchorMicImpl& a) {
         a.onNotifyControlMic(queueNotice(kBob, 2, 1, {queued(kAlice)}));
         a.onNotifyMicControlMenu(menuNotice(5, kAlice, {}));
       }},
      {"removed from the queue", [](AnchorMicImpl& a) { a.onNotifyMicControlMenu(menuNotice(6, kAlice, {})); }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    queueIs({{kAlice, 2}});
    hosting();
    row.act(anchor_);
    EXPECT_FALSE(players_.hasHost());
    EXPECT_FALSE(anchor_.isHeartBeating());
    const QStringList ui = take("ui");
    EXPECT_TRUE(ui.contains("ui player-control 0 1 开始视频 1 开始预览")) << ui.join('\n').toStdString();
    EXPECT_EQ(ui.filter("ui voice"), QStringList{"ui voice 1 按F2说话"});
  }
}

// No heartbeat goes when it starts: the first 120 s after the video, each next 120 s later; a
// second confirmation starts the count again.
TEST_F(AnchorTest, TheHeartBeatGoesEvery120SecondsWhileTheVideoIsOn) {
  const quint64 begun = clock_.seconds();
  anchor_.onControlMicQueue(queueAnswer(0, 0));
  clock_.advance(119999);
  EXPECT_EQ(take("room"), QStringList());
  clock_.advance(1);
  EXPECT_EQ(take("room"), (QStringList{QStringLiteral("room heartbeat %1 120").arg(begun)}));
  clock_.advance(120000);
  EXPECT_EQ(take("room"), (QStringList{QStringLiteral("room heartbeat %1 240").arg(begun)}));
  clock_.advance(60000);
  anchor_.onControlMicQueue(queueAnswer(0, 0));
  const quint64 again = clock_.seconds();
  clock_.advance(119000);
  EXPECT_EQ(take("room"), QStringList());
  clock_.advance(1000);
  EXPECT_EQ(take("room"), (QStringList{QStringLiteral("room heartbeat %1 120").arg(again)}));
  anchor_.onControlMicQueue(queueAnswer(0, 1));
  clock_.advance(600000);
  EXPECT_EQ(take("room"), QStringList());
}

// After a break the rebuild goes on past failed stops and ends at a failed reconnection; when
// he asks, the first failure ends it. Either way the host is made anew in the host window.
TEST_F(AnchorTest, ARebuildLeavesReconnectsAndMakesTheHostAgain) {
  const QStringList rebuilt = {"room connected 1", "room start-live 20001 1", "room queue 1 0"};
  const QStringList failed = {"room queue 1 1", "room queue 0 1"};
  const QString stack2 = QStringLiteral("ui stack 2 0");
  const QString stack4 = QStringLiteral("ui stack 4 0");
  const struct {
    const char* what;
    bool asked;
    int media;
    bool queued;
    const char* failing;
    QStringList room;
    QString stack;  // the last play stack shown, none when he asked
    bool hostMade;
  } rows[] = {
      {"an empty queue", false, 3, false, "", failed, stack4, false},
      {"audio alone after a break", false, 2, true, "", failed, stack4, false},
      {"audio alone, asked: the audio is asked back", true, 2, true, "", rebuilt, "", true},
      {"rebuilt", false, 3, true, "", rebuilt, stack2, true},
      {"asked", true, 3, true, "", rebuilt, "", true},
      {"video alone", false, 1, true, "", {"room connected 1", "room start-live 20001 1"}, stack2, true},
      {"a stop fails after a break: it goes on", false, 3, true, "Vy_hostStopPreview", rebuilt, stack2, true},
      {"a stop fails when asked: it ends", true, 3, true, "Vy_hostStopPreview", {}, "", false},
      {"the room is not left", false, 3, true, "Vy_leaveRoom", failed, stack4, false},
      {"the server does not close after a break: it goes on", false, 3, true, "Vy_serverClose", rebuilt, stack2, true},
      {"no connection", false, 3, true, "Vy_serverConnect", QStringList{"room connected 0"} + failed, stack4, false},
      {"the room is not entered", false, 3, true, "Vy_enterRoom", QStringList{"room connected 1"} + failed, stack4,
       false},
      {"no new host", false, 3, true, "Vy_hostCreate", QStringList{"room connected 1"} + failed, stack4, true},
      {"no new video", false, 3, true, "Vy_hostStartVideo", QStringList{"room connected 1"} + failed, stack4, true},
  };
  const std::string madeAnew = "Vy_hostCreate 0x10 \"vy:cam:yuy2:480x360@30:id=10001\" \"vy:mic:tone:440\" -1 0";
  const std::string voiceAnew = "Vy_hostCreate 0x0 \"\" \"vy:mic:tone:440\" -1 3";
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    players_.destroyHost();
    engine_.startOver();
    AnchorMicImpl anchor(roleParts());
    stateIs(kAlice, 0);
    anchor.onControlMicQueue(queueAnswer(0, 0));
    if (row.media != 1) anchor.onControlMicQueue(queueAnswer(1, 0));
    if (row.media == 2) anchor.onControlMicQueue(queueAnswer(0, 1));
    ASSERT_EQ(status_.getMicStateInfo().firstIdMediaState, row.media);
    media_.setInRoom(kRoom, true);
    queueIs({});
    if (row.queued) queueIs({{kAlice, 2}});
    calls();
    take();
    if (*row.failing) engine_.setResult(row.failing, -1);
    if (row.asked)
      anchor.manualReOpenMedia();
    else
      anchor.mediaNetbroken();
    EXPECT_EQ(take("room"), row.room);
    const QStringList ui = take("ui");
    EXPECT_EQ(ui.isEmpty() ? QString() : ui.last(), row.stack);
    const std::vector<std::string> all = calls();
    const std::string& made = row.media == 2 ? voiceAnew : madeAnew;
    EXPECT_EQ(std::find(all.begin(), all.end(), made) != all.end(), row.hostMade)
        << "a host made anew in the host window, or of her microphone alone for her audio alone";
    if (!row.asked) {
      EXPECT_FALSE(anchor.isHeartBeating()) << "a break stops the heartbeat";
    }
  }
}

TEST_F(AnchorTest, ThePartnersStreamFollowsHisNoticesAlone) {
  hosting();
  stateIs(kAlice, 3, kCarol, 0);
  const QList<QueueMicUser_s> users = {queued(kAlice, "Alice", 6), queued(kCarol, "Carol")};
  // Another user's video is not the anchor's to play.
  anchor_.onNotifyControlMic(queueNotice(kBob, 0, 0, users));
  EXPECT_EQ(calls(), std::vector<std::string>());

  anchor_.onNotifyControlMic(queueNotice(kCarol, 0, 0, users));
  ASSERT_TRUE(waitUntil([&] { return !anchor_.awaitingStream(kCarol); })) << "his stream is on the server";
  std::vector<std::string> all = calls();
  const std::vector<std::string> played = {"Vy_playerCreate 10003 3 0x20 0x20 0x0 \"vy:speaker:0\"",
                                           "Vy_playerStart #2", "Vy_playerStartAudio #2", "Vy_playerStartVideo #2",
                                           "Vy_hostSetConnectMic #1 1"};
  all.erase(std::remove_if(all.begin(), all.end(), [](const std::string& c) { return c.rfind("Vy_get", 0) == 0; }),
            all.end());
  EXPECT_EQ(all, played);
  EXPECT_EQ(status_.getMicStateInfo().linkIdMediaState, 1);
  EXPECT_EQ(queueNow(), "queue 20001 10001:8,10003:9:link");
  EXPECT_TRUE(take("ui").contains("ui linker 1"));

  anchor_.onNotifyControlMic(queueNotice(kCarol, 1, 1, users));
  EXPECT_EQ(status_.getMicStateInfo().linkIdMediaState, 0);
  anchor_.onNotifyControlMic(queueNotice(kCarol, 0, 1, users));
  const MicStateInfo after = status_.getMicStateInfo();
  EXPECT_EQ(after.currentLinkMicId, 0u);
  EXPECT_EQ(players_.getPlayer(kCarol), nullptr);
  EXPECT_EQ(queueNow(), "queue 20001 10001:2,10003:0");
  EXPECT_TRUE(take("ui").contains("ui linker 0"));
}

// Modes, control and grabbing read the same from answers and notices; menu actions from answers
// and notices, but adding is the answer's alone.
TEST_F(AnchorTest, QueueAndMenuActionsKeepTheStateAndTheViews) {
  const struct {
    const char* what;
    std::function<void(AnchorMicImpl&)> act;
    QStringList room;
    QStringList ui;
  } rows[] = {
      {"free mode",
       [](AnchorMicImpl& a) { a.onControlMicQueue(queueAnswer(2, 0)); },
       {"room menu 5 10001"},
       {"ui mode 0", "ui linker 0"}},
      {"chairman mode (a notice)",
       [](AnchorMicImpl& a) { a.onNotifyControlMic(queueNotice(kBob, 2, 1, {queued(kAlice)})); },
       {"room menu 5 10001"},
       {"ui queue 20001 10001:2", "ui mode 1"}},
      {"queue mode", [](AnchorMicImpl& a) { a.onControlMicQueue(queueAnswer(2, 2)); }, {}, {"ui mode 2"}},
      {"control taken",
       [](AnchorMicImpl& a) { a.onControlMicQueue(queueAnswer(4, 0)); },
       {},
       {"ui control 0 放麦 1 1"}},
      {"grabbing forbidden",
       [](AnchorMicImpl& a) { a.onControlMicQueue(queueAnswer(5, 0)); },
       {},
       {"ui forbid 0 开麦 1 1", "ui grab 0 下麦 1 1"}},
      {"time added", [](AnchorMicImpl& a) { a.onControlMenuMic(menuAnswer(7, kBob)); }, {}, {"ui add-time"}},
      {"a refused menu answer", [](AnchorMicImpl& a) { a.onControlMenuMic(menuAnswer(7, kBob, 1)); }, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    hosting();
    row.act(anchor_);
    EXPECT_EQ(take("room"), row.room);
    EXPECT_EQ(take("ui"), row.ui);
  }
  // Free and chairman modes stop the show's heartbeat, a queue mode keeps it.
  hosting();
  anchor_.onControlMicQueue(queueAnswer(2, 2));
  EXPECT_TRUE(anchor_.isHeartBeating());
  anchor_.onControlMicQueue(queueAnswer(2, 1));
  EXPECT_FALSE(anchor_.isHeartBeating());
}

TEST_F(AnchorTest, LinkingUnlinkingAndRemovingFromTheMenu) {
  hosting();
  queueIs({{kAlice, 2}, {kBob, 0}, {kCarol, 0}});
  anchor_.onControlMenuMic(menuAnswer(0, kCarol));
  EXPECT_EQ(status_.getMicStateInfo().currentLinkMicId, kCarol);
  EXPECT_EQ(queueNow(), "queue 20001 10001:8,10002:0,10003:9:link");
  anchor_.onControlMenuMic(menuAnswer(1, kCarol));
  EXPECT_EQ(status_.getMicStateInfo().currentLinkMicId, 0u);
  EXPECT_EQ(queueNow(), "queue 20001 10001:2,10002:0,10003:0");

  // Moving Carol up past Bob: the push does it, from the queue before the move, whether the
  // answer came before it or comes after.
  const QList<QueueMicUser_s> before = {queued(kAlice), queued(kBob), queued(kCarol)};
  anchor_.onControlMenuMic(menuAnswer(4, kCarol));
  EXPECT_EQ(queueNow(), "queue 20001 10001:2,10002:0,10003:0");
  anchor_.onNotifyMicControlMenu(menuNotice(4, kCarol, before));
  EXPECT_EQ(queueNow(), "queue 20001 10001:2,10003:0,10002:0");
  queueIs({{kAlice, 2}, {kBob, 0}, {kCarol, 0}});
  anchor_.onNotifyMicControlMenu(menuNotice(4, kCarol, before));
  anchor_.onControlMenuMic(menuAnswer(4, kCarol));
  EXPECT_EQ(queueNow(), "queue 20001 10001:2,10003:0,10002:0");

  // Removing the partner ends the link and his player.
  anchor_.onControlMenuMic(menuAnswer(0, kCarol));
  players_.createPlayer(kCarol, kLinkerWindow, {});
  anchor_.onControlMenuMic(menuAnswer(6, kCarol));
  EXPECT_EQ(queueNow(), "queue 20001 10001:2,10002:0");
  EXPECT_EQ(players_.getPlayer(kCarol), nullptr);
  EXPECT_TRUE(players_.hasHost()) << "another user's removal leaves the host";
  EXPECT_FALSE(anchor_.isHeartBeating());

  // Removing himself closes his media and resets his role.
  take();
  anchor_.onControlMenuMic(menuAnswer(6, kAlice));
  EXPECT_FALSE(players_.hasHost());
  EXPECT_EQ(take("room"), (QStringList{"room hide-anchor"}));
  EXPECT_TRUE(take("ui").contains("ui stack 0 0"));
}

// A user added from the menu answer gets one entry, even when the room does not list him.
TEST_F(AnchorTest, AddingToTheQueueMakesOneEntryEvenWithoutAnAudienceRecord) {
  SHOW_USER_INFO bob;
  bob.userId = kBob;
  bob.nickName = QStringLiteral(" Bob ");
  bob.manageLevel = 1;
  room_.audience.insert(kBob, bob);
  anchor_.onControlMenuMic(menuAnswer(8, kBob));
  anchor_.onControlMenuMic(menuAnswer(8, kBob));
  anchor_.onControlMenuMic(menuAnswer(8, kCarol));
  anchor_.onNotifyMicControlMenu([] {
    carried::MicControlMenuNotify_s notice;
    notice.record.to_uid = 10004;
    notice.record.channel_id = kRoom;
    notice.record.action_ = 8;
    notice.entries = {queued(kAlice), queued(kBob, "Bob"), queued(kCarol)};
    return notice;
  }());
  MicUserList queue;
  status_.getMicUserList(queue);
  ASSERT_EQ(queue.users.size(), 3) << "a notice adds nobody";
  MicUserList before;
  EXPECT_EQ(queue.users[1].uid, kBob);
  EXPECT_EQ(queue.users[2].uid, kCarol);
  anchor_.onControlMenuMic(menuAnswer(8, kCarol));
  status_.getMicUserList(before);
  EXPECT_EQ(before.users.size(), 3);

  // Straight from the answers: the listed user's name, the unlisted one's number.
  queueIs({{kAlice, 0}});
  anchor_.onControlMenuMic(menuAnswer(8, kBob));
  anchor_.onControlMenuMic(menuAnswer(8, kCarol));
  status_.getMicUserList(queue);
  ASSERT_EQ(queue.users.size(), 3);
  EXPECT_EQ(queue.users[1].calias, QStringLiteral("Bob"));
  EXPECT_EQ(queue.users[1].channelManageLevel, 1);
  EXPECT_EQ(queue.users[2].uid, kCarol);
  EXPECT_EQ(queue.users[2].calias, QStringLiteral("10003"));
}

TEST_F(AnchorTest, AFreeVoiceChangeIsHeardOnlyWhenTheChangedUserAskedAndIsQueued) {
  const auto notice = [](quint64 from, QList<quint64> ids) {
    carried::VoiceUserChangedNotify_s n;
    n.record.from_user_id = from;
    n.record.channel_id = kRoom;
    n.entries = ids;
    return n;
  };
  const struct {
    const char* what;
    QList<quint64> before;
    quint64 from;
    QList<quint64> after;
    std::vector<std::string> engine;
    QString queue;
  } rows[] = {
      {"Bob starts", {}, kBob, {kBob}, {"Vy_groupChatAction 1 10002"}, "queue 20001 10001:2,10002:2"},
      {"Bob stops", {kBob, kCarol}, kBob, {kCarol}, {"Vy_groupChatAction 2 10002"}, "queue 20001 10001:2,10002:0"},
      {"as many as before", {kBob}, kCarol, {kCarol}, {}, "queue 20001 10001:2,10002:0"},
      {"the change is not the sender's", {}, kCarol, {kBob}, {}, "queue 20001 10001:2,10002:0"},
      {"Carol is not queued", {}, kCarol, {kCarol}, {}, "queue 20001 10001:2,10002:0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    MicIdList speakers;
    speakers.userIds = row.before;
    status_.setMicIdList(speakers);
    queueIs({{kAlice, 2}, {kBob, 0}});
    calls();
    anchor_.onNotifyVoiceUserChanged(notice(row.from, row.after));
    EXPECT_EQ(calls(), row.engine);
    EXPECT_EQ(queueNow(), row.queue);
    EXPECT_EQ(status_.getMicIdList().userIds, row.after);
  }
}

// A ban of another anchor is not his; his own makes him leave with the prompt.
TEST_F(AnchorTest, OnlyABanNamingHimMakesHimLeave) {
  ForbidAnchorMicNotify_s ban{};
  ban.anchor_id = kCarol;
  std::snprintf(ban.calias, sizeof ban.calias, "Carol");
  std::snprintf(ban.cause, sizeof ban.cause, "spam");
  ban.duration = 30;
  anchor_.onNotifyForbidAnchorMic(ban);
  EXPECT_EQ(take(), QStringList());
  ban.anchor_id = kAlice;
  std::snprintf(ban.calias, sizeof ban.calias, "Alice");
  anchor_.onNotifyForbidAnchorMic(ban);
  EXPECT_EQ(take(),
            (QStringList{"room queue 3 1",
                         "ui prompt 尊敬的客户Alice您好，由于[spam]，你已被管理员禁播30分钟。如有异议，请联系客服。"}));

  ForbidChannelMicNotify_s closed{};
  closed.channelid = 20002;
  closed.duration = 10;
  std::snprintf(closed.cause, sizeof closed.cause, "noise");
  anchor_.onNotifyForbidChannelMic(closed);
  EXPECT_EQ(take(), QStringList()) << "another room's";
  closed.channelid = kRoom;
  anchor_.onNotifyForbidChannelMic(closed);
  EXPECT_EQ(take(), (QStringList{"room menu 5 10001",
                                 "ui prompt 由于[noise]，此房间[20001]已被管理员禁播10分钟。如有异议，请联系客服。"}));
}

// Leaving the microphone tears his hosting down; when the room is being closed it also leaves
// the media room and takes the group chat down.
TEST_F(AnchorTest, LeavingTheMicrophoneEndsHisHostingAndWithTheRoomTheGroupChat) {
  players_.createGroupChat(kGroupWindow);
  players_.setGroupMicName("vy:mic:tone:440");
  ASSERT_TRUE(players_.createGroupSpeaker());
  hosting();
  queueIs({{kAlice, 2}, {kBob, 0}});
  anchor_.onControlMicQueue(queueAnswer(3, 1));
  EXPECT_FALSE(players_.hasHost());
  EXPECT_EQ(queueNow(), "queue 20001 10002:0");
  EXPECT_EQ(status_.getMicStateInfo().currentFirstUpMicId, 0u);
  EXPECT_EQ(take("room"), (QStringList{"room hide-anchor"}));
  const std::vector<std::string> all = calls();
  EXPECT_EQ(std::count(all.begin(), all.end(), "Vy_groupChatDestroy #1"), 0);

  hosting();
  queueIs({{kAlice, 2}});
  anchor_.closeRoomCloseMedia(kRoom);
  queueIs({{kAlice, 2}});
  calls();
  anchor_.onControlMicQueue(queueAnswer(3, 1));
  const std::vector<std::string> closed = calls();
  for (const char* step :
       {"Vy_leaveRoom 20001", "Vy_groupChatAction 3 0", "Vy_groupChatDestroySpeaker #1", "Vy_groupChatDestroy #1"})
    EXPECT_NE(std::find(closed.begin(), closed.end(), step), closed.end()) << step;
}

// The room pushes his leaving to everyone, him too, with the queue as it is after it: when the
// push comes before his answer the queue is empty already, and his hosting (the camera) ends all
// the same.
TEST_F(AnchorTest, HisLeavingPushedBeforeItsAnswerEndsHisHostingAllTheSame) {
  hosting();
  anchor_.onNotifyControlMic(queueNotice(kAlice, 3, 1, {}));
  take();
  anchor_.onControlMicQueue(queueAnswer(3, 1));
  EXPECT_FALSE(players_.hasHost());
  EXPECT_EQ(status_.getMicStateInfo().currentFirstUpMicId, 0u);
  EXPECT_EQ(take("room"), (QStringList{"room hide-anchor"}));
}

}  // namespace
