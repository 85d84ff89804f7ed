// The audience feeder on the test's thread with ticks driven by the test: paging through a
// room of generated users and robots, failed pages (with and without a body) and their retries,
// pages of rooms no longer current, and the presence pushes with the order of the signals they
// emit.
#include "audience_bridge.h"

#include "dorvant/records/room_converted_records.h"
#include "gearbin/logger.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <set>

namespace {

constexpr quint64 kSelf = 9;
constexpr quint64 kRoom = 20001;
constexpr quint64 kOtherRoom = 20002;
constexpr quint64 kFirstUser = 100000;
constexpr quint64 kFirstRobot = 900000;

class FakeHost final : public AudienceHost {
 public:
  quint64 currentChannelId() const override { return channel; }
  SHOW_USER_INFO currentUser() const override { return self; }
  void storeCurrentUser(const SHOW_USER_INFO& user) override { self = user; }
  ANCHOR_INFO currentAnchor() const override { return anchor; }
  void storeCurrentAnchor(const ANCHOR_INFO& info) override { anchor = info; }
  void decorate(SHOW_USER_INFO& user) const override { user.extInt4 = 4; }
  // Sends as the room agent does: the bridge hears of the page first.
  void requestUserPage(int index) override { ask(AudienceBridge::Kind::Users, QStringLiteral("U%1"), index); }
  void requestRobotPage(int index) override { ask(AudienceBridge::Kind::Robots, QStringLiteral("R%1"), index); }
  void ask(AudienceBridge::Kind kind, const QString& name, int index) {
    bridge->pageAsked(kind, channel, index);
    requests << name.arg(index);
  }

  AudienceBridge* bridge = nullptr;
  quint64 channel = kRoom;
  SHOW_USER_INFO self;
  ANCHOR_INFO anchor;
  QStringList requests;  // every page asked for, in order
};

UserInfo entry(quint64 uid, const QString& alias = QString()) {
  UserInfo user;
  user._uid = uid;
  user._vyid = uid + 1;
  user._calias = alias;
  return user;
}

// The room service's audience pages for a room of `users` real users and `robots` robots.
struct Room {
  int users = 0;
  int robots = 0;

  GetOnlineUserInfoResponse page(bool robotPage, int index, quint64 channel = kRoom) const {
    GetOnlineUserInfoResponse answer;
    answer._channel_id = channel;
    answer._index = static_cast<quint64>(index);
    answer._singlepack_count = static_cast<quint32>(users);       // real users
    answer._online_count = static_cast<quint32>(users + robots);  // robots included
    const int total = robotPage ? robots : users;
    const quint64 first = robotPage ? kFirstRobot : kFirstUser;
    for (int i = index * AudienceBridge::kPageSize; i < total && i < (index + 1) * AudienceBridge::kPageSize; ++i)
      answer.online_user_info << entry(first + static_cast<quint64>(i));
    answer.count = answer.online_user_info.size();
    return answer;
  }
};

// How the room service fails a page: naming its room and page, or with a status alone, which
// reaches the bridge as a zero record.
enum class Failure { WithBody, Bodiless };

QVariant failed(Failure failure, const GetOnlineUserInfoResponse& page) {
  return QVariant::fromValue(failure == Failure::WithBody ? page : GetOnlineUserInfoResponse());
}

class AudienceBridgeTest : public ::testing::Test {
 protected:
  AudienceBridgeTest() {
    host_.bridge = &bridge_;
    host_.self.userId = kSelf;
    host_.self.nickName = QStringLiteral("bob");
    recordOrder();
  }

  // Answers every outstanding request of the host from the room, then works one tick of each
  // queue, until nothing is asked for or queued. Request numbers in `failing` (counting from
  // 0 over the whole run) are answered with a failure of the given form.
  void run(const Room& room, const std::set<int>& failing = {}, Failure failure = Failure::WithBody) {
    int answered = 0;
    while (answered < host_.requests.size() || bridge_.queuedUserPages() > 0 || bridge_.queuedRobotPages() > 0) {
      for (; answered < host_.requests.size(); ++answered) {
        const QString request = host_.requests.at(answered);
        const bool robots = request.startsWith(QLatin1Char('R'));
        const GetOnlineUserInfoResponse page = room.page(robots, request.mid(1).toInt());
        const bool fails = failing.count(answered) > 0;
        const QVariant res = fails ? failed(failure, page) : QVariant::fromValue(page);
        const int errNo = fails ? -1 : 0;
        const QString status = fails ? QStringLiteral("500") : QStringLiteral("200");
        if (robots)
          bridge_.slot_onGetOnlineRebotInfo(res, answered, errNo, status);
        else
          bridge_.slot_onGetOnlineUserInfo(res, answered, errNo, status);
      }
      bridge_.slot_UserTaskRun();
      bridge_.slot_RebotTaskRun();
    }
  }

