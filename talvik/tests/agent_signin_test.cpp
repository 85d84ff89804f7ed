// The terminal access and message transfer agents as the library starts them, against two
// loopback peers on a hand-driven tick: the sign-in and its hand-off, the host's sequence number
// on the first sign-in frame, repeated sign-ins, keep-alives, reserved user ids, remembered
// groups, kicks, sign-outs and reconnects. Secrets never reach the log.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "commands/command_table.h"
#include "im/im_requests.h"
#include "lifecycle/transport_start.h"
#include "peer/loopback_peer.h"
#include "terminal_protocol.pb.h"
#include "transport/agent_mgr.h"
#include "transport/agent_mts.h"
#include "transport/send.h"
#include "transport_harness.h"

namespace {

using devserver::LoopbackPeer;
using devserver::WireFrame;
using vytest::HandlerEvent;
using vytest::TransportRig;
namespace tp = TerminalProtocol;

// The tests expect no keep-alive after 29999 ms of tick and one from each agent at 30000.
constexpr uint32_t kKeepAliveMs = 30000;
// A step of the tick long enough for a closed agent to connect and sign in again. Tests that
// expect no reconnect advance by it too, to give one the chance to happen.
constexpr uint32_t kReconnectMs = 2001;

// Sent as the password and later searched for in every captured log line, so it has to be a text
// that would not turn up there by chance. The same goes for kToken.
const std::string kDigest = "0cc175b9c0f1b6a831c399e269772661";
const std::string kToken = "5f1d8a-token";

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
// After a failed parse the test goes on with whatever was decoded.
template <typename Message>
Message Parsed(const WireFrame& frame) {
  Message message;
  EXPECT_TRUE(message.ParseFromString(frame.body)) << "cmd " << frame.cmd;
  return message;
}

// Copies the matching frames in the order the peer lists them, so index 1 is the second frame of
// that command since the peer started. The result may be empty, so tests wait for a frame before
// they call front().
std::vector<WireFrame> FramesOf(LoopbackPeer& peer, uint16_t cmd) {
  std::vector<WireFrame> chosen;
  for (const LoopbackPeer::Received& r : peer.frames()) {
    if (r.frame.cmd == cmd) chosen.push_back(r.frame);
  }
  return chosen;
}

// Here count is a total since the peer started, not a number of new frames. The frame count is
// read before the scan, so a frame that arrives in between is not missed. With 3 unrelated frames
// present, it scans, waits for a 4th, scans again, then waits for a 5th, until enough match or a
// wait fails.
bool WaitForCommand(LoopbackPeer& peer, uint16_t cmd, size_t count = 1) {
  for (size_t seen = peer.frames().size();; ++seen) {
    if (FramesOf(peer, cmd).size() >= count) return true;
    if (!peer.WaitForFrames(seen + 1)) return false;
  }
}

// Gives each test its own pair of peers, a recording handler and a log capture around the
// process-wide agents. By default every sign-in succeeds as user 77 and leads on to the mts peer;
// a test that needs another answer calls AnswerLogins() before Login().
class AgentSignIn : public testing::Test {
 protected:
  // The tick is put under the test's control before Init, so that no timer runs on real time. The
  // reply is set last but still ahead of any sign-in.
  AgentSignIn() {
    vytest::DriveAgentsByHand();
    vywire::Init(&handler);
    AnswerLogins(0, 77, kToken);
  }
  // Runs before the members are destroyed, so the agents are stopped while the handler given to
  // Init and both peers still exist.
  ~AgentSignIn() override { vywire::AgentMgr::instance()->Stop(); }

  // The terminal access peer's answer to every sign-in, handing on to the transfer peer.
  void AnswerLogins(uint32_t code, uint64_t user_id, const std::string& token) {
    // A later call replaces the reply for sign-ins still to come. The mts address is filled in
    // even for a refusal, so a refused answer does not differ by a missing address.
    tp::LoginResponse answer;
    answer.mutable_result()->set_code(code);
    answer.mutable_result()->set_msg(code == 0 ? "ok" : "refused");
    answer.set_user_id(user_id);
    answer.set_token(token);
    answer.set_mts_ip("127.0.0.1");
    answer.set_mts_port(static_cast<uint32_t>(mts.port()));
    tas.SetReply(vycmd::kLogin, LoopbackPeer::Reply::kAnswer, {}, answer.SerializeAsString());
  }

