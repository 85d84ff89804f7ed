// The audience pages end to end: Bob's room agent asks the stand-in room service over loopback
// for the pages of rooms filled with generated users and robots, while the test works the
// feeder's queues one tick at a time. What the service was asked, what Bob's store holds and
// which summaries the feeder gave are checked against the room's size, failed pages (naming
// their page, or a status alone) and pages that arrive for a room Bob is no longer in.
#include "audience_bridge.h"
#include "dorvant/hubs/room_sig_sender.h"
#include "room_road.h"
#include "signalling/features/room_audience.h"

#include <QMutex>

#include <algorithm>
#include <atomic>
#include <vector>

namespace {

using namespace room_road;

constexpr quint64 kFirstRoom = 30000;
constexpr int kRobotLimit = 1000;

class AudiencePaging : public RoomRoad {
 protected:
  void SetUp() override {
    bobSignsIn();
    feeder_ = room_->audienceFeeder();
    onFeeder([this] { feeder_->setTicks(AudienceBridge::Ticks::Manual); });
    // Counted where they happen: requests as the agent is asked to send them, answers as the
    // hub hands them to the feeder (whose queued delivery is posted first).
    const auto direct = Qt::DirectConnection;
    QObject::connect(
        room_, &RoomAgent::getOnlineUserInfo, &context_, [this](int) { ++asked_; }, direct);
    QObject::connect(
        room_, &RoomAgent::getOnlineRebotInfo, &context_,
        [this](int index) {
          ++asked_;
          if (index == 0) robotsStartedAt_ = ticks_.load();
        },
        direct);
    const auto answered = [this](QVariant, int, int, QString) { ++answered_; };
    QObject::connect(RoomSigSender::instance(), &RoomSigSender::sig_onGetOnlineUserInfo, &context_, answered, direct);
    QObject::connect(RoomSigSender::instance(), &RoomSigSender::sig_onGetOnlineRebotInfo, &context_, answered, direct);
    QObject::connect(
        room_, &RoomAgent::sig_onGetAudiences, &context_,
        [this](int channel) {
          QMutexLocker lock(&signalsLock_);
          signals_ << QStringLiteral("onGetAudiences");
          shownChannels_.push_back(channel);
        },
        direct);
    record(&RoomAgent::sig_updateVipBox, "updateVipBox");
    record(&RoomAgent::sig_updateHaveCarAudiences, "updateHaveCarAudiences");
    record(&RoomAgent::sig_nobleCome, "nobleCome");
    record(&RoomAgent::sig_updateCarNum, "updateCarNum");
    record(&RoomAgent::sig_updateCar, "updateCar");
    record(&RoomAgent::sig_updateVipAudiences, "updateVipAudiences");
    record(&RoomAgent::sig_updateHostRearLight, "updateHostRearLight");
  }

  template <typename F>
  void onFeeder(F f) {
    QMetaObject::invokeMethod(feeder_, f, Qt::BlockingQueuedConnection);
  }

  // The feeder's signals as the room agent passes them on, in order.
  template <typename... Args>
  void record(void (RoomAgent::*signal)(Args...), const char* name) {
    QObject::connect(
        room_, signal, &context_,
        [this, name](Args...) {
          QMutexLocker lock(&signalsLock_);
          signals_ << QLatin1String(name);
        },
        Qt::DirectConnection);
  }

  void addRoom(quint64 channel, uint32_t users, uint32_t robots) {
    devserver::AddRoom(service_.directory(), {channel, kAlice, "Generated stage", 0});
    devserver::FillAudience(service_.directory(), channel, users, robots);
  }

  void enter(quint64 channel) {
    SignalRecorder entered(room_, &RoomAgent::sig_enterChannle);
    emit room_->enterChannel(channel);
    ASSERT_TRUE(entered.waitFor());
    ASSERT_EQ(std::get<0>(entered.last()), channel);
    QMutexLocker lock(&signalsLock_);
    signals_.clear();
    shownChannels_.clear();
  }

