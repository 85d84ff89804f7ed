// The server connection agent over loopback against the test peer, with the tick driven by
// hand: framing, answers, time-outs, send failures, keep-alive, idle close, reconnects and
// address lists.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_table.h"
#include "peer/loopback_peer.h"
#include "transport/agent_group.h"
#include "transport/agent_mgr.h"
#include "transport/clock.h"
#include "transport/message_handler.h"
#include "transport/send.h"
#include "transport_harness.h"

namespace vywire {
namespace {

using devserver::LoopbackPeer;
using devserver::WireFrame;
using vytest::HandlerEvent;
using vytest::kPatience;
using Reply = LoopbackPeer::Reply;

// A command the peer only records, travelling behind what a test wrote.
constexpr uint16_t kProbeCmd = vycmd::kGetUserOnlineState;

// The returned sequence number is what the tests look for in answers, time-outs and frames. The
// trailing 0 stands where an answer would pass the number it replies to; a request gets a fresh
// one instead.
uint32_t Request(uint16_t cmd, const std::string& body = std::string(), uint8_t mode = kModeRequest) {
  return SendRequest(cmd, body.data(), static_cast<uint32_t>(body.size()), mode, 0);
}

// Connection events carry the address in this form, line feed included, so expected values must
// end in it too.
std::string Endpoint(int port) { return "127.0.0.1:" + std::to_string(port) + "\n"; }

// A port on which connects are refused: bound, never listening.
class RefusingPort {
 public:
  // The port in the address stays 0, which lets the kernel pick a free one. The socket is kept
  // open for the object's whole life, so the port stays taken and a connect to it finds nobody
  // listening.
  RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    // The chosen port is known only after the bind, so it is read back here and turned into host
    // byte order.
    socklen_t size = sizeof address;
    getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
  }
  // Closing gives the port back to the system, so the object has to outlive every connect that is
  // meant to be refused.
  ~RefusingPort() { ::close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { rig_ = std::make_unique<vytest::TransportRig>(); }

  vytest::RecordingHandler& handler() { return rig_->handler(); }
  // Connected on both ends: the peer has taken the connection off its queue, so what it
  // writes or resets from now on reaches the client.
  bool ConnectToPeer() {
    // The count is taken before connecting, and the wait is for one more than that, so the helper
    // does not depend on this being the peer's first connection.
    const size_t accepted = peer_.connections_accepted();
    return rig_->Connect(peer_.address()) && peer_.WaitForConnections(accepted + 1);
  }
  vytest::LogCapture& log() { return rig_->log(); }

  // Counts over everything the peer has on record, whatever the order. Tests that care about new
  // frames only must compare with a count taken earlier, as FlushToPeer does.
  size_t FramesOf(uint16_t cmd) {
    size_t n = 0;
    for (const auto& r : peer_.frames()) n += r.frame.cmd == cmd;
    return n;
  }
  // Everything the client wrote before this call has reached the peer once it returns:
  // the probe travels behind it on the same stream.
  void FlushToPeer() {
    // Earlier probes are still on record, so only a count above this one proves that the new probe
    // has arrived.
    const size_t probes = FramesOf(kProbeCmd);
    Request(kProbeCmd);
    // Other frames may arrive ahead of the probe and end a wait early, so each round waits for one
    // more frame than is recorded now and then looks again. The bound of 1000 waits of 10 ms gives
    // up after about ten seconds.
    for (int i = 0; i < 1000 && FramesOf(kProbeCmd) <= probes; ++i) {
      peer_.WaitForFrames(peer_.frames().size() + 1, std::chrono::milliseconds(10));
    }
    // A fatal assertion leaves only this helper. The test that called it runs on, with the failure
    // recorded.
    ASSERT_GT(FramesOf(kProbeCmd), probes);
  }

  LoopbackPeer peer_;
  std::unique_ptr<vytest::TransportRig> rig_;  // destroyed first: stops the transport
};

TEST_F(ConnectionTest, ARequestIsFramedAnsweredAndLogged) {
  ASSERT_TRUE(ConnectToPeer());
  const HandlerEvent connected = handler().Events(HandlerEvent::kConnection).at(0);
  EXPECT_EQ(connected.text, "TAS");
  EXPECT_EQ(connected.detail, Endpoint(peer_.port()));

  // The reply is set before the request goes out, so the peer already knows it when the frame
  // arrives.
  peer_.SetReply(0x4105, Reply::kAnswer, {}, "answer-body", 200);
  const uint32_t cseq = Request(0x4105, "hello");
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kPacket, 1));

