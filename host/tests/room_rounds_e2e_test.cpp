// The room window entered and left again and again in one client: Bob (vy-host-driven, on virtual
// devices) opens Alice's room while she hosts it (the agent driver), waits until her picture is
// being drawn into his window, closes the window and goes on to the next round. Each close
// deletes the window's video widgets while the room's player on the media side may still be
// drawing into them and its sound device is still closing; the client must live through every
// round. Once on devices that close at once, once on devices that drain for a while before they
// close (a different while at each close), so that the threads meet at the close in many orders,
// and once through a real sound server (a PulseAudio server of the test's own, sound_server.h).
#include "media/media_relay.h"
#include "room_e2e_rig.h"
#include "signalling/features/room_hall.h"
#include "sound_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int kRounds = 20;
constexpr std::chrono::milliseconds kStays[] = {300ms, 2000ms, 900ms, 1500ms};

struct Devices {
  const char* name;
  const char* drainMs;  // VY_VIRTUAL_DEVICES_DRAIN, empty for none
  bool soundServer;     // PortAudio on a sound server of the test's own instead
};

class RoomRoundsEndToEnd : public RoomEndToEndRig, public testing::WithParamInterface<Devices> {
 protected:
  RoomRoundsEndToEnd() {
    devserver::SetGrabPower(demo_.service.directory(), kAliceRoom, 1);
    demo_.http.setMediaAddress("127.0.0.1", relay_.Start(0));
  }
  ~RoomRoundsEndToEnd() override { stopClients(); }

  QString lines() const { return (bob_->running() ? "" : "Bob's client ended\n") + bob_->lines().join("\n"); }

  devserver::MediaRelay relay_;
  std::unique_ptr<SoundServer> server_;
};

TEST_P(RoomRoundsEndToEnd, BobEntersAndLeavesAlicesShowTwentyTimesInOneClient) {
  aliceHosts();
  QProcessEnvironment env;
  if (*GetParam().drainMs != '\0') env.insert("VY_VIRTUAL_DEVICES_DRAIN", GetParam().drainMs);
  if (GetParam().soundServer) {
    server_ = std::make_unique<SoundServer>(home_.path() + "/pulse");
    if (!server_->failure().isEmpty()) GTEST_SKIP() << server_->failure().toStdString();
    env = server_->clientEnvironment();
    env.insert("VY_MEDIA_DEVICES", "");
  }
  bobSignsInAndTheHallSends(QString(), env);
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    bob_->send("next-picture hostVideo");
    bob_->send(QStringLiteral("open %1").arg(kAliceRoom));
    ASSERT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom)) << lines();
    // Her show is being drawn into his window when he closes it.
    ASSERT_EQ(bob_->waitNext("next-picture", kRoomMs), "next-picture hostVideo") << lines();
    // He stays a while, a different while each round: what the player holds at the close
    // differs with it.
    std::this_thread::sleep_for(kStays[round % std::size(kStays)]);
    bob_->send("close VyRoomWindow");
    ASSERT_EQ(bob_->waitNext("room ", kRoomMs), QStringLiteral("room %1 left").arg(kAliceRoom)) << lines();
  }
  EXPECT_EQ(ask("rooms", "rooms"), "rooms");
  EXPECT_TRUE(bob_->running());
  bob_->quit();
  EXPECT_TRUE(bob_->exits(0)) << "the client ends cleanly after its rounds";
}

INSTANTIATE_TEST_SUITE_P(Devices, RoomRoundsEndToEnd,
                         testing::Values(Devices{"Virtual", "", false}, Devices{"VirtualDrainingOnClose", "600", false},
                                         Devices{"RealSoundServer", "", true}),
                         [](const testing::TestParamInfo<Devices>& devices) {
                           return std::string(devices.param.name);
                         });

}  // namespace
