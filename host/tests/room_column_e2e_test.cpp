// The room window's lists and chat end to end: Bob is vy-host-driven, whose hall program opens
// Alice's room; Alice, the anchor, and Carol are raw clients in it; all against the stand-in
// service of this process. Bob's audience tab lists who is there with the count, Carol's hostile
// line reaches his public pane as text with nothing fetched, his whisper reaches Carol and her
// answer his private pane, Alice's making Carol a manager reaches his managers tab, his menu on
// Carol opens her card, and her leaving takes her out of his list and count.
#include "qt_test_support.h"
#include "raw_room_client.h"
#include "room_e2e_rig.h"
#include "signalling/demo_users.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>
#include <string>

namespace {

using room_road::RawSignallingClient;
using room_road::taken;

// A message type the client reads as a private message between room members.
constexpr uint32_t kRoomPrivateMessage = 100;

const devserver::DemoUser& kAlice = devserver::kDemoAlice;
const devserver::DemoUser& kBob = devserver::kDemoBob;
const devserver::DemoUser& kCarol = devserver::kDemoCarol;

// Alice and Carol are raw clients here, not the agent driver.
class RoomColumnEndToEnd : public RoomEndToEndRig {
 protected:
  RoomColumnEndToEnd() {
    // Alice on the microphone in the free mode: Bob learns his anchor without any media.
    devserver::SetMicState(demo_.service.directory(), kAliceRoom, 0, kAlice.user_id);
  }
  ~RoomColumnEndToEnd() override {
    stopClients();
    carol_.reset();
    anchor_.reset();
  }

  std::unique_ptr<RawSignallingClient> joins(const devserver::DemoUser& user) {
    return room_road::joinsSignedIn(demo_.service.tas().port(), demo_.service.mts().port(), user.user_id, user.account,
                                    user.password_digest, kAliceRoom);
  }

