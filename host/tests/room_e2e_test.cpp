// The room window end to end: Bob is vy-host-driven, whose hall program (the hall stand-in)
// asks to open Alice's room as a click in the hall would; Alice is the agent driver hosting her
// own room; both on virtual devices against the stand-in service and the media relay of this
// process. Bob's window shows the room, Alice's picture, her notice as she wrote it (nothing in
// it fetched) and the queue; he joins it and she clears it; the share addresses and his favourite;
// opening another room leaves hers first, closing leaves that one, and a room the service
// refuses prompts and leaves no window; a channel that cannot be entered at all (the hall's
// "Another program", which the service does not hold) is told in a prompt, opens no window and
// leaves Bob in the room he is in, on its microphone queue.
#include "directory_profiles.h"
#include "http_stand_in.h"
#include "media/media_relay.h"
#include "qt_test_support.h"
#include "room_e2e_rig.h"
#include "signalling/answer_switches.h"
#include "signalling/demo_users.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

namespace {

constexpr quint64 kCarolRoom = 80003;
constexpr quint64 kNoSuchRoom = 5;  // the hall's "Another program"

class RoomWindowEndToEnd : public RoomEndToEndRig {
 protected:
  RoomWindowEndToEnd() {
    // Everyone may grab the microphone of Alice's room; its row is known to the HTTP API's channel
    // store, where favourites go; the media relay serves its shows.
    devserver::SetGrabPower(demo_.service.directory(), kAliceRoom, 1);
    demo_.http.channels().putChannel({kAliceRoom, 801, "Alice 的舞台", "r1.png", "Alice", 0, true});
    demo_.http.setMediaAddress("127.0.0.1", relay_.Start(0));
  }
  ~RoomWindowEndToEnd() override { stopClients(); }

