// Hearts, red packets and channel-wide notices on the view rig: which hearts the room window is
// told to show and how many the user has left, when a heart is sent, the red-packet answers
// relayed once through each view, which notices play which effect, and a red packet handed to
// the middle area.
#include "dorvant/records/room_converted_records.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"
#include "gift_room_test.h"
#include "poolrix/shared_view_sig_sender.h"
#include "stagery/chal_notify_view.h"
#include "stagery/gift_web_control_view.h"
#include "stagery/heart_flash_view.h"

#include <QMutex>
#include <QSettings>

namespace {

using namespace gift_room_test;

class HeartsTest : public RoomStateTest {
 protected:
  // A heart is judged against the current anchor, so the room is entered and Alice started before
  // a test pushes one.
  HeartsTest() {
    enter();
    anchorStarts(kAnchor, QStringLiteral("Alice"));
    // Lines without 点心 are dropped, so other logging cannot disturb the comparisons. section cuts
    // off the first three blank-separated fields, and the level is put in front of the rest. The
    // mutex guards lines_ in case a line is logged from another thread.
    Logger::instance()->setSink([this](Logger::Level level, const QString& line) {
      if (!line.contains(QStringLiteral("点心"))) return;
      QMutexLocker lock(&mutex_);
      lines_ << (level == Logger::Level::Error ? "error " : "debug ") + line.section(QLatin1Char(' '), 3);
    });
  }
  // The sink captures this, so it must be gone before mutex_ and lines_ are destroyed.
  ~HeartsTest() override { Logger::instance()->setSink(nullptr); }

  QStringList logged() {
    QMutexLocker lock(&mutex_);
    // Taking the lines also clears them, so a call returns those written since the previous call.
    return std::exchange(lines_, {});
  }
  void debugSwitch(const char* value) {
    // QSettings writes pending changes when it is destroyed, so the value is on disk once this
    // function returns. A null value removes the key, which is not the same as storing an empty
    // one.
    QSettings switchFile(FilePathMgr::instance()->getUserSettingPath() + "heartinfo.ini", QSettings::IniFormat);
    if (value)
      switchFile.setValue("writeheartinfo/write", value);
    else
      switchFile.remove("writeheartinfo/write");
  }
  // Carol gives a heart to `anchor`, as the room server tells the room.
  void carolGivesAHeart(quint64 anchor, int err_no = 0) {
    ClickHeartNotify_s push{};
    push.group_id = kRoom;
    push.channel_id = kRoom;
    push.uid = kCarol;
    put(push.calias, QStringLiteral("<b>Carol</b>"));
    push.operator_uid = anchor;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyClickHeart(push, err_no, "200"); });
    rig_.settle();
  }
  // The user's own heart, answered with `givenToday`.
  void ownHeartAnswered(quint32 givenToday, int err_no = 0) {
    emit room()->sendHeart();
    answerNext("SetAmusementTaskHeart", [&](IKorvoCallBackNotify& server, int cseq) {
      SetAmusementTaskHeartResponse_s answer{};
      answer.user_id = rig_.userId();
      answer.anchor_id = kAnchor;
      // This level belongs to the answer and shows up in the debug line; the hearts left are
      // worked out from the user's own level instead.
      answer.task.amusement_level = 4;
      answer.task.heart = givenToday;
      server.OnSetAmusementTaskHeart(answer, cseq, err_no, err_no == 0 ? "200" : "500");
    });
    rig_.settle();
  }

  HeartFlashView view_;
  SignalRecorder<qulonglong, QString> shown_{&view_, &HeartFlashView::sig_sendHeart};
  SignalRecorder<int> left_{&view_, &HeartFlashView::sig_updateHeartNum};
  QMutex mutex_;
  QStringList lines_;
};

TEST_F(HeartsTest, OnlyHeartsForTheCurrentAnchorAreShown) {
  debugSwitch("1");
  carolGivesAHeart((quint64(8) << 32) + 10001);  // another anchor
  carolGivesAHeart(kAnchorTwin);                 // the anchor's low 32 bits only
  EXPECT_EQ(shown_.count(), 0u);
  EXPECT_EQ(logged(), QStringList());
  // A failed notice is logged as an error but shows no heart: the count of 1 below comes from the
  // next push alone.
  carolGivesAHeart(kAnchor, 5);
  EXPECT_EQ(logged(), QStringList{"error 通知房间用户点心失败,err_no 等于5"});
  carolGivesAHeart(kAnchor);
  ASSERT_EQ(shown_.count(), 1u);
  EXPECT_EQ(shown_.last(), std::make_tuple(qulonglong(kCarol), QStringLiteral("<b>Carol</b>")));
  EXPECT_EQ(
      logged(),
      QStringList{QStringLiteral("debug 通知房间用户点心,点心用户ID为：%1,点心用户昵称为：<b>Carol</b>").arg(kCarol)});
}

