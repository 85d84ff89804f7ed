// The room window's lists and chat end to end: Bob is vy-host-driven, whose hall program opens
// Alice's room; Alice, the anchor, and Carol are raw clients in it; all against the stand-in
// service of this process. Bob's audience tab lists who is there with the count, Carol's hostile
// line reaches his public pane as text with nothing fetched, his whisper reaches Carol and her
// answer his private pane, Alice's making Carol a manager reaches his managers tab, his menu on
// Carol opens her card, and her leaving takes her out of his list and count.
#include "host_client.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "raw_room_client.h"
#include "signalling/demo_users.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace {

using room_road::RawSignallingClient;
using room_road::taken;

constexpr quint64 kAliceRoom = 80001;
constexpr int kRoomMs = 60000;
// A message type the client reads as a private message between room members.
constexpr uint32_t kRoomPrivateMessage = 100;

const devserver::DemoUser& kAlice = devserver::kDemoAlice;
const devserver::DemoUser& kBob = devserver::kDemoBob;
const devserver::DemoUser& kCarol = devserver::kDemoCarol;

class RoomColumnEndToEnd : public testing::Test {
 protected:
  RoomColumnEndToEnd() {
    // Alice on the microphone in the free mode: Bob learns his anchor without any media.
    devserver::SetMicState(demo_.service.directory(), kAliceRoom, 0, kAlice.user_id);
    QSettings client(home_.path() + "/data/config_home/vy/client.ini", QSettings::IniFormat);
    client.setValue("hallProgram", VY_HALL_STANDIN);
  }
  ~RoomColumnEndToEnd() override {
    bob_.reset();
    carol_.reset();
    alice_.reset();
  }

  std::unique_ptr<RawSignallingClient> joins(const devserver::DemoUser& user) {
    return room_road::joinsSignedIn(demo_.service.tas().port(), demo_.service.mts().port(), user.user_id, user.account,
                                    user.password_digest, kAliceRoom);
  }

