// The channel panel's views over the facade's agents: every answer is repeated once per view and
// unchanged; a channel id the room server's information requests cannot carry sends nothing
// (where it would have named another channel); a notice is shown only for the current channel,
// matched on all 64 bits, and a new notice counts as taken only when the answer says so with
// both its result and its process flag.
#include "gearbin/logger.h"
#include "room_state_test.h"
#include "stagery/channel_info_view.h"
#include "stagery/channel_notice_view.h"

#include <QMutex>
#include <QStringList>

#include <functional>

namespace {

using namespace room_state_test;

// Entering the room first gives the views a current channel, kRoom, which the notice tests compare
// against.
class ChannelViewsTest : public RoomStateTest {
 protected:
  ChannelViewsTest() { enter(); }

  // The channel put in the answer is chosen apart from the one asked for, so a test can request
  // kRoom's notice and have the answer name another room. A result other than 0 also turns the
  // status text to "500".
  void noticeAnswer(quint64 channel, const QString& text, int result = 0) {
    answerNext("GetChannelNotice", [&](IKorvoCallBackNotify& server, int cseq) {
      GetChannelNoticeResponse_s answer{};
      answer.uid = kAnchor;
      answer.channel_id = channel;
      put(answer.channel_noitce, text);
      server.OnGetChannelNotice(answer, cseq, result, result == 0 ? "200" : "500");
    });
  }
};

TEST_F(ChannelViewsTest, EveryAnswerIsRepeatedOncePerViewAndUnchanged) {
  rig_.http().channels().putChannel({kRoom, 801, "Alice's stage", "r1.png", "Alice", 3, true});
  rig_.http().channels().setManagers(kRoom, {{kCarol, "<b>Carol</b>", 4, "c.png"}});
  ChannelInfoView first;
  ChannelInfoView second;
  // In each of these vectors index 0 belongs to the first view and index 1 to the second, as the
  // loop below fills them in that order.
  std::vector<std::unique_ptr<SignalRecorder<ShortChannelIdInfo>>> shortIds;
  std::vector<std::unique_ptr<SignalRecorder<QList<ChannelManagerInfo>, qulonglong>>> managers;
  std::vector<std::unique_ptr<SignalRecorder<qulonglong, QString>>> photos;
  std::vector<std::unique_ptr<SignalRecorder<ChannelInfoAndSet>>> infos;
  for (ChannelInfoView* view : {&first, &second}) {
    shortIds.push_back(
        std::make_unique<SignalRecorder<ShortChannelIdInfo>>(view, &ChannelInfoView::sig_onGetShortChannelIdInfo));
    managers.push_back(std::make_unique<SignalRecorder<QList<ChannelManagerInfo>, qulonglong>>(
        view, &ChannelInfoView::sig_onGetChannelManagers));
    photos.push_back(
        std::make_unique<SignalRecorder<qulonglong, QString>>(view, &ChannelInfoView::sig_updateChannelCustomPhoto));
    infos.push_back(std::make_unique<SignalRecorder<ChannelInfoAndSet>>(view, &ChannelInfoView::sig_onGetChannelInfo));
  }

  // Only the first view asks. Whatever the second one records therefore comes from the agents they
  // share, not from a request of its own.
  first.getShortChanlIdInfo(kRoom);
  first.getChannelManagers(kRoom);
  first.uploadChannelCustomIcon(kRoom, pngOf(8, 8, Qt::red));
  first.uploadChannelSystemIcon(kRoom, 3);
  first.searchChannelInfo(20001);
  // The managers were set on the rig's HTTP side above, while the channel information searched for
  // has to be answered by hand here.
  answerChannelInformation(kRoom, 801, QStringLiteral("stage"));
  for (std::size_t i = 0; i < 2; ++i) {
    // An ASSERT, because the lines below read last(), which needs at least one recorded signal.
    ASSERT_TRUE(shortIds[i]->waitFor() && managers[i]->waitFor() && photos[i]->waitFor() && infos[i]->waitFor()) << i;
    EXPECT_EQ(std::get<0>(shortIds[i]->last()).shortId, 801) << i;
    EXPECT_EQ(std::get<0>(managers[i]->last()).first().nickName, QStringLiteral("<b>Carol</b>")) << i;
    EXPECT_EQ(std::get<0>(managers[i]->last()).first().userId, kCarol) << i;
    EXPECT_EQ(std::get<1>(managers[i]->last()), kRoom) << i;
    EXPECT_EQ(std::get<0>(photos[i]->last()), kRoom) << i;
    EXPECT_EQ(std::get<0>(infos[i]->last()).channelId, kRoom) << i;
  }
  ASSERT_TRUE(waitUntil([&] { return rig_.http().queries("/live/channel/modifyHPhoto").size() == 1; }));
  EXPECT_EQ(rig_.http().queries("/live/channel/modifyHPhoto")[0].find("icon")->second, "3");
  // Gives a repeated signal time to arrive. Without it the counts of 1 could be read before a
  // duplicate came. The photo count also covers both uploads, so the custom and the system icon
  // together give one signal.
  rig_.settle();
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(shortIds[i]->count(), 1u);
    EXPECT_EQ(managers[i]->count(), 1u);
    EXPECT_EQ(photos[i]->count(), 1u);
    EXPECT_EQ(infos[i]->count(), 1u);
  }
  EXPECT_EQ(first.getCurUserId(), kViewRigUser);
}

