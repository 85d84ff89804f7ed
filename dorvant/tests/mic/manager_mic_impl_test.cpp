// A manager's role over the recording engine: a listener as the audience is (the listener's
// tables cover what they share), whose own answers steer the queue and whose views follow
// what a manager sees.
#include "mic/manager_mic_impl.h"
#include "mic/audience_mic_impl.h"
#include "mic_rig.h"

namespace {

using namespace mic_rig;

constexpr quint64 kDave = 10004;

ControlMenuMicResponse_s menuAnswer(int action, quint64 target) {
  ControlMenuMicResponse_s answer{};
  answer.to_uid = target;
  answer.channel_id = kRoom;
  answer.action = static_cast<uint32_t>(action);
  return answer;
}

class ManagerTest : public MicRig {
 protected:
  ManagerTest() {
    userIs(kDave, 4);
    room_.anchor.anchorId = kAlice;
    stateIs(kAlice, 3);
    queueIs({{kAlice, 2}, {kBob, 0}});
    take();
  }
  ~ManagerTest() override { players_.destroyAllPlayers(); }
  std::string queueText() { return queueNow().toStdString(); }

  ManagerMicImpl manager_{roleParts()};
};

// Where a manager's views differ from the audience's, the same record on both roles.
TEST_F(ManagerTest, TheViewsFollowWhatAManagerSees) {
  const auto started = [](quint64 anchor) {
    AnchorMicStartedNotify_s push{};
    push.user_id = anchor;
    return push;
  };
  const struct {
    const char* what;
    std::function<void(ListenerMicImpl&)> act;
    const char* audience;  // a line the audience's views get, or ""
    const char* manager;   // the manager's instead
  } rows[] = {
      {"someone grabs the empty microphone",
       [](ListenerMicImpl& r) { r.onNotifyControlMic(queueNotice(kBob, 3, 0, {queued(kBob)})); }, "",
       "ui control-before 1"},
      {"the time runs again", [](ListenerMicImpl& r) { r.onNotifyControlMic(queueNotice(kAlice, 4, 1, {})); }, "",
       "ui time-label 1 0 0"},
      {"he is put first as a star anchor", [&](ListenerMicImpl& r) { r.onNotifyAnchorMicStarted(started(kDave)); },
       "ui player-control 1 1 开始视频 1 开始预览", "ui stack 0 1"},
  };
  room_.user.anchorType = 2;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    for (const bool isManager : {false, true}) {
      stateIs(kAlice, 3);
      queueIs({{kAlice, 2}, {kBob, 0}});
      take();
      std::unique_ptr<ListenerMicImpl> role;
      if (isManager)
        role = std::make_unique<ManagerMicImpl>(roleParts());
      else
        role = std::make_unique<AudienceMicImpl>(roleParts());
      row.act(*role);
      const QStringList ui = take("ui");
      const char* expected = isManager ? row.manager : row.audience;
      const char* other = isManager ? row.audience : row.manager;
      if (*expected) {
        EXPECT_TRUE(ui.contains(QString::fromUtf8(expected))) << ui.join(" | ").toStdString();
      }
      if (*other) {
        EXPECT_FALSE(ui.contains(QString::fromUtf8(other))) << ui.join(" | ").toStdString();
      }
    }
  }
  // His voice button is a manager's.
  AudienceMicImpl audience(roleParts());
  take();
  audience.onNotifySetChannelInfo();
  const QStringList audienceUi = take("ui");
  manager_.onNotifySetChannelInfo();
  EXPECT_EQ(take("ui").size(), audienceUi.size());
}

