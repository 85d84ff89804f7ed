// The audience list over the facade's agents on the recording client, shown by the test room
// window: the order of its keys, the count, the refresh throttle, the limit lists and their
// lamps and hub lines, the rejected-text list, the freeze of clearList, and the threads.
#include "stagery/audiences_view.h"
#include "dorvant/agents/room_agent.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/view_thread_factory.h"
#include "room_lists_rig.h"
#include "src/public_stagery_data_mgr.h"
#include "stagery/admin_list_view.h"
#include "stagery/car_park_list_view.h"
#include "stagery/contribution_list_view.h"
#include "stagery/support_team_list_view.h"
#include "stagery/vip_box_list_view.h"

#include <QStandardItem>

namespace {

using namespace room_lists;

// Every text of the hub's three limit lines, in order.
class HubLines {
 public:
  HubLines() {
    SharedViewSigSender* hub = SharedViewSigSender::instance();
    QObject::connect(hub, &SharedViewSigSender::sig_adminControlWord, &context_, [this](bool on, QString user) {
      lines << QStringLiteral("adminControlWord %1 %2").arg(on).arg(user);
    });
    QObject::connect(hub, &SharedViewSigSender::sig_ownBannedWord, &context_, [this](bool on, QString admin) {
      lines << QStringLiteral("ownBannedWord %1 %2").arg(on).arg(admin);
    });
    QObject::connect(hub, &SharedViewSigSender::sig_audienceBannedWord, &context_,
                     [this](bool on, QString user, QString admin) {
                       lines << QStringLiteral("audienceBannedWord %1 %2 %3").arg(on).arg(user, admin);
                     });
  }
  QStringList lines;

 private:
  QObject context_;
};

class AudienceList : public RoomLists {
 protected:
  AudiencesView* view() { return window_->audience(); }
  int lampOf(quint64 id) { return window_->audienceRecord(id).extInt4; }
  QList<quint64> limitWords() {
    QList<quint64> users;
    view()->getLimitWordUsers(users);
    return users;
  }
  QList<quint64> limitVoices() {
    QList<quint64> users;
    view()->getLimitVoiceUsers(users);
    return users;
  }
};

TEST_F(AudienceList, KeysPutPeopleBeforeRobotsAndHigherLevelsFirstComparedAsText) {
  const Member vip7{kBeyond + 70, 7001, "Seven", 7};
  const Member vip5{kBeyond + 50, 5001, "Five", 5};
  const Member vip3{kBeyond + 2, 3001, "Three", 3};
  const Member nine{9000000000, 9001, "Nine"};
  const Member ten{10000000000, 1001, "Ten"};
  const Member four{kBeyond + 4, 4, "Four"};                       // user number 4: a person
  const Member fortyFour{kBeyond + 44, 44, "FortyFour"};           // 44: a robot
  const Member grandRobot{kBeyond + 45, 44123, "Grand", 6, 7, 8};  // a robot of the highest levels
  enter();
  page({grandRobot, fortyFour, four, ten, nine, vip3, vip5, vip7}, 8);
  // Bob, in the room since he entered, is listed among the people of his levels.
  const quint64 bob = rig_.userId();
  ASSERT_TRUE(shows({vip7.id, vip5.id, vip3.id, ten.id, four.id, bob, nine.id, grandRobot.id, fortyFour.id}));
  const QStringList keys = window_->audienceKeys();
  EXPECT_EQ(keys.at(0), QStringLiteral("1-189_%1").arg(vip7.id));
  EXPECT_TRUE(keys.at(1).startsWith("11")) << keys.at(1);
  EXPECT_TRUE(keys.at(2).startsWith("13")) << keys.at(2);
  EXPECT_EQ(keys.at(3), "1689_10000000000");
  EXPECT_EQ(keys.at(7), QStringLiteral("2011_%1").arg(grandRobot.id));
  EXPECT_EQ(keys.at(8), QStringLiteral("2689_%1").arg(fortyFour.id));
  EXPECT_EQ(window_->audienceRecord(vip5.id).nickName, "Five");

  // One who comes one by one sorts before the listed members of her levels until she changes.
  const Member three{kBeyond + 3, 3003, "Late", 3};
  comes(three);
  ASSERT_TRUE(shows({vip7.id, vip5.id, three.id, vip3.id, ten.id, four.id, bob, nine.id, grandRobot.id, fortyFour.id}));
  EXPECT_EQ(window_->audienceRecord(three.id).nickName, "Late");
  changes({three.id, three.number, "Later", 3});
  ASSERT_TRUE(shows({vip7.id, vip5.id, vip3.id, three.id, ten.id, four.id, bob, nine.id, grandRobot.id, fortyFour.id}));
  EXPECT_EQ(window_->audienceRecord(three.id).nickName, "Later");

  // Leaving takes the item out; the window frees it.
  leaves(vip5.id);
  ASSERT_TRUE(shows({vip7.id, vip3.id, three.id, ten.id, four.id, bob, nine.id, grandRobot.id, fortyFour.id}));
}

TEST_F(AudienceList, TheCountIsTheListUnderFiftyAndTheServiceCountFromFiftyOn) {
  enter();
  page({someone(kBeyond + 1), someone(kBeyond + 2), someone(kBeyond + 3)}, 3, 40);
  // With Bob.
  ASSERT_TRUE(shows({kBeyond + 1, kBeyond + 2, kBeyond + 3, rig_.userId()}));
  ASSERT_TRUE(waitUntil([&] { return !window_->audienceCounts.isEmpty() && window_->audienceCounts.last() == 4; }));
  comes(someone(kBeyond + 4));
  ASSERT_TRUE(waitUntil([&] { return window_->audienceCounts.last() == 5; }));

  // The service's count of 50 and more is shown, with the arrival or departure it has not
  // counted yet; a pushed count is shown as it comes, under 50 too.
  OnlineUserCountNotify_s counted{};
  counted.group_id = kRoom;
  counted.user_count = 80;
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyOnlineUserCount(counted, 0, ""); });
  ASSERT_TRUE(waitUntil([&] { return window_->audienceCounts.last() == 80; }));
  comes(someone(kBeyond + 5));
  ASSERT_TRUE(waitUntil([&] { return window_->audienceCounts.last() == 81; }));
  leaves(kBeyond + 1);
  ASSERT_TRUE(waitUntil([&] { return window_->audienceCounts.last() == 79; }));
  counted.user_count = 7;
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyOnlineUserCount(counted, 0, ""); });
  ASSERT_TRUE(waitUntil([&] { return window_->audienceCounts.last() == 7; }));
  comes(someone(kBeyond + 6));
  ASSERT_TRUE(waitUntil([&] { return window_->audienceCounts.last() == 6; }));  // 6 listed
}