  const HandlerEvent answer = handler().Events(HandlerEvent::kPacket).at(0);
  EXPECT_EQ(answer.header.cmd_id, 0x4105);
  EXPECT_EQ(answer.header.mode, kModeAnswer);
  EXPECT_EQ(answer.header.cseq, cseq);
  EXPECT_EQ(answer.header.error, 200);
  EXPECT_EQ(answer.body, "answer-body");

  // From here on the request is checked as the peer decoded it from the stream, independently of
  // what the client believes it sent. Its status is 0; the 200 above belongs to the answer.
  const WireFrame sent = peer_.frames().at(0).frame;
  EXPECT_EQ(sent.mode, kModeRequest);
  EXPECT_EQ(sent.cmd, 0x4105);
  EXPECT_EQ(sent.client_kind, 4);
  EXPECT_EQ(sent.status, 0);
  EXPECT_EQ(sent.cseq, cseq);
  EXPECT_EQ(sent.body, "hello");
  EXPECT_TRUE(peer_.codec_errors().empty());

  // The trail names one bracket per hop with kind, command and mode: the request in mode 1, then
  // its answer in mode 2. It is waited for because the handler can be called before the message
  // ends. The lengths are those of "hello" (5) and "answer-body" (11).
  const std::string n = std::to_string(cseq);
  EXPECT_TRUE(log().WaitFor("0)[102 0x4105 1][103 0x4105 2]"));
  EXPECT_EQ(log().Count("Send TAS mode=1 cmd_id=0x4105 cseq=" + n + " len=5 connect="), 1u);
  EXPECT_EQ(log().Count("Recv TAS mode=2 cmd_id=0x4105 cseq=" + n + " len=11 connect="), 1u);
  for (const char* change : {"TAS vywire::AgentBase::set_connect_state ->initialized",
                             "TAS vywire::AgentBase::set_connect_state initialized->connecting",
                             "TAS vywire::AgentBase::set_connect_state connecting->connected"}) {
    EXPECT_EQ(log().Count(change), 1u) << change;
  }
}

