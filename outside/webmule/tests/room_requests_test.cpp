// The room side's requests: each answer arrives as its signal with the stand-in's values, the
// requests sent for their effect reach the service with their parameters, and a failing
// route answers nothing.
#include "webmule_fixture.h"

#include "gearbin/file_path_mgr.h"

#include <QFileInfo>
#include <QImage>

#include <algorithm>
#include <map>

namespace {

using devserver::Failure;
using devserver::Route;

// Connects all the recorders, then sends all the requests, and only then waits. The answers may
// therefore arrive in any order, and each recorder waits for its own signal.
TEST_F(WebmuleTest, RoomAnswersArriveAsTheirSignals) {
  auto* sender = HttpResSender::instance();
  SignalRecorder row(sender, &HttpResSender::sig_onGetChannelInfo);
  SignalRecorder backgrounds(sender, &HttpResSender::sig_updateVideoBackPics);
  SignalRecorder gifts(sender, &HttpResSender::sig_onGetglobalGiftConfig);
  SignalRecorder favourites(sender, &HttpResSender::sig_onGetFavsChnlList);
  SignalRecorder found(sender, &HttpResSender::sig_searchChannel);
  SignalRecorder shortId(sender, &HttpResSender::sig_onGetShortChannelIdInfo);
  SignalRecorder managers(sender, &HttpResSender::sig_onGetChannelManagers);
  SignalRecorder photo(sender, &HttpResSender::sig_updateChannelCustomPhoto);
  SignalRecorder movies(sender, &HttpResSender::sig_onGetMovieDemand);
  SignalRecorder shows(sender, &HttpResSender::sig_onGetLiveRecommend);

  devserver::ChannelStore& channels = server_.channels();
  // The expectations at the end trace back to these rows: short id 801, Alice as manager of 20001,
  // and 42 viewers of the recommended show. The name ends in a character outside ASCII to test its
  // way through JSON.
  channels.putChannel({20001, 801, "Alice's stage 舞", "r1.png", "Alice", 3, true});
  channels.setFavourites(10002, {20001});
  channels.setManagers(20001, {{10001, "Alice", 6, "a.png"}});
  channels.setMovies({{1, "Best of", "m1.jpg", "http://127.0.0.1/m1"}});
  channels.setRecommendations({{20001, 10001, "Alice live", "l1.jpg", 42}});

  Webmule* client = Webmule::instance();
  client->getChannelInfoAddMyChannel(20001, 10002, 1);
  client->getVideoBg(20001);
  client->getGlobalGiftConfig();
  client->getMyFavChannelList(10002);
  // Here the same character travels the other way, inside the request's query.
  client->searchChannel(1, QStringLiteral("舞"));
  client->getShortChanlIdInfo(20001);
  client->getChannelManagers(20001);
  client->uploadChannelCustomPhoto(20001, QByteArray("png bytes"));
  client->getMovieDemand();
  client->getLiveRecommend();
  // An assertion, because the checks below read last() of each recorder and first() of some lists,
  // which need a signal to have arrived.
  ASSERT_TRUE(row.waitFor() && backgrounds.waitFor() && gifts.waitFor() && favourites.waitFor() && found.waitFor() &&
              shortId.waitFor() && managers.waitFor() && photo.waitFor() && movies.waitFor() && shows.waitFor());

  EXPECT_EQ(std::get<0>(row.last()).channelId, 20001u);
  EXPECT_EQ(std::get<1>(row.last()), 1);  // the type echoes the request
  // These two pictures, like gift 1 below, are not set up in this test; they come from the
  // server's own data.
  EXPECT_EQ(std::get<0>(backgrounds.last()).toStringList(), (QStringList{"bg1.jpg", "bg2.jpg"}));
  EXPECT_EQ(std::get<0>(gifts.last()).value(1), QStringLiteral(R"({"name":"玫瑰"})"));
  EXPECT_EQ(std::get<0>(favourites.last()).size(), 1);
  EXPECT_TRUE(std::get<0>(found.last()).first().channelName.endsWith(QStringLiteral("舞")));
  EXPECT_EQ(std::get<0>(shortId.last()).shortId, 801);
  EXPECT_EQ(std::get<0>(managers.last()).first().nickName, QStringLiteral("Alice"));
  // The answer carries the channel it belongs to, so a receiver can match it to its request.
  EXPECT_EQ(std::get<1>(managers.last()), 20001u);
  EXPECT_EQ(std::get<0>(photo.last()), 20001u);
  // The text sent back for the stored photo is left open; it just must not be empty.
  EXPECT_FALSE(std::get<1>(photo.last()).isEmpty());
  EXPECT_EQ(std::get<0>(movies.last()).first().title, QStringLiteral("Best of"));
  EXPECT_EQ(std::get<0>(shows.last()).first().onlineCount, 42);
}

// No signal is awaited for these calls. The proof is the server's own record of what it received,
// and for the failure at the end, the log.
TEST_F(WebmuleTest, RoomRequestsForTheirEffectReachTheServiceAndFailuresAreLogged) {
  Webmule* client = Webmule::instance();
  client->clearRecentChnlList(10002);
  client->removeChnlFromRecent(10002, 20001);
  client->addCollectChannel(10002, 20001);
  client->removeCollectChannel(10002, 20001);
  client->modifyChnRemarkName(10002, 20001, QStringLiteral("mine"));
  client->modifyMyCollectRemarkName(10002, 20001, QStringLiteral("fav"));
  client->uploadChannelSystemIcon(20001, 3);
  client->exitUnion(20001);
  client->requestStartLive(20001, 1);
  client->getAnchorPic(10001);
  client->reportAnchor(20001, 10002, 10001, 2, QByteArray("evidence"), 0);
  // Query parameters stand in the order of their names here, whatever the order of the arguments
  // in the call: channelid comes before userid although the user is passed first.
  const std::vector<std::string> expected = {
      "GET /live/channel/history?op=clear&userid=10002",
      "GET /live/channel/history?channelid=20001&op=remove&userid=10002",
      "GET /live/channel/fav?channelid=20001&op=add&userid=10002",
      "GET /live/channel/fav?channelid=20001&op=remove&userid=10002",
      "GET /live/channel/modifyRemark?channelid=20001&kind=mine&remark=mine&userid=10002",
      "GET /live/channel/modifyRemark?channelid=20001&kind=fav&remark=fav&userid=10002",
      "GET /live/channel/modifyHPhoto?channelid=20001&icon=3",
      "GET /live/channel/exitChannel?channelid=20001",
      "GET /live/MobileAnchor/startLive?channelid=20001&type=1",
      "GET /live/anchor/img?anchorid=10001",
  };
  // The one more is the report, which is a POST and is checked separately below.
  ASSERT_TRUE(waitUntil([&] { return server_.requests().size() >= expected.size() + 1; }));
  const std::vector<std::string> seen = server_.requests();
  // Looks for each request anywhere in the record; the order of arrival is not part of the check.
  for (const std::string& request : expected)
    EXPECT_NE(std::find(seen.begin(), seen.end(), request), seen.end()) << request;
  // rfind with position 0 matches only at the start of the text, so this is a prefix test that
  // leaves open whatever follows the path.
  EXPECT_NE(std::find_if(seen.begin(), seen.end(),
                         [](const std::string& r) { return r.rfind("POST /uploadapi/Common/dump", 0) == 0; }),
            seen.end());
  // The parsed report is kept apart from the request lines, so it needs a wait of its own.
  ASSERT_TRUE(waitUntil([&] { return server_.reports().size() == 1; }));
  const devserver::HttpStandIn::AnchorReport report = server_.reports().front();
  EXPECT_EQ(report.evidence, "evidence");
  // Compares the whole map, so a missing or additional field fails too. The reporter and the
  // reported user have different ids, so swapping them would show.
  EXPECT_EQ(report.fields,
            (std::map<std::string, std::string>{
                {"channelid", "20001"}, {"reporter", "10002"}, {"reported", "10001"}, {"type", "2"}, {"flag", "0"}}));

  // Set only after the successful requests have been checked, so that it cannot spoil them.
  server_.setFailure(Route::RoomData, Failure::ServerError);
  client->exitUnion(20001);
  ASSERT_TRUE(
      waitUntil([&] { return logLines().join('\n').contains(QStringLiteral("leaving a union was not taken")); }));
}

// The rows come in the service's order with every id's 64 bits; a nickname is the user's own
// text and arrives as it was written. A failing route answers neither list.
TEST_F(WebmuleTest, RankListsArriveWholeAndInOrder) {
  constexpr quint64 kFar = (quint64(1) << 60) + 7;  // beyond what a JSON number carries
  devserver::ChannelStore& channels = server_.channels();
  // The large id is the anchor's id in this list and the vyid in the rich list, so both fields are
  // tested for their full width. The names hold markup and quotes, which must come back unescaped.
  channels.setAnchorRanks({{1, kFar, 8801, "<b>Alice</b> & co", "a.png", 9, 0, 123456789012, 20001},
                           {2, 10003, 8803, "Carol", "c.png", 3, 0, 5, 0}});
  channels.setRichRanks({{1, 10002, kFar, "Bob\"'", "b.png", 6, 7, -1, 0}});

  auto* sender = HttpResSender::instance();
  SignalRecorder anchors(sender, &HttpResSender::sig_onGetAnchorRank);
  SignalRecorder rich(sender, &HttpResSender::sig_onGetRichRank);
  Webmule::instance()->getAnchorRank();
  Webmule::instance()->getRichRank();
  ASSERT_TRUE(anchors.waitFor() && rich.waitFor());

  const QList<AnchorRank> anchorRows = std::get<0>(anchors.last());
  ASSERT_EQ(anchorRows.size(), 2);
  EXPECT_EQ(anchorRows[0].rank, 1);
  // Near 2^60 neighbouring doubles lie 256 apart, so an id that passed through one would come back
  // as 2^60, without the 7.
  EXPECT_EQ(anchorRows[0].anchorId, kFar);
  EXPECT_EQ(anchorRows[0].vyNum, 8801u);
  EXPECT_EQ(anchorRows[0].nickName, QStringLiteral("<b>Alice</b> & co"));
  EXPECT_EQ(anchorRows[0].headerPicId, QStringLiteral("a.png"));
  EXPECT_EQ(anchorRows[0].anchorLevel, 9);
  // Far beyond 32 bits, so this fails if the total is narrowed anywhere on its way.
  EXPECT_EQ(anchorRows[0].value, 123456789012);
  EXPECT_EQ(anchorRows[0].channelId, 20001u);
  EXPECT_EQ(anchorRows[1].anchorId, 10003u);
  const QList<RichRank> richRows = std::get<0>(rich.last());
  ASSERT_EQ(richRows.size(), 1);
  EXPECT_EQ(richRows[0].userId, 10002u);
  EXPECT_EQ(richRows[0].vyNum, kFar);
  EXPECT_EQ(richRows[0].nickName, QStringLiteral("Bob\"'"));
  EXPECT_EQ(richRows[0].vipLevel, 6);
  EXPECT_EQ(richRows[0].nobleLevel, 7);
  EXPECT_EQ(richRows[0].value, -1);

  // The recorders stay connected and already hold one signal each, so any signal for the failed
  // requests would raise their counts to two.
  server_.setFailure(Route::RoomData, Failure::Malformed);
  Webmule::instance()->getAnchorRank();
  Webmule::instance()->getRichRank();
  // The log lines show that both failures have been dealt with; without these waits the counts
  // below could be read before the answers arrive.
  ASSERT_TRUE(waitUntil([&] { return logLines().join('\n').contains(QStringLiteral("the rich ranking")); }));
  ASSERT_TRUE(waitUntil([&] { return logLines().join('\n').contains(QStringLiteral("the anchor ranking")); }));
  EXPECT_EQ(anchors.count(), 1u);
  EXPECT_EQ(rich.count(), 1u);
}

}  // namespace