  devserver::MediaRelay relay_;
};

TEST_F(RoomWindowEndToEnd, TheHallOpensAlicesRoomWhichShowsItselfAndIsLeftForAnotherAndOnClosing) {
  aliceHosts();
  bobSignsIn();
  ASSERT_EQ(bob_->waitLine("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
      << bob_->lines().join("\n");
  ASSERT_TRUE(alice_->says(QStringLiteral("room enter 10002"))) << alice_->unread();
  EXPECT_TRUE(shows("text lbl_roomName", "text lbl_roomName Alice 的舞台"));
  EXPECT_TRUE(shows("text lbl_roomShortId", "text lbl_roomShortId 801"));
  EXPECT_TRUE(shows("text lbl_roomAnchor", "text lbl_roomAnchor Alice"));
  // The room agent drew Alice's show into the host video of Bob's window.
  EXPECT_TRUE(waitUntil([&] { return ask("video hostVideo", "video hostVideo") != "video hostVideo 0x0"; }, kRoomMs))
      << bob_->lines().join("\n").toStdString();

  // Alice's notice is shown as she wrote it; no picture it names is fetched.
  const QString base = QString::fromStdString(demo_.http.baseUrl());
  const QString notice = "<b>x</b><img src=http://127.0.0.1:1/p><img src=" + base + "/image/notice_probe.png>";
  alice_->does("r-notice " + notice);
  ASSERT_TRUE(alice_->says("room notice")) << alice_->unread();
  EXPECT_TRUE(shows("text lbl_notice", "text lbl_notice " + notice));
  EXPECT_TRUE(demo_.http.imageServings("notice_probe.png").empty());

  // Bob's window shows the queue as he found it; he grabs the microphone and sees himself queued
  // behind her, as Alice does on the room's push and in her microphone side's queue; she clears
  // the queue, and his window shows it empty.
  EXPECT_TRUE(shows("items list_micQueue", "items list_micQueue 1. Alice (10001)"));
  bob_->send("click btn_grabMic");
  // The room's push and her microphone side's queue reach her driver from two threads, in either
  // order.
  const QRegularExpression micQueue(QStringLiteral("mic queue %1 10001:[^\n]*,10002:").arg(kAliceRoom));
  EXPECT_TRUE(waitUntil(
      [&] {
        const QString printed = alice_->printed();
        return printed.contains(QStringLiteral("room queue 10001,10002\n")) && printed.contains(micQueue);
      },
      kRoomMs))
      << alice_->unread();
  EXPECT_TRUE(shows("items list_micQueue", "items list_micQueue 1. Alice (10001)|2. Bob (10002)"));
  alice_->does("r-menu 5 10001");
  EXPECT_TRUE(alice_->says("room queue \n")) << alice_->unread();
  EXPECT_TRUE(shows("items list_micQueue", "items list_micQueue"));
  // Nobody is on the stage any more: Alice's name and her last picture go from his window.
  EXPECT_TRUE(shows("text lbl_roomAnchor", "text lbl_roomAnchor"));
  EXPECT_TRUE(shows("video hostVideo", "video hostVideo 0x0"));

  // The share addresses are shown to be copied; the favourite reaches the service.
  bob_->send("click btn_share");
  EXPECT_TRUE(shows("text edt_shareVideo",
                    QStringLiteral("text edt_shareVideo %1/live/play/%2.flv").arg(base).arg(kAliceRoom)));
  EXPECT_TRUE(shows("text edt_shareScreen",
                    QStringLiteral("text edt_shareScreen %1/image/share_%2.png").arg(base).arg(kAliceRoom)));
  bob_->send("click btn_favourite");
  EXPECT_TRUE(waitUntil([&] {
    const auto favourites = demo_.http.channels().favourites(devserver::kDemoBob.user_id);
    return std::find(favourites.begin(), favourites.end(), kAliceRoom) != favourites.end();
  }));
  EXPECT_TRUE(shows("text btn_favourite", "text btn_favourite 已收藏"));

  // Another room: Alice's is left first, and she sees Bob go.
  bob_->send(QStringLiteral("open %1").arg(kCarolRoom));
  EXPECT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 left").arg(kAliceRoom));
  EXPECT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kCarolRoom));
  EXPECT_TRUE(alice_->says(QStringLiteral("room leave 10002"))) << alice_->unread();
  EXPECT_TRUE(shows("text lbl_roomName", "text lbl_roomName Carol 的咖啡馆"));

  // Closing leaves it.
  bob_->send("close VyRoomWindow");
  EXPECT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 left").arg(kCarolRoom));
  EXPECT_EQ(ask("rooms", "rooms"), "rooms");
}

TEST_F(RoomWindowEndToEnd, ARoomTheServiceRefusesPromptsAndLeavesNoWindow) {
  devserver::RunAnswerCommand(demo_.service, "answer EnterChannel fail 403");
  bobSignsIn();
  const QString prompt = bob_->waitLine("prompt: ", kRoomMs);
  EXPECT_TRUE(prompt.startsWith(QStringLiteral("prompt: 您被踢出此频道"))) << bob_->lines().join("\n");
  EXPECT_FALSE(bob_->said(QStringLiteral("room %1 entered").arg(kAliceRoom)));
  EXPECT_EQ(ask("rooms", "rooms"), "rooms");
  bob_->send("prompts");
  EXPECT_EQ(bob_->waitNext("shown prompt", kRoomMs), "shown prompt " + prompt.mid(8));
}

TEST_F(RoomWindowEndToEnd, AChannelThatCannotBeEnteredIsToldAndLeavesBobInHisRoom) {
  bobSignsInAndTheHallSends(QStringLiteral("openchannelid:%1").arg(kNoSuchRoom));
  const QString prompt = bob_->waitLine("prompt: ", kRoomMs);
  EXPECT_EQ(prompt, QStringLiteral("prompt: 进入频道失败！")) << bob_->lines().join("\n");
  EXPECT_EQ(ask("rooms", "rooms"), "rooms");
  EXPECT_FALSE(bob_->said(QStringLiteral("room %1 entered").arg(kNoSuchRoom)));

  // In Alice's room and on its microphone queue, Bob follows the same link again.
  aliceHosts();
  bob_->send(QStringLiteral("open %1").arg(kAliceRoom));
  ASSERT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom));
  ASSERT_TRUE(alice_->says(QStringLiteral("room enter 10002"))) << alice_->unread();
  bob_->send("click btn_grabMic");
  EXPECT_TRUE(shows("items list_micQueue", "items list_micQueue 1. Alice (10001)|2. Bob (10002)"));
  bob_->send(QStringLiteral("open %1").arg(kNoSuchRoom));
  EXPECT_EQ(bob_->waitNext("prompt: ", kRoomMs), QStringLiteral("prompt: 进入频道失败！"));
  EXPECT_EQ(ask("rooms", "rooms"), QStringLiteral("rooms %1").arg(kAliceRoom));
  EXPECT_TRUE(shows("text lbl_roomName", "text lbl_roomName Alice 的舞台"));
  EXPECT_TRUE(shows("items list_micQueue", "items list_micQueue 1. Alice (10001)|2. Bob (10002)"));
  EXPECT_FALSE(bob_->said(QStringLiteral("room %1 left").arg(kAliceRoom)));
  EXPECT_FALSE(alice_->says(QStringLiteral("room leave 10002"), 1000)) << alice_->unread();
}

}  // namespace