  void enter(const Room& room, const std::set<int>& failing = {}, Failure failure = Failure::WithBody) {
    host_.requestUserPage(0);  // the views ask for the first page
    run(room, failing, failure);
  }

  QMap<quint64, SHOW_USER_INFO> store() const {
    QMap<quint64, SHOW_USER_INFO> out;
    bridge_.getAudiences(out);
    return out;
  }

  int emitted(const char* name) const { return static_cast<int>(signals_.count(QLatin1String(name))); }

  template <typename... Args>
  void record(void (AudienceBridge::*signal)(Args...), const char* name) {
    QObject::connect(&bridge_, signal, &bridge_, [this, name](Args...) { signals_ << QLatin1String(name); });
  }
  void recordOrder() {
    record(&AudienceBridge::sig_onGetAudiences, "onGetAudiences");
    record(&AudienceBridge::sig_updateVipBox, "updateVipBox");
    record(&AudienceBridge::sig_updateHaveCarAudiences, "updateHaveCarAudiences");
    record(&AudienceBridge::sig_ownNobleIncome, "ownNobleIncome");
    record(&AudienceBridge::sig_resetMicListHostLevelPic, "resetMicListHostLevelPic");
    record(&AudienceBridge::sig_nobleCome, "nobleCome");
    record(&AudienceBridge::sig_updateCarNum, "updateCarNum");
    record(&AudienceBridge::sig_updateCar, "updateCar");
    record(&AudienceBridge::sig_updateVipAudiences, "updateVipAudiences");
    record(&AudienceBridge::sig_updateHostRearLight, "updateHostRearLight");
    record(&AudienceBridge::sig_audienceEnter, "audienceEnter");
    record(&AudienceBridge::sig_audienceEnterPub, "audienceEnterPub");
    record(&AudienceBridge::sig_audienceModify, "audienceModify");
    record(&AudienceBridge::sig_audienceLeave, "audienceLeave");
    record(&AudienceBridge::sig_audienceLeavePub, "audienceLeavePub");
    record(&AudienceBridge::sig_carLeave, "carLeave");
    record(&AudienceBridge::sig_nobleIncome, "nobleIncome");
    record(&AudienceBridge::sig_updateAdmins, "updateAdmins");
    record(&AudienceBridge::sig_updateShowActUserInfo, "updateShowActUserInfo");
    record(&AudienceBridge::sig_updateShowActAnchorInfo, "updateShowActAnchorInfo");
    record(&AudienceBridge::sig_supportLeave, "supportLeave");
  }

  void push(void (AudienceBridge::*slot)(QVariant, int, QString), const UserOnlineNotify& notify, int errNo = 0) {
    (bridge_.*slot)(QVariant::fromValue(notify), errNo, QString());
  }
  static UserOnlineNotify online(quint64 uid, const QString& alias, quint64 channel = kRoom) {
    UserOnlineNotify notify;
    static_cast<UserInfo&>(notify) = entry(uid, alias);
    notify.group_id = channel;
    return notify;
  }
  void leave(quint64 uid, quint64 channel = kRoom) {
    ExitChannelNotify left;
    left._channel_id = channel;
    left._operator_uid = uid;
    left._by_operator_uid = uid;
    bridge_.slot_onNotifyExitChannel(QVariant::fromValue(left), 0, QString());
  }

