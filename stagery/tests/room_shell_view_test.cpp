// The room shell (Stagery) over the facade's agents: the room agent's news reach the shared
// view hub once per shell and unchanged, an enter success for a channel the user has meanwhile
// left is dropped, the share answer gives its two addresses only when the service gave them, and
// the own user and anchor are compared on all 64 bits; heading for a room starts the views'
// threads before the engine's load is asked.
#include "dorvant/records/room_converted_records.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/view_thread_factory.h"
#include "room_state_test.h"
#include "stagery/channel_notice_view.h"
#include "stagery/stagery.h"
#include "stagery/video_area_view.h"
#include "webmule/http_res_sender.h"

namespace {

using namespace room_state_test;

constexpr quint64 kOtherRoom = (quint64(5) << 32) + 20001;  // shares the room's low 32 bits

class RoomShellTest : public RoomStateTest {
 protected:
  SharedViewSigSender* hub() const { return SharedViewSigSender::instance(); }

  void setAnchor(quint64 anchorId, const QString& name = QStringLiteral("Alice")) {
    ANCHOR_INFO anchor;
    anchor.anchorId = anchorId;
    anchor.anchorAlias = name;
    room()->setCurrentAnchorInfo(anchor);
  }

  Stagery shell_;
};

// While the engine's module loads, a thread that starts waits for the end of the load: the first
// window's views would wait with the UI thread.
TEST_F(RoomShellTest, HeadingForARoomStartsTheViewThreadsBeforeTheEngineLoadIsAsked) {
  ASSERT_FALSE(ViewThreadFactory::getFirstThread()->isRunning());
  ASSERT_FALSE(ViewThreadFactory::getThirdThread()->isRunning());
  bool running = false;
  QObject context;
  QObject::connect(
      room(), &RoomAgent::headForRoom, &context,
      [&] {
        running = ViewThreadFactory::getFirstThread()->isRunning() && ViewThreadFactory::getThirdThread()->isRunning();
      },
      Qt::DirectConnection);
  shell_.headForRoom();
  EXPECT_TRUE(running);
}

TEST_F(RoomShellTest, AnEnterSuccessReachesTheHubOnlyForTheCurrentChannel) {
  SignalRecorder entered(hub(), &SharedViewSigSender::sig_enterChannelSucced);
  enterAnswered(kRoom);
  ASSERT_TRUE(entered.waitFor());
  EXPECT_EQ(static_cast<quint64>(std::get<0>(entered.last())), kRoom);

  // The success for the other room is on its way here when the user asks for this one.
  enterAnswered(kOtherRoom);
  emit room()->enterChannel(kRoom);
  awaitCurrentChannel(kRoom);
  rig_.settle();
  EXPECT_EQ(entered.count(), 1u);
}

TEST_F(RoomShellTest, AnchorAndChannelInformationAndLeavingAreRepeatedOncePerShell) {
  Stagery secondShell;
  enter();
  SignalRecorder anchor(hub(), &SharedViewSigSender::sig_gotAnchorInfo);
  SignalRecorder channel(hub(), &SharedViewSigSender::sig_onGetChannelInfo);

  emit room()->getAnchorInfo();
  answerNext("GetAnchorInfo", [&](IKorvoCallBackNotify& server, int cseq) {
    GetAnchorInfoResponse_s answer{};
    answer.user_id = kAnchor;
    put(answer.anchor_calias, QStringLiteral(" <b>Alice</b> "));
    server.OnGetAnchorInfo(answer, cseq, 0, "200");
  });
  ASSERT_TRUE(anchor.waitFor(2));

  emit room()->getShowChannelInfo(20001);
  answerChannelInformation(kRoom, 801, QStringLiteral("<i>stage</i>"));
  ASSERT_TRUE(channel.waitFor(2));
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(std::get<0>(channel.at(i)).channelId, kRoom);
    EXPECT_EQ(std::get<0>(channel.at(i)).channelName, QStringLiteral("<i>stage</i>"));
  }

  // The window leaves: each shell answers with the anchor signal, once.
  emit hub()->sig_exitChannel();
  ASSERT_TRUE(anchor.waitFor(4));
  rig_.settle();
  EXPECT_EQ(anchor.count(), 4u);
  EXPECT_EQ(channel.count(), 2u);
}