TEST_F(HeartsTest, TheOwnHeartTellsTheHeartsLeftThenShowsIt) {
  const struct {
    // Hearts left are the user level plus 3 minus the hearts given today: 2 + 3 - 4 = 1, 0 + 3 - 5
    // = -2 and 7 + 3 - 0 = 10. The result may go below zero.
    int level;
    quint32 given;
    int left;
  } cases[] = {{2, 4, 1}, {0, 5, -2}, {7, 0, 10}};
  std::size_t answered = 0;
  for (const auto& c : cases) {
    changeMe([&](SHOW_USER_INFO& me) { me.userLevel = c.level; });
    ownHeartAnswered(c.given);
    ASSERT_TRUE(left_.waitFor(++answered) && shown_.waitFor(answered)) << c.level;
    EXPECT_EQ(std::get<0>(left_.last()), c.left) << c.level;
    EXPECT_EQ(shown_.last(), std::make_tuple(qulonglong(rig_.userId()), rig_.nickname()));
  }
  EXPECT_EQ(shown_.count(), 3u);
  // A refused heart leaves the count unannounced and writes an error line. That is the single line
  // logged, since this test does not set the debug switch and the three answered hearts wrote
  // none.
  ownHeartAnswered(0, 408);
  EXPECT_EQ(left_.count(), 3u);
  EXPECT_EQ(logged(), QStringList{"error 获取点心响应失败，err_no等于408"});
}

TEST_F(HeartsTest, TheDebugSwitchWritesALinePerHeartOnlyWhenItIsOne) {
  changeMe([](SHOW_USER_INFO& me) { me.userLevel = 2; });
  const struct {
    const char* value;  // null: no key
    int lines;
  } cases[] = {{"1", 2}, {"0", 0}, {"yes", 0}, {nullptr, 0}};
  // A round plays two hearts, Carol's and the user's own, hence two lines for "1". logged() clears
  // the list, so the next round starts with none.
  for (const auto& c : cases) {
    debugSwitch(c.value);
    carolGivesAHeart(kAnchor);
    ownHeartAnswered(1);
    EXPECT_EQ(logged().size(), c.lines) << (c.value ? c.value : "none");
  }
  debugSwitch("1");
  ownHeartAnswered(1);
  // The hearts left are 2 + 3 - 1 = 4; the level of 4 beside them comes from the answer, not from
  // the user's level 2.
  EXPECT_EQ(logged().value(0),
            QStringLiteral("debug 点心响应用户ID为：%1,主播ID为：%2，剩余心的个数为：4,个人娱乐等级为：4,当天点心数:1")
                .arg(rig_.userId())
                .arg(kAnchor));
}

TEST_F(HeartsTest, TheRoomAgentsCountReachesTheHubUnchanged) {
  SignalRecorder<int> hub(SharedViewSigSender::instance(), &SharedViewSigSender::sig_updateHeartCount);
  changeMe([](SHOW_USER_INFO& me) { me.userLevel = 1; });
  ownHeartAnswered(6);
  ASSERT_TRUE(hub.waitFor());
  // 1 + 3 - 6 = -2: the hub gets the negative number, not one held at zero.
  EXPECT_EQ(std::get<0>(hub.last()), -2);
}

class GiftWebControlTest : public RoomStateTest {
 protected:
  GiftWebControlTest() { enter(); }
};

TEST_F(GiftWebControlTest, AHeartGoesOutOnlyWhileTheUserHasHeartsLeft) {
  GiftWebControlView view;
  for (const int left : {-1, 0}) {
    changeMe([&](SHOW_USER_INFO& me) { me.heartCount = left; });
    view.sendHeart();
  }
  // Settling first gives a wrongly sent request time to appear, so that a count of 0 means
  // something.
  rig_.settle();
  EXPECT_EQ(rig_.count("SetAmusementTaskHeart"), 0u);
  changeMe([](SHOW_USER_INFO& me) { me.heartCount = 1; });
  view.sendHeart();
  view.sendHeart();  // the first is not answered yet: the agent holds the second back
  ASSERT_TRUE(rig_.waitForRequest("SetAmusementTaskHeart"));
  rig_.settle();
  EXPECT_EQ(rig_.count("SetAmusementTaskHeart"), 1u);
}