// Follows one picture from the request to the file on disk, then checks that a failed request for
// another anchor gives no signal.
TEST_F(WebmuleTest, AnAnchorsPictureIsDownloadedIntoTheAnchorFolderAndItsPathTold) {
  // The folder for anchor pictures depends on the user and the root, so both must be set before
  // the picture is asked for. The root lies inside the fixture's directory.
  FilePathMgr::instance()->initFileSys(10002, dir_.path() + "/root");
  SignalRecorder pictures(HttpResSender::instance(), &HttpResSender::sig_onGetAnchorPic);
  // The id is 8589934601; cut to 32 bits it would be 9, and the comparison below would fail.
  const quint64 anchor = (quint64(1) << 33) + 9;  // beyond 32 bits
  Webmule::instance()->getAnchorPic(anchor);
  ASSERT_TRUE(pictures.waitFor());
  EXPECT_EQ(std::get<0>(pictures.last()), static_cast<qint64>(anchor));
  const QString path = std::get<1>(pictures.last());
  // absolutePath() returns the folder without a final slash, while the path manager's folder ends
  // in one, hence the slash added here.
  EXPECT_EQ(QFileInfo(path).absolutePath() + "/", FilePathMgr::instance()->getUserAnchorPicPath());
  // Loading the image shows that the file is complete and readable by the time the signal tells
  // its path.
  EXPECT_FALSE(QImage(path).isNull());

  server_.setFailure(Route::RoomData, Failure::ServerError);
  // Asks for another anchor, so the picture already in the folder cannot serve as the answer.
  Webmule::instance()->getAnchorPic(anchor + 1);
  // The condition is never true, so this simply waits out its time limit, giving an unwanted
  // signal the chance to arrive. The result is ignored on purpose.
  waitUntil([] { return false; }, 300);
  EXPECT_EQ(pictures.count(), 1u);
}
