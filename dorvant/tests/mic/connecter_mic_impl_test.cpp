// The link-mic partner's role over the recording engine: he accepts or refuses, previews in
// the linker window, hosts in the link-mic layout as the server confirms his video and audio,
// stops hosting (and has his role picked again) whatever ends the link, and rebuilds after a
// media break or gives the link up.
#include "mic/connecter_mic_impl.h"
#include "mic_rig.h"

namespace {

using namespace mic_rig;

ControlMicQueueResponse_s queueAnswer(int type, int action, quint64 flag = 0) {
  ControlMicQueueResponse_s answer{};
  answer.process_flag = flag;
  answer.uid = kBob;
  answer.channel_id = kRoom;
  answer.type = type;
  answer.action = static_cast<uint64_t>(action);
  return answer;
}

class PartnerTest : public MicRig {
 protected:
  PartnerTest() {
    userIs(kBob);
    room_.anchor.anchorId = kAlice;
    stateIs(kAlice, 3, kBob, 0);
    queueIs({{kAlice, 8}, {kBob, 9}});
    QObject::connect(&hub_, &RoomMicModeSigSender::sig_resetCurUserRole, &receiver_, [this] { ++rolePicks_; });
    take();
  }
  ~PartnerTest() override { players_.destroyHost(); }

  // The engine's host calls without their prefix ("Create 0x20", "StartPreview #1").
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
  std::string queueText() { return queueNow().toStdString(); }