  // Bob signs in; his hall program then asks to open Alice's room.
  void bobEnters() {
    QProcessEnvironment hall;
    hall.insert("VY_HALL_STANDIN_SEND", QStringLiteral("openchannelid:%1").arg(kAliceRoom));
    hall.insert("VY_HALL_STANDIN_RECORD", home_.path() + "/hall.txt");
    bob_ = std::make_unique<Client>(home_.path(), demo_.config, false, hall);
    ASSERT_FALSE(bob_->waitLine("login window shown", kStartMs).isEmpty()) << bob_->lines().join("\n");
    signIn(*bob_, "bob", "bob123", false, false);
    ASSERT_EQ(bob_->waitLine("signed in as", kAnswerMs), "signed in as Bob (10002)") << bob_->lines().join("\n");
    ASSERT_EQ(bob_->waitLine("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
        << bob_->lines().join("\n");
  }

  // Asks Bob's client until the JSON array of its reply (the words after the first `words`) is
  // `expected`; false (the last reply in the failure) when it never is.
  bool shows(const QString& command, int words, const QStringList& expected) {
    QString last;
    QStringList shown;
    const QString reply = command.section(' ', 0, words - 1);
    const bool same = waitUntil(
        [&] {
          bob_->send(command);
          last = bob_->waitNext(reply + ' ', kRoomMs);
          shown.clear();
          for (const QJsonValue& value : QJsonDocument::fromJson(last.section(' ', words).toUtf8()).array())
            shown << value.toString();
          return shown == expected;
        },
        kRoomMs);
    if (!same) ADD_FAILURE() << command.toStdString() << " gave " << last.toStdString();
    return same;
  }
  // Asks until the reply is `expected`.
  bool says(const QString& command, const QString& expected) {
    QString last;
    const bool same = waitUntil(
        [&] {
          bob_->send(command);
          // An empty text ends the reply at its name.
          last = bob_->waitNext(command.section(' ', 0, 1), kRoomMs);
          return last == expected;
        },
        kRoomMs);
    if (!same) ADD_FAILURE() << command.toStdString() << " gave " << last.toStdString();
    return same;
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

  QTemporaryDir home_;
  DemoService demo_{home_.path()};
  std::unique_ptr<RawSignallingClient> alice_;
  std::unique_ptr<RawSignallingClient> carol_;
  std::unique_ptr<Client> bob_;
};

TEST_F(RoomColumnEndToEnd, BobSeesWhoIsThereWhatTheySayWhispersAndOpensCarolsCard) {
  alice_ = joins(kAlice);
  carol_ = joins(kCarol);
  ASSERT_NO_FATAL_FAILURE(bobEnters());

  // Who is there, with the count.
  EXPECT_TRUE(shows("list list_audience", 2, {"Alice", "Bob", "Carol"}));
  bob_->send("tabs");
  EXPECT_TRUE(bob_->waitNext("tabs ", kRoomMs).startsWith(QStringLiteral("tabs [\"观众(3)\"")));

  // Carol's markup is her text; no picture a line names is fetched.
  const std::string hostile = "<img src=http://127.0.0.1:1/x onerror=alert(1)>hi";
  const std::string probe = "<img src=" + demo_.http.baseUrl() + "/image/pane_probe.png>";
  carolSays(hostile);
  carolSays(probe);
  EXPECT_TRUE(shows("pane pane_public", 2,
                    {QStringLiteral("Carol：") + QString::fromStdString(hostile),
                     QStringLiteral("Carol：") + QString::fromStdString(probe)}));
  EXPECT_TRUE(demo_.http.imageServings("pane_probe.png").empty());

  // Bob's own line comes back to his pane once the service took it, its emoticon a picture.
  bob_->send(QStringLiteral("say evening all [微笑]"));
  EXPECT_TRUE(shows("pane pane_public", 2,
                    {QStringLiteral("Carol：") + QString::fromStdString(hostile),
                     QStringLiteral("Carol：") + QString::fromStdString(probe), QStringLiteral("Bob：evening all ")}));

  // A whisper to Carol reaches her; her answer reaches Bob's private pane.
  bob_->send(QStringLiteral("member %1 私聊").arg(kCarol.user_id));
  bob_->send(QStringLiteral("whisper psst Carol"));
  EXPECT_TRUE(shows("pane pane_private", 2, {QStringLiteral("Bob 悄悄说：psst Carol")}));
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
  EXPECT_TRUE(shows("pane pane_private", 2,
                    {QStringLiteral("Bob 悄悄说：psst Carol"), QStringLiteral("Carol 悄悄说：hi <b>Bob</b>")}));

  // Alice makes Carol a manager.
  room_road::setsLevel(*alice_, kAlice.user_id, "Alice", kAliceRoom, kCarol.user_id, 4, "Carol");
  EXPECT_TRUE(waitUntil([&] {
    bob_->send("list list_managers");
    return bob_->waitNext("list list_managers ", kRoomMs).contains(QStringLiteral(R"("Carol")"));
  }));

  // Bob's menu on Carol, a visitor's, and her card from it.
  EXPECT_TRUE(shows(QStringLiteral("member %1").arg(kCarol.user_id), 2, {"查看资料", "私聊", "加为好友", "屏蔽发言"}));
  bob_->send(QStringLiteral("member %1 查看资料").arg(kCarol.user_id));
  EXPECT_TRUE(says("text lbl_cardName", "text lbl_cardName Carol"));
  EXPECT_TRUE(says("text lbl_card_签名", "text lbl_card_签名 Hello from Carol"));
  EXPECT_TRUE(says("text lbl_card_身份", "text lbl_card_身份 MA"));

  // Carol leaves: Bob's list and count follow.
  roomserver::user_close close;
  close.set__operator_uid(kCarol.user_id);
  close.set__channel_id(kAliceRoom);
  close.set__by_operator_uid(kCarol.user_id);
  taken(*carol_, RawSignallingClient::Server::kTerminalAccess, vycmd::kExitChannel, close);
  EXPECT_TRUE(shows("list list_audience", 2, {"Alice", "Bob"}));
  EXPECT_TRUE(waitUntil([&] {
    bob_->send("tabs");
    return bob_->waitNext("tabs ", kRoomMs).startsWith(QStringLiteral("tabs [\"观众(2)\""));
  }));
}

}  // namespace