TEST_F(RoomShellTest, TheShareAnswerGivesItsAddressesOnlyWhenTheServiceGaveThem) {
  enter();
  setAnchor(kAnchor, QStringLiteral("<b>Alice</b>"));
  const struct {
    const char* answer;
    const char* video;
    const char* screen;
  } cases[] = {
      {R"({"resultcode":200,"result":{"video":"http://v/1.flv","screenPic":"http://v/1.png"}})", "http://v/1.flv",
       "http://v/1.png"},
      {R"({"resultcode":"200","result":{"video":"http://v/2.flv","screenPic":"http://v/2.png"}})", "http://v/2.flv",
       "http://v/2.png"},
      {R"({"resultcode":200,"result":{"video":"http://v/3.flv"}})", "http://v/3.flv", ""},
      {R"({"resultcode":200,"result":null})", "", ""},
      {R"({"resultcode":200})", "", ""},
      {R"({"resultcode":404,"result":{"video":"http://v/4.flv","screenPic":"http://v/4.png"}})", "", ""},
      {R"({"result":{"video":"http://v/5.flv","screenPic":"http://v/5.png"}})", "", ""},
      {"not JSON", "", ""},
  };
  SignalRecorder shared(hub(), &SharedViewSigSender::sig_getShareLive);
  std::size_t count = 0;
  for (const auto& c : cases) {
    emit HttpResSender::instance()->sig_getShareLive(QString::fromUtf8(c.answer));
    ASSERT_TRUE(shared.waitFor(++count)) << c.answer;
    EXPECT_EQ(std::get<0>(shared.last()), QString::fromUtf8(c.video)) << c.answer;
    EXPECT_EQ(std::get<1>(shared.last()), QString::fromUtf8(c.screen)) << c.answer;
    EXPECT_EQ(std::get<2>(shared.last()), QStringLiteral("<b>Alice</b>")) << c.answer;
  }
  rig_.settle();
  EXPECT_EQ(shared.count(), count);

  // Asked of the service with the room and the anchor, whole.
  shell_.shareLive();
  ASSERT_TRUE(shared.waitFor(count + 1));
  const auto asked = rig_.http().queries("/live/index/shareurl");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].find("channelid")->second, std::to_string(kRoom));
  EXPECT_EQ(asked[0].find("anchorid")->second, std::to_string(kAnchor));
  EXPECT_TRUE(std::get<0>(shared.last()).endsWith(QStringLiteral("/live/play/%1.flv").arg(kRoom)));
}

TEST_F(RoomShellTest, TheAnchorIsTheOwnUserOnlyWhenBothIdsAreWholeAndEqual) {
  const struct {
    quint64 anchor;
    quint64 user;
    bool first;
  } cases[] = {
      {0, 0, false},
      {kViewRigUser, kViewRigUser, true},
      {kViewRigUser + (quint64(1) << 40), kViewRigUser, false},
      {kAnchor, kViewRigUser, false},
  };
  for (const auto& c : cases) {
    setAnchor(c.anchor);
    changeMe([&](SHOW_USER_INFO& me) { me.userId = c.user; });
    bool first = !c.first;
    shell_.isCurUserIsFirst(first);
    EXPECT_EQ(first, c.first) << c.anchor << " " << c.user;
  }
  changeMe([](SHOW_USER_INFO& me) { me.manageLevel = ChiefManagerLevel; });
  EXPECT_EQ(shell_.getCurUserVest(), ChiefManagerLevel);
}

TEST_F(RoomShellTest, LeavingSendsTheGivenChannelAsTheOwnUserAndEveryRelayRepeatsIt) {
  enter();
  ChannelNoticeView notice;
  Requests exits(room(), &RoomAgent::setExitChannel);
  SignalRecorder noticeExit(&notice, &ChannelNoticeView::sig_setExitChannel);
  SignalRecorder videoExit(VideoAreaView::instance(), &VideoAreaView::sig_exitchannel);
  shell_.exitChannel(kOtherRoom);
  ASSERT_EQ(exits.count(), 1u);
  const auto expected = std::make_tuple(kViewRigUser, kOtherRoom, kViewRigUser, 0u);
  EXPECT_EQ(exits.last(), expected);
  ASSERT_TRUE(noticeExit.waitFor() && videoExit.waitFor());
  EXPECT_EQ(noticeExit.last(), expected);
  EXPECT_EQ(videoExit.last(), expected);
  ASSERT_TRUE(rig_.waitForRequest("ExitChannel"));
  EXPECT_EQ(vytest::Value(rig_.requests<ExitChannelRequest_s>("ExitChannel").at(0).channel_id), kOtherRoom);
  rig_.settle();
  EXPECT_EQ(noticeExit.count(), 1u);
  EXPECT_EQ(videoExit.count(), 1u);
}

}  // namespace