// His own menu answers: adding queues the user once (by number when the room does not list
// him), the push of it goes on the microphone only for the one added alone; a link to himself
// without a star is cancelled; a clean-up empties everything.
TEST_F(ManagerTest, HisMenuAnswersSteerTheQueue) {
  SHOW_USER_INFO carol;
  carol.userId = kCarol;
  carol.nickName = QStringLiteral(" Carol ");
  room_.audience.insert(kCarol, carol);
  manager_.onControlMenuMic(menuAnswer(8, kCarol));
  manager_.onControlMenuMic(menuAnswer(8, kCarol));
  manager_.onControlMenuMic(menuAnswer(8, 10009));
  MicUserList queue;
  status_.getMicUserList(queue);
  ASSERT_EQ(queue.users.size(), 4);
  EXPECT_EQ(queue.users[2].calias, QStringLiteral("Carol"));
  EXPECT_EQ(queue.users[3].calias, QStringLiteral("10009"));
  EXPECT_EQ(take("room"), QStringList());

  room_.user.anchorType = 1;
  manager_.onControlMenuMic(menuAnswer(0, kDave));
  EXPECT_EQ(take("room"), (QStringList{"room menu 1 10004"})) << "no star: he unlinks himself";
  manager_.onControlMenuMic(menuAnswer(1, kDave));
  EXPECT_FALSE(status_.getMicStateInfo().currentLinkMicMode);

  // A move is the room's push to make (ListenerQueueTest): his answer to it changes nothing.
  manager_.onControlMenuMic(menuAnswer(2, 10009));
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10002:0,10003:0,10009:0");

  players_.createPlayer(kAlice, kHostWindow, {});
  manager_.onControlMenuMic(menuAnswer(5, kAlice));
  EXPECT_EQ(queueText(), "queue 0 ");
  EXPECT_EQ(players_.getPlayer(kAlice), nullptr);
  EXPECT_EQ(take("room"), (QStringList{"room hide-anchor"}));
}

// His own grab: queued once and, alone, on the microphone; a queue control he sent comes
// back as his answer and sets the room's mode, hold and ban.
TEST_F(ManagerTest, HisQueueAnswers) {
  queueIs({});
  ControlMicQueueResponse_s grab{};
  grab.uid = kDave;
  grab.channel_id = kRoom;
  grab.type = 3;
  grab.action = 0;
  manager_.onControlMicQueue(grab);
  EXPECT_EQ(queueText(), "queue 20001 10004:0");
  EXPECT_EQ(take("room"), (QStringList{"room queue 3 2"}));
  const struct {
    int type, action;
    std::function<bool(const MicStateInfo&)> check;
  } rows[] = {
      {2, 0, [](const MicStateInfo& s) { return s.currentMicMode == 0; }},
      {4, 0, [](const MicStateInfo& s) { return s.controlMicState; }},
      {4, 1, [](const MicStateInfo& s) { return !s.controlMicState; }},
      {5, 0, [](const MicStateInfo& s) { return s.forbidMicState; }},
      {5, 1, [](const MicStateInfo& s) { return !s.forbidMicState; }},
  };
  for (const auto& row : rows) {
    ControlMicQueueResponse_s answer = grab;
    answer.type = row.type;
    answer.action = static_cast<uint64_t>(row.action);
    manager_.onControlMicQueue(answer);
    EXPECT_TRUE(row.check(status_.getMicStateInfo())) << row.type << " " << row.action;
  }
}

// His media: the players with his log lines, his own speaker in free voice, a failed manual
// reopen shows play stack 4, a failed rebuild after a break too, a successful one not.
TEST_F(ManagerTest, HisPlayersSpeakerAndReopen) {
  engine_.setResult("Vy_playerCreate", -1);
  EXPECT_EQ(manager_.makePlayers(), 1);
  EXPECT_TRUE(logged("ManagerMicImpl::createPlayerMedia()-->playerStart Failed!"));
  take();
  manager_.manualReOpenMedia();
  EXPECT_EQ(take("ui").last(), QStringLiteral("ui stack 4 0"));
  engine_.setResult("Vy_playerCreate", 0);
  manager_.manualReOpenMedia();
  EXPECT_FALSE(take("ui").contains(QStringLiteral("ui stack 4 0")));

  players_.createGroupChat(kGroupWindow);
  calls();
  carried::RequestFreeVoiceResponse_s own;
  own.record.channel_id = kRoom;
  own.entries = {kDave};
  queueIs({{kAlice, 2}, {kDave, 0}});
  manager_.onRequestFreeVoice(own);
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10004:2");
  const std::vector<std::string> started = calls();
  EXPECT_NE(std::find_if(started.begin(), started.end(),
                         [](const std::string& c) { return c.rfind("Vy_groupChatStartSpeaker", 0) == 0; }),
            started.end());

  media_.setInRoom(kRoom, true);
  take();
  manager_.mediaNetbroken();
  EXPECT_EQ(take("room"), (QStringList{"room connected 1", "room mic-state 10004 20001"}));
  EXPECT_FALSE(take("ui").contains(QStringLiteral("ui stack 4 0")));
  engine_.setResult("Vy_serverConnect", -1);
  manager_.mediaNetbroken();
  EXPECT_EQ(take("ui").last(), QStringLiteral("ui stack 4 0"));
}

}  // namespace