// 2^31 would reach the server as -2^31, 2^32 as channel 0 and 2^32 + 5 as channel 5.
TEST_F(ChannelViewsTest, AChannelIdBeyondThirtyOneBitsSendsNothingAndSaysWhy) {
  // The mutex guards the list in case a line is logged from another thread than the test's.
  QMutex logMutex;
  QStringList log;
  Logger::instance()->setSink([&](Logger::Level, const QString& line) {
    QMutexLocker lock(&logMutex);
    log << line;
  });
  ChannelInfoView view;
  Requests searched(room(), &RoomAgent::getShowChannelInfo);
  Requests set(room(), &RoomAgent::setShowChannelInfo);
  // 2^31 - 1 is the largest id that still goes out and 2^31 the first that does not. Channel 5 is
  // sent while 2^32 + 5, equal to it in the low 32 bits, is refused.
  const struct {
    quint64 channel;
    bool sent;
  } cases[] = {{5, true},
               {(quint64(1) << 31) - 1, true},
               {quint64(1) << 31, false},
               {quint64(1) << 32, false},
               {(quint64(1) << 32) + 5, false}};
  for (const auto& c : cases) {
    const std::size_t before = searched.count();
    view.searchChannelInfo(c.channel);
    view.setChannelInfo(c.channel, QStringLiteral("{\"ChannelInfo\":{}}"));
    // Read straight after the calls with no wait, so the requests must be recorded while the view
    // emits them.
    ASSERT_EQ(searched.count(), before + (c.sent ? 1 : 0)) << c.channel;
    ASSERT_EQ(set.count(), searched.count()) << c.channel;
    // After a refused id, last() would still hold the request of an earlier row.
    if (!c.sent) continue;
    EXPECT_EQ(static_cast<quint64>(std::get<0>(searched.last())), c.channel);
    EXPECT_EQ(static_cast<quint64>(std::get<0>(set.last())), c.channel);
    EXPECT_EQ(std::get<1>(set.last()), QStringLiteral("{\"ChannelInfo\":{}}"));
  }
  // The sink holds references to log and logMutex, locals of this test, so it must be removed
  // before they are destroyed.
  Logger::instance()->setSink(nullptr);
  QMutexLocker lock(&logMutex);
  // Three refused ids, each tried with a search and a set, make 3 * 2 = 6 lines; the two ids that
  // were sent add none.
  EXPECT_EQ(log.filter(QStringLiteral("ChannelInfoView:")).size(), 6) << log.join('\n');
}

