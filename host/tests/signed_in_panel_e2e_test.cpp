// The main panel end to end: Bob is vy-host-driven, Alice the agent driver, both against the
// stand-in service of this process. Bob's panel shows his card; his state and a nickname edit
// reach Alice, a refused edit is not left shown; his channel search opens Alice's room; the
// service's renewal notice shows a reminder; Alice going live shows a popup whose entry opens her
// room; closing the panel ends the client.
#include "demo_channels.h"
#include "room_e2e_rig.h"
#include "signalling/features/push_injection.h"

namespace {

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;

class SignedInPanelEndToEnd : public RoomEndToEndRig {
 protected:
  SignedInPanelEndToEnd() {
    devserver::PutDemoChannels(demo_.http, kBob);
    // Bob follows Alice's shows: at sign-in his client subscribes to her live notices.
    demo_.http.setFollowedAnchors(kBob, {kAlice});
  }

  void signIn() {
    alice_ = std::make_unique<DriverProcess>(home_, QString::fromStdString(demo_.http.baseUrl()), "alice");
    ASSERT_NO_FATAL_FAILURE(bobSignsIn(false));
    ASSERT_FALSE(bob_->waitLine("main panel shown", kAnswerMs).isEmpty()) << bob_->lines().join("\n");
  }
};

TEST_F(SignedInPanelEndToEnd, BobsPanelActsForHimAndClosingItEndsTheClient) {
  ASSERT_NO_FATAL_FAILURE(signIn());
  EXPECT_TRUE(shows("text nicknameLineEdit", "text nicknameLineEdit Bob"));

  // His state and his new nickname reach Alice.
  bob_->send("state 3");
  EXPECT_EQ(bob_->waitNext("state shown", kRoomMs), "state shown 3");
  EXPECT_TRUE(alice_->says("presence 10002 3")) << alice_->unread();
  bob_->send("enter nicknameLineEdit Bobby");
  EXPECT_TRUE(waitUntil([&] { return alice_->ask("card 10002", "card 10002") == "card 10002 Bobby"; }, kRoomMs))
      << alice_->unread();
  EXPECT_TRUE(shows("text nicknameLineEdit", "text nicknameLineEdit Bobby"));

  // A refused edit goes back to the name the service kept.
  const size_t edits = demo_.http.answered("/live/user/modifyInfo");
  demo_.http.setFailure(devserver::Route::ProfileEdit, devserver::Failure::ServerError);
  bob_->send("enter nicknameLineEdit Mallory");
  ASSERT_TRUE(waitUntil([&] { return demo_.http.answered("/live/user/modifyInfo") > edits; }, kRoomMs));
  EXPECT_TRUE(shows("text nicknameLineEdit", "text nicknameLineEdit Bobby"));
  EXPECT_EQ(alice_->ask("card 10002", "card 10002"), "card 10002 Bobby");
  demo_.http.setFailure(devserver::Route::ProfileEdit, devserver::Failure::None);

  // One channel found by the service opens at once.
  bob_->send("set searchLineEdit Alice 的舞台");
  bob_->send("click enterButton");
  EXPECT_EQ(bob_->waitNext("open channel", kRoomMs), QStringLiteral("open channel %1").arg(kAliceRoom));
  EXPECT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom));
  bob_->send("close VyRoomWindow");
  EXPECT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 left").arg(kAliceRoom));

  // The service says his membership runs out: a reminder offering payment.
  EXPECT_TRUE(devserver::InjectPersonalNotice(
      demo_.service.tas(), kBob,
      R"({"cmd":"vipER","userid":10002,"content":{"nickName":"Bob","endTime":"2027-01-01 00:00"}})"));
  EXPECT_TRUE(showsThat("reminders", [](const QString& reply) {
    return reply.startsWith("reminders [\"1 ") && reply.contains("会员将于2027-01-01 00:00到期");
  }));

  // Alice goes live in her room: Bob's popup names her, and its entry opens her room.
  alice_->does(QStringLiteral("r-enter %1").arg(kAliceRoom));
  ASSERT_TRUE(alice_->says(QStringLiteral("room entered %1").arg(kAliceRoom))) << alice_->unread();
  alice_->does("r-live");
  EXPECT_EQ(bob_->waitNext("live notice", kRoomMs),
            QStringLiteral("live notice %1 in %2: Alice").arg(kAlice).arg(kAliceRoom));
  EXPECT_TRUE(shows("live-notices", QStringLiteral("live-notices [\"%1 %2 Alice\"]").arg(kAlice).arg(kAliceRoom)));
  bob_->send("click pBtn_enterLive");
  EXPECT_EQ(bob_->waitNext("live notice", kRoomMs), QStringLiteral("live notice %1 closed").arg(kAlice));
  EXPECT_EQ(bob_->waitNext("open channel", kRoomMs), QStringLiteral("open channel %1").arg(kAliceRoom));
  EXPECT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom));
  EXPECT_TRUE(shows("live-notices", "live-notices []"));

  // Closing the panel as the window manager would ends the client.
  bob_->send("close VyMainPanel");
  EXPECT_FALSE(bob_->waitNext("quit", kRoomMs).isEmpty()) << bob_->lines().join("\n");
  EXPECT_TRUE(bob_->exits(kRoomMs));
}

}  // namespace