TEST_F(ConnectionTest, FramesAreCutWhateverTheWritesLookLike) {
  ASSERT_TRUE(ConnectToPeer());
  // No request waits for these frames, yet each must reach the handler. Frames in answer mode
  // would not do here: without a waiting request they are dropped, as the time-out test shows.
  auto push = [](uint16_t cmd, std::string body) {
    return devserver::EncodeWireFrame(WireFrame{9, cmd, 4, 0, 0, std::move(body)});
  };
  std::string many;
  // The commands run from 0x4240 to 0x425D, one per frame, so the checks after the loop can tell a
  // lost or misplaced frame by its number.
  for (uint16_t i = 0; i < 30; ++i) many += push(static_cast<uint16_t>(0x4240 + i), "m");
  const std::string garbage(40, 'x');
  // Together exactly one read block, then a frame behind it.
  const std::string fills_block = push(0x4230, std::string(AgentBase::kReadBlock - 24, 'f'));
  // Bodies on either side of the size kept inside a packet, in one write.
  const std::vector<std::string> mixed = {"s1", std::string(300, 'L'), "s2", std::string(PacketBody::kInlineBytes, 'e'),
                                          std::string(PacketBody::kInlineBytes + 1, 'o')};
  // All five frames share one command, so only their bodies tell them apart. They are compared one
  // by one after the loop.
  std::string mixed_bytes;
  for (const std::string& body : mixed) mixed_bytes += push(0x4235, body);

  // Each case states how many packets it adds, the command of the last one and how many "packet
  // error" lines it causes.
  struct Case {
    const char* name;
    std::function<void()> act;
    size_t packets;
    uint16_t last_cmd;
    size_t packet_errors;
  };
  // The cases share one connection and run in this order. The fixed positions used after the loop
  // depend on it, so a case that is added, removed or moved shifts them.
  const Case cases[] = {
      {"one frame split into single bytes",
       [&] {
         // Splitting is switched on for this frame only; the other cases need their bytes written
         // as given.
         peer_.SetSplitWrites(true);
         peer_.SendRaw(push(0x4224, "split"));
         peer_.SetSplitWrites(false);
       },
       1, 0x4224, 0},
      {"many frames in one write", [&] { peer_.SendRaw(many); }, 30, 0x4240 + 29, 0},
      {"a frame with len 0", [&] { peer_.SendRaw(push(0x4231, "")); }, 1, 0x4231, 0},
      {"garbage before a frame", [&] { peer_.SendRaw(garbage + push(0x4232, "g")); }, 1, 0x4232, 1},
      {"garbage only, a frame later",
       [&] {
         // The garbage holds no frame at all, so the reader has to find the start of the next one
         // in bytes that come from a later write. The whole run of garbage counts as one error,
         // not one per byte.
         peer_.SendRaw(garbage);
         peer_.SendRaw(push(0x4233, "after"));
       },
       1, 0x4233, 1},
      {"exactly one read block, then more",
       [&] {
         peer_.SendRaw(fills_block);
         peer_.SendRaw(push(0x4234, "behind"));
       },
       2, 0x4234, 0},
      {"small and large bodies in one write", [&] { peer_.SendRaw(mixed_bytes); }, 5, 0x4235, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Packets and log lines pile up over the cases, so each case is judged by the difference from
    // these two counts.
    const size_t before = handler().Events(HandlerEvent::kPacket).size();
    const size_t errors = log().Count("packet error");
    c.act();
    // Waiting proves that at least the expected packets came. Settling before the exact comparison
    // gives a surplus packet the time to show up.
    ASSERT_TRUE(handler().WaitFor(HandlerEvent::kPacket, before + c.packets));
    rig_->Settle();
    const auto packets = handler().Events(HandlerEvent::kPacket);
    EXPECT_EQ(packets.size(), before + c.packets);
    EXPECT_EQ(packets.back().header.cmd_id, c.last_cmd);
    EXPECT_EQ(log().Count("packet error") - errors, c.packet_errors);
  }
  // Positions over all cases: 0 is the split frame, 1 to 30 the many, 31 the empty one, 32 and 33
  // those after garbage, 34 the full block, 35 the one behind it and 36 to 40 the mixed sizes.
  const auto packets = handler().Events(HandlerEvent::kPacket);
  for (size_t i = 0; i < 30; ++i) EXPECT_EQ(packets[1 + i].header.cmd_id, 0x4240 + i);
  EXPECT_EQ(packets[31].body, "");
  EXPECT_EQ(packets[34].body.size(), static_cast<size_t>(AgentBase::kReadBlock - 24));
  for (size_t i = 0; i < mixed.size(); ++i) EXPECT_EQ(packets[36 + i].body, mixed[i]);
  // Garbage is skipped and logged, but it must not cost the connection.
  EXPECT_EQ(handler().Count(HandlerEvent::kConnection, kEventClosed), 0u);
}

TEST_F(ConnectionTest, AnOversizeFrameClosesTheConnectionAndAReconnectFollows) {
  ASSERT_TRUE(ConnectToPeer());
  // The frame has no body; only its header announces one byte more than the limit. The connection
  // must therefore close on the announced length, without waiting for the bytes.
  WireFrame huge{9, 0x4224, 4, 0, 0, ""};
  peer_.SendRaw(devserver::EncodeWireFrame(huge, kMaxBodyLen + 1));
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 1, kEventClosed));
  EXPECT_EQ(log().Count("Socket::Close error:413 desc:TAS frame too large"), 1u);
  EXPECT_EQ(handler().Count(HandlerEvent::kPacket), 0u);

  rig_->Advance(1);  // the reconnect timer runs
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 2, kEventConnected));
  // The client's event alone is not enough: the peer must have accepted the second connection too
  // before it writes to it.
  ASSERT_TRUE(peer_.WaitForConnections(2));

  // Frames ahead of it in the same read are handed on before the connection closes. The packet
  // waits in the received messages' queue and the closing in the other events' one, which the
  // worker takes from in turn: either may reach the handler first.
  peer_.SendRaw(devserver::EncodeWireFrame(WireFrame{9, 0x4225, 4, 0, 0, "first"}) +
                devserver::EncodeWireFrame(huge, kMaxBodyLen + 1));
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 2, kEventClosed));
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kPacket, 1));
  ASSERT_EQ(handler().Count(HandlerEvent::kPacket), 1u);
  EXPECT_EQ(handler().Events(HandlerEvent::kPacket).at(0).body, "first");
}

