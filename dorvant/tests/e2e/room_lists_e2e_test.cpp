// The room lists end to end: Bob's views (vy-room-view-driver, a process of its own with the test
// room window) over the facade's agents and the signalling client, against the stand-in service
// and HTTP API of this process; Alice the anchor, Carol and Dave are raw clients in Alice's room.
// Every id is beyond 2^32.
#include "bobs_views.h"
#include "directory_profiles.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "room_raw_clients.h"
#include "signalling/features/push_injection.h"
#include "signalling/features/room_catalogues.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using room_road::RawSignallingClient;

constexpr quint64 kBeyond = quint64(1) << 32;
constexpr quint64 kAlice = kBeyond + 10001;
constexpr quint64 kBob = kBeyond + 10002;
constexpr quint64 kCarol = kBeyond + 10003;
constexpr quint64 kDave = kBeyond + 10004;
constexpr quint64 kRoom = kBeyond + 20001;
constexpr uint32_t kGiftRose = 1;  // one coin each
constexpr uint32_t kGiftCake = 2;  // ten coins each

QString id(quint64 user) { return QString::number(user); }

class RoomListsRoad : public ::testing::Test {
 protected:
  RoomListsRoad() {
    addUser(kAlice, "alice", "Alice");
    addUser(kBob, "bob", "Bob");
    addUser(kCarol, "carol", "Carol");
    addUser(kDave, "dave", "Dave");
    devserver::AddRoom(service_.directory(), {kRoom, kAlice, "Alice's stage", 801});
    devserver::SetBalance(service_.directory(), kCarol, devserver::kCoin, 1000);
    devserver::SetBalance(service_.directory(), kDave, devserver::kCoin, 1000);
    service_.Start();
    devserver::ServeDirectoryCards(http_, service_.directory());
    EXPECT_GT(http_.start(), 0);
    http_.setLoginAddress(devserver::SignallingServer::kHost, service_.tas().port());
    http_.putDemoPictures(devserver::DemoCarPictures());
    // The demo catalogue and a car whose picture path climbs out of the image host's folder.
    std::string catalogue = devserver::DemoCarCatalogue();
    catalogue.insert(catalogue.rfind("]}"), R"(,{"id":3,"carname":"Escape","carimg":"../../escape.png"})");
    devserver::SetCarCatalogue(service_.directory(), catalogue);
  }

  ~RoomListsRoad() override { http_.stop(); }

  void addUser(quint64 user, const std::string& account, const std::string& nick) {
    client_home::addUser(service_.directory(), user, 880000 + user % 100, account, account + "123", nick);
  }
  std::unique_ptr<RawSignallingClient> joins(quint64 user, const char* account) {
    return room_road::joins(service_.tas().port(), service_.mts().port(), user, account, kRoom);
  }

  // A raw client gives the anchor gifts, paid from her coins.
  void gives(RawSignallingClient& client, quint64 user, uint32_t gift, uint32_t count) {
    roomserver::gift_expand_req request;
    request.set__uid(user);
    request.set__channel_id(kRoom);
    request.set__ancher_uid(kAlice);
    request.set__gift_id(gift);
    request.set__count(count);
    request.set__currency(devserver::kCoin);
    room_road::taken(client, RawSignallingClient::Server::kTerminalAccess, vycmd::kSendGift, request);
  }

  QTemporaryDir home_;
  devserver::SignallingStandIn service_;
  devserver::HttpStandIn http_;
  BobsViews bob_{VY_ROOM_VIEW_DRIVER};
};

