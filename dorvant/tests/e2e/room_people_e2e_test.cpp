// Three clients in one room over loopback: Bob (the facade's agents), Alice the anchor and Carol
// (raw clients). Carol coming, changing her profile, going, kicked and banned, as Bob's audience
// list and the feeder's signals show it, in their order; Bob leaving and changing rooms; and the
// room's chat between them while Bob also chats one to one (the fixture: room_road.h).
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "room_road.h"

#include <QStringList>

namespace {

using namespace room_road;

constexpr quint64 kSecondRoom = 20002;
constexpr qint64 kCarolsNumber = 880000 + kCarol % 100;

// The feeder's signals of the room agent in the order they arrived, each with its arguments
// (a record as its user id).
class AudienceLog {
 public:
  explicit AudienceLog(RoomAgent* room) {
    record(room, &RoomAgent::sig_onGetAudiences, "onGetAudiences");
    record(room, &RoomAgent::sig_updateVipBox, "updateVipBox");
    record(room, &RoomAgent::sig_updateHaveCarAudiences, "updateHaveCarAudiences");
    record(room, &RoomAgent::sig_nobleCome, "nobleCome");
    record(room, &RoomAgent::sig_updateCarNum, "updateCarNum");
    record(room, &RoomAgent::sig_audienceEnter, "audienceEnter");
    record(room, &RoomAgent::sig_audienceEnterPub, "audienceEnterPub");
    record(room, &RoomAgent::sig_audienceModify, "audienceModify");
    record(room, &RoomAgent::sig_audienceLeave, "audienceLeave");
    record(room, &RoomAgent::sig_audienceLeavePub, "audienceLeavePub");
    record(room, &RoomAgent::sig_carLeave, "carLeave");
    record(room, &RoomAgent::sig_nobleIncome, "nobleIncome");
    record(room, qOverload<QVariant>(&RoomAgent::sig_updateAdmins), "updateAdmins");
    record(room, &RoomAgent::sig_supportLeave, "supportLeave");
  }

  // Waits until the lines arrived, then takes what arrived: those lines and anything after them.
  QStringList take(const QStringList& expected) {
    waitUntil([&] { return lines_.size() >= expected.size(); });
    QCoreApplication::processEvents();
    QStringList taken;
    taken.swap(lines_);
    return taken;
  }
  void clear() {
    QCoreApplication::processEvents();
    lines_.clear();
  }
  const QStringList& lines() const { return lines_; }

 private:
  static QString text(const QString& value) { return value; }
  static QString text(const QVariant& value) { return QString::number(value.value<SHOW_USER_INFO>().userId); }
  template <typename Number>
  static QString text(Number value) {
    return QString::number(value);
  }

  template <typename... Args>
  void record(RoomAgent* room, void (RoomAgent::*signal)(Args...), const char* name) {
    QObject::connect(
        room, signal, &context_,
        [this, name](Args... args) { lines_ << (QStringList{QLatin1String(name)} << ... << text(args)).join(' '); },
        Qt::QueuedConnection);
  }

  QObject context_;
  QStringList lines_;
};

class RoomPeople : public RoomRoad {
 protected:
  RoomPeople() { devserver::AddRoom(service_.directory(), {kSecondRoom, kDave, "Dave's stage", 802}); }

  // Bob's views ask for the first audience page once he is in, of a room that fits on it; done
  // when the page is listed and shown (its last signal).
  void bobLoadsTheAudience(const QList<quint64>& expected) {
    SignalRecorder shown(room_, &RoomAgent::sig_updateHostRearLight);
    emit room_->getOnlineUserInfo(0);
    ASSERT_TRUE(waitUntil([&] { return shown.count() > 0 && audience().keys() == expected; }))
        << listed().toStdString();
  }

  QMap<quint64, SHOW_USER_INFO> audience() {
    QMap<quint64, SHOW_USER_INFO> listed;
    room_->getAudiences(listed);
    return listed;
  }
  QString listed() {
    QStringList ids;
    for (const quint64 id : audience().keys()) ids << QString::number(id);
    return ids.join(' ');
  }

  void carolRenames(RawSignallingClient& carol, const char* nick) {
    rs::user_info change;
    change.set__uid(kCarol);
    change.set__channel_id(kRoom);
    change.set__calias(nick);
    taken(carol, RawSignallingClient::Server::kTerminalAccess, vycmd::kSetUserInfo, change);
  }