  // Bob signs in and his hall program opens Alice's room.
  void bobEnters() {
    ASSERT_NO_FATAL_FAILURE(bobSignsIn());
    ASSERT_EQ(bob_->waitLine("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
        << bob_->lines().join("\n");
  }

  // Asks Bob's client until the JSON array that ends its reply is `expected`.
  bool lists(const QString& command, const QStringList& expected) {
    return showsThat(command, [&](const QString& reply) {
      QStringList shown;
      for (const QJsonValue& value : QJsonDocument::fromJson(reply.section(' ', 2).toUtf8()).array())
        shown << value.toString();
      return shown == expected;
    });
  }
  bool tabsStartWith(const QString& first) {
    return showsThat("tabs", [&](const QString& reply) { return reply.startsWith("tabs [\"" + first + '"'); });
  }

  // Carol writes to the room's group, her font header naming her.
  void carolSays(const std::string& text) {
    vy_mts::UplinkGroupMessageRequest message;
    message.set_from_user_id(kCarol.user_id);
    message.mutable_group_id()->set_number(kAliceRoom);
    message.mutable_group_id()->set_type(vy_im_group::COMPERE_GROUP_TYPE);
    message.set_message(R"({"s":"12","nickname":"Carol"})" + text);
    message.set_message_type(0);
    taken(*carol_, RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkGroupMessage, message);
  }

  std::unique_ptr<RawSignallingClient> anchor_;
  std::unique_ptr<RawSignallingClient> carol_;
};

TEST_F(RoomColumnEndToEnd, BobSeesWhoIsThereWhatTheySayWhispersAndOpensCarolsCard) {
  anchor_ = joins(kAlice);
  carol_ = joins(kCarol);
  ASSERT_NO_FATAL_FAILURE(bobEnters());

  // Who is there, with the count.
  EXPECT_TRUE(lists("list list_audience", {"Alice", "Bob", "Carol"}));
  EXPECT_TRUE(tabsStartWith(QStringLiteral("观众(3)")));

  // Carol's markup is her text; no picture a line names is fetched.
  const std::string hostile = "<img src=http://127.0.0.1:1/x onerror=alert(1)>hi";
  const std::string probe = "<img src=" + demo_.http.baseUrl() + "/image/pane_probe.png>";
  carolSays(hostile);
  carolSays(probe);
  EXPECT_TRUE(lists("pane pane_public", {QStringLiteral("Carol：") + QString::fromStdString(hostile),
                                         QStringLiteral("Carol：") + QString::fromStdString(probe)}));
  EXPECT_TRUE(demo_.http.imageServings("pane_probe.png").empty());

  // Bob's own line comes back to his pane once the service took it, its emoticon a picture.
  bob_->send(QStringLiteral("say evening all [微笑]"));
  EXPECT_TRUE(lists("pane pane_public",
                    {QStringLiteral("Carol：") + QString::fromStdString(hostile),
                     QStringLiteral("Carol：") + QString::fromStdString(probe), QStringLiteral("Bob：evening all ")}));

  // A whisper to Carol reaches her; her answer reaches Bob's private pane.
  bob_->send(QStringLiteral("member %1 私聊").arg(kCarol.user_id));
  bob_->send(QStringLiteral("whisper psst Carol"));
  EXPECT_TRUE(lists("pane pane_private", {QStringLiteral("Bob 悄悄说：psst Carol")}));
  const auto whispered = carol_->WaitForPush([](const devserver::WireFrame& f) {
    vy_mts::DownlinkMessageRequest message;
    return f.cmd == vycmd::kDownlinkMessage && message.ParseFromString(f.body) &&
           message.from_user_id() == kBob.user_id && message.message().size() > 10 &&
           message.message().compare(message.message().size() - 10, 10, "psst Carol") == 0;
  });
  EXPECT_TRUE(whispered);
  vy_mts::UplinkMessageRequest answer;
  answer.set_from_user_id(kCarol.user_id);
  answer.set_to_user_id(kBob.user_id);
  answer.set_is_online(1);
  answer.set_message(R"({"s":"12"}hi <b>Bob</b>)");
  answer.set_message_type(kRoomPrivateMessage);
  taken(*carol_, RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkMessage, answer);
  EXPECT_TRUE(lists("pane pane_private",
                    {QStringLiteral("Bob 悄悄说：psst Carol"), QStringLiteral("Carol 悄悄说：hi <b>Bob</b>")}));

  // Alice makes Carol a manager.
  room_road::setsLevel(*anchor_, kAlice.user_id, "Alice", kAliceRoom, kCarol.user_id, 4, "Carol");
  EXPECT_TRUE(showsThat("list list_managers", [](const QString& reply) { return reply.contains(R"("Carol")"); }));

  // Bob's menu on Carol, a visitor's, and her card from it.
  EXPECT_TRUE(lists(QStringLiteral("member %1").arg(kCarol.user_id), {"查看资料", "私聊", "加为好友", "屏蔽发言"}));
  bob_->send(QStringLiteral("member %1 查看资料").arg(kCarol.user_id));
  EXPECT_TRUE(shows("text lbl_cardName", "text lbl_cardName Carol"));
  EXPECT_TRUE(shows("text lbl_card_签名", "text lbl_card_签名 你好，我是 Carol"));
  EXPECT_TRUE(shows("text lbl_card_身份", "text lbl_card_身份 MA"));

  // Carol leaves: Bob's list and count follow.
  roomserver::user_close close;
  close.set__operator_uid(kCarol.user_id);
  close.set__channel_id(kAliceRoom);
  close.set__by_operator_uid(kCarol.user_id);
  taken(*carol_, RawSignallingClient::Server::kTerminalAccess, vycmd::kExitChannel, close);
  EXPECT_TRUE(lists("list list_audience", {"Alice", "Bob"}));
  EXPECT_TRUE(tabsStartWith(QStringLiteral("观众(2)")));
}

}  // namespace