  // The host's sign-in call; returns what the slot returned.
  static uint32_t Login(const std::string& name = "alice", uint16_t terminal_type = 6) {
    // The record starts zeroed and string::copy adds no terminator, so copying at most size - 1
    // characters is what keeps both texts terminated. A longer name is cut.
    LoginRequest_s record{};
    name.copy(record.login_name, sizeof record.login_name - 1);
    kDigest.copy(record.password, sizeof record.password - 1);
    record.login_type = 2;
    record.online_state = 1;
    record.terminal_type = terminal_type;
    // When the call leads to a sign-in frame, this value is that frame's sequence number, which
    // the tests compare with the cseq the peer received.
    return static_cast<uint32_t>(
        talvik::SendImRequest(talvik::TransportFrameSender(), talvik::im_requests::kLogin, &record));
  }

  // Sets the address, signs in and waits for both sign-ins to be answered.
  void SignInAtBoth() {
    // Waits on log lines rather than frames, because a frame at the peer does not show that the
    // agent has handled the answer. A failed ASSERT leaves only this helper; the calling test
    // continues.
    vywire::SetAddress(tas.address());
    Login();
    ASSERT_TRUE(log.WaitFor("===TAS login successed!"));
    ASSERT_TRUE(log.WaitFor("===MTS login successed"));
  }

  // Serves both subscribing and unsubscribing, since the two commands carry the same message. The
  // user id matches the 77 of the default sign-in answer.
  static void Subscribe(uint16_t cmd, const std::vector<std::pair<uint64_t, vy_im_group::GroupType>>& groups) {
    vy_mts::RegisterInterestGroupIdRequest request;
    request.set_user_id(77);
    for (const auto& [number, type] : groups) {
      vy_im_group::GroupId* group = request.add_groupid_list();
      group->set_number(number);
      group->set_type(type);
    }
    const std::string body = request.SerializeAsString();
    vywire::SendRequest(cmd, body.data(), static_cast<uint32_t>(body.size()), vywire::kModeRequest, 0);
  }

  // Counts what has been recorded so far without waiting, so call it only after an event or a tick
  // step that would have produced the connection event.
  size_t Connections(int32_t code) { return handler.Count(HandlerEvent::kConnection, code); }

  // Members are destroyed in reverse order, so the log capture is in place before the handler and
  // peers are built and outlasts them.
  vytest::LogCapture log;
  vytest::RecordingHandler handler;
  LoopbackPeer tas;
  LoopbackPeer mts;
};

TEST(MtsLoginText, OnlyTheFirstTwoSeparatorsSplit) {
  struct Case {
    const char* text;
    bool parsed;
    uint64_t user_id;
    uint32_t terminal_type;
    const char* token;
  };
  // The text is user id, terminal type, token. "77|6|a|b|" keeps "a|b|" as the token, and an empty
  // token is accepted if its separator is there, which "77|6" lacks. The long number is the
  // largest uint64_t. "-6" must be refused, although strtoul-style parsing would accept the sign
  // and wrap.
  const Case cases[] = {
      {"77|6|tok", true, 77, 6, "tok"},
      {"77|6|a|b|", true, 77, 6, "a|b|"},
      {"18446744073709551615|6|", true, 18446744073709551615ull, 6, ""},
      {"77|6", false, 0, 0, ""},
      {"", false, 0, 0, ""},
      {"x7|6|tok", false, 0, 0, ""},
      {"77|-6|tok", false, 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    vywire::MtsLoginText login;
    ASSERT_EQ(vywire::ParseMtsLoginText(c.text, &login), c.parsed);
    // The zeros in the refused rows are fillers; the fields are not checked after a failed parse.
    if (!c.parsed) continue;
    EXPECT_EQ(login.user_id, c.user_id);
    EXPECT_EQ(login.terminal_type, c.terminal_type);
    EXPECT_EQ(login.token, c.token);
  }
}

// ---------------------------------------------------------------------------------------------
// Sign-in and hand-off.

TEST_F(AgentSignIn, SignsInAtBothServersAndTheFirstFrameCarriesTheHostsNumber) {
  vywire::SetAddress(tas.address());
  const uint32_t cseq = Login("alice", 6);
  // The transfer sign-in follows from the first server's answer, so once it arrives the first
  // frame is certain to be in tas.
  ASSERT_TRUE(WaitForCommand(mts, vycmd::kMtsLogin));

  const std::vector<WireFrame> logins = FramesOf(tas, vycmd::kLogin);
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].cseq, cseq);
  EXPECT_EQ(logins[0].client_kind, 4);
  const auto login = Parsed<tp::LoginRequest>(logins[0]);
  EXPECT_EQ(login.login_name(), "alice");
  EXPECT_EQ(login.password(), kDigest);
  EXPECT_EQ(login.login_type(), 2u);
  EXPECT_EQ(login.online_state(), 1u);
  EXPECT_EQ(login.terminal_type(), 6u);
  // Fields the host's record does not supply must be absent from the message, not present with a
  // zero value.
  EXPECT_FALSE(login.has_mac_addr());
  EXPECT_FALSE(login.has_has_camera());

