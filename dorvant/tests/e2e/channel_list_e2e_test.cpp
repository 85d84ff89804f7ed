// The channel lists end to end over loopback: the channel-list agent on the agent thread asks
// through the HTTP client against the HTTP stand-in in this process, whose channel store holds
// each user's lists; Bob is the current user.
#include "api_at_stand_in.h"
#include "dorvant/agents/room_manager_agent.h"
#include "dorvant/agents/user_info_agent.h"
#include "gearbin/logger.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "webmule/http_res_sender.h"
#include "webmule/webmule.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <tuple>
#include <vector>

namespace {

// Bob is made the current user by the fixture. Alice and Carol own channels and lists of their
// own, so that a mix-up between users shows.
constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr quint64 kCarol = 10003;

using Ids = std::vector<std::uint64_t>;

// Keeps the order of the rows, so comparing the result checks their order as well as which
// channels are there.
QList<quint64> idsOf(const QList<CHANLLISTCELLINFO>& rows) {
  QList<quint64> ids;
  for (const CHANLLISTCELLINFO& row : rows) ids << row.channelId;
  return ids;
}

// One row reads "80002 Bob's corner #802 Bob", and an empty list gives an empty string. The values
// are put in one after another, so a channel name holding a marker such as %4 would itself be
// filled in; keep such names out of the test data.
QString rowsText(const QList<CHANLLISTCELLINFO>& rows) {
  QStringList texts;
  for (const CHANLLISTCELLINFO& row : rows)
    texts << QStringLiteral("%1 %2 #%3 %4").arg(row.channelId).arg(row.channelName).arg(row.shortId).arg(row.ownerName);
  return texts.join(QStringLiteral("; "));
}

class ChannelListRoad : public testing::Test {
 protected:
  // Order matters: the folders and the log sink are set before the agents exist, the server
  // listens before anything can be asked, and the user agent has its current user before the
  // channel agent is given it.
  ChannelListRoad() {
    // Each variable points to a folder of its own name under the temporary home, so these XDG
    // locations do not lead to the folders of whoever runs the test.
    for (const char* name : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"})
      qputenv(name, QDir(home_.path()).filePath(name).toUtf8());
    // Log lines may come from other threads than the test's, hence the lock that logged() takes
    // too.
    Logger::instance()->setSink([this](Logger::Level, const QString& line) {
      QMutexLocker lock(&logMutex_);
      log_ << line;
    });
    // An ASSERT cannot be used in a constructor, so a failed start is recorded and the set-up
    // still goes on.
    EXPECT_GT(http_.start(), 0);
    serveApiFrom(http_);
    users_ = new UserInfoAgent;
    users_->setCurrentUserId(kBob);
    agent_ = new RoomManagerAgent({nullptr, nullptr, users_});

    // The short id of 80001 is 801, of 80002 it is 802, and so on. The searches and the expected
    // rows further down are written for these values.
    store_.putChannel({80001, 801, "Alice's stage", "a1.png", "Alice", 12, true});
    store_.putChannel({80002, 802, "Bob's corner", "b1.png", "Bob", 0, false});
    store_.putChannel({80003, 803, "Carol sings", "c1.png", "Carol", 5, true});
  }

  ~ChannelListRoad() override {
    // The agents are deleted on the agent thread, where their events run, so none can be in the
    // middle of one. The blocking call makes this thread wait until both are gone; it would
    // deadlock if agent_ lived on this thread.
    QMetaObject::invokeMethod(
        agent_,
        [this] {
          // The channel agent was given users_, so it goes first.
          delete agent_;
          delete users_;
        },
        Qt::BlockingQueuedConnection);
    http_.stop();
    // The sink captures this fixture, while the logger outlives it. Left in place, the next line
    // logged would be written into a destroyed list.
    Logger::instance()->setSink(nullptr);
  }

  // Runs out what the agent thread holds, then what it sent back to this thread. After a
  // reply of the HTTP client was seen by a recorder made after the agent (so queued after the
  // agent's copies of it), the reply has had every effect it will have.
  void settle() {
    // The empty call queues behind the events already posted to the agent thread and returns once
    // it has run, so those have been handled by then.
    QMetaObject::invokeMethod(
        agent_, [] {}, Qt::BlockingQueuedConnection);
    // Comes second because the agent may emit while it works off its queue; those signals wait
    // here for this thread's event loop.
    QCoreApplication::processEvents();
  }

  // Waits until `times` log lines contain the text.
  bool logged(const QString& text, int times = 1) {
    // The lock is taken afresh for each look and released in between, so the sink can add lines
    // while this waits. Lines count from the start of the test: a text that was already logged
    // once needs times = 2 to prove a new one.
    return waitUntil([&] {
      QMutexLocker lock(&logMutex_);
      return log_.filter(text).size() >= times;
    });
  }

  QTemporaryDir home_;
  devserver::HttpStandIn http_;
  // Refers into http_, so it has to stay declared after it.
  devserver::ChannelStore& store_ = http_.channels();
  UserInfoAgent* users_ = nullptr;
  RoomManagerAgent* agent_ = nullptr;

 private:
  // Guards log_, which the sink fills and logged() reads.
  QMutex logMutex_;
  QStringList log_;
};

TEST_F(ChannelListRoad, TheOwnListIsShownOnlyForTheCurrentUser) {
  store_.setOwnChannels(kAlice, {80001});
  store_.setOwnChannels(kBob, {80003, 80002});
  // Two recorders on the same step of the road: replies sees what the HTTP client hands out for
  // any user, mine sees what the agent passes on to the views.
  SignalRecorder mine(agent_, &RoomManagerAgent::sig_onGetMyChanlList);
  SignalRecorder replies(HttpResSender::instance(), &HttpResSender::sig_onGetMyChanlList);
  users_->getUnionList(kAlice);  // another user's channels, as a card shows them
  agent_->getMyChnList();
  // Both users' replies must be in before counting. With Bob's alone, a wrongly shown list of
  // Alice's could still be on its way.
  ASSERT_TRUE(replies.waitFor(2));
  settle();
  ASSERT_EQ(mine.count(), 1u);
  // The rows come in the order the store was given, 80003 before 80002, not sorted by id.
  EXPECT_EQ(rowsText(std::get<0>(mine.last())),
            QStringLiteral("80003 Carol sings #803 Carol; 80002 Bob's corner #802 Bob"));
}

TEST_F(ChannelListRoad, CollectedIdsChangeAtOnceAndEachFavouritesReplyReplacesThem) {
  store_.setFavourites(kBob, {80001, 80002});
  SignalRecorder favourites(agent_, &RoomManagerAgent::sig_onGetFavsChnlList);
  SignalRecorder replies(HttpResSender::instance(), &HttpResSender::sig_onGetFavsChnlList);
  agent_->getMyCollectList();
  ASSERT_TRUE(replies.waitFor());
  settle();
  ASSERT_EQ(favourites.count(), 1u);
  EXPECT_EQ(idsOf(std::get<0>(favourites.last())), (QList<quint64>{80001, 80002}));
  EXPECT_TRUE(std::get<0>(favourites.last()).first().isFavourite);
  EXPECT_TRUE(agent_->isCollectChannel(80001) && agent_->isCollectChannel(80002));

  // The agent changes its own set at once and the service hears of it later, so the agent is
  // checked directly and the store is polled. From {80001, 80002}, adding 80003 and removing 80001
  // leaves {80002, 80003}.
  agent_->addCollectChannel(80003);
  EXPECT_TRUE(agent_->isCollectChannel(80003));
  agent_->removeCollectChannel(80001);
  EXPECT_FALSE(agent_->isCollectChannel(80001));
  EXPECT_TRUE(waitUntil([&] { return store_.favourites(kBob) == Ids({80002, 80003}); }));

  // The service refuses a favourite: the agent keeps it until the next favourites reply.
  http_.setFailure(devserver::Route::RoomData, devserver::Failure::ServerError);
  agent_->addCollectChannel(80004);
  EXPECT_TRUE(agent_->isCollectChannel(80004));
  // The refusal has to be logged before the failure is lifted, or the request might arrive
  // afterwards and be accepted.
  ASSERT_TRUE(logged(QStringLiteral("a new favourite was not taken")));
  http_.setFailure(devserver::Route::RoomData, devserver::Failure::None);
  agent_->getMyCollectList();
  // The recorder counts from its creation, so the second reply is waited for as 2.
  ASSERT_TRUE(replies.waitFor(2));
  settle();
  ASSERT_EQ(favourites.count(), 2u);
  // The reply replaces the set instead of being merged into it: 80004, which the service refused,
  // is gone, and the removed 80001 does not return.
  EXPECT_EQ(idsOf(std::get<0>(favourites.last())), (QList<quint64>{80002, 80003}));
  EXPECT_FALSE(agent_->isCollectChannel(80004));
  EXPECT_FALSE(agent_->isCollectChannel(80001));
  EXPECT_TRUE(agent_->isCollectChannel(80002) && agent_->isCollectChannel(80003));
}

TEST_F(ChannelListRoad, SingleChannelRowsKeepOnlyIdsOfFewerThanNineDigits) {
  store_.putChannel({123456789, 901, "Nine digits", "", "Alice", 0, false});
  store_.putChannel({12345678, 902, "Eight digits", "", "Alice", 0, false});
  SignalRecorder rows(HttpResSender::instance(), &HttpResSender::sig_onGetChannelInfo);
  SignalRecorder visited(agent_, &RoomManagerAgent::sig_addRecentVisit);
  SignalRecorder created(agent_, &RoomManagerAgent::sig_addMyChannel);
  // Each id is asked for twice, once as a recent visit and once as a created channel.
  for (const quint64 id : {123456789ull, 12345678ull}) {
    Webmule::instance()->getChannelInfoAddRecnetList(id, kBob, 0);  // as the room agent does on entering
    agent_->addCreateChannel(id);
  }
  // Two ids times two requests make four rows. All of them must be in, so that a count of 1 below
  // means the long id was dropped and not merely late.
  ASSERT_TRUE(rows.waitFor(4));
  settle();
  ASSERT_EQ(visited.count(), 1u);
  EXPECT_EQ(std::get<0>(visited.last()).channelName, QStringLiteral("Eight digits"));
  ASSERT_EQ(created.count(), 1u);
  EXPECT_EQ(std::get<0>(created.last()).channelId, 12345678u);
  // The service keeps both; only the client leaves the long id out.
  Ids recent = store_.recent(kBob);
  Ids own = store_.ownChannels(kBob);
  // Sorted because the order in which the requests reached the service is not what is tested.
  std::sort(recent.begin(), recent.end());
  std::sort(own.begin(), own.end());
  EXPECT_EQ(recent, Ids({12345678, 123456789}));
  EXPECT_EQ(own, Ids({12345678, 123456789}));
}

// The first emission of `signal` after `ask`, as text.
template <typename... Args, typename Ask, typename Render>
QString answerTo(RoomManagerAgent* agent, void (RoomManagerAgent::*signal)(Args...), Ask ask, Render render) {
  // The recorder exists before the question is asked, so a quick answer is not missed. Silence
  // comes back as the text "no answer", which fails the comparison of that one case and lets the
  // others run. std::apply spreads the signal's arguments over render, which therefore takes as
  // many parameters as the signal.
  SignalRecorder recorder(agent, signal);
  ask();
  if (!recorder.waitFor()) return QStringLiteral("no answer");
  return std::apply(render, recorder.last());
}

TEST_F(ChannelListRoad, ListsAndChannelDetailsReachTheViewsAsTheServiceHasThem) {
  store_.setManagers(80001, {{kAlice, "Alice", 6, "a.png"}, {kCarol, "Carol", 2, "c.png"}});
  store_.setRecommendations({{80003, kCarol, "Carol live", "l3.jpg", 42}, {80001, kAlice, "Alice live", "l1.jpg", 7}});
  store_.setMovies({{1, "Best of", "m1.jpg", "http://127.0.0.1/m1"}});
  // Newest first, as the expected row order shows. Alice's 80003 must not turn up in Bob's list.
  store_.setRecent(kBob, {80002, 80001});
  store_.setRecent(kAlice, {80003});
  RoomManagerAgent* agent = agent_;
  // Takes two parameters because the signal carries the channel id beside the managers.
  const auto managersText = [](const QList<ChannelManagerInfo>& managers, qulonglong channelId) {
    QStringList texts;
    for (const ChannelManagerInfo& m : managers)
      texts << QStringLiteral("%1 %2 %3 %4").arg(m.userId).arg(m.nickName).arg(m.level).arg(m.headerPicId);
    return QStringLiteral("%1: %2").arg(channelId).arg(texts.join(QStringLiteral("; ")));
  };
  // Title and picture go in together, so a marker inside the title is not replaced by the picture.
  const auto showsText = [](const QList<LiveRecommendInfo>& shows) {
    QStringList texts;
    for (const LiveRecommendInfo& s : shows)
      texts << QStringLiteral("%1 %2 %3 %4 %5")
                   .arg(s.channelId)
                   .arg(s.anchorId)
                   .arg(s.title, s.picture)
                   .arg(s.onlineCount);
    return texts.join(QStringLiteral("; "));
  };
  const auto moviesText = [](const QList<MovieDemandInfo>& movies) {
    QStringList texts;
    for (const MovieDemandInfo& m : movies)
      texts << QStringLiteral("%1 %2 %3 %4").arg(m.id).arg(m.title, m.picture, m.url);
    return texts.join(QStringLiteral("; "));
  };
  const auto search = [agent](const char* key) {
    return answerTo(
        agent, &RoomManagerAgent::sig_searchChannel, [=] { agent->searchChannel(QString::fromUtf8(key)); }, rowsText);
  };
  // The questions are held as functions and asked one at a time in the loop at the end, each with
  // a recorder of its own. The search without a match expects an empty text, which differs from
  // "no answer": the agent must emit an empty list, not stay silent.
  const struct {
    const char* what;
    std::function<QString()> answer;
    QString expected;
  } cases[] = {
      {"managers",
       [&] {
         return answerTo(
             agent, &RoomManagerAgent::sig_onGetChannelManagers, [=] { agent->getChannelManagers(80001); },
             managersText);
       },
       "80001: 10001 Alice 6 a.png; 10003 Carol 2 c.png"},
      {"short id",
       [&] {
         return answerTo(
             agent, &RoomManagerAgent::sig_onGetShortChannelIdInfo, [=] { agent->getShortChanlIdInfo(80002); },
             [](const ShortChannelIdInfo& info) {
               return QStringLiteral("%1 #%2").arg(info.channelId).arg(info.shortId);
             });
       },
       "80002 #802"},
      {"recommendations",
       [&] {
         return answerTo(
             agent, &RoomManagerAgent::sig_onGetLiveRecommend, [=] { agent->getLiveRecommend(); }, showsText);
       },
       "80003 10003 Carol live l3.jpg 42; 80001 10001 Alice live l1.jpg 7"},
      {"on demand",
       [&] {
         return answerTo(
             agent, &RoomManagerAgent::sig_onGetMovieDemand, [=] { agent->getMovieDemand(); }, moviesText);
       },
       "1 Best of m1.jpg http://127.0.0.1/m1"},
      {"recent channels, newest first",
       [&] {
         return answerTo(
             agent, &RoomManagerAgent::sig_onGetRecentChnlListForIM, [=] { agent->getRecentChnlListIM(); }, rowsText);
       },
       "80002 Bob's corner #802 Bob; 80001 Alice's stage #801 Alice"},
      {"search by name", [&] { return search("stage"); }, "80001 Alice's stage #801 Alice"},
      {"search by short id", [&] { return search("803"); }, "80003 Carol sings #803 Carol"},
      {"search by channel id", [&] { return search("80002"); }, "80002 Bob's corner #802 Bob"},
      {"search without a match", [&] { return search("nobody"); }, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.answer(), c.expected) << c.what;
}

TEST_F(ChannelListRoad, RecentChannelsAreRemovedAndClearedForTheCurrentUserOnly) {
  store_.setRecent(kBob, {80003, 80002, 80001});
  store_.setRecent(kAlice, {80001});
  agent_->removeChnlFromRecent(80002);
  // Nothing is emitted that this test could wait for, so the store is polled. The removal has to
  // be seen before the clearing is asked for, since an emptied list would hide whether 80002 alone
  // was taken out.
  ASSERT_TRUE(waitUntil([&] { return store_.recent(kBob) == Ids({80003, 80001}); }));
  agent_->clearRecentChnlList();
  ASSERT_TRUE(waitUntil([&] { return store_.recent(kBob).empty(); }));
  EXPECT_EQ(store_.recent(kAlice), Ids({80001}));
}

TEST_F(ChannelListRoad, UnreadableAnswersAndADeadServerAreLoggedAndKeepTheCollectedIds) {
  store_.setFavourites(kBob, {80001});
  SignalRecorder favourites(agent_, &RoomManagerAgent::sig_onGetFavsChnlList);
  SignalRecorder replies(HttpResSender::instance(), &HttpResSender::sig_onGetFavsChnlList);
  agent_->getMyCollectList();
  ASSERT_TRUE(replies.waitFor());
  settle();
  // The starting point that every failure below must leave as it is.
  ASSERT_TRUE(agent_->isCollectChannel(80001));

  http_.setFailure(devserver::Route::RoomData, devserver::Failure::Malformed);
  // The requests in the table are spread over both routes, so both have to answer with garbage.
  http_.setFailure(devserver::Route::UserData, devserver::Failure::Malformed);
  const struct {
    std::function<void()> ask;
    const char* request;
  } cases[] = {
      {[this] { agent_->getMyCollectList(); }, "the favourite channels"},
      {[this] { agent_->getMyChnList(); }, "the user's channels"},
      {[this] { agent_->getRecentChnlListIM(); }, "the recent channels"},
      {[this] { agent_->searchChannel(QStringLiteral("stage")); }, "a channel search"},
      {[this] { agent_->addCreateChannel(80001); }, "a channel's row"},
      {[this] { agent_->getShortChanlIdInfo(80001); }, "a channel's short id"},
      {[this] { agent_->getChannelManagers(80001); }, "a channel's managers"},
      {[this] { agent_->getLiveRecommend(); }, "the recommended shows"},
      {[this] { agent_->getMovieDemand(); }, "the shows on demand"},
  };
  // Each request has wording of its own in the log, so a line left by one case cannot satisfy the
  // next.
  for (const auto& c : cases) {
    c.ask();
    EXPECT_TRUE(logged(QStringLiteral("Webmule: the answer to %1 was refused or not understood").arg(c.request)))
        << c.request;
  }
  http_.setFailure(devserver::Route::RoomData, devserver::Failure::None);
  agent_->getShortChanlIdInfo(99);  // a channel the service does not know
  // The table already caused this line once, hence 2: the new one comes from a readable answer
  // that refuses channel 99.
  EXPECT_TRUE(logged(QStringLiteral("the answer to a channel's short id was refused"), 2));

  http_.stop();
  agent_->getMyCollectList();
  EXPECT_TRUE(logged(QStringLiteral("/live/channel/favs failed: ")));
  settle();
  // Still the one list from the start: neither the unreadable reply nor the dead server made the
  // agent emit a list.
  EXPECT_EQ(favourites.count(), 1u);
  EXPECT_TRUE(agent_->isCollectChannel(80001));
}

}  // namespace
