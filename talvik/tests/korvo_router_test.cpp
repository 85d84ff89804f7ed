// The packet router between the event agent and the host: room, link-mic and red-packet answers
// (as the command table has them) go to the room dispatcher, everything else to the IM dispatcher (which
// announces every frame); transport events reach the host's callback object as they are, and nothing reaches
// a host that has not been set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_table.h"
#include "im_callback/im_routes.h"
#include "lifecycle/message_router.h"
#include "recording_notify.h"
#include "show_callback/room_routes.h"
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

// A room answer, a red-packet answer, the two group pushes (which carry room events) and a number
// without a row.
TEST(PacketRouter, TheCommandTableChoosesTheDispatcher) {
  struct Case {
    uint16_t cmd_id;
    bool room;
  };
  const Case cases[] = {{vycmd::kEnterChannel, true},
                        {vycmd::kGetRedPackList, true},
                        {vycmd::kDownlinkGroupMessage, false},
                        {vycmd::kRoomGroupMessage, false},
                        {0x3FFF, false}};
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

// Each dispatcher serves only commands the table gives it, so none of its routes is out of reach.
TEST(PacketRouter, EveryRouteOfADispatcherIsOneTheTableSendsThere) {
  for (const talvik::ImRouteSet& family : talvik::ImRouteFamilies()) {
    for (const auto* routes : {&family.server_requests, &family.answers}) {
      for (const talvik::ImRoute& route : *routes) {
        EXPECT_FALSE(KORVO_MessageHandler::IsRoomCommand(route.cmd_id)) << vycmd::NameOf(route.cmd_id);
      }
    }
  }
  for (const talvik::RoomRoute& route : talvik::RoomAnswerRoutes()) {
    EXPECT_TRUE(KORVO_MessageHandler::IsRoomCommand(route.cmd_id)) << vycmd::NameOf(route.cmd_id);
  }
}

TEST(PacketRouter, EveryReceivedFrameIsLoggedWithItsHeaderAndName) {
  vytest::LogCapture log;
  RecordingNotify notify;
  KORVO_MessageHandler router;
  router.SetNotify(&notify);
  vywire::Packet packet = Frame(0x4105);
  packet.header.len = 5;
  packet.body = "12345";
  router.OnPacket(packet);
  EXPECT_EQ(log.Count("[cmd_id: 0x4105 mod:2 error:200 len:5] GetFriendList"), 1u);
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