  const auto mts_login = Parsed<vy_mts::LoginRequest>(FramesOf(mts, vycmd::kMtsLogin).front());
  EXPECT_EQ(mts_login.user_id(), 77u);
  EXPECT_EQ(mts_login.dev_type(), 6u);
  EXPECT_EQ(mts_login.token(), kToken);
  EXPECT_FALSE(mts_login.has_access_addr());

  // The host hears both answers, the first under its own number.
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kPacket, 2));
  const std::vector<HandlerEvent> packets = handler.Events(HandlerEvent::kPacket);
  EXPECT_EQ(packets[0].header.cmd_id, vycmd::kLogin);
  EXPECT_EQ(packets[0].header.cseq, cseq);
  EXPECT_EQ(packets[1].header.cmd_id, vycmd::kMtsLogin);
  ASSERT_TRUE(log.WaitFor("===MTS login successed 77"));
  // Searched only after the last sign-in line has appeared, so the lines of both sign-ins are
  // covered.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find(kDigest), std::string::npos) << line;
    EXPECT_EQ(line.find(kToken), std::string::npos) << line;
  }
}

TEST_F(AgentSignIn, SignInBeforeAnyAddressWaitsForTheNextSignInCall) {
  // With no address the call cannot connect, and setting the address afterwards does not start it:
  // the connection count stays 0 until the next Login(). The frame then carries "bob" and the
  // second call's number, so the earlier record is not sent first.
  Login();
  TransportRig::Settle();
  vywire::SetAddress(tas.address());
  TransportRig::Settle();
  EXPECT_EQ(tas.connections_accepted(), 0u);

  const uint32_t cseq = Login("bob");
  ASSERT_TRUE(WaitForCommand(tas, vycmd::kLogin));
  EXPECT_EQ(FramesOf(tas, vycmd::kLogin).front().cseq, cseq);
  EXPECT_EQ(Parsed<tp::LoginRequest>(FramesOf(tas, vycmd::kLogin).front()).login_name(), "bob");
}

TEST_F(AgentSignIn, RefusedSignInIsSentAgainWithTheNextCallsRecord) {
  AnswerLogins(5, 0, "");
  vywire::SetAddress(tas.address());
  Login("alice");
  // The refusal must have reached the host before the next call; otherwise that call could meet a
  // sign-in still waiting for its answer.
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kPacket, 1));

  AnswerLogins(0, 77, kToken);
  const uint32_t second = Login("alice2", 7);
  ASSERT_TRUE(WaitForCommand(mts, vycmd::kMtsLogin));
  const std::vector<WireFrame> logins = FramesOf(tas, vycmd::kLogin);
  ASSERT_EQ(logins.size(), 2u);
  EXPECT_EQ(logins[1].cseq, second);
  EXPECT_EQ(Parsed<tp::LoginRequest>(logins[1]).login_name(), "alice2");
  // The terminal type 7 comes from the second record, so the hand-off to the transfer server also
  // uses the newer call.
  EXPECT_EQ(Parsed<vy_mts::LoginRequest>(FramesOf(mts, vycmd::kMtsLogin).front()).dev_type(), 7u);
}

TEST_F(AgentSignIn, UnansweredSignInTimesOutAndIsSentAgainUnderANewNumber) {
  tas.SetReply(vycmd::kLogin, LoopbackPeer::Reply::kSwallow);
  vywire::SetAddress(tas.address());
  const uint32_t first = Login();
  ASSERT_TRUE(WaitForCommand(tas, vycmd::kLogin));

  // The limit is exclusive: at exactly 10000 ms the sign-in is still pending, and at 10001 it
  // times out and a second frame goes out. The host's time-out event carries the first number,
  // while the new frame has its own.
  TransportRig::Advance(10000);
  EXPECT_EQ(FramesOf(tas, vycmd::kLogin).size(), 1u);
  TransportRig::Advance(1);
  ASSERT_TRUE(WaitForCommand(tas, vycmd::kLogin, 2));
  EXPECT_NE(FramesOf(tas, vycmd::kLogin)[1].cseq, first);
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kTimeOut, 1));
  EXPECT_EQ(handler.Events(HandlerEvent::kTimeOut).front().header.cseq, first);
}