  void leave(quint64 channel) {
    emit room_->setExitChannel(kBob, channel, kBob, 0);
    ASSERT_TRUE(waitUntil([&] { return !room_->isInRoom(); }));
  }

  // Waits until every page asked for is in the feeder's queues.
  void settle() {
    ASSERT_TRUE(waitUntil([this] { return answered_ == asked_; })) << answered_ << " of " << asked_;
  }

  // Works one queued page of each kind, as one tick of the feeder's timers; false when nothing
  // was queued.
  bool tick() {
    settle();
    ++ticks_;
    bool queued = false;
    onFeeder([&] {
      queued = feeder_->queuedUserPages() + feeder_->queuedRobotPages() > 0;
      feeder_->slot_UserTaskRun();
      feeder_->slot_RebotTaskRun();
    });
    return queued;
  }

  void run() {
    while (tick()) {
    }
  }

  std::string askedOf(quint64 channel) {
    QStringList pages;
    for (const devserver::AudiencePageRequest& page : devserver::AudiencePageRequests(service_.directory(), channel))
      pages << QStringLiteral("%1%2").arg(page.robots ? 'R' : 'U').arg(page.index);
    return pages.join(' ').toStdString();
  }

  static std::string pages(char kind, int count) {
    std::string names;
    for (int index = 0; index < count; ++index) names += (index > 0 ? " " : "") + (kind + std::to_string(index));
    return names;
  }

  QList<quint64> listed() {
    QMap<quint64, SHOW_USER_INFO> store;
    room_->getAudiences(store);
    for (auto entry = store.cbegin(); entry != store.cend(); ++entry) EXPECT_EQ(entry.key(), entry->userId);
    return store.keys();
  }

  // The signals heard since entering, separated by blanks.
  std::string shown() {
    QMutexLocker lock(&signalsLock_);
    return signals_.join(' ').toStdString();
  }
  std::vector<int> shownChannels() {
    QMutexLocker lock(&signalsLock_);
    return shownChannels_;
  }

