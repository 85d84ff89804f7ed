// A listener's queue, link and free voice over the recording engine: the room's queue and menu
// notices rebuild the queue and then act, his own answers act, users leave or are removed from
// the queue, the link is offered and ended, the queue cleared, and free voice is asked for,
// listened to and followed.
#include "mic/audience_mic_impl.h"
#include "mic/manager_mic_impl.h"
#include "mic_rig.h"

#include <QRegularExpression>

#include <tuple>

namespace {

using namespace mic_rig;

constexpr quint64 kDave = 10004;

ControlMicQueueResponse_s queueAnswer(quint64 user, int type, int action, quint64 flag = 0, quint64 channel = kRoom) {
  ControlMicQueueResponse_s answer{};
  answer.process_flag = flag;
  answer.uid = user;
  answer.channel_id = channel;
  answer.type = type;
  answer.action = static_cast<uint64_t>(action);
  return answer;
}

template <typename Record>
Record speakersRecord(quint64 from, QList<quint64> ids, quint32 result = 0) {
  Record record;
  record.record.result = result;
  record.record.channel_id = kRoom;
  record.entries = ids;
  if constexpr (std::is_same_v<Record, carried::VoiceUserChangedNotify_s>) record.record.from_user_id = from;
  return record;
}

class ListenerQueueTest : public MicRig {
 protected:
  ListenerQueueTest() {
    userIs(kBob);
    room_.anchor.anchorId = kAlice;
    players_.createGroupChat(kGroupWindow);
    players_.createGroupSpeaker();
    calls();
  }
  ~ListenerQueueTest() override { players_.destroyAllPlayers(); }

  void speakersAre(QList<quint64> ids) {
    MicIdList speakers;
    speakers.channelIdLow = static_cast<int>(kRoom);
    speakers.userIds = ids;
    status_.setMicIdList(speakers);
  }
  // The engine's calls of the group chat and the players without their handles, the device
  // scans left out.
  std::vector<std::string> mediaCalls() {
    std::vector<std::string> out;
    for (const std::string& call : calls())
      if (call.rfind("Vy_groupChat", 0) == 0 || call.rfind("Vy_player", 0) == 0)
        out.push_back(QString::fromStdString(call).remove(QRegularExpression(" #\\d+")).toStdString());
    return out;
  }
  // The queue as text, so a failure shows it.
  std::string queueText() { return queueNow().toStdString(); }
  static bool uiHas(const QStringList& ui, const char* line) {
    return ui.contains(QStringLiteral("ui ") + QString::fromUtf8(line));
  }