TEST_F(AgentSignIn, SignInCallWhileSignedInIsKeptForTheNextReconnect) {
  SignInAtBoth();
  Login("carol");
  TransportRig::Settle();
  // The call made while signed in sends nothing; its record is only kept.
  EXPECT_EQ(FramesOf(tas, vycmd::kLogin).size(), 1u);

  tas.CloseConnections();
  // The tick may move only after the agent has noticed the closing, or the reconnect delay would
  // pass before it began to count.
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kConnection, 1, vywire::kEventClosed));
  TransportRig::Advance(kReconnectMs);
  ASSERT_TRUE(WaitForCommand(tas, vycmd::kLogin, 2));
  EXPECT_EQ(Parsed<tp::LoginRequest>(FramesOf(tas, vycmd::kLogin)[1]).login_name(), "carol");
}

// ---------------------------------------------------------------------------------------------
// Keep-alives and reserved user ids.

TEST_F(AgentSignIn, BothAgentsKeepAliveOncePerPeriod) {
  SignInAtBoth();
  // The tick stood still during the sign-in, so the whole period is still ahead: nothing at 29999
  // ms, one keep-alive from each agent at 30000. Only the terminal access one carries the user id;
  // the other has an empty body.
  TransportRig::Advance(kKeepAliveMs - 1);
  EXPECT_TRUE(FramesOf(tas, vycmd::kKeepAlive).empty());
  EXPECT_TRUE(FramesOf(mts, vycmd::kMtsKeepAlive).empty());

  TransportRig::Advance(1);
  ASSERT_TRUE(WaitForCommand(tas, vycmd::kKeepAlive));
  ASSERT_TRUE(WaitForCommand(mts, vycmd::kMtsKeepAlive));
  EXPECT_EQ(Parsed<tp::KeepaliveRequest>(FramesOf(tas, vycmd::kKeepAlive).front()).user_id(), 77u);
  EXPECT_TRUE(FramesOf(mts, vycmd::kMtsKeepAlive).front().body.empty());
}

TEST_F(AgentSignIn, TokenHoldingTheSeparatorReachesTheTransferServerWhole) {
  // Splitting at every separator would cut this token to "ab".
  AnswerLogins(0, 77, "ab|cd|ef");
  SignInAtBoth();
  EXPECT_EQ(Parsed<vy_mts::LoginRequest>(FramesOf(mts, vycmd::kMtsLogin).front()).token(), "ab|cd|ef");
}

// The tick stands still in these tests, so the timers run only when a test moves it.
TEST_F(AgentSignIn, TransferSignInOfTheLastOrdinaryUserIdGoesOutOnConnect) {
  // The highest id treated as ordinary. The test never advances the tick, so the sign-in can only
  // have been sent by the connect itself.
  AnswerLogins(0, 4000000000ull, kToken);
  vywire::SetAddress(tas.address());
  Login();
  ASSERT_TRUE(WaitForCommand(mts, vycmd::kMtsLogin));
  EXPECT_EQ(Parsed<vy_mts::LoginRequest>(FramesOf(mts, vycmd::kMtsLogin).front()).user_id(), 4000000000ull);
}

TEST_F(AgentSignIn, TransferSignInOfAReservedUserIdIsSentFromTheTimer) {
  AnswerLogins(0, 4000000001ull, kToken);
  vywire::SetAddress(tas.address());
  Login();
  ASSERT_TRUE(mts.WaitForConnections(1));
  TransportRig::Settle();
  // One id higher, the connection is made but no sign-in follows until the tick moves; a single
  // millisecond is enough.
  EXPECT_TRUE(FramesOf(mts, vycmd::kMtsLogin).empty());
  TransportRig::Advance(1);
  ASSERT_TRUE(WaitForCommand(mts, vycmd::kMtsLogin));
  EXPECT_EQ(Parsed<vy_mts::LoginRequest>(FramesOf(mts, vycmd::kMtsLogin).front()).user_id(), 4000000001ull);
}