  // The log switch is read from the user's configuration: a folder of the test's own.
  const QTemporaryDir config_;
  const bool appReady_ = [this] {
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    testApp();
    return true;
  }();
  FakeHost host_;
  AudienceBridge bridge_{host_, QThread::currentThread(), AudienceBridge::Ticks::Manual};
  QStringList signals_;
};

// --- Paging ----------------------------------------------------------------------------------

// What one kind of paging asks for and shows, by the number of its users.
struct Paging {
  int count;
  int requests;   // pages asked for
  int summaries;  // pages shown (an empty follow-up page is dropped)
  int stored;
};

TEST_F(AudienceBridgeTest, PagesFollowTheRoomsUsersThenItsRobotsUpToTwentyPages) {
  const Paging users[] = {{0, 1, 1, 0},     {1, 1, 1, 1},     {49, 1, 1, 49},      {50, 2, 1, 50},
                          {100, 3, 2, 100}, {120, 3, 3, 120}, {1000, 21, 20, 1000}};
  const Paging robots[] = {{0, 0, 0, 0}, {30, 1, 1, 30}, {1000, 20, 20, 1000}, {1200, 20, 20, 1000}};
  for (const Paging& u : users) {
    for (const Paging& r : robots) {
      SCOPED_TRACE(testing::Message() << u.count << " users, " << r.count << " robots");
      host_.requests.clear();
      signals_.clear();
      emit bridge_.sig_ChangeChannel();
      enter(Room{u.count, r.count});
      const int robotRequests = static_cast<int>(host_.requests.filter(QRegExp(QStringLiteral("^R"))).size());
      EXPECT_EQ(host_.requests.size() - robotRequests, u.requests);
      EXPECT_EQ(robotRequests, r.requests);
      EXPECT_EQ(host_.requests.count(QStringLiteral("R0")), r.count > 0 ? 1 : 0);
      EXPECT_EQ(emitted("onGetAudiences"), u.summaries + r.summaries);
      EXPECT_EQ(emitted("updateHostRearLight"), u.summaries + r.summaries);
      const auto listed = store();
      EXPECT_EQ(listed.size(), u.stored + r.stored + 1);  // and the user himself
      EXPECT_TRUE(listed.contains(kSelf));
    }
  }
}

// On its timers the feeder wakes its thread only while pages wait: idle, no timer is armed; a
// page queued is worked at the next turn of the event loop, and the tick after the last page
// finds its queue empty and arms nothing.
TEST_F(AudienceBridgeTest, OnItsTimersItTicksOnlyWhilePagesWait) {
  AudienceBridge ticked{host_, QThread::currentThread(), AudienceBridge::Ticks::Timers};
  host_.bridge = &ticked;
  const auto armed = [&] {
    int timers = 0;
    for (const QTimer* timer : ticked.findChildren<QTimer*>()) timers += timer->isActive() ? 1 : 0;
    return timers;
  };
  EXPECT_EQ(armed(), 0) << "idle";
  waitUntil([] { return false; }, AudienceBridge::kTickMs + 100);
  EXPECT_EQ(armed(), 0) << "still idle a tick later";

  const Room room{30, 0};
  host_.requestUserPage(0);
  ticked.slot_onGetOnlineUserInfo(QVariant::fromValue(room.page(false, 0)), 0, 0, QString());
  EXPECT_EQ(armed(), 1);
  ASSERT_TRUE(waitUntil([&] { return ticked.queuedUserPages() == 0; }, 100)) << "worked at once";
  QMap<quint64, SHOW_USER_INFO> listed;
  ticked.getAudiences(listed);
  EXPECT_EQ(listed.size(), 31);  // and the user himself
  EXPECT_TRUE(waitUntil([&] { return armed() == 0; }, 2 * AudienceBridge::kTickMs)) << "idle again";
}

TEST_F(AudienceBridgeTest, RobotsStartFromTheFullPageThatReachesTheCountOrFromAShortPage) {
  const struct {
    int users;
    QStringList requests;
  } cases[] = {
      {100, {"U0", "U1", "U2", "R0"}},  // page 1 reaches 100: both follow it
      {120, {"U0", "U1", "U2", "R0"}},  // page 2 holds 20: the short page starts the robots
  };
  for (const auto& c : cases) {
    host_.requests.clear();
    emit bridge_.sig_ChangeChannel();
    const Room room{c.users, 30};
    host_.requestUserPage(0);
    for (int page = 0; page < 3; ++page) {
      bridge_.slot_onGetOnlineUserInfo(QVariant::fromValue(room.page(false, page)), 0, 0, QString());
      bridge_.slot_UserTaskRun();
      if (page == 1) {
        EXPECT_EQ(host_.requests.contains(QStringLiteral("R0")), c.users == 100) << c.users;
      }
    }
    EXPECT_EQ(host_.requests, c.requests) << c.users;
  }
}

TEST_F(AudienceBridgeTest, FourFailuresGiveThreeRetriesAndASuccessInBetweenStartsTheCountAgain) {
  for (const Failure failure : {Failure::WithBody, Failure::Bodiless}) {
    SCOPED_TRACE(failure == Failure::WithBody ? "with a body" : "without a body");
    host_.requests.clear();
    bridge_.clearAll();
    enter(Room{100, 0}, {0, 1, 2, 3}, failure);
    EXPECT_EQ(host_.requests, QStringList({"U0", "U0", "U0", "U0"}));
    EXPECT_EQ(store().size(), 0);

    host_.requests.clear();
    bridge_.clearAll();
    // Page 0 fails twice and loads; page 1 fails three times and still gets its retries; robot
    // page 1 fails three times more, the count shared with the users' pages started again.
    enter(Room{100, 60}, {0, 1, 3, 4, 5, 9, 10, 11}, failure);
    EXPECT_EQ(host_.requests,
              QStringList({"U0", "U0", "U0", "U1", "U1", "U1", "U1", "U2", "R0", "R1", "R1", "R1", "R1"}));
    EXPECT_EQ(store().size(), 161);
  }
}

TEST_F(AudienceBridgeTest, PagesOfAnotherRoomOrQueuedBeforeAChangeOfRoomChangeNothing) {
  const Room room{60, 0};
  host_.requestUserPage(0);
  host_.requests.clear();
  bridge_.slot_onGetOnlineUserInfo(QVariant::fromValue(room.page(false, 0, kOtherRoom)), 0, 0, QString());
  bridge_.slot_onGetOnlineUserInfo(QVariant::fromValue(room.page(false, 0, kOtherRoom)), 0, -1, QString());
  bridge_.slot_onGetOnlineUserInfo(QVariant::fromValue(room.page(false, 0)), 0, 0, QString());
  bridge_.slot_onGetOnlineRebotInfo(QVariant::fromValue(room.page(true, 0)), 0, 0, QString());
  bridge_.slot_UserTaskRun();  // another room's page: dropped
  bridge_.slot_UserTaskRun();  // and its failure
  EXPECT_TRUE(store().isEmpty());
  emit bridge_.sig_ChangeChannel();
  host_.channel = kOtherRoom;
  EXPECT_EQ(bridge_.queuedUserPages() + bridge_.queuedRobotPages(), 0);
  bridge_.slot_onGetOnlineUserInfo(QVariant::fromValue(room.page(false, 0)), 0, 0, QString());
  host_.channel = kRoom + 5;  // entered yet another room before the page was worked
  bridge_.slot_UserTaskRun();

  // Failures without a body of pages asked for in a room since changed or left.
  host_.channel = kRoom;
  host_.requestUserPage(1);
  host_.requestRobotPage(0);
  host_.requests.clear();
  host_.channel = kOtherRoom;
  bridge_.slot_onGetOnlineUserInfo(failed(Failure::Bodiless, {}), 0, -1, QStringLiteral("500"));
  bridge_.slot_UserTaskRun();
  host_.channel = kRoom;
  bridge_.clearAll();  // left, and came back
  bridge_.slot_onGetOnlineRebotInfo(failed(Failure::Bodiless, {}), 0, -1, QStringLiteral("500"));
  bridge_.slot_RebotTaskRun();
  host_.channel = 0;  // left
  bridge_.slot_onGetOnlineUserInfo(failed(Failure::Bodiless, {}), 0, -1, QStringLiteral("500"));
  bridge_.slot_UserTaskRun();
  EXPECT_TRUE(store().isEmpty());
  EXPECT_TRUE(host_.requests.isEmpty());
  EXPECT_TRUE(signals_.isEmpty());
}

TEST_F(AudienceBridgeTest, LoadedUsersAreConvertedAndShownEntryByEntryBeforeTheSummary) {
  GetOnlineUserInfoResponse page = Room{0, 0}.page(false, 0);
  UserInfo noble = entry(11, QStringLiteral("  nina "));
  noble._noble_level = 3;
  noble._car_type_id = 8;
  noble._anchor_type = 2;
  noble._anchor_level = 12;
  UserInfo blank = entry(12, QStringLiteral("   "));
  blank._grow_value = QStringLiteral("99999999999");
  UserInfo self = entry(kSelf);
  self._car_type_id = 5;
  page.online_user_info << noble << blank << self;
  host_.self.nobleLevel = 6;
  bridge_.slot_onGetOnlineUserInfo(QVariant::fromValue(page), 0, 0, QString());
  bridge_.slot_UserTaskRun();
  EXPECT_EQ(signals_, QStringList({"updateVipBox", "updateHaveCarAudiences", "resetMicListHostLevelPic",
                                   "updateHaveCarAudiences", "ownNobleIncome", "nobleCome", "onGetAudiences",
                                   "updateCarNum", "updateCar", "updateVipAudiences", "updateHostRearLight"}));
  SHOW_USER_INFO listed;
  ASSERT_TRUE(bridge_.getAudienceInfo(listed, 11));
  EXPECT_EQ(listed.nickName, QStringLiteral("nina"));
  EXPECT_EQ(listed.extInt4, 4);  // decided by the room
  ASSERT_TRUE(bridge_.getAudienceInfo(listed, 12));
  EXPECT_EQ(listed.nickName, QStringLiteral("13"));  // the user number
  EXPECT_EQ(listed.exp, 0);
  ASSERT_TRUE(bridge_.getAudienceInfo(listed, kSelf));
  EXPECT_EQ(listed.nickName, QStringLiteral("bob"));  // his own name, and the page's record
  EXPECT_EQ(listed.carTypeId, 5u);
  SHOW_USER_INFO untouched;
  untouched.nickName = QStringLiteral("keep");
  EXPECT_FALSE(bridge_.getAudienceInfo(untouched, 77));
  EXPECT_EQ(untouched.nickName, QStringLiteral("keep"));
}

// --- Presence --------------------------------------------------------------------------------

TEST_F(AudienceBridgeTest, ArrivalsEmitInOrderAndReplaceTheListedRecord) {
  UserOnlineNotify noble = online(30, QStringLiteral("nora"));
  noble._noble_level = 7;
  noble._car_type_id = 2;
  push(&AudienceBridge::slot_onNotifyUserOnline, noble);
  EXPECT_EQ(signals_, QStringList({"audienceEnter", "audienceEnterPub", "nobleCome", "updateVipBox", "nobleIncome",
                                   "updateHaveCarAudiences"}));
  signals_.clear();
  UserOnlineNotify manager = online(30, QStringLiteral("nora"));
  manager._channel_manage_level = 4;
  manager._noble_level = 1;
  push(&AudienceBridge::slot_onNotifyUserOnline, manager);
  EXPECT_EQ(signals_, QStringList({"audienceEnter", "audienceEnterPub", "updateAdmins", "updateVipBox"}));
  const auto listed = store();
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed.value(30).manageLevel, 4);
  EXPECT_EQ(listed.value(30).extId2, static_cast<qint64>(kRoom));