  // A raw client leaves the room by itself.
  static void leaves(RawSignallingClient& client, quint64 user, quint64 channel = kRoom) {
    rs::user_close close;
    close.set__operator_uid(user);
    close.set__channel_id(channel);
    close.set__by_operator_uid(user);
    taken(client, RawSignallingClient::Server::kTerminalAccess, vycmd::kExitChannel, close);
  }
};

// --- Presence ------------------------------------------------------------------------------------

// Carol in turn as a visitor, a noble of level 7 with a car, and a manager of level 4: each time
// she comes, renames herself and goes, Bob's list follows and the feeder announces it.
struct Visit {
  const char* name;
  devserver::RoomLook look;
  uint32_t level;       // Carol's management level in the room
  const char* nick;     // her name as she comes
  const char* renamed;  // and after her change
  QStringList comes;    // the signals, after the two common to every arrival
  QStringList changes;  // after the common modify line
};

TEST_F(RoomPeople, CarolsComingChangingAndGoingReachBobsListWithTheirSignalsInOrder) {
  const QString carol = QString::number(kCarol);
  const Visit visits[] = {
      {"a visitor", {}, 0, "Carol", "Cara", {}, {}},
      {"a noble of level 7 with a car",
       {7, "car-1", 3},
       0,
       "Cara",
       "Carol",
       {"nobleCome 7 Cara", "updateVipBox " + carol, "nobleIncome " + carol, "updateHaveCarAudiences " + carol},
       {"updateVipBox " + carol, "updateHaveCarAudiences " + carol}},
      {"a manager of level 4", {}, 4, "Carol", "Cara", {"updateAdmins " + carol}, {"updateAdmins " + carol}},
  };
  bobSignsIn();
  auto alice = joins(kAlice, "alice");
  bobEnters();
  bobLoadsTheAudience({kAlice, kBob});
  AudienceLog log(room_);
  for (const Visit& visit : visits) {
    SCOPED_TRACE(visit.name);
    devserver::SetRoomLook(service_.directory(), kCarol, visit.look);
    if (visit.level != 0) {
      SignalRecorder vests(room_, &RoomAgent::sig_showPublicWeskitTip);
      aliceSetsLevel(*alice, kCarol, visit.level, visit.nick);
      ASSERT_TRUE(vests.waitFor());
    }
    log.clear();

    auto client = joins(kCarol, "carol");
    const QStringList comes = QStringList{"audienceEnter " + carol,
                                          QStringLiteral("audienceEnterPub %1 %2").arg(visit.nick).arg(kCarolsNumber)} +
                              visit.comes;
    EXPECT_EQ(log.take(comes), comes);
    SHOW_USER_INFO listed;
    ASSERT_TRUE(room_->getAudienceInfo(listed, kCarol));
    EXPECT_EQ(listed.nickName, QString::fromUtf8(visit.nick));
    EXPECT_EQ(listed.nobleLevel, static_cast<int>(visit.look.noble_level));
    EXPECT_EQ(listed.carTypeId, visit.look.car_type_id);
    EXPECT_EQ(listed.carId, QString::fromStdString(visit.look.car_id));
    EXPECT_EQ(listed.manageLevel, static_cast<int>(visit.level));

    carolRenames(*client, visit.renamed);
    const QStringList changes = QStringList{"audienceModify " + carol} + visit.changes;
    EXPECT_EQ(log.take(changes), changes);
    ASSERT_TRUE(room_->getAudienceInfo(listed, kCarol));
    EXPECT_EQ(listed.nickName, QString::fromUtf8(visit.renamed));

    leaves(*client, kCarol);
    const QStringList goes{"carLeave " + carol, "updateCarNum 0", "audienceLeave " + carol,
                           QStringLiteral("audienceLeavePub %1 %2").arg(visit.renamed).arg(kCarolsNumber),
                           "supportLeave " + carol};
    EXPECT_EQ(log.take(goes), goes);
    EXPECT_EQ(audience().keys(), (QList<quint64>{kAlice, kBob}));
  }

  // A profile bought while she is in the room is pushed at once.
  auto client = joins(kCarol, "carol");
  const QStringList comes{"audienceEnter " + carol, QStringLiteral("audienceEnterPub Cara %1").arg(kCarolsNumber),
                          "updateAdmins " + carol};
  EXPECT_EQ(log.take(comes), comes);
  devserver::SetRoomLook(service_.directory(), kCarol, {7, "car-2", 5});
  const QStringList bought{"audienceModify " + carol, "updateAdmins " + carol, "updateVipBox " + carol,
                           "updateHaveCarAudiences " + carol};
  EXPECT_EQ(log.take(bought), bought);
  SHOW_USER_INFO listed;
  ASSERT_TRUE(room_->getAudienceInfo(listed, kCarol));
  EXPECT_EQ(listed.carTypeId, 5u);

  // Her client goes away without a word: the service takes her out as if she had left.
  client.reset();
  const QStringList gone{"carLeave " + carol, "updateCarNum 0", "audienceLeave " + carol,
                         QStringLiteral("audienceLeavePub Cara %1").arg(kCarolsNumber), "supportLeave " + carol};
  EXPECT_EQ(log.take(gone), gone);
  EXPECT_EQ(audience().keys(), (QList<quint64>{kAlice, kBob}));
}

TEST_F(RoomPeople, KickedAndBannedCarolLeavesBobsListAndHerLaterLeaveOnlyEndsHerSupport) {
  bobSignsIn();
  auto alice = joins(kAlice, "alice");
  bobEnters();
  bobLoadsTheAudience({kAlice, kBob});
  AudienceLog log(room_);
  auto carol = joins(kCarol, "carol");
  const QString id = QString::number(kCarol);
  const QStringList comes{"audienceEnter " + id, QStringLiteral("audienceEnterPub Carol %1").arg(kCarolsNumber)};
  EXPECT_EQ(log.take(comes), comes);
  const QStringList dropped{"carLeave " + id, "updateCarNum 0", "audienceLeave " + id,
                            QStringLiteral("audienceLeavePub Carol %1").arg(kCarolsNumber)};

  SignalRecorder kicks(room_, &RoomAgent::sig_showPublicKickUserTip);
  ASSERT_NO_FATAL_FAILURE(aliceKicks(*alice, kCarol, 60, "noise"));
  ASSERT_TRUE(kicks.waitFor());
  EXPECT_EQ(log.take(dropped), dropped);
  EXPECT_EQ(audience().keys(), (QList<quint64>{kAlice, kBob}));
  // Her client leaves after the kick: Bob no longer lists her, so only her support ends.
  leaves(*carol, kCarol);
  EXPECT_EQ(log.take({"supportLeave " + id}), QStringList{"supportLeave " + id});

  EXPECT_EQ(enters(*carol, kCarol), 200);
  EXPECT_EQ(log.take(comes), comes);
  SignalRecorder bans(room_, &RoomAgent::sig_showPublicBlackUserTip);
  rs::hacker_user ban;
  ban.set__uid(kAlice);
  ban.set__calias("Alice");
  ban.set__channel_id(kRoom);
  ban.set__hacker_u(kCarol);
  ban.set__hacker_calias("Carol");
  ban.set__set_opt(1);
  ban.set__why("ads");
  ASSERT_TRUE(alice->Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kSetChannelBlackList, ban));
  ASSERT_TRUE(bans.waitFor());
  EXPECT_EQ(log.take(dropped), dropped);
  EXPECT_EQ(audience().keys(), (QList<quint64>{kAlice, kBob}));
  EXPECT_EQ(enters(*carol, kCarol), devserver::kStatusForbidden);
}