TEST_F(AgentSignIn, TransferAgentWithoutAUserIdNeverSignsIn) {
  AnswerLogins(0, 0, kToken);
  vywire::SetAddress(tas.address());
  Login();
  ASSERT_TRUE(mts.WaitForConnections(1));
  // The reserved-id test shows that 1 ms of tick lets the timer send a sign-in, so two long steps
  // give user id 0 ample chance to be sent by mistake.
  TransportRig::Advance(kReconnectMs);
  TransportRig::Advance(kReconnectMs);
  EXPECT_TRUE(FramesOf(mts, vycmd::kMtsLogin).empty());
}

// ---------------------------------------------------------------------------------------------
// Remembered groups.

TEST_F(AgentSignIn, GroupsAreSubscribedAgainOnceInAscendingOrderAfterEachSignIn) {
  SignInAtBoth();
  // After the three requests, groups 3 and 9 are remembered. Group 9 is registered twice and keeps
  // its first type, 12 is added and removed again, and 40 was never registered, so removing it
  // changes nothing.
  Subscribe(vycmd::kRegisterInterestGroupId,
            {{9, vy_im_group::COMPERE_GROUP_TYPE}, {3, vy_im_group::GENERIC_GROUP_TYPE}});
  Subscribe(vycmd::kRegisterInterestGroupId,
            {{9, vy_im_group::FOUCS_GROUP_TYPE}, {12, vy_im_group::LIVE_NOTIFY_GROUP_TYPE}});
  Subscribe(vycmd::kUnRegisterInterestGroupId,
            {{12, vy_im_group::LIVE_NOTIFY_GROUP_TYPE}, {40, vy_im_group::GENERIC_GROUP_TYPE}});
  ASSERT_TRUE(WaitForCommand(mts, vycmd::kUnRegisterInterestGroupId));
  // Group 40 is the last entry of the last request, so this line shows that all the changes were
  // applied before the connection is closed.
  ASSERT_TRUE(log.WaitFor("unsubscribe group 40 0"));

  mts.CloseConnections();
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kConnection, 1, vywire::kEventClosed));
  TransportRig::Advance(kReconnectMs);
  // Two of the three are the test's own requests and the third is the agent's after the reconnect.
  // Settle() then leaves time for an unwanted fourth, which the exact count would reveal.
  ASSERT_TRUE(WaitForCommand(mts, vycmd::kRegisterInterestGroupId, 3));
  ASSERT_TRUE(log.WaitFor("===MTS login successed", 2));
  TransportRig::Settle();

  const std::vector<WireFrame> subscriptions = FramesOf(mts, vycmd::kRegisterInterestGroupId);
  ASSERT_EQ(subscriptions.size(), 3u);
  const auto again = Parsed<vy_mts::RegisterInterestGroupIdRequest>(subscriptions[2]);
  EXPECT_EQ(again.user_id(), 77u);
  ASSERT_EQ(again.groupid_list_size(), 2);
  EXPECT_EQ(again.groupid_list(0).number(), 3u);
  EXPECT_EQ(again.groupid_list(0).type(), vy_im_group::GENERIC_GROUP_TYPE);
  EXPECT_EQ(again.groupid_list(1).number(), 9u);
  EXPECT_EQ(again.groupid_list(1).type(), vy_im_group::COMPERE_GROUP_TYPE);  // the first type stays
}

TEST_F(AgentSignIn, RefusedTransferSignInStillResubscribesButIsLoggedAsAFailure) {
  // The refusal is in the frame's status, with an empty body.
  mts.SetReply(vycmd::kMtsLogin, LoopbackPeer::Reply::kAnswer, {}, {}, 16952);
  vywire::SetAddress(tas.address());
  Login();
  ASSERT_TRUE(log.WaitFor("===MTS login failed 77 error=16952"));
  Subscribe(vycmd::kRegisterInterestGroupId, {{5, vy_im_group::GENERIC_GROUP_TYPE}});
  ASSERT_TRUE(WaitForCommand(mts, vycmd::kRegisterInterestGroupId));

  mts.CloseConnections();
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kConnection, 1, vywire::kEventClosed));
  TransportRig::Advance(kReconnectMs);
  // The second registration is the agent's own, sent after a sign-in that was refused again.
  ASSERT_TRUE(WaitForCommand(mts, vycmd::kRegisterInterestGroupId, 2));
  // The terminal access line has no user id after "successed", so this text counts only successes
  // of the transfer sign-in.
  EXPECT_EQ(log.Count("login successed 77"), 0u);
}

// ---------------------------------------------------------------------------------------------
// Kick, sign-out and reconnects.

