// The room chat views end to end: Bob's chat panes and the views beside them over the facade's
// agents in a process of their own (vy-room-chat-driver, stagery/tests), Alice, the anchor, and
// Carol as raw clients, against the stand-in signalling service and HTTP API of this process.
// What other users write reaches Bob's panes as text; Bob's own lines, broadcasts, whispers, the
// going-live subscription and the rank lists go the whole way. Every id is beyond 2^32.
#include "bobs_views.h"
#include "directory_profiles.h"
#include "html_text.h"
#include "http_stand_in.h"
#include "pane_tags.h"
#include "qt_test_support.h"
#include "room_raw_clients.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace {

namespace rs = roomserver;
using room_road::RawSignallingClient;
using room_road::taken;

constexpr quint64 kBeyond = quint64(1) << 32;
constexpr quint64 kAlice = kBeyond + 10001;
constexpr quint64 kBob = kBeyond + 10002;
constexpr quint64 kCarol = kBeyond + 10003;
constexpr quint64 kRoom = kBeyond + 20001;
// A room message type the client reads as a private message between room members.
constexpr uint32_t kRoomPrivateMessage = 100;

QString decoded(const QString& base64) { return QString::fromUtf8(QByteArray::fromBase64(base64.toLatin1())); }

// The HTML line of the kind (its second word, in base64) whose text, as the pane shows it,
// contains `text`; nothing after the time-out.
std::optional<QString> shown(BobsViews& bob, const QString& kind, const QString& text) {
  const auto words =
      bob.takes(kind, [&](const QStringList& w) { return html_text::plainTextOf(decoded(w.value(1))).contains(text); });
  return words ? std::optional<QString>(decoded(words->value(1))) : std::nullopt;
}

class RoomChatViewsRoad : public testing::Test {
 protected:
  RoomChatViewsRoad() {
    testApp();
    addUser(kAlice, "alice", "Alice");
    addUser(kBob, "bob", "Bob");
    addUser(kCarol, "carol", "Carol");
    devserver::AddRoom(service_.directory(), {kRoom, kAlice, "Alice's stage", 801});
    // Alice on the microphone in the free mode: Bob's client learns the anchor, and no media start.
    devserver::SetMicState(service_.directory(), kRoom, 0, kAlice);
    service_.Start();
    devserver::ServeDirectoryCards(http_, service_.directory());
    EXPECT_GT(http_.start(), 0);
    http_.setLoginAddress(devserver::SignallingServer::kHost, service_.tas().port());
  }
  ~RoomChatViewsRoad() override { http_.stop(); }

  void addUser(quint64 id, const std::string& account, const std::string& nick) {
    client_home::addUser(service_.directory(), id, 880000 + id % 100, account, account + "123", nick);
  }

  // The message groups Bob follows on the message transfer server: number -> type.
  std::map<uint64_t, uint32_t> bobsGroups() {
    return service_.directory().With([](devserver::DirectoryData& data) {
      const devserver::UserEntry* bob = data.Find(kBob);
      return bob ? bob->groups : std::map<uint64_t, uint32_t>();
    });
  }

  // Bob signs in and enters Alice's room, following its group.
  void bobEnters() {
    bob_.start(home_, http_.baseUrl());
    ASSERT_TRUE(bob_.said(QStringLiteral("login 0 %1").arg(kBob)));
    bob_.does(QStringLiteral("enter %1").arg(kRoom));
    ASSERT_TRUE(bob_.said(QStringLiteral("entered %1").arg(kRoom)));
    ASSERT_TRUE(waitUntil([&] { return bobsGroups().count(kRoom) == 1; }));
  }

  // A raw client in the room, subscribed to its group; Bob's room hears of the arrival.
  std::unique_ptr<RawSignallingClient> joins(quint64 user, const char* account) {
    auto client = room_road::joins(service_.tas().port(), service_.mts().port(), user, account, kRoom);
    EXPECT_TRUE(bob_.takes("arrived", [&](const QStringList& w) { return w.value(1) == QString::number(user); }));
    return client;
  }

  QTemporaryDir home_;
  devserver::SignallingStandIn service_;
  devserver::HttpStandIn http_;
  BobsViews bob_{VY_ROOM_CHAT_DRIVER};
};