// The limit is exclusive: at 10000 ms the request is still waiting, at 10001 ms it has timed out.
TEST_F(ConnectionTest, ARequestTimesOutStrictlyAfterTenSecondsAndALateAnswerIsDropped) {
  ASSERT_TRUE(ConnectToPeer());
  peer_.SetReply(0x4106, Reply::kSwallow);
  const uint32_t cseq = Request(0x4106, "q");
  // The frame must be with the peer before the clock moves, because the late answer below is built
  // from it.
  ASSERT_TRUE(peer_.WaitForFrames(1));

  rig_->Advance(10000);
  EXPECT_EQ(handler().Count(HandlerEvent::kTimeOut), 0u);
  rig_->Advance(1);
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kTimeOut, 1));
  const HandlerEvent timed_out = handler().Events(HandlerEvent::kTimeOut).at(0);
  EXPECT_EQ(timed_out.header.cmd_id, 0x4106);
  EXPECT_EQ(timed_out.header.cseq, cseq);
  EXPECT_EQ(timed_out.header.mode, kModeRequest);  // the request itself, not an answer
  EXPECT_TRUE(log().WaitFor("408)[102 0x4106 1][104 0x0000 0]time out"));
  EXPECT_EQ(log().Count("TAS vywire::AgentBase::OnTimer message=102 error=408 desc=time out"), 1u);

  // The request is no longer waiting when this answer arrives, so the client can match it to
  // nothing. It logs the header and hands nothing to the handler.
  peer_.Answer(peer_.frames().at(0).frame);
  const std::string line = "#Recv an unexpected response - header:2 4106 4 " + std::to_string(cseq) + " 200 0 ";
  ASSERT_TRUE(log().WaitFor(line));
  // The counts below check that something did not happen, so everything still under way has to be
  // finished first.
  rig_->Settle();
  EXPECT_EQ(handler().Count(HandlerEvent::kPacket), 0u);
  EXPECT_EQ(handler().Count(HandlerEvent::kTimeOut), 1u);
}

// Setting an address does not connect, so the request fails at once. The clock then moves to twice
// the time-out, which shows that a failed request is not also kept waiting, and that passing time
// alone opens no connection.
TEST_F(ConnectionTest, ASendWithoutAConnectionFailsAndNeverAlsoTimesOut) {
  SetAddress(peer_.address());
  const uint32_t cseq = Request(0x4107, "lost");
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kSendFailed, 1));
  const HandlerEvent failed = handler().Events(HandlerEvent::kSendFailed).at(0);
  EXPECT_EQ(failed.header.cmd_id, 0x4107);
  EXPECT_EQ(failed.header.cseq, cseq);
  rig_->Advance(20000);
  EXPECT_EQ(handler().Count(HandlerEvent::kTimeOut), 0u);
  EXPECT_EQ(peer_.connections_accepted(), 0u);
}

TEST_F(ConnectionTest, KeepAlivesGoOutOncePerPeriodWhileLoggedIn) {
  ASSERT_TRUE(rig_->ConnectAndLogIn(peer_.address()));  // the period began at start-up
  // Added up, the steps stop at 29999, 30000, 59999 and 60000 ms, one tick before and right on
  // each period. Unlike the time-outs, a keep-alive is due at the full period and not one tick
  // later.
  const struct {
    uint32_t advance;
    size_t keepalives;
  } steps[] = {{29999, 0}, {1, 1}, {29999, 1}, {1, 2}};
  for (const auto& step : steps) {
    rig_->Advance(step.advance);
    // Without the flush a count could be too low merely because the keep-alive was still on its
    // way.
    FlushToPeer();
    EXPECT_EQ(FramesOf(vycmd::kKeepAlive), step.keepalives) << vytest::FakeTick::Now();
  }
}