  AudienceMicImpl audience_{roleParts()};
};

// A queue notice rebuilds the queue (free-voice speakers shown as speaking) and then acts by
// type and action on its sender.
TEST_F(ListenerQueueTest, QueueNoticesRebuildThenActByTypeAndAction) {
  const QList<QueueMicUser_s> three = {queued(kAlice), queued(kBob), queued(kCarol)};
  const struct {
    const char* what;
    int type, action;
    quint64 sender;
    QList<QueueMicUser_s> users;
    std::function<void(const QStringList& ui)> check;
  } rows[] = {
      {"open video of the first microphone", 0, 0, kAlice, three,
       [this](const QStringList& ui) {
         EXPECT_NE(players_.getPlayer(kAlice), nullptr);
         EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 1);
         EXPECT_TRUE(uiHas(ui, "stack 2 0"));
         EXPECT_TRUE(uiHas(ui, "tools 2 1"));
       }},
      {"open audio of the first microphone without a player: her voice alone plays", 1, 0, kAlice, three,
       [this](const QStringList& ui) {
         EXPECT_NE(players_.getPlayer(kAlice), nullptr);
         EXPECT_EQ(status_.getMicStateInfo().firstIdMediaState, 2);
         EXPECT_TRUE(uiHas(ui, "stack 3 0"));
       }},
      {"open audio of another without a player changes nothing", 1, 0, kCarol, three,
       [this](const QStringList&) { EXPECT_EQ(status_.getMicStateInfo().linkIdMediaState, 0); }},
      {"chairman mode", 2, 1, kAlice, three,
       [this](const QStringList& ui) {
         EXPECT_EQ(status_.getMicStateInfo().currentMicMode, 1);
         EXPECT_TRUE(uiHas(ui, "mode 1"));
       }},
      {"a mode no one knows", 2, 3, kAlice, three,
       [this](const QStringList&) { EXPECT_EQ(status_.getMicStateInfo().currentMicMode, 2); }},
      {"a grab with three queued leaves the first", 3, 0, kCarol, three,
       [this](const QStringList&) { EXPECT_EQ(status_.getMicStateInfo().currentFirstUpMicId, kAlice); }},
      {"a grab of the only one queued makes him first",
       3,
       0,
       kCarol,
       {queued(kCarol)},
       [this](const QStringList&) { EXPECT_EQ(status_.getMicStateInfo().currentFirstUpMicId, kCarol); }},
      {"going on the microphone does nothing", 3, 2, kCarol, three, [](const QStringList&) {}},
      {"the time held", 4, 0, kAlice, three,
       [this](const QStringList&) { EXPECT_TRUE(status_.getMicStateInfo().controlMicState); }},
      {"grabbing forbidden", 5, 0, kAlice, three,
       [this](const QStringList& ui) {
         EXPECT_TRUE(status_.getMicStateInfo().forbidMicState);
         EXPECT_TRUE(std::any_of(ui.begin(), ui.end(), [](const QString& l) { return l.startsWith("ui grab"); }));
       }},
      {"an unknown type", 6, 0, kAlice, three, [](const QStringList&) {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    stateIs(kAlice, 0);
    speakersAre({kCarol});
    take();
    audience_.onNotifyControlMic(queueNotice(row.sender, row.type, row.action, row.users));
    ASSERT_TRUE(waitUntil([&] { return !audience_.awaitingStream(row.sender); })) << "his stream is on the server";
    const QStringList ui = take("ui");
    ASSERT_FALSE(ui.isEmpty());
    EXPECT_TRUE(ui.first().startsWith(QLatin1String("ui queue 20001 "))) << "the queue is stored first";
    EXPECT_EQ(take("room"), QStringList());
    row.check(ui);
    players_.destroyAllPlayers();
  }
  // A speaker queued shows as speaking; another channel's notice is not ours.
  stateIs(kAlice, 3);
  speakersAre({kCarol});
  audience_.onNotifyControlMic(queueNotice(kAlice, 3, 2, three));
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10002:0,10003:2");
  take();
  audience_.onNotifyControlMic(queueNotice(kAlice, 2, 0, {queued(kCarol)}, kRoom + 1));
  EXPECT_EQ(take(), QStringList());
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10002:0,10003:2");
}

// A menu notice rebuilds the queue (nobody but the first and the partner speaking) and acts on
// its target.
TEST_F(ListenerQueueTest, MenuNoticesRebuildThenActOnTheTarget) {
  const QList<QueueMicUser_s> four = {queued(kAlice), queued(kBob), queued(kCarol), queued(kDave)};
  const struct {
    const char* what;
    int action;
    quint64 target;
    std::string queue;
    QStringList room;
  } rows[] = {
      {"link Carol, who speaks", 0, kCarol, "queue 20001 10001:8,10002:0,10003:8:link,10004:0", {}},
      {"cancel a link nobody has", 1, kCarol, "queue 20001 10001:2,10002:0,10003:0,10004:0", {}},
      {"Dave to microphone 2", 2, kDave, "queue 20001 10001:2,10004:0,10002:0,10003:0", {}},
      {"Bob down", 3, kBob, "queue 20001 10001:2,10003:0,10002:0,10004:0", {}},
      {"Dave up", 4, kDave, "queue 20001 10001:2,10002:0,10004:0,10003:0", {}},
      {"clear", 5, kAlice, "queue 0 ", {"room hide-anchor"}},
      {"remove Carol", 6, kCarol, "queue 20001 10001:2,10002:0,10004:0", {}},
      {"more time", 7, kAlice, "queue 20001 10001:2,10002:0,10003:0,10004:0", {}},
      {"Dave added: not Bob", 8, kDave, "queue 20001 10001:2,10002:0,10003:0,10004:0", {}},
      {"an unknown action", 9, kDave, "queue 20001 10001:2,10002:0,10003:0,10004:0", {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    stateIs(kAlice, 3);
    speakersAre({kCarol});
    take();
    audience_.onNotifyMicControlMenu(menuNotice(row.action, row.target, four));
    EXPECT_EQ(queueText(), row.queue);
    EXPECT_EQ(take("room"), row.room);
  }
  // Added alone: he goes on the microphone; added beside others, or another one: nothing.
  for (const auto& [users, target, sent] :
       {std::tuple<QList<QueueMicUser_s>, quint64, bool>{{queued(kBob)}, kBob, true},
        {{queued(kAlice), queued(kBob)}, kBob, false},
        {{queued(kCarol)}, kCarol, false},
        {{}, kBob, false}}) {
    take();
    audience_.onNotifyMicControlMenu(menuNotice(8, target, users));
    EXPECT_EQ(take("room"), sent ? QStringList{"room queue 3 2"} : QStringList());
  }
  // More time only while the time runs.
  stateIs(kAlice, 3);
  take();
  audience_.onNotifyMicControlMenu(menuNotice(7, kAlice, four));
  EXPECT_TRUE(take("ui").contains("ui add-time"));
  MicStateInfo held = status_.getMicStateInfo();
  held.controlMicState = true;
  status_.setMicStateInfo(held);
  audience_.onNotifyMicControlMenu(menuNotice(7, kAlice, four));
  EXPECT_FALSE(take("ui").contains("ui add-time"));
}

// Dave, a manager, moves Carol: the room answers him and pushes the move to everyone, him too,
// with the queue as it stood before. Whichever comes first, the move is applied once.
TEST_F(ListenerQueueTest, AManagersMoveIsAppliedOnceWhicheverOfAnswerAndPushComesFirst) {
  userIs(kDave, 4);
  ManagerMicImpl manager{roleParts()};
  const QList<QueueMicUser_s> before = {queued(kAlice), queued(kBob), queued(kDave), queued(kCarol)};
  const struct {
    int action;
    quint64 target;
    const char* moved;
  } moves[] = {
      {2, kCarol, "queue 20001 10001:2,10003:0,10002:0,10004:0"},
      {3, kBob, "queue 20001 10001:2,10004:0,10002:0,10003:0"},
      {4, kCarol, "queue 20001 10001:2,10002:0,10003:0,10004:0"},
  };
  for (const auto& move : moves) {
    for (const bool pushFirst : {false, true}) {
      SCOPED_TRACE(testing::Message() << "action " << move.action << (pushFirst ? ", push first" : ", answer first"));
      stateIs(kAlice, 2);
      queueIs({{kAlice, 2}, {kBob, 0}, {kDave, 0}, {kCarol, 0}});
      if (pushFirst) manager.onNotifyMicControlMenu(menuNotice(move.action, move.target, before));
      manager.onControlMenuMic(menuAnswer(move.action, move.target));
      if (!pushFirst) manager.onNotifyMicControlMenu(menuNotice(move.action, move.target, before));
      EXPECT_EQ(queueText(), move.moved);
    }
  }
}

// His own answers: refused or another channel's change nothing; grabbing puts him in the queue
// once and, alone there, on the microphone.
TEST_F(ListenerQueueTest, OwnAnswersAreCheckedAndAGrabQueuesHimOnce) {
  room_.user.nickName = QStringLiteral(" Bob ");
  queueIs({});
  audience_.onControlMicQueue(queueAnswer(kBob, 3, 0, 1));
  audience_.onControlMicQueue(queueAnswer(kBob, 3, 0, 0, kRoom + 1));
  audience_.onControlMicQueue(queueAnswer(kCarol, 3, 0));
  audience_.onControlMenuMic(menuAnswer(5, kBob, 1));
  EXPECT_EQ(queueText(), "queue 20001 ");
  EXPECT_TRUE(logged("AudienceMicImpl::onControlMicQueue()-->error,process_flag=1"));
  EXPECT_TRUE(logged("AudienceMicImpl::onControlMicQueue()-->channelID error,channel_id=20002,CurChannelID=20001"));
  EXPECT_TRUE(logged("AudienceMicImpl::responseRobMic()-->error,actUserInfo.m_nUserID != nUserID"));
  EXPECT_TRUE(logged("AudienceMicImpl::onControlMenuMic()-->error,process_flag=1"));
  EXPECT_EQ(take("room"), QStringList());

  audience_.onControlMicQueue(queueAnswer(kBob, 3, 0));
  audience_.onControlMicQueue(queueAnswer(kBob, 3, 0));
  MicUserList queue;
  status_.getMicUserList(queue);
  ASSERT_EQ(queue.users.size(), 1);
  EXPECT_EQ(queue.users[0].calias, QStringLiteral("Bob"));
  EXPECT_EQ(take("room"), (QStringList{"room queue 3 2", "room queue 3 2"}));

  // Behind others he waits.
  queueIs({{kAlice, 2}});
  audience_.onControlMicQueue(queueAnswer(kBob, 3, 0));
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10002:0");
  EXPECT_EQ(take("room"), QStringList());
}

// A user leaves the microphone (the notice carries the queue without him): a speaker stops
// being heard (he himself stops speaking), the anchor takes his players and the link with him,
// the partner his own player; whoever is first now goes on the microphone when it is the
// current user.
TEST_F(ListenerQueueTest, LeavingTheMicrophoneByWhoLeft) {
  const std::vector<std::string> bothPlayersGo = {"Vy_playerStopAudio", "Vy_playerStopVideo", "Vy_playerStop",
                                                  "Vy_playerDestroy",   "Vy_playerStopAudio", "Vy_playerStopVideo",
                                                  "Vy_playerStop",      "Vy_playerDestroy"};
  const struct {
    const char* what;
    quint64 leaving;
    QList<quint64> speakers;
    std::string queue;
    std::vector<std::string> media;
    QStringList room;
    quint64 first, link;
  } rows[] = {
      {"Bob himself, speaking",
       kBob,
       {kBob},
       "queue 20001 10001:8,10003:8:link,10004:0",
       {"Vy_groupChatStopSpeaker"},
       {},
       kAlice,
       kCarol},
      {"Dave, speaking",
       kDave,
       {kDave},
       "queue 20001 10001:8,10002:0,10003:8:link",
       {"Vy_groupChatAction 2 10004"},
       {},
       kAlice,
       kCarol},
      {"the anchor: Bob is first now",
       kAlice,
       {},
       "queue 20001 10002:0,10003:0,10004:0",
       bothPlayersGo,
       {"room hide-anchor", "room queue 3 2"},
       0,
       0},
      {"the partner",
       kCarol,
       {},
       "queue 20001 10001:2,10002:0,10004:0",
       {"Vy_playerStopAudio", "Vy_playerStopVideo", "Vy_playerStop", "Vy_playerDestroy"},
       {},
       kAlice,
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    stateIs(kAlice, 3, kCarol, 3);
    speakersAre(row.speakers);
    QList<QueueMicUser_s> left;
    for (quint64 user : {kAlice, kBob, kCarol, kDave})
      if (user != row.leaving) left << queued(user);
    for (quint64 user : {kAlice, kCarol}) {
      players_.createPlayer(user, kHostWindow, {});
      players_.startPlayer(user);
      players_.startPlayerAudio(user);
      players_.startPlayerVideo(user);
    }
    if (row.leaving == kBob) players_.startGroupSpeaker();
    calls();
    take();
    audience_.onNotifyControlMic(queueNotice(row.leaving, 3, 1, left));
    EXPECT_EQ(queueText(), row.queue);
    EXPECT_EQ(mediaCalls(), row.media);
    EXPECT_EQ(take("room"), row.room);
    const MicStateInfo state = status_.getMicStateInfo();
    EXPECT_EQ(state.currentFirstUpMicId, row.first);
    EXPECT_EQ(state.currentLinkMicId, row.link);
    // His own entry among the speakers goes with the room's change, not here.
    EXPECT_EQ(status_.isUserInVoiceList(row.leaving), row.leaving == kBob && !row.speakers.isEmpty());
    players_.destroyAllPlayers();
  }
}

// Removed from the queue: the anchor ends everything he sent, the partner his link, a speaker
// is no longer heard (the current user's speaker stops first).
TEST_F(ListenerQueueTest, RemovalByWhoIsRemoved) {
  const struct {
    const char* what;
    quint64 removed;
    std::string queue;
    std::vector<std::string> media;
    QStringList room;
    quint64 link;
  } rows[] = {
      {"the anchor",
       kAlice,
       "queue 20001 10002:2,10003:0,10004:2",
       {"Vy_playerDestroy", "Vy_playerDestroy"},
       {"room hide-anchor"},
       0},
      {"the partner", kCarol, "queue 20001 10001:2,10002:2,10004:2", {"Vy_playerDestroy"}, {}, 0},
      {"a speaker", kDave, "queue 20001 10001:8,10002:2,10003:9:link", {"Vy_groupChatAction 2 10004"}, {}, kCarol},
      {"Bob speaking",
       kBob,
       "queue 20001 10001:8,10003:9:link,10004:2",
       {"Vy_groupChatStopSpeaker", "Vy_groupChatAction 2 10002"},
       {},
       kCarol},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    stateIs(kAlice, 3, kCarol, 3);
    queueIs({{kAlice, 8}, {kBob, 2}, {kCarol, 9}, {kDave, 2}});
    MicUserList queue;
    status_.getMicUserList(queue);
    queue.users[2].linkFlag = true;
    status_.setMicUserList(queue);
    speakersAre({kBob, kDave});
    players_.startGroupSpeaker();
    players_.createPlayer(kAlice, kHostWindow, {});
    players_.createPlayer(kCarol, kLinkerWindow, {});
    calls();
    take();
    audience_.onControlMenuMic(menuAnswer(6, row.removed));
    EXPECT_EQ(queueText(), row.queue);
    EXPECT_EQ(mediaCalls(), row.media);
    EXPECT_EQ(take("room"), row.room);
    EXPECT_EQ(status_.getMicStateInfo().currentLinkMicId, row.link);
    players_.destroyAllPlayers();
    players_.stopGroupSpeaker();
  }
}

// One link at a time; the current user invited is asked only when he is a star anchor.
TEST_F(ListenerQueueTest, ALinkInvitationIsOneAtATimeAndAskedOfStarAnchorsAlone) {
  const struct {
    const char* what;
    bool linkedAlready;
    quint64 invited;
    int anchorType;
    QStringList room;
    bool asked;
    quint64 link;
  } rows[] = {
      {"someone is linked already", true, kBob, 2, {}, false, kDave},
      {"Carol", false, kCarol, 2, {}, false, kCarol},
      {"Bob, no star", false, kBob, 1, {"room menu 1 10002"}, false, kBob},
      {"Bob, a star", false, kBob, 2, {}, true, kBob},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    room_.user.anchorType = row.anchorType;
    stateIs(kAlice, 3, row.linkedAlready ? kDave : 0, 3);
    queueIs({{kAlice, 2}, {kBob, 0}, {kCarol, 0}, {kDave, 0}});
    MicUserList queue;
    status_.getMicUserList(queue);
    queue.users[3].linkFlag = row.linkedAlready;
    status_.setMicUserList(queue);
    take();
    audience_.onControlMenuMic(menuAnswer(0, row.invited));
    EXPECT_EQ(take("room"), row.room);
    EXPECT_EQ(take("ui").contains(QStringLiteral("ui ask-link 管理员邀请您和主播连麦")), row.asked);
    EXPECT_EQ(status_.getMicStateInfo().currentLinkMicId, row.link);
  }
  // He refuses: the link is cancelled; accepting is the partner role's.
  take();
  audience_.acceptLinkMic(false);
  audience_.acceptLinkMic(true);
  EXPECT_EQ(take("room"), (QStringList{"room menu 1 10002"}));
}

TEST_F(ListenerQueueTest, ALinkEndsWithThePartnersPlayerAndTheClearTakesEverything) {
  stateIs(kAlice, 3, kCarol, 3);
  queueIs({{kAlice, 8}, {kBob, 2}, {kCarol, 9}});
  speakersAre({kBob});
  players_.startGroupSpeaker();
  players_.createPlayer(kAlice, kHostWindow, {});
  players_.createPlayer(kCarol, kLinkerWindow, {});
  calls();
  take();
  audience_.onNotifyMicControlMenu(menuNotice(1, kCarol, {queued(kAlice), queued(kBob), queued(kCarol)}));
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10002:0,10003:0");
  EXPECT_EQ(mediaCalls(), std::vector<std::string>{"Vy_playerDestroy"});
  EXPECT_TRUE(take("ui").contains("ui linker 0"));
  EXPECT_FALSE(status_.getMicStateInfo().currentLinkMicMode);

  audience_.onControlMenuMic(menuAnswer(5, kBob));
  EXPECT_EQ(queueText(), "queue 0 ");
  EXPECT_TRUE(status_.getMicIdList().userIds.isEmpty());
  const std::vector<std::string> cleared = {"Vy_playerDestroy", "Vy_groupChatAction 3 0", "Vy_groupChatStopSpeaker"};
  EXPECT_EQ(mediaCalls(), cleared);
  const MicStateInfo state = status_.getMicStateInfo();
  EXPECT_EQ(state.currentFirstUpMicId, 0u);
  EXPECT_FALSE(state.controlMicState);
  EXPECT_EQ(take("room"), (QStringList{"room hide-anchor"}));
}

// His own leave resets the anchor display when he was first or the queue ends empty; while the
// room is being closed it also leaves the media room and the group chat.
TEST_F(ListenerQueueTest, HisOwnLeaveAndTheClosingRoom) {
  const struct {
    const char* what;
    std::initializer_list<std::pair<quint64, int>> queue;
    bool closing;
    QStringList room;
    std::vector<std::string> media;
  } rows[] = {
      {"behind Alice", {{kAlice, 2}, {kBob, 0}}, false, {}, {}},
      {"first and alone", {{kBob, 0}}, false, {"room hide-anchor", "room hide-anchor"}, {}},
      {"closing", {{kAlice, 2}, {kBob, 0}}, true, {}, {"Vy_groupChatAction 3 0", "Vy_groupChatDestroy"}},
      {"an empty queue", {}, false, {}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    AudienceMicImpl audience(roleParts());
    players_.createGroupChat(kGroupWindow);
    players_.createGroupSpeaker();
    queueIs(row.queue);
    if (row.closing) audience.closeRoomCloseMedia(kRoom);
    calls();
    take();
    audience.onControlMicQueue(queueAnswer(kBob, 3, 1));
    EXPECT_FALSE(status_.isUserInMicList(kBob));
    EXPECT_EQ(take("room"), row.room);
    EXPECT_EQ(mediaCalls(), row.media);
  }
}

// Free voice: at most five speak; those queued are heard, but not the first microphone or his
// partner; his own speaker follows his own answer.
TEST_F(ListenerQueueTest, FreeVoiceIsAskedHeardAndFollowed) {
  for (const auto& [count, sent] : {std::pair<int, bool>{4, true}, {5, false}}) {
    QList<quint64> ids;
    for (int i = 0; i < count; ++i) ids << 20000u + static_cast<quint64>(i);
    speakersAre(ids);
    take();
    audience_.openAudio();
    EXPECT_EQ(take("room"), sent ? QStringList{"room free-voice 0"} : QStringList());
  }
  audience_.closeAudio();
  EXPECT_EQ(take("room"), (QStringList{"room free-voice 1"}));

  // A list of 7: five kept; Alice (first) and Carol (partner) are not heard, Dave is, Erin is
  // not queued.
  stateIs(kAlice, 3, kCarol, 3);
  queueIs({{kAlice, 8}, {kCarol, 9}, {kDave, 0}});
  calls();
  audience_.onGetFreeVoiceUserList(
      speakersRecord<carried::GetFreeVoiceUserListResponse_s>(0, {kAlice, kCarol, kDave, 10005, 10006, 10007, 10008}));
  EXPECT_EQ(status_.getMicIdList().userIds, (QList<quint64>{kAlice, kCarol, kDave, 10005, 10006}));
  EXPECT_EQ(mediaCalls(), std::vector<std::string>{"Vy_groupChatAction 1 10004"});
  EXPECT_EQ(queueText(), "queue 20001 10001:8,10003:9,10004:2");
  audience_.onGetFreeVoiceUserList(speakersRecord<carried::GetFreeVoiceUserListResponse_s>(0, {kBob}, 3));
  EXPECT_EQ(status_.getMicIdList().userIds.size(), 5) << "a failed answer changes nothing";

  // His own answer: listed, his speaker starts and his entry shows it; not listed, it stops.
  stateIs(kAlice, 3);
  queueIs({{kAlice, 2}, {kBob, 0}});
  calls();
  audience_.onRequestFreeVoice(speakersRecord<carried::RequestFreeVoiceResponse_s>(0, {kDave, kBob}));
  EXPECT_EQ(mediaCalls(), std::vector<std::string>{"Vy_groupChatStartSpeaker"});
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10002:2");
  EXPECT_EQ(status_.getMicIdList().userIds, (QList<quint64>{kDave, kBob}));
  audience_.onRequestFreeVoice(speakersRecord<carried::RequestFreeVoiceResponse_s>(0, {kDave}));
  EXPECT_EQ(mediaCalls(), std::vector<std::string>{"Vy_groupChatStopSpeaker"});
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10002:0");
  // A speaker that will not start leaves his entry at 0.
  engine_.setResult("Vy_groupChatStartSpeaker", -1);
  audience_.onRequestFreeVoice(speakersRecord<carried::RequestFreeVoiceResponse_s>(0, {kBob}));
  EXPECT_EQ(queueText(), "queue 20001 10001:2,10002:0");
  EXPECT_TRUE(logged("AudienceMicImpl::onRequestFreeVoice():启动卡麦失败"));
  audience_.onRequestFreeVoice(speakersRecord<carried::RequestFreeVoiceResponse_s>(0, {kCarol}, 1));
  EXPECT_EQ(status_.getMicIdList().userIds, (QList<quint64>{kBob})) << "a refusal changes nothing";
}

// A change of the room's speakers: the one user who started or stopped is heard or no more,
// only when he sent the change and is queued.
TEST_F(ListenerQueueTest, AFreeVoiceChangeFollowsTheSenderAlone) {
  const struct {
    const char* what;
    QList<quint64> before;
    quint64 from;
    QList<quint64> after;
    std::vector<std::string> media;
    std::string queue;
  } rows[] = {
      {"Dave starts", {}, kDave, {kDave}, {"Vy_groupChatAction 1 10004"}, "queue 20001 10001:2,10004:2"},
      {"Dave stops", {kCarol, kDave}, kDave, {kCarol}, {"Vy_groupChatAction 2 10004"}, "queue 20001 10001:2,10004:0"},
      {"as many as before", {kDave}, kCarol, {kCarol}, {}, "queue 20001 10001:2,10004:0"},
      {"the change is not the sender's", {}, kCarol, {kDave}, {}, "queue 20001 10001:2,10004:0"},
      {"Carol is not queued", {}, kCarol, {kCarol}, {}, "queue 20001 10001:2,10004:0"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    speakersAre(row.before);
    queueIs({{kAlice, 2}, {kDave, 0}});
    calls();
    audience_.onNotifyVoiceUserChanged(speakersRecord<carried::VoiceUserChangedNotify_s>(row.from, row.after));
    EXPECT_EQ(mediaCalls(), row.media);
    EXPECT_EQ(queueText(), row.queue);
    EXPECT_EQ(status_.getMicIdList().userIds, row.after);
  }
}

// The anchor's start, the channel's news and a manage level: what the buttons show.
TEST_F(ListenerQueueTest, TheAnchorsStartAndTheChannelsNews) {
  room_.channel.settings.micTime = 300;
  for (const auto& [anchor, type, control] : {std::tuple<quint64, int, const char*>{kAlice, 2, nullptr},
                                              {kBob, 1, nullptr},
                                              {kBob, 2, "ui player-control 1 1 开始视频 1 开始预览"}}) {
    room_.user.anchorType = type;
    take();
    audience_.onNotifyAnchorMicStarted([&] {
      AnchorMicStartedNotify_s push{};
      push.user_id = anchor;
      return push;
    }());
    const QStringList ui = take("ui");
    EXPECT_EQ(ui.first(), QStringLiteral("ui time-label 1 0 300"));
    EXPECT_EQ(status_.getMicStateInfo().currentFirstUpMicId, anchor);
    EXPECT_EQ(std::any_of(ui.begin(), ui.end(), [](const QString& l) { return l.startsWith("ui player-control"); }),
              control != nullptr);
    if (control) {
      EXPECT_TRUE(ui.contains(QString::fromUtf8(control)));
    }
  }
  queueIs({{kAlice, 2}, {kCarol, 0}});
  audience_.onNotifySetChannelManager(kCarol, 4);
  audience_.onNotifySetChannelManager(kDave, 4);
  MicUserList queue;
  status_.getMicUserList(queue);
  EXPECT_EQ(queue.users[1].channelManageLevel, 4);
  EXPECT_EQ(queue.users.size(), 2);
  take();
  audience_.onNotifySetChannelInfo();
  const QStringList ui = take("ui");
  EXPECT_TRUE(std::any_of(ui.begin(), ui.end(), [](const QString& l) { return l.startsWith("ui grab"); }));
  EXPECT_TRUE(std::any_of(ui.begin(), ui.end(), [](const QString& l) { return l.startsWith("ui voice"); }));
}

}  // namespace