TEST_F(RoomChatViewsRoad, OthersTextsReachBobsPaneAsTextBesideHisOwnLinesAndAlicesBroadcast) {
  ASSERT_NO_FATAL_FAILURE(bobEnters());
  auto alice = joins(kAlice, "alice");
  auto carol = joins(kCarol, "carol");

  // Carol's header names a hostile family and colour, her message is markup.
  const std::string hostile = "<script>alert(1)</script><img src=x onerror=alert(2)>";
  vy_mts::UplinkGroupMessageRequest message;
  message.set_from_user_id(kCarol);
  message.mutable_group_id()->set_number(kRoom);
  message.mutable_group_id()->set_type(vy_im_group::COMPERE_GROUP_TYPE);
  message.set_message(
      R"x({"f":"x'; background:url(javascript:alert(1))","c":"red;\"><script>","s":"12","nickname":"Carol"})x" +
      hostile);
  message.set_message_type(0);
  taken(*carol, RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkGroupMessage, message);
  const auto carols = shown(bob_, "public", QString::fromStdString(hostile));
  ASSERT_TRUE(carols);
  EXPECT_EQ(pane_tags::strayTag(*carols), QString()) << *carols;
  EXPECT_EQ(html_text::plainTextOf(*carols), "Carol：" + QString::fromStdString(hostile));

  // Bob's own message, once the service took it, and his flowers to Alice.
  bob_.does(QStringLiteral(R"(say {"f":"宋体","c":"#0000ff","s":"14","nickname":"Bob"}hello from Bob)"));
  const auto own = shown(bob_, "public", "hello from Bob");
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->contains("color:#0000ff;")) << *own;
  bob_.does("flowers 3");
  const auto flowers = shown(bob_, "flower", "送给");
  ASSERT_TRUE(flowers);
  EXPECT_EQ(html_text::plainTextOf(*flowers), "你 送给 Alice 3 朵鲜花");
  EXPECT_TRUE(bob_.takes("anchor-flowers", [](const QStringList& w) { return w.value(1) == "3"; }));

  // Alice's broadcast to the visitors (role 0), Bob's role in her room.
  rs::channel_broadcast broadcast;
  broadcast.set__channel_id(kRoom);
  broadcast.add__channel_manage_level(rs::manage_level(0));
  broadcast.set__broadcast_msg(R"({"s":"16"}doors close at <ten>)");
  broadcast.set__uid(kAlice);
  broadcast.set__calias("Alice");
  taken(*alice, RawSignallingClient::Server::kTerminalAccess, vycmd::kSetBroadcast, broadcast);
  const auto heard = shown(bob_, "broadcast", "doors close at <ten>");
  ASSERT_TRUE(heard);
  EXPECT_EQ(html_text::plainTextOf(*heard), "频道广播：Alice说：doors close at <ten>");
  EXPECT_EQ(pane_tags::strayTag(*heard), QString()) << *heard;
}

TEST_F(RoomChatViewsRoad, CarolsWhisperMakesHerBobsPartnerAndBobFollowsAlicesGoingLive) {
  ASSERT_NO_FATAL_FAILURE(bobEnters());
  auto carol = joins(kCarol, "carol");

  vy_mts::UplinkMessageRequest whisper;
  whisper.set_from_user_id(kCarol);
  whisper.set_to_user_id(kBob);
  whisper.set_is_online(1);
  whisper.set_message(R"({"s":"12"}psst <b>Bob</b>)");
  whisper.set_message_type(kRoomPrivateMessage);
  taken(*carol, RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkMessage, whisper);
  EXPECT_TRUE(bob_.takes("partner", [](const QStringList& w) { return w.value(1) == QString::number(kCarol); }));
  const auto line = bob_.takes("private");
  ASSERT_TRUE(line);
  EXPECT_EQ(decoded(line->value(2)), QStringLiteral("Carol"));
  EXPECT_EQ(html_text::plainTextOf(decoded(line->value(1))), "Carol 悄悄说：psst <b>Bob</b>");

  // Following Alice's going live registers Bob's interest in her group (type 3); cancelling
  // removes it. The anchor's count of followers follows.
  bob_.does("notice 1");
  ASSERT_TRUE(waitUntil([&] {
    const auto groups = bobsGroups();
    return groups.count(kAlice) == 1 && groups.at(kAlice) == 3;
  }));
  EXPECT_TRUE(bob_.takes("live-count", [](const QStringList& w) { return w.value(1) == "1"; }));
  bob_.does("notice 0");
  ASSERT_TRUE(waitUntil([&] { return bobsGroups().count(kAlice) == 0; }));
  EXPECT_TRUE(bob_.takes("live-count", [](const QStringList& w) { return w.value(1) == "0"; }));
  EXPECT_EQ(bobsGroups().count(kRoom), 1u);

  // The rank lists come from the HTTP API as the service ranks them.
  http_.channels().setAnchorRanks({{1, kAlice, 880001, "Alice <3", "a.png", 9, 0, 500, kRoom}});
  http_.channels().setRichRanks(
      {{1, kCarol, 880003, "Carol", "c.png", 6, 2, 900, 0}, {2, kBob, 880002, "Bob", "b.png", 1, 0, 10, 0}});
  bob_.does("ranks");
  const auto anchors = bob_.takes("anchor-rank");
  const auto rich = bob_.takes("rich-rank");
  ASSERT_TRUE(anchors && rich);
  EXPECT_EQ(
      anchors->mid(1),
      QStringList{QStringLiteral("1,%1,%2").arg(kAlice).arg(QString::fromLatin1(QByteArray("Alice <3").toBase64()))});
  ASSERT_EQ(rich->size(), 3);
  EXPECT_TRUE(rich->at(1).startsWith(QStringLiteral("1,%1,").arg(kCarol)));
  EXPECT_TRUE(rich->at(2).startsWith(QStringLiteral("2,%1,").arg(kBob)));
}

}  // namespace