TEST_F(ConnectionTest, ALoggedInConnectionSilentForMoreThan45SecondsIsClosedAndReconnects) {
  peer_.SetReply(vycmd::kKeepAlive, Reply::kSwallow);  // keep-alives bring no answer
  ASSERT_TRUE(rig_->ConnectAndLogIn(peer_.address()));
  // A keep-alive falls due within this span, yet the closing still comes at 45001 ms: what the
  // client sends does not count as a sign of life, only what it receives.
  rig_->Advance(45000);
  EXPECT_EQ(handler().Count(HandlerEvent::kConnection, kEventClosed), 0u);
  rig_->Advance(1);
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 1, kEventClosed));
  EXPECT_EQ(log().Count("Socket::Close error:400 desc:TAS connect timeout"), 1u);
  // The state left is login, not connected, which confirms that the idle close was tested on a
  // logged-in connection.
  EXPECT_EQ(log().Count("set_connect_state login->disconnected"), 1u);

  rig_->Advance(1);
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 2, kEventConnected));
}

TEST_F(ConnectionTest, AnUnreachableServerIsTriedAgainMoreThanTwoSecondsAfterEachAttempt) {
  peer_.Refuse();
  SetAddress(peer_.address());
  vytest::TransportRig::PostToTas(kConnect);
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 1, kEventConnectFailed));
  // The first reconnect comes at the first timer run; each later one at the first run
  // more than 2000 ms after the previous attempt began.
  const struct {
    uint32_t advance;
    size_t failures;
  } steps[] = {{1, 2}, {1000, 2}, {1000, 2}, {1, 3}, {2000, 3}, {1, 4}};
  // With the first attempt at tick 0, the second runs at 1. Ticks 1001 and 2001 are at most 2000
  // ms after it, so the third runs at 2002. Tick 4002 is again exactly 2000 ms later, and the
  // fourth runs at 4003.
  for (const auto& step : steps) {
    rig_->Advance(step.advance);
    EXPECT_EQ(handler().Count(HandlerEvent::kConnection, kEventConnectFailed), step.failures)
        << vytest::FakeTick::Now();
  }
  for (const HandlerEvent& e : handler().Events(HandlerEvent::kConnection)) {
    EXPECT_EQ(e.detail, Endpoint(peer_.port()));  // one address: nothing to switch to
  }
  // Four failures were reported, but the first belongs to the connect the test asked for. Only the
  // three after it count as reconnects.
  EXPECT_EQ(log().Count("TAS reconnect failed 127.0.0.1 " + std::to_string(peer_.port()) + " times:3"), 1u);
  EXPECT_EQ(log().Count("TrySwitchAddress"), 0u);

  peer_.AcceptAgain();
  // The last attempt was made in the final step of the table, so a listening server is still not
  // tried at exactly 2000 ms, but one tick later.
  rig_->Advance(2000);
  EXPECT_EQ(handler().Count(HandlerEvent::kConnection, kEventConnected), 0u);
  rig_->Advance(1);
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 1, kEventConnected));
  EXPECT_EQ(log().Count("TAS reconnect success! 127.0.0.1 " + std::to_string(peer_.port())), 1u);
}

