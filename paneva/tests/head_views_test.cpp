// The main panel's small views over the facade's agents: the online-state answer, live notices
// filtered by the channel the user is in, a popup's cancel, the expiry reminders' HTML and the
// channel lists.
#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"
#include "hall_view_test.h"
#include "korvo/notify_records.h"
#include "korvo/room_records.h"
#include "packed_value.h"
#include "paneva/channel_list_view.h"
#include "paneva/expire_remind_view.h"
#include "paneva/live_notify_view.h"
#include "paneva/main_head_view.h"
#include "poolrix/room_common_data_mgr.h"
#include "poolrix/shared_view_sig_sender.h"

namespace {

using namespace hall_test;

// The helpers return only after the agent's state or the pending work has caught up, so a test can
// read its recorders directly after calling them.
class HeadViewsTest : public HallViewTest {
 protected:
  // Enters the channel through an empty black list and a successful answer.
  void enter(quint64 channelId) {
    // Entering takes two exchanges in a fixed order: the black list is asked for and answered
    // first, then the entry itself. Answering them the other way round would leave this helper
    // waiting.
    emit VyClient::instance()->getRoomAgent()->enterChannel(channelId);
    answerNext("GetChannelBlackList", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelBlackListResponse_s none{};
      none.channel_id = channelId;
      server.OnGetChannelBlackList(none, cseq, 0, "200");
    });
    answerNext("EnterChannel", [&](IKorvoCallBackNotify& server, int cseq) {
      EnterChannelResponse_s entered{};
      entered.channel_id = channelId;
      entered.uid = rig_.userId();
      server.OnEnterChannel(entered, cseq, 0, "200");
    });
    // Polls the agent until it names this channel as the current one. Live notices are filtered by
    // that value, so returning earlier could let a notice be judged by the previous channel.
    ASSERT_TRUE(waitUntil([&] {
      CHANNEL_INFO current;
      VyClient::instance()->getRoomAgent()->getCurrentChannelInfo(current);
      return current.channelId == channelId;
    }));
  }
  void announceLive(quint64 channelId) {
    LiveStartedNotify_s live{};
    live.anchor_id = 9;
    live.channel_id = channelId;
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifyLiveStarted(live, 0, nullptr); });
    // Settling here lets callers check for a missing notice as well as for a shown one.
    rig_.settle();
  }
};

TEST_F(HeadViewsTest, AnOnlineStateChangeIsReportedOnlyWhenItFailed) {
  MainHeadView head;
  SignalRecorder<> failed(&head, &MainHeadView::sig_updateOnlineStateError);
  head.updateOnlineState(Away);
  ASSERT_TRUE(rig_.waitForRequest("ChangeOnlineState"));
  const ChangeOnlineStateRequest_s sent = rig_.requests<ChangeOnlineStateRequest_s>("ChangeOnlineState").back();
  EXPECT_EQ(vytest::Value(sent.user_id), rig_.userId());
  EXPECT_EQ(vytest::Value(sent.online_state), Away);

  // Plays one answer to the latest state change. With stray set, the sequence number is moved by
  // 1000 so that it matches no request.
  const auto answerWith = [&](int code, bool stray) {
    answerNext("ChangeOnlineState", [&](IKorvoCallBackNotify& server, int cseq) {
      // An answer no request waits for is the agent's local failure (flag 1).
      server.RecvMsg_UpdateOnlineStateResponse(bytes(result(code)), stray ? cseq + 1000 : cseq);
    });
    rig_.settle();
  };
  answerWith(0, false);
  EXPECT_EQ(failed.count(), 0u);
  head.updateOnlineState(Busy);
  answerWith(5, false);
  EXPECT_EQ(failed.count(), 1u);
  head.updateOnlineState(Busy);
  // The code is 0 here and the change still counts as failed, so the view must look at the agent's
  // flag as well as at the result.
  answerWith(0, true);
  EXPECT_EQ(failed.count(), 2u);
}