  signals_.clear();
  push(&AudienceBridge::slot_onNotifyUserOnline, online(31, "x", kOtherRoom));
  push(&AudienceBridge::slot_onNotifyUserOnline, online(31, "x"), -1);
  EXPECT_TRUE(signals_.isEmpty());
  EXPECT_EQ(store().size(), 1);
}

TEST_F(AudienceBridgeTest, AProfileChangeOfTheAnchorWhoIsTheUserUpdatesBothCards) {
  host_.anchor.anchorId = kSelf;
  host_.anchor.manageLevel = 6;
  host_.self.manageLevel = 2;
  UserOnlineNotify changed = online(kSelf, QStringLiteral(" "));
  changed._vyid = 4242;
  changed._channel_manage_level = 3;
  changed._header_pic_id = QStringLiteral("pic");
  push(&AudienceBridge::slot_onNotifySetUserInfo, changed);
  EXPECT_EQ(signals_,
            QStringList({"audienceModify", "updateAdmins", "updateShowActUserInfo", "updateShowActAnchorInfo"}));
  EXPECT_EQ(host_.self.nickName, QStringLiteral("bob"));  // blank alias: his own name
  EXPECT_EQ(host_.self.manageLevel, 3);
  EXPECT_EQ(host_.anchor.anchorAlias, QStringLiteral("bob"));
  EXPECT_EQ(host_.anchor.anchorHeaderPicId, QStringLiteral("pic"));
  EXPECT_EQ(host_.anchor.manageLevel, 6);  // not the anchor's to change
  EXPECT_EQ(host_.anchor.vyNum, 4242u);
  EXPECT_EQ(store().size(), 1);  // a profile change lists the user
}