TEST_F(ConnectionTest, AFailedReconnectSwitchesToAnotherAddressOfTheList) {
  // Keeps a dead port reserved for the whole test, so the first entry of the list fails reliably.
  RefusingPort refusing;
  const std::string dead = "127.0.0.1_" + std::to_string(refusing.port());
  // An entry is host and port joined by an underscore, and a semicolon ends each entry. The dead
  // one stands first because the first connect goes to the first entry.
  SetAddress(dead + ";" + peer_.address() + ";");
  vytest::TransportRig::PostToTas(kConnect);
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 1, kEventConnectFailed));
  EXPECT_EQ(log().Count("TAS set address:" + dead), 1u);
  EXPECT_EQ(log().Count("TAS set address:" + peer_.address()), 1u);

  rig_->Advance(1);  // the reconnect fails on the first entry and switches
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 2, kEventConnectFailed));
  EXPECT_EQ(log().Count("TAS TrySwitchAddress: 127.0.0.1:" + std::to_string(peer_.port())), 1u);
  // The failed reconnect ran at tick 1, so 2001 ms more is the first moment at which another
  // attempt is allowed.
  rig_->Advance(2001);
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 1, kEventConnected));

  // The second event still names the dead port: the switch follows the failed reconnect and takes
  // effect with the next attempt.
  const auto events = handler().Events(HandlerEvent::kConnection);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].detail, Endpoint(refusing.port()));
  EXPECT_EQ(events[1].detail, Endpoint(refusing.port()));
  EXPECT_EQ(events[2].detail, Endpoint(peer_.port()));
}

TEST_F(ConnectionTest, BadAddressTextsAreRefusedAndLeaveTheAddress) {
  const struct {
    const char* text;
    const char* line;
  } table[] = {
      {"127.0.0.1_0", "TAS address format error!"},    {"127.0.0.1_65536", "TAS address format error!"},
      {"127.0.0.1_http", "TAS address format error!"}, {"my_host_80", "TAS address format error!"},
      {"hostonly", "TAS address format error!"},       {"a;b;", "TAS set addr_list format error!"},
  };
  // The rows cover a port of 0, one above 65535, one that is no number, a second underscore and a
  // missing port. A list without a valid entry gets a line of its own. Several rows share a line,
  // hence the count taken before each.
  for (const auto& row : table) {
    const size_t before = log().Count(row.line);
    SetAddress(row.text);
    rig_->Settle();
    EXPECT_EQ(log().Count(row.line), before + 1) << row.text;
  }
  // Accepting an address is what moves the agent to initialized, so the absence of this line shows
  // that none of the texts was taken.
  EXPECT_EQ(log().Count("set_connect_state ->initialized"), 0u);

  ASSERT_TRUE(ConnectToPeer());
  SetAddress(peer_.address());  // the address in use again: nothing changes
  rig_->Settle();
  EXPECT_EQ(log().Count("->initialized"), 1u);
  EXPECT_EQ(handler().Count(HandlerEvent::kConnection, kEventClosed), 0u);
}

// The 64 bodies of 256 KiB make 16 MiB, which have to wait in the client while the peer does not
// read.
TEST_F(ConnectionTest, APeerThatStopsReadingDoesNotHoldUpTheWorkerThread) {
  ASSERT_TRUE(ConnectToPeer());
  peer_.PauseReading(true);
  constexpr int kFrames = 64;
  const std::string body(256 * 1024, 'w');
  // One-way messages expect no answer, so none of them can time out while the peer is paused.
  for (int i = 0; i < kFrames; ++i) Request(0x4150, body, kModeOneWay);
  // Far more than the kernel takes; the loop goes on turning all the same.
  AgentGroup* main = AgentMgr::instance()->main_group();
  // A worker stuck in a write would stop turning, and this wait would fail after its patience runs
  // out.
  ASSERT_TRUE(main->WaitForTurns(main->turns() + 20, kPatience));
  // Proves that the pressure was real: if all frames had got through, the turns above would say
  // nothing about blocking.
  EXPECT_LT(peer_.frames().size(), static_cast<size_t>(kFrames));

  peer_.PauseReading(false);
  ASSERT_TRUE(peer_.WaitForFrames(kFrames));
  const auto frames = peer_.frames();
  // The numbers were given out one after another by a single thread, so steps of exactly one rule
  // out lost, repeated and reordered frames.
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(frames[i].frame.cseq, frames[i - 1].frame.cseq + 1);
  EXPECT_TRUE(peer_.codec_errors().empty());
}