TEST_F(RoomPeople, LeavingOrChangingRoomsHalfwayThroughThePagesEmptiesBobsListForTheNextRoom) {
  // Enough of Alice's audience for pages still on their way when Bob goes.
  service_.directory().With([&](devserver::DirectoryData& data) {
    devserver::Room& room = *data.Extension<devserver::RoomHall>().FindRoom(kRoom);
    for (quint64 user = 70001; user <= 70120; ++user) room.audience.insert(user);
  });
  bobSignsIn();
  auto alice = joins(kAlice, "alice");
  auto dave = joins(kDave, "dave", kSecondRoom);
  bobEnters();
  SignalRecorder pages(room_, &RoomAgent::sig_onGetAudiences);
  emit room_->getOnlineUserInfo(0);
  ASSERT_TRUE(pages.waitFor());  // the next page is asked for

  emit room_->setExitChannel(kBob, kRoom, kBob, 0);
  EXPECT_TRUE(waitUntil([&] { return !room_->isInRoom() && audience().isEmpty(); })) << listed().toStdString();

  // Dave's room: only its own people.
  bobEnters(kSecondRoom);
  const std::size_t before = pages.count();
  bobLoadsTheAudience({kBob, kDave});
  for (std::size_t i = before; i < pages.count(); ++i) EXPECT_EQ(std::get<0>(pages.at(i)), int(kSecondRoom));

  // Straight from Dave's room into Alice's, and back to Dave's halfway through her pages.
  bobEnters(kRoom);
  emit room_->getOnlineUserInfo(0);
  ASSERT_TRUE(waitUntil([&] { return std::get<0>(pages.last()) == int(kRoom); }));
  bobEnters(kSecondRoom);
  emit room_->getOnlineUserInfo(0);
  ASSERT_TRUE(waitUntil([&] { return std::get<0>(pages.last()) == int(kSecondRoom); }));
  EXPECT_EQ(audience().keys(), (QList<quint64>{kBob, kDave}));
}

}  // namespace
