// The channel-list agent on a recording HTTP client and the reply object, living on the test's
// thread: the own list for the current user only, the collected ids kept in step with the
// favourites, and the single channel rows with their id rule.
#include "dorvant/agents/room_manager_agent.h"
#include "channel_list_http.h"
#include "dorvant/agents/user_info_agent.h"
#include "qt_test_support.h"
#include "webmule/http_res_sender.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QImage>
#include <QStringList>
#include <QThread>

namespace {

constexpr quint64 kBob = 10002;

// Writes each recorded call down as one line of text, so a test can compare calls, arguments and
// order in a single list. The overrides with empty bodies leave no trace: a test that needs one of
// them must first make it record.
class RecordingChannelHttp final : public ChannelListHttp {
 public:
  void getMyChannelList(quint64 userId) override { calls << QStringLiteral("mine %1").arg(userId); }
  void getMyFavChannelList(quint64 userId) override { calls << QStringLiteral("favs %1").arg(userId); }
  void getRecentChnlList(quint64 userId) override { calls << QStringLiteral("recent %1").arg(userId); }
  void getRecentChnlListIM(quint64 userId) override { calls << QStringLiteral("recentIM %1").arg(userId); }
  void clearRecentChnlList(quint64 userId) override { calls << QStringLiteral("clear %1").arg(userId); }
  void removeChnlFromRecent(quint64 userId, quint64 channelId) override {
    calls << QStringLiteral("unvisit %1 %2").arg(userId).arg(channelId);
  }
  void addCollectChannel(quint64 userId, quint64 channelId) override {
    calls << QStringLiteral("collect %1 %2").arg(userId).arg(channelId);
  }
  void removeCollectChannel(quint64 userId, quint64 channelId) override {
    calls << QStringLiteral("uncollect %1 %2").arg(userId).arg(channelId);
  }
  // The channel comes before the user here, unlike in the collect calls, and the line keeps that
  // order: "row 12345678 10002 1".
  void getChannelInfoAddMyChannel(quint64 channelId, quint64 userId, int type) override {
    calls << QStringLiteral("row %1 %2 %3").arg(channelId).arg(userId).arg(type);
  }
  void modifyChnRemarkName(quint64, quint64, const QString&) override {}
  void modifyMyCollectRemarkName(quint64, quint64, const QString&) override {}
  void searchChannel(int type, const QString& text) override {
    calls << QStringLiteral("search %1 %2").arg(type).arg(text);
  }
  void getShortChanlIdInfo(quint64) override {}
  void getChannelManagers(quint64) override {}
  // The bytes are written as hex so that binary data can be compared as text without loss.
  void uploadChannelCustomPhoto(quint64 channelId, const QByteArray& picture) override {
    calls << QStringLiteral("picture %1 %2").arg(channelId).arg(QString::fromLatin1(picture.toHex()));
  }
  void uploadChannelSystemIcon(quint64, int) override {}
  void exitUnion(quint64) override {}
  void getLiveRecommend() override {}
  void getMovieDemand() override {}
  QStringList calls;
};

// Builds rows in the order of the ids. Just channelId is set, so tests should not depend on the
// other fields.
QList<CHANLLISTCELLINFO> rows(std::initializer_list<quint64> ids) {
  QList<CHANLLISTCELLINFO> out;
  for (const quint64 id : ids) {
    CHANLLISTCELLINFO row;
    row.channelId = id;
    out << row;
  }
  return out;
}

class RoomManagerAgentTest : public ::testing::Test {
 protected:
  // The members, agent_ included, are already built when this body runs. The agent therefore
  // cannot rely on a user id read in its constructor.
  RoomManagerAgentTest() { users_->setCurrentUserId(kBob); }
  // The agent goes before the user agent it points to. The reply object is shared through
  // instance() and is not deleted here.
  ~RoomManagerAgentTest() override {
    delete agent_;
    delete users_;
  }