// A request may be written on the thread that sends it, while the connection's worker sleeps:
// requests of several threads, sent while answers come in, must still go out whole, once each
// and in each thread's order, and one sent behind a connect must wait for the connect.
TEST_F(ConnectionTest, RequestsOfSeveralThreadsGoOutWholeOnceEachAndInEachThreadsOrder) {
  SetAddress(peer_.address());
  vytest::TransportRig::PostToTas(kConnect);
  // Sent without waiting for the connect to finish. The request has to wait behind it and must not
  // be reported as failed.
  const uint32_t first = Request(0x4105, "behind the connect");
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kPacket, 1));
  EXPECT_EQ(handler().Count(HandlerEvent::kSendFailed), 0u);
  EXPECT_EQ(peer_.frames().at(0).frame.cseq, first);

  constexpr int kThreads = 4;
  constexpr int kEach = 200;
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value, because the loop changes its variable while the
    // thread is already running.
    senders.emplace_back([t] {
      for (int i = 0; i < kEach; ++i)
        Request(0x4105, std::to_string(t) + ":" + std::to_string(i) + std::string(t * 50, 'x'));
    });
  }
  // Joined before the results are read, so all 800 requests have been handed over by then. With
  // the first one, 801 answers are due.
  for (std::thread& sender : senders) sender.join();
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kPacket, 1 + kThreads * kEach));
  // Holds for each thread the index its next frame must carry. Frames of different threads may mix
  // freely.
  int next[kThreads] = {};
  for (const auto& received : peer_.frames()) {
    const std::string& body = received.frame.body;
    if (body == "behind the connect") continue;
    // The conversion stops at the colon, so "2:17xx" gives thread 2.
    const int t = std::stoi(body);
    ASSERT_TRUE(t >= 0 && t < kThreads) << body;
    // Each thread pads its bodies to its own length, 0, 50, 100 or 150 characters, so bytes of one
    // frame inside another would break the comparison.
    EXPECT_EQ(body, std::to_string(t) + ":" + std::to_string(next[t]) + std::string(t * 50, 'x'));
    ++next[t];
  }
  // Together with the order checked above, a final index of 200 means that each request arrived
  // exactly once.
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kEach);
  EXPECT_TRUE(peer_.codec_errors().empty());
  EXPECT_EQ(handler().Count(HandlerEvent::kSendFailed), 0u);
}

TEST_F(ConnectionTest, AResetByThePeerIsReportedAsClosedAndReconnected) {
  ASSERT_TRUE(ConnectToPeer());
  peer_.ResetConnections();
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 1, kEventClosed));
  // The closing is still the latest event, because a reconnect needs a timer run and the clock has
  // not been moved yet.
  const HandlerEvent closed = handler().Events(HandlerEvent::kConnection).back();
  EXPECT_EQ(closed.text, "TAS");
  EXPECT_EQ(closed.detail, Endpoint(peer_.port()));
  rig_->Advance(1);
  ASSERT_TRUE(handler().WaitFor(HandlerEvent::kConnection, 2, kEventConnected));
}

// The one test on the real clock: a shortened time-out expires by itself.
TEST(ConnectionRealTimeTest, AnUnansweredRequestTimesOutOnTheRealClock) {
  LoopbackPeer peer;
  vytest::TransportRig rig(false, [](TransportTiming& t) {
    // The timer looks every 20 ms, so the expiry is noticed soon after the 300 ms have passed.
    t.request_timeout_ms = 300;
    t.timer_period_ms = 20;
  });
  ASSERT_TRUE(rig.Connect(peer.address()));
  peer.SetReply(0x4108, Reply::kSwallow);
  // Read before the request is sent, so the measured span cannot come out shorter than the wait.
  // There is no upper limit, which would fail on a busy machine.
  const uint32_t begun = vybase::MonotonicTick();
  const uint32_t cseq = Request(0x4108);
  ASSERT_TRUE(rig.handler().WaitFor(HandlerEvent::kTimeOut, 1));
  EXPECT_GT(vybase::MonotonicTick() - begun, 300u);
  EXPECT_EQ(rig.handler().Events(HandlerEvent::kTimeOut).at(0).header.cseq, cseq);
}

}  // namespace
}  // namespace vywire