TEST_F(AudienceList, RefreshNoticesAskForARedrawEveryFifthOfABurstAndAtItsEnd) {
  enter();
  EXPECT_FALSE(view()->slotEntered());
  // Eight arrivals: the first notice after the view was made queues nothing, the seven others
  // queue their flags.
  for (quint64 i = 1; i <= 8; ++i) comes(someone(kBeyond + 100 + i));
  ASSERT_TRUE(waitUntil([&] { return window_->audienceModel().rowCount() == 8; }));
  QList<bool> flags;
  for (int i = 0; i < 8; ++i) flags << view()->slotEntered();
  EXPECT_EQ(flags, (QList<bool>{false, false, false, false, true, false, true, false}));
}

struct LimitCase {
  int type;    // 1 voice, 2 text, 3 neither
  int option;  // 1 forbids, 0 allows
  bool own;    // the answer to the own request, or a manager's push
  bool self;   // about the signed-in user (pushes)
  QList<quint64> words;
  QList<quint64> voices;
  int lamp;
  QStringList lines;
};

TEST_F(AudienceList, LimitsChangeTheirListsTheLampAndTheHubLines) {
  const Member carol{kBeyond + 3, 3003, "Carol"};
  const Member dave{kBeyond + 4, 4004, "Dave", 0, 0, 4};
  enter();
  const quint64 bob = rig_.userId();
  page({carol, dave, {bob, bob, "Bob"}}, 3);
  ASSERT_TRUE(shows({dave.id, carol.id, bob}));
  // Forbidding first, then allowing, so every row sees the lists the one before left.
  const LimitCase cases[] = {
      {2, 1, true, false, {carol.id}, {}, 4, {"adminControlWord 1 Carol"}},
      {1, 1, true, false, {carol.id}, {carol.id}, 4, {}},
      {3, 1, true, false, {carol.id}, {carol.id}, 4, {}},
      {1, 0, false, false, {carol.id}, {}, 4, {}},  // still limited from typing: the lamp stays
      {2, 0, false, false, {}, {}, 0, {"audienceBannedWord 0 Carol Dave"}},
      {2, 1, false, false, {carol.id}, {}, 4, {"audienceBannedWord 1 Carol Dave"}},
      {3, 0, false, false, {carol.id}, {}, 4, {}},  // changes no list, and the mark comes again
      {2, 0, true, false, {}, {}, 0, {"adminControlWord 0 Carol"}},
      {2, 1, false, true, {bob}, {}, 4, {"ownBannedWord 1 Dave"}},
      {2, 0, false, true, {}, {}, 0, {"ownBannedWord 0 Dave"}},
  };
  for (const LimitCase& c : cases) {
    const quint64 target = c.self ? bob : carol.id;
    SCOPED_TRACE(QStringLiteral("type %1 option %2 %3 %4")
                     .arg(c.type)
                     .arg(c.option)
                     .arg(c.own ? "answer" : "push", c.self ? "self" : "other")
                     .toStdString());
    HubLines hub;
    if (c.own) {
      const size_t before = rig_.count("SetChannelLimitUser");
      emit rooms_->setChannelLimitUser(static_cast<qint64>(target), c.type, c.option);
      ASSERT_TRUE(rig_.waitForRequest("SetChannelLimitUser", before + 1));
      answer("SetChannelLimitUser", [&](IKorvoCallBackNotify& server, int cseq) {
        SetChannelLimitUserResponse_s taken{};
        taken.uid = target;
        taken.channel_id = kRoom;
        server.OnSetChannelLimitUser(taken, cseq, 0, "200");
      });
    } else {
      SetChannelLimitUserNotify_s push{};
      push.group_id = kRoom;
      push.channelid = kRoom;
      push.uid = target;
      push.operator_uid = dave.id;
      push.operator_type = static_cast<uint64_t>(c.type);
      push.operator_opt = static_cast<uint64_t>(c.option);
      rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetChannelLimitUser(push, 0, ""); });
    }
    settle();
    EXPECT_EQ(limitWords(), c.words);
    EXPECT_EQ(limitVoices(), c.voices);
    EXPECT_EQ(lampOf(target), c.lamp);
    EXPECT_EQ(hub.lines, c.lines);
  }
}