  AudienceBridge* feeder_ = nullptr;
  QObject context_;
  std::atomic<int> asked_{0};
  std::atomic<int> answered_{0};
  std::atomic<int> ticks_{0};
  std::atomic<int> robotsStartedAt_{-1};  // the tick whose page asked for robot page 0
  QMutex signalsLock_;
  QStringList signals_;
  std::vector<int> shownChannels_;
};

// The summaries of `count` worked pages, as the room views hear them.
std::string summaries(int count) {
  std::string heard;
  for (int page = 0; page < count; ++page)
    heard += (page > 0 ? " " : "") +
             std::string("onGetAudiences updateCarNum updateCar updateVipAudiences updateHostRearLight");
  return heard;
}

TEST_F(AudiencePaging, RoomsOfEverySizeArePagedUsersFirstThenAtMostAThousandRobots) {
  const struct Users {
    int count;
    int pages;       // user pages asked for
    int shown;       // user pages worked (an empty follow-up page is dropped)
    int robotsFrom;  // the user page that asks for robot page 0
  } users[] = {{0, 1, 1, 0},   {1, 1, 1, 0},   {49, 1, 1, 0},     {50, 2, 1, 0},
               {100, 3, 2, 1}, {120, 3, 3, 2}, {1000, 21, 20, 19}};
  const struct Robots {
    int count;
    int pages;
  } robots[] = {{0, 0}, {30, 1}, {1000, 20}};

  quint64 channel = kFirstRoom;
  for (const Users& u : users) {
    for (const Robots& r : robots) {
      SCOPED_TRACE(testing::Message() << u.count << " users, " << r.count << " robots");
      ++channel;
      addRoom(channel, static_cast<uint32_t>(u.count), static_cast<uint32_t>(r.count));
      enter(channel);
      const int startTick = ticks_;
      robotsStartedAt_ = -1;
      emit room_->getOnlineUserInfo(0);  // as the room views do once in
      run();

      std::string expected = pages('U', u.pages);
      if (r.pages > 0) expected += ' ' + pages('R', r.pages);
      EXPECT_EQ(askedOf(channel), expected);
      EXPECT_EQ(robotsStartedAt_, r.count > 0 ? startTick + u.robotsFrom + 1 : -1);

      const int worked = u.shown + r.pages;
      EXPECT_EQ(shown(), summaries(worked));
      EXPECT_EQ(shownChannels(), std::vector<int>(worked, static_cast<int>(channel)));

      QList<quint64> expectedIds;
      for (int i = 0; i < u.count; ++i) expectedIds << devserver::kGeneratedUserBase + static_cast<quint64>(i);
      for (int i = 0; i < std::min(r.count, kRobotLimit); ++i)
        expectedIds << devserver::kGeneratedRobotBase + static_cast<quint64>(i);
      expectedIds << kBob;  // not in the pages: added with the first one
      std::sort(expectedIds.begin(), expectedIds.end());
      EXPECT_EQ(listed(), expectedIds);
    }
  }
}

TEST_F(AudiencePaging, FourFailedPagesGiveThreeRequestsMoreAndASuccessInBetweenStartsTheCountAgain) {
  quint64 room = kFirstRoom;
  for (const devserver::PageFailure failure : {devserver::PageFailure::kNamed, devserver::PageFailure::kStatusOnly}) {
    SCOPED_TRACE(failure == devserver::PageFailure::kNamed ? "naming the page" : "a status alone");
    ++room;
    addRoom(room, 100, 0);
    devserver::FailAudiencePages(service_.directory(), room, 4, failure);
    enter(room);
    emit room_->getOnlineUserInfo(0);
    run();
    EXPECT_EQ(askedOf(room), "U0 U0 U0 U0");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(listed(), QList<quint64>());

    // Leaving starts the count again. Page 0 fails three times and loads; page 1 then fails
    // three times and still gets its three requests more.
    leave(room);
    devserver::FillAudience(service_.directory(), room, 100, 0);
    devserver::FailAudiencePages(service_.directory(), room, 3, failure);
    enter(room);
    emit room_->getOnlineUserInfo(0);
    for (int failed = 0; failed < 3; ++failed) EXPECT_TRUE(tick());
    settle();
    devserver::FailAudiencePages(service_.directory(), room, 3, failure);
    run();
    EXPECT_EQ(askedOf(room), "U0 U0 U0 U0 U1 U1 U1 U1 U2");
    EXPECT_EQ(shown(), summaries(2));
    EXPECT_EQ(listed().size(), 101);
    leave(room);
  }
}

TEST_F(AudiencePaging, APageQueuedBeforeEnteringAnotherRoomOrAfterLeavingChangesNothing) {
  const quint64 first = kFirstRoom + 1;
  const quint64 second = kFirstRoom + 2;
  addRoom(first, 60, 10);
  addRoom(second, 60, 10);
  enter(first);
  emit room_->getOnlineUserInfo(0);
  settle();  // queued, not worked
  enter(second);
  EXPECT_FALSE(tick());  // the change of room emptied the queues
  EXPECT_EQ(askedOf(first), "U0");
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(listed(), QList<quint64>());

  // A page, then a failure with a status alone (which names no room), queued before leaving.
  for (const bool bodiless : {false, true}) {
    SCOPED_TRACE(bodiless ? "a status alone" : "a page");
    if (bodiless) {
      enter(second);
      devserver::FailAudiencePages(service_.directory(), second, 1, devserver::PageFailure::kStatusOnly);
    }
    emit room_->getOnlineUserInfo(0);
    settle();
    leave(second);
    EXPECT_TRUE(tick());  // worked, and dropped: its room is no longer Bob's
    EXPECT_FALSE(tick());
  }
  EXPECT_EQ(askedOf(second), "U0 U0");
  EXPECT_EQ(shown(), "");
  EXPECT_EQ(listed(), QList<quint64>());
}

}  // namespace