  const bool appReady_ = [] {
    testApp();
    return true;
  }();
  RecordingChannelHttp http_;
  HttpResSender* replies_ = HttpResSender::instance();
  UserInfoAgent* users_ = new UserInfoAgent(QThread::currentThread());
  RoomManagerAgent* agent_ = new RoomManagerAgent({&http_, replies_, users_}, QThread::currentThread());
};

// The reply for user 10003 has one row and the one for 10002 has two, so a size of 2 shows which
// of them came through.
TEST_F(RoomManagerAgentTest, TheOwnListIsShownOnlyForTheCurrentUser) {
  SignalRecorder mine(agent_, &RoomManagerAgent::sig_onGetMyChanlList);
  agent_->getMyChnList();
  EXPECT_EQ(http_.calls, QStringList({"mine 10002"}));
  emit replies_->sig_onGetMyChanlList(rows({1}), kBob + 1);
  emit replies_->sig_onGetMyChanlList(rows({2, 3}), kBob);
  ASSERT_TRUE(mine.waitFor());
  QCoreApplication::processEvents();
  ASSERT_EQ(mine.count(), 1u);
  EXPECT_EQ(std::get<0>(mine.last()).size(), 2);
}

// The HTTP client only records, so the ids change without a reply from the server. Adding 5 twice
// sends two requests, and one removal clears both entries.
TEST_F(RoomManagerAgentTest, CollectingActsAtOnceAndAFavouritesReplyReplacesTheIds) {
  SignalRecorder collected(agent_, &RoomManagerAgent::sig_addCollectCurChannel);
  SignalRecorder favourites(agent_, &RoomManagerAgent::sig_onGetFavsChnlList);
  agent_->addCollectChannel(5);
  agent_->addCollectChannel(5);
  CHANNEL_INFO current;
  current.channelId = 6;
  // Besides sending the same request as addCollectChannel, this form reports the channel through a
  // signal.
  agent_->addCollectCurChannel(current);
  EXPECT_TRUE(agent_->isCollectChannel(5));
  agent_->removeCollectChannel(5);  // every occurrence
  EXPECT_FALSE(agent_->isCollectChannel(5));
  EXPECT_TRUE(agent_->isCollectChannel(6));
  EXPECT_EQ(http_.calls, QStringList({"collect 10002 5", "collect 10002 5", "collect 10002 6", "uncollect 10002 5"}));
  ASSERT_TRUE(collected.waitFor());
  EXPECT_EQ(std::get<0>(collected.last()).channelId, 6u);

  // The reply is taken as the whole list: after {7, 8}, the id 6 is no longer collected.
  emit replies_->sig_onGetFavsChnlList(rows({7, 8}));
  ASSERT_TRUE(favourites.waitFor());
  EXPECT_FALSE(agent_->isCollectChannel(6));  // added since the request: replaced too
  EXPECT_TRUE(agent_->isCollectChannel(7) && agent_->isCollectChannel(8));
}

// The type selects the list, 0 for recent visits and 1 for the own channels, but a nine-digit id
// is kept out of both.
TEST_F(RoomManagerAgentTest, SingleRowsGoToTheirListUnlessTheIdHasNineDigits) {
  SignalRecorder recent(agent_, &RoomManagerAgent::sig_addRecentVisit);
  SignalRecorder own(agent_, &RoomManagerAgent::sig_addMyChannel);
  agent_->addCreateChannel(12345678);
  EXPECT_EQ(http_.calls, QStringList({"row 12345678 10002 1"}));
  const struct {
    quint64 id;
    int type;
  } cases[] = {{123456789, 0}, {123456789, 1}, {12345678, 2}, {12345678, 0}, {87654321, 1}};
  for (const auto& c : cases) emit replies_->sig_onGetChannelInfo(rows({c.id}).first(), c.type);
  ASSERT_TRUE(recent.waitFor() && own.waitFor());
  QCoreApplication::processEvents();
  ASSERT_EQ(recent.count(), 1u);
  EXPECT_EQ(std::get<0>(recent.last()).channelId, 12345678u);
  ASSERT_EQ(own.count(), 1u);
  EXPECT_EQ(std::get<0>(own.last()).channelId, 87654321u);
}

// Bytes that hold no picture are not uploaded; a picture goes unchanged.
TEST_F(RoomManagerAgentTest, OnlyAPictureIsUploadedAsTheChannelPicture) {
  QImage image(3, 2, QImage::Format_RGB32);
  // QImage does not initialise its pixels, so they are filled before saving.
  image.fill(Qt::green);
  QByteArray picture;
  QBuffer buffer(&picture);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(image.save(&buffer, "PNG"));
  // The half picture still begins like a PNG, so looking at the first bytes is not enough: the
  // data must decode as an image.
  for (const QByteArray& bytes : {QByteArray(), QByteArray("just some text\n"), picture.left(picture.size() / 2)})
    agent_->uploadChannelCustomPhoto(7, bytes);
  agent_->uploadChannelCustomPhoto(7, picture);
  // One entry shows that the three others were held back, and the equal hex shows that the picture
  // was not encoded anew.
  EXPECT_EQ(http_.calls, QStringList{"picture 7 " + QString::fromLatin1(picture.toHex())});
}

}  // namespace
