// The packet router between the event agent and the host: room, link-mic and red-packet answers
// go to the room dispatcher, everything else to the IM dispatcher (which announces every frame);
// transport events reach the host's callback object as they are, and nothing reaches a host that
// has not been set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lifecycle/message_router.h"
#include "recording_notify.h"
#include "transport/packet.h"
#include "transport_harness.h"

namespace {

vywire::Packet Frame(uint16_t cmd_id, uint8_t mode = vywire::kModeAnswer, uint32_t cseq = 3) {
  vywire::Packet packet;
  packet.header.cmd_id = cmd_id;
  packet.header.mode = mode;
  packet.header.error = 200;
  packet.header.cseq = cseq;
  return packet;
}

TEST(PacketRouter, RoomRangesGoToTheRoomDispatcherAndTheRestToTheImDispatcher) {
  struct Case {
    uint16_t cmd_id;
    bool room;
  };
  const Case cases[] = {{0x3000, false}, {0x3001, true}, {0x3FFF, true},  {0x4000, false},
                        {0x4400, true},  {0x440F, true}, {0x4410, false}, {0x4224, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd_id);
    EXPECT_EQ(KORVO_MessageHandler::IsRoomCommand(c.cmd_id), c.room);
    RecordingNotify notify;
    KORVO_MessageHandler router;
    router.SetNotify(&notify);
    router.OnPacket(Frame(c.cmd_id));
    // Only the IM dispatcher announces what it receives.
    const std::vector<std::string> announced = notify.slots();
    EXPECT_EQ(!announced.empty() && announced.front() == "OnCmdResponseRecv", !c.room);
  }
}

TEST(PacketRouter, EveryReceivedFrameIsLoggedWithItsHeader) {
  vytest::LogCapture log;
  RecordingNotify notify;
  KORVO_MessageHandler router;
  router.SetNotify(&notify);
  vywire::Packet packet = Frame(0x4105);
  packet.header.len = 5;
  packet.body = "12345";
  router.OnPacket(packet);
  EXPECT_EQ(log.Count("[cmd_id: 0x4105 mod:2 error:200 len:5]"), 1u);
}

TEST(PacketRouter, TransportEventsReachTheHostAsTheyAre) {
  RecordingNotify notify;
  KORVO_MessageHandler router;
  router.SetNotify(&notify);
  router.OnConnectionEvent(-2, "TAS", "127.0.0.1:9000\n");
  router.OnPacketTimeOut(Frame(0x4105, vywire::kModeRequest, 41));
  router.OnPacketSendFailed(Frame(0x4211, vywire::kModeRequest, 42));

  EXPECT_EQ(notify.slots(), (std::vector<std::string>{"OnConnectHandler", "OnTimeOut", "OnSendMessageError"}));
  EXPECT_EQ(notify.calls()[0].values, (std::vector<int64_t>{-2}));
  EXPECT_EQ(notify.calls()[0].texts, (std::vector<std::string>{"TAS", "127.0.0.1:9000\n"}));
  EXPECT_EQ(notify.calls()[1].values, (std::vector<int64_t>{0x4105, 41}));
  EXPECT_EQ(notify.calls()[2].values, (std::vector<int64_t>{0x4211, 42}));
}

TEST(PacketRouter, WithoutAHostNothingIsCalledAndANewHostTakesOver) {
  KORVO_MessageHandler router;
  EXPECT_EQ(router.SetNotify(nullptr), 0);
  router.OnConnectionEvent(0, "TAS", "");
  router.OnPacket(Frame(0x4105));
  router.OnPacketTimeOut(Frame(0x4105, vywire::kModeRequest));

  RecordingNotify first;
  RecordingNotify second;
  EXPECT_EQ(router.SetNotify(&first), 1);
  EXPECT_EQ(router.SetNotify(&second), 1);
  router.OnPacket(Frame(0x4112));
  EXPECT_TRUE(first.calls().empty());
  EXPECT_EQ(second.slots(), (std::vector<std::string>{"OnCmdResponseRecv", "RecvMsg_DeleteBranchResponse"}));
}

}  // namespace