TEST_F(GiftWebControlTest, RedPacketsGoOutAndEachViewRelaysEachAnswerOnce) {
  // An answer reaches both views, whichever of them asked: the packet goes out through first and
  // is heard on both, and the list is requested through second and observed on first.
  GiftWebControlView first;
  GiftWebControlView second;
  SignalRecorder<int> sentFirst(&first, &GiftWebControlView::sig_SendRedPackResponse);
  SignalRecorder<int> sentSecond(&second, &GiftWebControlView::sig_SendRedPackResponse);
  SignalRecorder<QVariant> pages(&first, &GiftWebControlView::sig_GetRedPacketListResponse);
  SendRedPackInfo packet;
  packet.user_id = rig_.userId();
  packet.wishing = QStringLiteral("<b>w</b>");
  packet.total_money = 10;
  packet.total_num = 3;
  first.sendRedPackInfo(packet);
  answer("SendRedPack", 1, [](IKorvoCallBackNotify& server, int cseq) {
    Result_t result{};
    result.code = 0;
    server.OnSendRedPack(result, cseq, 0, "200");
  });
  GetRedPackListInfo page;
  page.user_id = rig_.userId();
  page.channel_id = kRoom;
  page.count = 10;
  second.getRedPackListInfo(page);
  answer("GetRedPackList", 1, [](IKorvoCallBackNotify& server, int cseq) {
    GetRedPackListResponse_t list{};
    server.OnGetRedPackList(list, cseq, 0, "200");
  });
  ASSERT_TRUE(sentFirst.waitFor() && sentSecond.waitFor() && pages.waitFor());
  // The waits end once a first signal is in; settling lets a second relay of the same answer
  // arrive before the counts are compared.
  rig_.settle();
  EXPECT_EQ(sentFirst.count(), 1u);
  EXPECT_EQ(sentSecond.count(), 1u);
  EXPECT_EQ(pages.count(), 1u);
  EXPECT_TRUE(std::get<0>(pages.last()).canConvert<GetRedPackListResponse>());
  first.getSendRedPacketConfig();
  EXPECT_TRUE(rig_.waitForRequest("GetRulesConfig"));
}

class ChannelNoticesTest : public GiftRoomTest {
 protected:
  ChannelNoticesTest() {
    enter();
    // Both signals write into one list, tagged by which of them fired, so the test checks the
    // order across kinds as well as the effect.
    QObject::connect(&view_, &ChalNotifyView::sig_openNobelFlash, &context_, [this](const QVariant& notice) {
      effects_ << "nobility " + notice.value<ChannelNotifyInfo>().cmd;
    });
    QObject::connect(&view_, &ChalNotifyView::sig_getGiftFlash, &context_,
                     [this](const QVariant& notice) { effects_ << "gift " + notice.value<ChannelNotifyInfo>().cmd; });
  }
  // A notice of the service's group push (the utility agent's).
  void serviceNotice(const char* kind) {
    const QByteArray text = QByteArray(R"({"cmd":")") + kind + R"(","show_type":1,"nick_name":"Dan"})";
    servicePush(text);
  }
  // A red packet sent to every channel, as the red-packet service tells it.
  void redPacketEverywhere() {
    const QByteArray receivers = R"({"channelId":"77","channelName":"stage"})";
    SendRedPackNotify_t push{};
    push.group_id = kRoom;
    push.is_notify_all_channel = 1;
    // push holds a bare pointer, so receivers must outlive the play and the settling after it.
    push.receivers_info = receivers.constData();
    push.receivers_info_len = static_cast<uint32_t>(receivers.size());
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnSendRedPackNotify(push); });
    rig_.settle();
  }

  ChalNotifyView view_;
  QObject context_;
  QStringList effects_;
};

TEST_F(ChannelNoticesTest, EachKindPlaysItsEffectOnlyFromItsOwnSource) {
  // The kind is matched exactly: another case or a trailing blank plays nothing. RedPacket is told
  // both by the service push and by the red-packet notice, yet a single effect results.
  for (const char* kind :
       {"OpenNobility", "KeepNobility", "GetGift", "RedPacket", "getgift", "Getgift ", "openNobility"})
    serviceNotice(kind);
  redPacketEverywhere();
  // Kinds the room agent never sends, and a notice of another type, as the agent's signal carries them.
  ChannelNotifyInfo foreign;
  // GetGift plays from the service push but not from the room agent's signal. The second emit
  // carries a plain string instead of a notice record, which plays nothing although its text is
  // RedPacket.
  foreign.cmd = QStringLiteral("GetGift");
  emit room()->sig_SendRedPackAllChannelNotify(QVariant::fromValue(foreign));
  emit room()->sig_SendRedPackAllChannelNotify(QVariant::fromValue(QStringLiteral("RedPacket")));
  rig_.settle();
  EXPECT_EQ(effects_,
            (QStringList{"nobility OpenNobility", "nobility KeepNobility", "gift GetGift", "gift RedPacket"}));
}

TEST_F(ChannelNoticesTest, NobleArrivalsAndTheEndOfTheNobilityAnimationAreRelayed) {
  SignalRecorder<int, QString> nobles(&view_, &ChalNotifyView::sig_nobleCome);
  SignalRecorder<> stops(&view_, &ChalNotifyView::sig_StopNobelAnimation);
  UserOnlineNotify_s push{};
  push.group_id = kRoom;
  push.uid = kCarol;
  push.channel_id = kRoom;
  // The level and the nickname are what the view relays; the arriving user's id is not part of its
  // signal.
  push.noble_level = 7;
  put(push.calias, QStringLiteral("Carol"));
  rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyUserOnline(push, 0, "200"); });
  emit room()->sig_StopNobelAnimation();  // as the audience view does once the room is entered
  ASSERT_TRUE(nobles.waitFor() && stops.waitFor());
  EXPECT_EQ(nobles.last(), std::make_tuple(7, QStringLiteral("Carol")));
}

}  // namespace