  int rolePicks_ = 0;
  ConnecterMicImpl partner_{roleParts()};
};

TEST_F(PartnerTest, AcceptRefuseAndPreview) {
  partner_.acceptLinkMic(true);
  EXPECT_EQ(take(), (QStringList{"ui player-control 1 1 开始视频 1 开始预览"}));
  partner_.acceptLinkMic(false);
  EXPECT_EQ(take(), (QStringList{"room menu 1 10002"}));

  partner_.clickPreview(true);
  EXPECT_EQ(hostCalls(), (QStringList{"Create 0x20", "Start #1", "StartPreview #1"})) << "in the linker window";
  EXPECT_EQ(take(), (QStringList{"ui player-control 1 1 开始视频 1 结束预览", "ui linker 1"}));
  partner_.clickPreview(false);
  EXPECT_EQ(hostCalls(), (QStringList{"StopPreview #1"}));
  EXPECT_EQ(take(), (QStringList{"ui linker 0", "ui player-control 1 1 开始视频 1 开始预览"}));
}

// His video answer: a host that cannot show him cancels the link and hides the linker; shown,
// the host takes the link-mic layout, and free voice gives way to his linked audio.
TEST_F(PartnerTest, HisVideoAnswerHostsInTheLinkMicLayoutOrCancelsTheLink) {
  const struct {
    const char* what;
    const char* failing;
    bool speaksFreely;
    QStringList room;
    int linkMedia;
  } rows[] = {
      {"no host", "Vy_hostCreate", false, {"room menu 1 10002"}, 0},
      {"no preview", "Vy_hostStartPreview", false, {"room menu 1 10002"}, 0},
      {"no video", "Vy_hostStartVideo", false, {"room menu 1 10002"}, 0},
      {"shown", "", false, {}, 1},
      {"shown while he speaks freely", "", true, {"room free-voice 1", "room queue 1 0"}, 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    players_.destroyHost();
    engine_.startOver();
    stateIs(kAlice, 3, kBob, 0);
    MicIdList speakers;
    if (row.speaksFreely) speakers.userIds = {kBob};
    status_.setMicIdList(speakers);
    if (*row.failing) engine_.setResult(row.failing, -1);
    take();
    partner_.onControlMicQueue(queueAnswer(0, 0));
    EXPECT_EQ(take("room"), row.room);
    const QStringList ui = take("ui");
    EXPECT_EQ(ui.last(),
              row.linkMedia ? QStringLiteral("ui player-control 1 1 结束视频 0 ") : QStringLiteral("ui linker 0"));
    EXPECT_EQ(status_.getMicStateInfo().linkIdMediaState, row.linkMedia);
    const std::vector<std::string> all = engine_.calls();
    const bool layout = std::find(all.begin(), all.end(), "Vy_hostSetConnectMic #1 1") != all.end();
    EXPECT_EQ(layout, row.linkMedia == 1) << "the link-mic layout once shown";
    EXPECT_EQ(players_.hasHost(), row.linkMedia == 1);
  }
  // Closing his video ends the hosting and the link; his role is picked again.
  calls();
  partner_.onControlMicQueue(queueAnswer(0, 1));
  EXPECT_FALSE(players_.hasHost());
  const MicStateInfo state = status_.getMicStateInfo();
  EXPECT_EQ(state.currentLinkMicId, 0u);
  EXPECT_FALSE(state.currentLinkMicMode);
  EXPECT_EQ(state.linkIdMediaState, 0);
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10002:0");
  EXPECT_EQ(rolePicks_, 1);
}

// His audio answers: what the host did shows; a failed start or stop keeps his entry and state.
TEST_F(PartnerTest, HisAudioAnswersShowOnlyWhatTheHostDid) {
  partner_.onControlMicQueue(queueAnswer(0, 0));
  ASSERT_TRUE(players_.hasHost());
  const struct {
    const char* what;
    int action;
    const char* failing;
    std::string queue;
    int linkMedia;
  } rows[] = {
      {"opened", 0, "", "queue 20001 10001:8,10002:8", 3},
      {"a failed stop keeps it", 1, "Vy_hostStopAudio", "queue 20001 10001:8,10002:8", 3},
      {"closed", 1, "", "queue 20001 10001:8,10002:9", 1},
      {"a failed start keeps it off", 0, "Vy_hostStartAudio", "queue 20001 10001:8,10002:9", 1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    engine_.setResult("Vy_hostStopAudio", 0);
    engine_.setResult("Vy_hostStartAudio", 0);
    if (*row.failing) engine_.setResult(row.failing, -1);
    partner_.onControlMicQueue(queueAnswer(1, row.action));
    EXPECT_EQ(queueText(), row.queue);
    EXPECT_EQ(status_.getMicStateInfo().linkIdMediaState, row.linkMedia);
  }
  EXPECT_TRUE(logged("ConnecterMicImpl::responseOpenAudio()-->Open Audio Failed!"));
  EXPECT_TRUE(logged("ConnecterMicImpl::responseCloseAudio()-->Close Audio Failed!"));
}

// A media break: while the first microphone shows no video the link is given up; otherwise
// his host is made anew in the host window, in the link-mic layout, each step able to end it.
TEST_F(PartnerTest, ARebuildMakesHisHostAnewOrGivesTheLinkUp) {
  const QStringList givenUp = {"room queue 1 1", "room queue 0 1", "room menu 1 10002"};
  const std::string madeAnew = "Vy_hostCreate 0x10 \"vy:cam:yuy2:480x360@30:id=10001\" \"vy:mic:tone:440\" -1 0";
  const struct {
    const char* what;
    int firstMedia;
    const char* failing;
    QStringList room;
    bool hostMade;
  } rows[] = {
      {"the first microphone sends audio alone", 2, "", givenUp, false},
      {"rebuilt", 3, "", {"room connected 1"}, true},
      {"his preview does not stop", 3, "Vy_hostStopPreview", givenUp, false},
      {"the room is not left", 3, "Vy_leaveRoom", givenUp, false},
      {"the server does not close", 3, "Vy_serverClose", givenUp, false},
      {"no connection", 3, "Vy_serverConnect", QStringList{"room connected 0"} + givenUp, false},
      {"the room is not entered", 3, "Vy_enterRoom", QStringList{"room connected 1"} + givenUp, false},
      {"no new host", 3, "Vy_hostCreate", QStringList{"room connected 1"} + givenUp, true},
      {"no new video", 3, "Vy_hostStartVideo", QStringList{"room connected 1"} + givenUp, true},
      {"the layout fails: it goes on", 3, "Vy_hostSetConnectMic", {"room connected 1"}, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    players_.destroyHost();
    engine_.startOver();
    stateIs(kAlice, 3, kBob, 0);
    partner_.onControlMicQueue(queueAnswer(0, 0));
    partner_.onControlMicQueue(queueAnswer(1, 0));
    stateIs(kAlice, row.firstMedia, kBob, 3);
    media_.setInRoom(kRoom, true);
    calls();
    take();
    if (*row.failing) engine_.setResult(row.failing, -1);
    partner_.mediaNetbroken();
    EXPECT_EQ(take("room"), row.room);
    const std::vector<std::string> all = calls();
    EXPECT_EQ(std::find(all.begin(), all.end(), madeAnew) != all.end(), row.hostMade) << "in the host window";
    if (row.room == QStringList{"room connected 1"}) {
      EXPECT_NE(std::find(all.begin(), all.end(), "Vy_hostSetConnectMic #2 1"), all.end()) << "the link-mic layout";
      EXPECT_NE(std::find(all.begin(), all.end(), "Vy_hostStartAudio #2"), all.end()) << "his audio back";
    }
  }
}

// Whatever ends the link stops his hosting: the link cancelled, his removal, the queue cleared,
// the first microphone leaving; another user's removal leaves it.
TEST_F(PartnerTest, WhateverEndsTheLinkStopsHisHosting) {
  const auto menu = [](int action, quint64 target) {
    carried::MicControlMenuNotify_s notice;
    notice.record.to_uid = target;
    notice.record.channel_id = kRoom;
    notice.record.action_ = static_cast<uint32_t>(action);
    notice.entries = {queued(kAlice), queued(kBob), queued(kCarol)};
    return notice;
  };
  const struct {
    const char* what;
    std::function<void(ConnecterMicImpl&)> act;
    bool stops;
    std::string queue;
  } rows[] = {
      {"the link cancelled", [&](ConnecterMicImpl& p) { p.onNotifyMicControlMenu(menu(1, kBob)); }, true,
       "queue 20001 10001:0,10002:0,10003:0"},
      {"he is removed",
       [&](ConnecterMicImpl& p) {
         ControlMenuMicResponse_s answer{};
         answer.to_uid = kBob;
         answer.channel_id = kRoom;
         answer.action = 6;
         p.onControlMenuMic(answer);
       },
       true, "queue 20001 10001:0"},
      // His own entry leaves the link's look (9 becomes 0) with anyone's removal.
      {"Carol is removed", [&](ConnecterMicImpl& p) { p.onNotifyMicControlMenu(menu(6, kCarol)); }, false,
       "queue 20001 10001:9,10002:0:link"},
      {"the queue cleared", [&](ConnecterMicImpl& p) { p.onNotifyMicControlMenu(menu(5, kAlice)); }, true, "queue 0 "},
      {"the first microphone leaves",
       [&](ConnecterMicImpl& p) {
         carried::ControlMicNotify_s notice;
         notice.record.uid = kAlice;
         notice.record.channnel_id = kRoom;
         notice.record.type = 3;
         notice.record.action = 1;
         notice.entries = {queued(kBob), queued(kCarol)};
         p.onNotifyControlMic(notice);
       },
       true, "queue 20001 10002:0,10003:0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    players_.destroyHost();
    stateIs(kAlice, 1, kBob, 0);
    queueIs({{kAlice, 9}, {kBob, 9}});
    partner_.onControlMicQueue(queueAnswer(0, 0));
    ASSERT_TRUE(players_.hasHost());
    rolePicks_ = 0;
    take();
    row.act(partner_);
    EXPECT_EQ(!players_.hasHost(), row.stops);
    EXPECT_EQ(rolePicks_, row.stops ? 1 : 0);
    EXPECT_EQ(status_.getMicStateInfo().currentLinkMicId, row.stops ? 0u : kBob);
    EXPECT_EQ(queueText(), row.queue);
  }
}

// Leaving the room closes his host, the link and the room's media; logging out the same.
TEST_F(PartnerTest, ClosingTakesHisHostAndTheRoomsMedia) {
  partner_.onControlMicQueue(queueAnswer(0, 0));
  players_.createPlayer(kAlice, kHostWindow, {});
  media_.setInRoom(kRoom, true);
  calls();
  partner_.closeRoomCloseMedia(kRoom);
  EXPECT_TRUE(partner_.isClosing());
  EXPECT_FALSE(players_.hasHost());
  EXPECT_EQ(players_.getPlayer(kAlice), nullptr);
  const std::vector<std::string> all = calls();
  EXPECT_NE(std::find(all.begin(), all.end(), "Vy_leaveRoom 20001"), all.end());
}

// His own move, as a manager: the room's push moves the queue it carries, whether his answer
// came before it or comes after.
TEST_F(PartnerTest, HisMoveIsAppliedOnceWhicheverOfAnswerAndPushComesFirst) {
  constexpr quint64 kDave = 10004;
  const QList<QueueMicUser_s> before = {queued(kAlice), queued(kBob), queued(kCarol), queued(kDave)};
  const char* const moved = "queue 20001 10001:8,10002:0:link,10004:0,10003:0";
  partner_.onControlMenuMic(menuAnswer(4, kDave));
  partner_.onNotifyMicControlMenu(menuNotice(4, kDave, before));
  EXPECT_EQ(queueText(), moved);
  partner_.onNotifyMicControlMenu(menuNotice(4, kDave, before));
  partner_.onControlMenuMic(menuAnswer(4, kDave));
  EXPECT_EQ(queueText(), moved);
}

}  // namespace