TEST_F(ChannelViewsTest, ANoticeIsShownOnlyForTheCurrentChannelWhole) {
  ChannelNoticeView view;
  SignalRecorder notices(&view, &ChannelNoticeView::sig_ChannelNotice);
  const QString hostile = QStringLiteral("<b>x</b><img src=http://127.0.0.1:1/p>");
  // Each of the three answers gets its own request. The first two must show nothing, which the
  // final count of 2 proves: one for the third answer and one for the announced change.
  emit room()->getChannelNotice(kViewRigUser, kRoom);
  noticeAnswer(kRoomTwin, QStringLiteral("another room's"));  // the same low 32 bits
  emit room()->getChannelNotice(kViewRigUser, kRoom);
  noticeAnswer(kRoom, QStringLiteral("failed"), -1);
  emit room()->getChannelNotice(kViewRigUser, kRoom);
  noticeAnswer(kRoom, hostile);
  ASSERT_TRUE(notices.waitFor());
  EXPECT_EQ(std::get<0>(notices.last()), hostile);

  // A change the room server announces is shown whichever channel it names, unless it failed.
  const QByteArray changed = QStringLiteral("新的公告").toUtf8();
  // The failed push goes first; were it shown, the count at the end would be 3.
  for (const int result : {-1, 0}) {
    SetChannelBaseInfoNotify_s push{};
    push.group_id = kRoomTwin;
    push.channel_id = kRoomTwin;
    // The record only points at the text, so the byte array is kept outside the loop. The length
    // is in bytes, not characters: these 4 characters take 12 in UTF-8.
    push.channel_noitce = changed.constData();
    push.channel_noitce_len = static_cast<uint32_t>(changed.size());
    rig_.play([&](IKorvoCallBackNotify& server) { server.OnNotifySetChannelBaseInfo(push, result, "200"); });
  }
  ASSERT_TRUE(notices.waitFor(2));
  EXPECT_EQ(std::get<0>(notices.last()), QStringLiteral("新的公告"));
  rig_.settle();
  EXPECT_EQ(notices.count(), 2u);
}

TEST_F(ChannelViewsTest, ANewNoticeIsTakenOnlyWithResultAndFlagZero) {
  ChannelNoticeView view;
  SignalRecorder<> taken(&view, &ChannelNoticeView::sig_onSetChannelNotice);
  Requests sent(room(), &RoomAgent::setChannelNotice);
  // Only the first row may raise the signal, so expected becomes 1 there and stays 1; a refusal
  // wrongly taken would make the count 2.
  const struct {
    uint64_t flag;
    int result;
    bool taken;
  } cases[] = {{0, 0, true}, {1, 0, false}, {0, 5, false}, {1, 5, false}};
  std::size_t expected = 0;
  for (const auto& c : cases) {
    view.setNoticeContent(QStringLiteral("<b>notice</b>"));
    answerNext("SetChannelNotice", [&](IKorvoCallBackNotify& server, int cseq) {
      cmd_resp answer{};
      answer.uid = kViewRigUser;
      answer.channel_id = kRoom;
      answer.process_flag = c.flag;
      server.OnSetChannelNotice(answer, cseq, c.result, c.result == 0 ? "200" : "5");
    });
    // Lets a signal raised by mistake arrive before the count is compared, since a refused row has
    // nothing to wait for.
    rig_.settle();
    if (c.taken) {
      ASSERT_TRUE(taken.waitFor(++expected));
    }
    EXPECT_EQ(taken.count(), expected) << "flag " << c.flag << " result " << c.result;
  }
  // All four texts were requested, whatever the answers said. The view was given only the text, so
  // it adds the signed-in user and the current channel itself and leaves the markup as typed.
  ASSERT_EQ(sent.count(), 4u);
  EXPECT_EQ(sent.last(), std::make_tuple(kViewRigUser, kRoom, QStringLiteral("<b>notice</b>")));
}

}  // namespace