TEST_F(RoomListsRoad, BobsListsFollowAlicesRoom) {
  auto alice = joins(kAlice, "alice");
  auto dave = joins(kDave, "dave");
  bob_.start(home_, http_.baseUrl());
  ASSERT_TRUE(bob_.said(QStringLiteral("login 0 %1").arg(kBob)));
  ASSERT_TRUE(bob_.said("ready"));

  // Bob enters: his audience comes in its order (the anchor's level first), with its count.
  bob_.does(QStringLiteral("enter %1").arg(kRoom));
  ASSERT_TRUE(bob_.shows(QStringLiteral("audience %1/0 %2/0 %3/0").arg(id(kAlice), id(kBob), id(kDave))));
  ASSERT_TRUE(bob_.shows("count 3"));

  // Carol comes (before the listed members of her levels, having come one by one) and goes.
  auto carol = joins(kCarol, "carol");
  ASSERT_TRUE(
      bob_.shows(QStringLiteral("audience %1/0 %2/0 %3/0 %4/0").arg(id(kAlice), id(kCarol), id(kBob), id(kDave))));
  ASSERT_TRUE(bob_.shows("count 4"));
  roomserver::user_close close;
  close.set__operator_uid(kCarol);
  close.set__channel_id(kRoom);
  close.set__by_operator_uid(kCarol);
  room_road::taken(*carol, RawSignallingClient::Server::kTerminalAccess, vycmd::kExitChannel, close);
  ASSERT_TRUE(bob_.shows(QStringLiteral("audience %1/0 %2/0 %3/0").arg(id(kAlice), id(kBob), id(kDave))));
  ASSERT_TRUE(bob_.shows("count 3"));

  // Alice limits Carol's text, back in the room: her lamp lights and the hub says who did.
  ASSERT_EQ(room_road::enters(*carol, kCarol, kRoom), 200);
  ASSERT_TRUE(bob_.shows(QStringLiteral("count 4")));
  roomserver::channel_limit_user limit;
  limit.set__channelid(kRoom);
  limit.set__uid(kCarol);
  limit.set__operator_uid(kAlice);
  limit.set__calias("Carol");
  limit.set__operator_calias("Alice");
  limit.set__operator_type(2);  // text
  limit.set__operator_opt(1);
  room_road::taken(*alice, RawSignallingClient::Server::kTerminalAccess, vycmd::kSetChannelLimitUser, limit);
  ASSERT_TRUE(bob_.said("hub audienceBannedWord 1 Carol Alice"));
  // Filed again, she sorts as a listed member.
  ASSERT_TRUE(
      bob_.shows(QStringLiteral("audience %1/0 %2/0 %3/4 %4/0").arg(id(kAlice), id(kBob), id(kCarol), id(kDave))));

  // Alice makes Dave a manager: his item comes, keyed by level and name.
  room_road::setsLevel(*alice, kAlice, "Alice", kRoom, kDave, 4, "Dave");
  ASSERT_TRUE(bob_.shows(QStringLiteral("managers 4Dave00_%1").arg(id(kDave))));

  // Gifts reorder the contributions.
  gives(*carol, kCarol, kGiftRose, 5);
  ASSERT_TRUE(bob_.shows("contributions Carol:5"));
  gives(*dave, kDave, kGiftCake, 2);
  ASSERT_TRUE(bob_.shows("contributions Dave:20 Carol:5"));

  // A noble title for Bob reaches the VIP box and his own record.
  roomserver::set_noble noble;
  noble.set__uid(kBob);
  noble.set__calias("Bob");
  noble.set__vyid(880000 + kBob % 100);
  noble.set__channel_id(kRoom);
  noble.set__noble_level(static_cast<roomserver::NobleLel>(5));
  devserver::InjectedGroupMessage push;
  push.group_number = kRoom;
  push.group_type = vy_im_group::COMPERE_GROUP_TYPE;
  push.from_user_id = kAlice;
  push.message_type = 2031;  // a noble title set
  push.message = noble.SerializeAsString();
  ASSERT_GT(devserver::InjectGroupMessage(service_.directory(), push), 0u);
  ASSERT_TRUE(bob_.shows("vip Bob:5"));
  bob_.does("self");
  ASSERT_TRUE(bob_.said("self 5"));

  // The catalogue's pictures are in Bob's car folder, under the names the cache gives them.
  const QString carFolder = QDir(home_.path()).filePath(QStringLiteral("bob-XDG_DATA_HOME/vy/users/%1/car/").arg(kBob));
  const QStringList pictures{"scooter.png", "scooter_brand.png", "limousine.png", "limousine_brand.png"};
  bob_.does("cars");
  const QStringList cars = bob_.linesUntil("car ", "cars-end");
  ASSERT_TRUE(waitUntil([&] {
    for (const QString& picture : pictures)
      if (!QFile::exists(carFolder + picture)) return false;
    return true;
  })) << cars.join('\n').toStdString();
  // The path that climbs out is neither fetched nor given a place.
  EXPECT_EQ(cars,
            (QStringList{"car 1 " + carFolder + "scooter.png", "car 2 " + carFolder + "limousine.png", "car 3 "}));
  EXPECT_EQ(QDir(carFolder).entryList(QDir::Files).size(), pictures.size());
  for (const std::string& request : http_.requests()) EXPECT_EQ(request.find("escape"), std::string::npos) << request;
}

}  // namespace