TEST_F(AgentSignIn, KickEndsBothSignInsWithoutReconnecting) {
  SignInAtBoth();
  tp::KickUserOffline kick;
  kick.mutable_result()->set_code(1);
  kick.mutable_result()->set_msg("elsewhere");
  kick.set_ip("10.1.2.3");
  kick.set_port(4567);
  tas.Send(WireFrame{1, vycmd::kKickOffline, 0, 0, 900, kick.SerializeAsString()});

  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kConnection, 1, vywire::kEventKicked));
  // One kick event, but two closings: the kick arrives at one agent and ends the connection of
  // both.
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kConnection, 2, vywire::kEventClosed));
  for (const HandlerEvent& e : handler.Events(HandlerEvent::kConnection)) {
    // Kick and close events share one kind, so the closings are skipped. The address in the
    // message arrives as "ip:port", and its reason text is not passed on.
    if (e.code != vywire::kEventKicked) continue;
    EXPECT_EQ(e.text, "10.1.2.3:4567");
    EXPECT_EQ(e.detail, "");
  }
  // Long enough for a reconnect and then a keep-alive, so the unchanged counts below show that
  // neither happens.
  TransportRig::Advance(kReconnectMs);
  TransportRig::Advance(kKeepAliveMs);
  EXPECT_EQ(tas.connections_accepted(), 1u);
  EXPECT_EQ(mts.connections_accepted(), 1u);
  EXPECT_TRUE(FramesOf(tas, vycmd::kKeepAlive).empty());
  EXPECT_EQ(Connections(vywire::kEventClosed), 2u);
}

TEST_F(AgentSignIn, KickWithAnotherCodeOnlyReachesTheHost) {
  SignInAtBoth();
  tp::KickUserOffline kick;
  // Code 1 in the test above ends the sign-ins; code 2 leaves both connections open and raises no
  // kick event.
  kick.mutable_result()->set_code(2);
  kick.mutable_result()->set_msg("notice");
  tas.Send(WireFrame{1, vycmd::kKickOffline, 0, 0, 901, kick.SerializeAsString()});
  // Two sign-in answers and then the kick itself, delivered as an ordinary packet.
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kPacket, 3));
  TransportRig::Settle();
  EXPECT_EQ(Connections(vywire::kEventKicked), 0u);
  EXPECT_EQ(Connections(vywire::kEventClosed), 0u);
  EXPECT_EQ(tas.open_connections(), 1u);
}

TEST_F(AgentSignIn, SignOutWritesNothingAndClosesBothConnections) {
  SignInAtBoth();
  LogoutRequest_s record{};
  record.user_id = 77;
  talvik::SendImRequest(talvik::TransportFrameSender(), talvik::im_requests::kLogout, &record);

  // Both agents close although the request names only the user. No logout frame reaches the
  // server, and the steps below show that nothing reconnects.
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kConnection, 2, vywire::kEventClosed));
  TransportRig::Advance(kReconnectMs);
  TransportRig::Advance(kKeepAliveMs);
  EXPECT_TRUE(FramesOf(tas, vycmd::kLogout).empty());
  EXPECT_EQ(tas.connections_accepted(), 1u);
  EXPECT_EQ(mts.connections_accepted(), 1u);
  EXPECT_TRUE(log.WaitFor("==TAS UserLogout"));
  EXPECT_TRUE(log.WaitFor("==MTS UserLogout"));
}

TEST_F(AgentSignIn, SignInRefusedAfterAReconnectDoesNotStopTheNextSignInCall) {
  SignInAtBoth();
  // Takes effect at the reconnect, since the agent is already signed in when the reply changes.
  AnswerLogins(5, 0, "");
  tas.CloseConnections();
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kConnection, 1, vywire::kEventClosed));
  TransportRig::Advance(kReconnectMs);
  ASSERT_TRUE(WaitForCommand(tas, vycmd::kLogin, 2));
  ASSERT_TRUE(handler.WaitFor(HandlerEvent::kPacket, 3));  // both sign-in answers, then the refusal

  AnswerLogins(0, 77, kToken);
  const uint32_t cseq = Login();
  ASSERT_TRUE(WaitForCommand(tas, vycmd::kLogin, 3));
  // Index 2 is the third sign-in: the original, the refused one after the reconnect, and this
  // call's, which goes out under its own number.
  EXPECT_EQ(FramesOf(tas, vycmd::kLogin)[2].cseq, cseq);
  EXPECT_TRUE(log.WaitFor("===TAS login successed!", 2));
}

}  // namespace