// The same notice for channel 42 is played in no channel, in channel 7 and in channel 42. The
// count goes 1, 2 and then stays at 2.
TEST_F(HeadViewsTest, ALiveNoticeIsShownUnlessTheUserIsInItsChannelAndACancelGoesOnce) {
  LiveNotifyView* notices = LiveNotifyView::instance();
  SignalRecorder<LiveStartedNotify> shown(notices, &LiveNotifyView::sig_ShowNotifyLive);
  announceLive(42);  // in no channel
  EXPECT_EQ(shown.count(), 1u);
  enter(7);
  announceLive(42);
  EXPECT_EQ(shown.count(), 2u);
  EXPECT_EQ(std::get<0>(shown.last())._channel_id, 42u);
  enter(42);
  announceLive(42);
  EXPECT_EQ(shown.count(), 2u);

  SignalRecorder<int> hubState(SharedViewSigSender::instance(), &SharedViewSigSender::sig_setNoticeMeState);
  // The arguments are the channel and the anchor, and the request checked below must carry them in
  // the same roles: 42 as channel_id and 9 as ancher_uid.
  emit notices->sig_cancelLiveNotifyMe(42, 9);
  ASSERT_TRUE(rig_.waitForRequest("SetLiveNotifyMe"));
  // Waiting proves that one request went out; settling before the exact count would expose a
  // second one.
  rig_.settle();
  ASSERT_EQ(rig_.count("SetLiveNotifyMe"), 1u);
  const SetLiveNotifyMeRequest_s cancel = rig_.requests<SetLiveNotifyMeRequest_s>("SetLiveNotifyMe").back();
  EXPECT_EQ(vytest::Value(cancel.channel_id), 42u);
  EXPECT_EQ(vytest::Value(cancel.ancher_uid), 9u);
  EXPECT_EQ(vytest::Value(cancel.check_opt), 0u);
  ASSERT_EQ(hubState.count(), 1u);
  EXPECT_EQ(std::get<0>(hubState.last()), 0);
}

TEST_F(HeadViewsTest, AReminderPushReachesTheReminderBoxWithItsTextsEscaped) {
  SignalRecorder<QString, QString> reminders(ExpireRemindView::instance(), &ExpireRemindView::vipremindInfo);
  PushNotify_s push{};
  push.user_id = rig_.userId();
  // The reminder's fields sit in a nested content object beside the command. The nickname contains
  // markup so that escaping can be seen in the finished HTML.
  put(push.content, QStringLiteral(R"({"cmd":"vipER","userid":"1","content":{"nickName":"<b>Ann</b>",)"
                                   R"("Vynum":"1001","endTime":"2016-01-31"}})"));
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_PushNotify(bytes(push)); });
  ASSERT_TRUE(reminders.waitFor());
  EXPECT_EQ(std::get<1>(reminders.last()), "vipER");
  const QString html = std::get<0>(reminders.last());
  EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;Ann&lt;/b&gt;（1001）")));
  EXPECT_FALSE(html.contains("<b>"));
  EXPECT_TRUE(html.contains(QStringLiteral("会员将于2016-01-31到期")));

  // A car reminder names the car as the room data cache's catalogue does, else by its number.
  QMap<int, CARCONFIG> cars;
  // Only car 12 is put into the catalogue. Its reminder therefore shows the name, escaped, while
  // car 13 falls back to its number.
  cars[12].carId = 12;
  cars[12].carName = "<i>Lambo</i>";
  RoomCommonDataMgr::instance()->setCarConfig(cars);
  for (const int car : {12, 13}) {
    put(push.content, QStringLiteral(R"({"cmd":"carExpire","content":{"nickName":"Ann","carID":"%1"}})").arg(car));
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_PushNotify(bytes(push)); });
  }
  // The recorder still holds the membership reminder at index 0, so the two car reminders are at 1
  // and 2.
  ASSERT_TRUE(reminders.waitFor(3));
  EXPECT_TRUE(std::get<0>(reminders.at(1)).contains(QStringLiteral("您的豪车（&lt;i&gt;Lambo&lt;/i&gt;）已到期")));
  EXPECT_TRUE(std::get<0>(reminders.at(2)).contains(QStringLiteral("您的豪车（13）已到期")));
}