TEST_F(AudienceList, RejectedTextsReachTheChatPanesListAndMarkTheMember) {
  const Member carol{kBeyond + 3, 3003, "Carol"};
  enter();
  page({carol}, 1);
  ASSERT_TRUE(shows({carol.id, rig_.userId()}));
  PublicStageryDataMgr* rejected = PublicStageryDataMgr::instance();
  // The audience menu says so on the room agent.
  emit rooms_->sig_onRejectWordMsg(carol.id);
  emit rooms_->sig_onRejectWordMsg(carol.id);
  ASSERT_TRUE(waitUntil([&] { return view()->isRejectWord(carol.id) && lampOf(carol.id) == 4; }));
  EXPECT_TRUE(rejected->containsILimitWordUser(carol.id));
  emit rooms_->sig_onRejectVoiceMsg(carol.id);
  emit rooms_->sig_onAllowWordMsg(carol.id);  // both rejections go
  ASSERT_TRUE(waitUntil([&] { return !view()->isRejectWord(carol.id) && lampOf(carol.id) == 0; }));
  EXPECT_FALSE(rejected->containsILimitWordUser(carol.id));
  EXPECT_TRUE(view()->isRejectVoice(carol.id));
  rejected->appendILimitWordUser(carol.id);
  rejected->appendILimitWordUser(carol.id);
  EXPECT_EQ(rejected->removeILimitWordUser(carol.id), 2);
  EXPECT_EQ(rejected->removeILimitWordUser(carol.id), 0);
  EXPECT_FALSE(rejected->containsILimitWordUser(0));
}

TEST_F(AudienceList, ClearListFreezesTheListAndFreesWhatTheWindowNeverHad) {
  enter();
  page({someone(kBeyond + 1), someone(kBeyond + 2)}, 2);
  ASSERT_TRUE(shows({kBeyond + 1, kBeyond + 2, rig_.userId()}));
  // An arrival whose item is on its way while the list is cleared: it never reaches the window.
  comes(someone(kBeyond + 3));
  view()->clearList();
  rig_.settle();
  comes(someone(kBeyond + 4));
  leaves(kBeyond + 1);
  const int updates = window_->audienceUpdates;
  const int counts = window_->audienceCounts.size();
  rig_.settle();
  EXPECT_EQ(window_->audienceIds(), (QList<quint64>{kBeyond + 1, kBeyond + 2, rig_.userId()}));
  EXPECT_EQ(window_->audienceUpdates, updates);
  EXPECT_EQ(window_->audienceCounts.size(), counts);
  QMap<QString, QStandardItem*> listed;
  view()->getAudienceMap(listed);
  EXPECT_TRUE(listed.isEmpty());
}

TEST_F(AudienceList, APageOfAChannelBeyondTwoToTheThirtyFirstIsFiled) {
  constexpr quint64 kHighRoom = (quint64(1) << 31) + 5;
  enter(kHighRoom);
  page({someone(kBeyond + 1)}, 1, 0, kHighRoom);
  EXPECT_TRUE(shows({kBeyond + 1, rig_.userId()}));
}

TEST_F(AudienceList, TheListViewsRunOnTheThirdViewThreadAndTheOthersOnTheWindows) {
  QThread* third = ViewThreadFactory::getThirdThread();
  EXPECT_TRUE(third->isRunning());
  for (QObject* view : std::initializer_list<QObject*>{window_->audience(), window_->contributions(),
                                                       window_->supporters(), window_->vipBox()}) {
    EXPECT_EQ(view->thread(), third) << view->metaObject()->className();
    EXPECT_EQ(view->parent(), nullptr) << view->metaObject()->className();
  }
  EXPECT_EQ(window_->managers()->thread(), QThread::currentThread());
  EXPECT_EQ(window_->carPark()->thread(), QThread::currentThread());
}

TEST_F(AudienceList, ViewsStillShownAtTheEndGoWithTheirThreadsCleanly) {
  enter();
  page({someone(kBeyond + 1), someone(kBeyond + 2)}, 2);
  ASSERT_TRUE(shows({kBeyond + 1, kBeyond + 2, rig_.userId()}));
  comes(someone(kBeyond + 3));
  // The window stays with its views and items; the end of the application stops the view
  // threads with the views on them (LeakSanitizer and AddressSanitizer watch it).
  static TestRoomWindow* const kept = window_.release();
  Q_UNUSED(kept)
}

}  // namespace
