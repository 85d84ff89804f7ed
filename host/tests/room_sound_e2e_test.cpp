// A room's sound end to end: Bob is vy-host-driven, whose hall program (the hall stand-in) opens
// Alice's room as a click in the hall would; Alice is the agent driver hosting her show (a test
// picture and a 440 Hz tone) against the stand-in service and the media relay of this process.
// With a sound device that never opens, Bob's window still shows her picture and tells him that
// her sound cannot start.
#include "media/media_relay.h"
#include "qt_test_support.h"
#include "room_e2e_rig.h"
#include "signalling/features/room_hall.h"

#include <gtest/gtest.h>

namespace {

class RoomSoundEndToEnd : public RoomEndToEndRig {
 protected:
  RoomSoundEndToEnd() {
    devserver::SetGrabPower(demo_.service.directory(), kAliceRoom, 1);
    demo_.http.setMediaAddress("127.0.0.1", relay_.Start(0));
  }
  ~RoomSoundEndToEnd() override { stopClients(); }

  devserver::MediaRelay relay_;
};

TEST_F(RoomSoundEndToEnd, ASoundDeviceThatNeverOpensLeavesThePictureShownAndTellsBob) {
  aliceHosts();
  QProcessEnvironment hang;
  hang.insert("VY_VIRTUAL_DEVICES_HANG", "open");
  bobSignsInAndTheHallSends(QStringLiteral("openchannelid:%1").arg(kAliceRoom), hang);
  ASSERT_EQ(bob_->waitLine("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
      << bob_->lines().join("\n");
  EXPECT_TRUE(waitUntil([&] { return ask("video hostVideo", "video hostVideo") != "video hostVideo 0x0"; }, kRoomMs))
      << "her picture shows: " << ask("text lbl_playState").toStdString();
  const QString told = QStringLiteral("shown prompt 扬声器无法打开，听不到声音。请检查声音设备后重新进入房间。");
  EXPECT_TRUE(waitUntil(
      [&] {
        bob_->send("prompts");
        return !bob_->waitNext("prompts end", kRoomMs).isEmpty() && bob_->said(told);
      },
      kRoomMs))
      << "his window tells him her sound cannot start";
  EXPECT_TRUE(shows("text lbl_playState", "text lbl_playState")) << "her picture, with no state said over it";
}

}  // namespace