TEST(ExpireRemind, EachCommandHasItsBodyAndAnyOtherCommandTheGreetingAlone) {
  VIPREMINDINFO remind;
  remind.nickName = "Ann";
  remind.accountNumber = "1001";
  remind.endTime = "2016-01-31";
  remind.goodNumber = "888888";
  remind.carId = 12;
  const struct {
    const char* cmd;
    QString body;
  } cases[] = {
      {"vipER", QStringLiteral("会员将于2016-01-31到期")},
      {"nobleER", QStringLiteral("爵位将于2016-01-31到期")},
      {"carER", QStringLiteral("豪车（12）将于2016-01-31到期")},
      {"numberER", QStringLiteral("靓号（888888）连续30日处于未绑定将会被系统自动回收")},
      {"vipBindNumberER", QStringLiteral("会员和已绑定靓号（888888）")},
      {"vipExpire", QStringLiteral("您的会员已到期")},
      {"nobleExpire", QStringLiteral("您的爵位已到期")},
      {"carExpire", QStringLiteral("您的豪车（12）已到期")},
      {"numberExpire", QStringLiteral("您的靓号（888888）由于连续30日处于未绑定状态已被系统自动回收。")},
      {"vipBindNumberExpire", QStringLiteral("已绑定靓号（888888）的正常使用")},
  };
  // Commands are matched with their case: "VIPER" is not "vipER", so this yields the greeting
  // alone, which the loop below uses as the expected beginning.
  remind.cmd = "VIPER";
  const QString greeting = ExpireRemindView::remindHtml(remind, "12");
  EXPECT_TRUE(
      greeting.startsWith(QStringLiteral("<p style=\"font-family:'微软雅黑'; color:#666666; font-size:12px; "
                                         "margin:4px; \">尊敬的<span style=\"font-family:'微软雅黑'; "
                                         "color:#3daef2; font-size:14px; \">Ann（1001）</span></p>")));
  // Counting "<p" counts paragraphs, since the greeting's "<span" does not match it.
  EXPECT_EQ(greeting.count("<p"), 1);  // no body for a command written otherwise
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cmd);
    remind.cmd = c.cmd;
    const QString html = ExpireRemindView::remindHtml(remind, "12");
    EXPECT_TRUE(html.startsWith(greeting));
    // A known command adds exactly one paragraph after the greeting.
    EXPECT_EQ(html.count("<p"), 2);
    EXPECT_TRUE(html.contains(c.body));
  }

  // Every text of the notice is data: escaped, and a "%1" in one is not filled with another.
  remind.cmd = "vipBindNumberER";
  remind.nickName = "<img src=x onerror=alert(1)>";
  // If the texts were filled in by chained arg() calls, the "%1" inserted here would be taken for
  // a placeholder by the next call. It has to come out literally, with the double quote as an
  // entity and the single quote as it was.
  remind.endTime = "%1\"'";
  remind.goodNumber = "<script>";
  const QString hostile = ExpireRemindView::remindHtml(remind, "12");
  EXPECT_FALSE(hostile.contains("<img") || hostile.contains("<script"));
  EXPECT_TRUE(hostile.contains("&lt;img src=x onerror=alert(1)&gt;"));
  EXPECT_TRUE(hostile.contains("会员将于%1&quot;'到期"));
  EXPECT_TRUE(hostile.contains("靓号（&lt;script&gt;）"));
}

TEST_F(HeadViewsTest, ChannelListsAndSearchesReachThePagesUnchanged) {
  devserver::ChannelStore& store = rig_.http().channels();
  // The first id does not fit in 32 bits, and the name holds both markup and "%1". The lists must
  // pass such text on unescaped, unlike the reminder HTML.
  store.putChannel({(quint64(3) << 32) + 1, 801, "<b>Room</b> %1", "r.png", "Bob", 12, true});
  store.putChannel({802, 802, "Other", "o.png", "Carol", 3, false});
  store.setOwnChannels(rig_.userId(), {(quint64(3) << 32) + 1, 802});
  ChannelListView page;
  ChannelListView second;
  MainHeadView head;
  SignalRecorder<QList<CHANLLISTCELLINFO>> mine(&page, &ChannelListView::sig_onGetMyChanlList);
  // This page makes no request itself; it is here to hear the answer to the first page's.
  SignalRecorder<QList<CHANLLISTCELLINFO>> secondMine(&second, &ChannelListView::sig_onGetMyChanlList);
  SignalRecorder<QList<CHANLLISTCELLINFO>> recent(&page, &ChannelListView::sig_onGetRecentChnlList);
  SignalRecorder<QList<CHANLLISTCELLINFO>> found(&head, &MainHeadView::sig_searchChannel);
  page.getMyChannelList();
  page.getRecentVistList();
  head.searchChannel("Room");
  // Each answer is awaited on its own recorder, so the order in which they arrive does not matter.
  ASSERT_TRUE(mine.waitFor());
  ASSERT_TRUE(recent.waitFor());
  ASSERT_TRUE(found.waitFor());
  ASSERT_TRUE(secondMine.waitFor());  // every page hears every answer
  const QList<CHANLLISTCELLINFO> rows = std::get<0>(mine.last());
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].channelId, (quint64(3) << 32) + 1);
  EXPECT_EQ(rows[0].channelName, "<b>Room</b> %1");
  // The search for "Room" finds the first channel; "Other" does not contain the word.
  ASSERT_EQ(std::get<0>(found.last()).size(), 1);
  EXPECT_EQ(std::get<0>(found.last())[0].channelName, "<b>Room</b> %1");
}

}  // namespace