TEST_F(AudienceBridgeTest, LeavesAndRemovalsTakeListedUsersOffWithTheirSignals) {
  push(&AudienceBridge::slot_onNotifyUserOnline, online(40, QStringLiteral("carol")));
  push(&AudienceBridge::slot_onNotifyUserOnline, online(41, QStringLiteral("dave")));
  signals_.clear();
  leave(40, kOtherRoom);
  EXPECT_TRUE(signals_.isEmpty());
  leave(40);
  EXPECT_EQ(signals_, QStringList({"carLeave", "updateCarNum", "audienceLeave", "audienceLeavePub", "supportLeave"}));
  signals_.clear();
  leave(40);  // no longer listed
  EXPECT_EQ(signals_, QStringList({"supportLeave"}));
  signals_.clear();
  emit bridge_.sig_AudienceLeave(41);  // kicked or banned by the user
  EXPECT_EQ(signals_, QStringList({"carLeave", "updateCarNum", "audienceLeave", "audienceLeavePub"}));
  signals_.clear();
  emit bridge_.sig_AudienceLeave(41);
  EXPECT_TRUE(signals_.isEmpty());
  EXPECT_TRUE(store().isEmpty());
}

// With the switch on, each loaded user and each leave gets a debug line; absent or any other
// value, none.
TEST_F(AudienceBridgeTest, TheUserInfoSwitchInTheUsersConfigurationLogsEachLoadedUser) {
  QStringList lines;
  Logger::instance()->setSink([&lines](Logger::Level level, const QString& line) {
    if (level == Logger::Level::Debug && line.contains(QLatin1String("RecvMsg_"))) lines << line;
  });
  const struct {
    const char* value;  // null: no file
    int lines;
  } cases[] = {{nullptr, 0}, {"0", 0}, {"yes", 0}, {"1", 3 + 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value != nullptr ? c.value : "no file");
    if (c.value != nullptr) {
      QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "userinfo").setValue("writeuserinfo/write", c.value);
      ASSERT_TRUE(QFile::exists(config_.filePath("vy/userinfo.ini")));
    }
    lines.clear();
    host_.requests.clear();
    emit bridge_.sig_ChangeChannel();
    enter(Room{3, 0});
    leave(kFirstUser);
    EXPECT_EQ(lines.size(), c.lines) << lines.join('\n').toStdString();
  }
  Logger::instance()->setSink(nullptr);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(lines.first().contains(QStringLiteral("用户id为：%1").arg(kFirstUser))) << lines.first().toStdString();
}

