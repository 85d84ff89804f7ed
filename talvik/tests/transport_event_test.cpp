// The event agent: every kind addressed to "MQ" becomes one call of the packet handler on
// the event thread, or a log line for a kind it does not know.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "transport/agent_group.h"
#include "transport/agent_mgr.h"
#include "transport/agent_mq.h"
#include "transport/message_handler.h"
#include "transport/send.h"
#include "transport_harness.h"

namespace vywire {
namespace {

using vytest::HandlerEvent;

// Sets just the three header fields that the tests compare; the body stays empty.
Packet FrameOf(uint16_t cmd, uint8_t mode, uint32_t cseq) {
  Packet p;
  p.header.cmd_id = cmd;
  p.header.mode = mode;
  p.header.cseq = cseq;
  return p;
}

// A message of one item for "MQ".
MessagePtr EventItem(int32_t kind, std::string text, std::string body) {
  auto m = std::make_unique<InternalMessage>();
  m->AddItem(kAgentMq, kind, std::move(text), std::move(body));
  return m;
}

// A request of the connection agent whose next hop reports kind to "MQ".
MessagePtr RequestThen(int32_t kind) {
  // Item 0 is the request, and the item for "MQ" behind it carries no packet. The event agent
  // therefore has to look back at item 0 to tell the handler which request failed or timed out.
  MessageItem request;
  request.agent = kAgentTas;
  request.kind = kSend;
  request.packet = FrameOf(0x4106, kModeRequest, 41);
  auto m = std::make_unique<InternalMessage>(std::move(request));
  m->AddItem(kAgentMq, kind, "", std::string());
  return m;
}

TEST(EventAgentTest, EachKindBecomesOneHandlerCall) {
  vytest::TransportRig rig;
  // Each case posts one message and names the single handler call it must cause. The values of
  // expected are the kind, code, text, detail, header and body, in that order.
  struct Case {
    const char* name;
    std::function<void()> post;
    HandlerEvent expected;
  };
  const Case cases[] = {
      {"connected",
       [] { AgentMgr::instance()->Post(EventItem(kConnected, "TAS", "h:1\n")); },
       {HandlerEvent::kConnection, kEventConnected, "TAS", "h:1\n", {}, {}}},
      {"connect failed",
       [] { AgentMgr::instance()->Post(EventItem(kConnectFailed, "MTS", "h:2\n")); },
       {HandlerEvent::kConnection, kEventConnectFailed, "MTS", "h:2\n", {}, {}}},
      {"closed",
       [] { AgentMgr::instance()->Post(EventItem(kDisconnect, "TAS", "h:3\n")); },
       {HandlerEvent::kConnection, kEventClosed, "TAS", "h:3\n", {}, {}}},
      {"kicked",
       [] { AgentMgr::instance()->Post(EventItem(kKickOffline, "10.1.2.3:4000", "")); },
       {HandlerEvent::kConnection, kEventKicked, "10.1.2.3:4000", "", {}, {}}},
      {"received frame",
       [] {
         // The item carries the name of the connection, but the expected call has an empty text: a
         // packet is handed on without it.
         auto m = std::make_unique<InternalMessage>();
         m->AddItem(kAgentMq, kRecv, "TAS", FrameOf(0x4224, kModeOneWay, 7));
         AgentMgr::instance()->Post(std::move(m));
       },
       {HandlerEvent::kPacket, 0, "", "", FrameOf(0x4224, kModeOneWay, 7).header, {}}},
      {"timed out: the request of item 0",
       [] { InternalMessage::Advance(RequestThen(kTimeOut)); },
       {HandlerEvent::kTimeOut, 0, "", "", FrameOf(0x4106, kModeRequest, 41).header, {}}},
      {"not written: the request of item 0",
       [] { InternalMessage::Advance(RequestThen(kSendFailed)); },
       {HandlerEvent::kSendFailed, 0, "", "", FrameOf(0x4106, kModeRequest, 41).header, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One rig serves all cases, so events pile up. Each case must add exactly one, and settling
    // before the comparison gives a second call the time to appear.
    const size_t before = rig.handler().Events().size();
    c.post();
    rig.Settle();
    const auto events = rig.handler().Events();
    ASSERT_EQ(events.size(), before + 1);
    const HandlerEvent& e = events.back();
    EXPECT_EQ(e.kind, c.expected.kind);
    EXPECT_EQ(e.code, c.expected.code);
    EXPECT_EQ(e.text, c.expected.text);
    EXPECT_EQ(e.detail, c.expected.detail);
    EXPECT_EQ(e.header.cmd_id, c.expected.header.cmd_id);
    EXPECT_EQ(e.header.cseq, c.expected.header.cseq);
    EXPECT_EQ(e.header.mode, c.expected.header.mode);
  }
  // Being kicked is the only case checked for a log line as well.
  EXPECT_EQ(rig.log().Count("MQ vywire::AgentMQ::OnKickOfflineMessage"), 1u);
}

TEST(EventAgentTest, AnUnknownKindIsLoggedAndReachesNoHandler) {
  vytest::TransportRig rig;
  AgentMgr::instance()->Post(EventItem(kLogin, "", ""));
  ASSERT_TRUE(rig.log().WaitFor("AgentMQ::OnMessage default"));
  // An empty event list proves something only after the worker threads have finished what was
  // posted.
  rig.Settle();
  EXPECT_TRUE(rig.handler().Events().empty());
  EXPECT_EQ(rig.log().Count("[112 0x0000 0]"), 1u);  // the message ended there
}

TEST(EventAgentTest, HandlerCallsRunOnTheEventThreadNotTheConnectionThread) {
  struct ThreadRecorder : vytest::RecordingHandler {
    void OnConnectionEvent(int32_t code, const char* text, const char* detail) override {
      // The cast gives null if the caller is not a worker group. The group is noted before the
      // base class records the event, because that record is what lets the waiting test go on.
      group = dynamic_cast<AgentGroup*>(vybase::Thread::Current());
      RecordingHandler::OnConnectionEvent(code, text, detail);
    }
    AgentGroup* group = nullptr;
  } handler;
  AgentMgr* manager = AgentMgr::instance();
  // The extra group must exist before the agent is added, since "MQ" belongs to the main group
  // until then. The test sets up the manager by hand in order to register its own handler.
  manager->CreateGroups(1);
  manager->AddAgent(std::make_unique<AgentMQ>(&handler));
  ASSERT_EQ(manager->Start(), 0);
  manager->Post(EventItem(kConnected, "TAS", ""));
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kConnection, 1));
  // Stop joins the threads, so the group noted on the event thread can be read afterwards without
  // a lock.
  ASSERT_EQ(manager->Stop(), 0);
  // The second check matters: without an extra group both names would lead to the main group and
  // the first check would hold for the wrong reason.
  EXPECT_EQ(handler.group, manager->GetGroup(kAgentMq));
  EXPECT_NE(handler.group, manager->main_group());
}

}  // namespace
}  // namespace vywire