// The views' copy of the list shares nothing with the store, so the next page or push changes
// the store in place instead of copying all of it on the feeder's thread.
TEST_F(AudienceBridgeTest, TheViewsCopyOfTheListLeavesTheStoreUnshared) {
  enter(Room{120, 0});
  QMap<quint64, SHOW_USER_INFO> copy;
  bridge_.getAudiences(copy);
  EXPECT_TRUE(copy.isDetached());
  EXPECT_EQ(copy.size(), 121);
  push(&AudienceBridge::slot_onNotifyUserOnline, online(31, QStringLiteral("late")));
  EXPECT_FALSE(copy.contains(31));
  EXPECT_EQ(store().size(), 122);
}

TEST_F(AudienceBridgeTest, ManagementLevelsChangeOnlyListedUsersAndClearingEmptiesTheStore) {
  push(&AudienceBridge::slot_onNotifyUserOnline, online(50, QStringLiteral("erin")));
  EXPECT_TRUE(bridge_.updateManageLevel(50, 5));
  EXPECT_FALSE(bridge_.updateManageLevel(51, 5));
  EXPECT_EQ(store().value(50).manageLevel, 5);
  EXPECT_FALSE(store().contains(51));
  bridge_.clearAll();
  EXPECT_TRUE(store().isEmpty());
}

}  // namespace
