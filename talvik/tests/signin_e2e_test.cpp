// End to end over loopback: the library object, its worker threads and both agents against the
// stand-in terminal access and message transfer servers. Sign-in reaches both servers, keep-alives
// flow, lost connections come back and resubscribe each group once, a kick and a sign-out end the
// sign-in; every friend, branch and profile request goes out as its message and its answer reaches
// its callback with its record; the server's own requests reach the host after their
// acknowledgement; bodies that do not decode are dropped, unknown commands logged.

#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "korvo/IKorvoCommon.h"
#include "korvo/im_records.h"
#include "packed_value.h"
#include "recording_notify.h"
#include "signalling/demo_users.h"
#include "signalling/signalling_stand_in.h"
#include "terminal_protocol.pb.h"
#include "transport/send.h"
#include "transport_harness.h"

namespace {

using devserver::ReceivedFrame;
using devserver::UserDirectory;
using vytest::TransportRig;
namespace tp = TerminalProtocol;
using Calls = const RecordingNotify&;

// The expected message texts further down spell these ids as plain numbers: 10001 for Alice, 10002
// for Bob and 10003 for Carol. Changing an id means changing those texts too.
constexpr uint64_t kAlice = devserver::kDemoAlice.user_id;
constexpr uint64_t kBob = devserver::kDemoBob.user_id;      // alice's friend; confirms new friends himself
constexpr uint64_t kCarol = devserver::kDemoCarol.user_id;  // alice's friend; asks a question
constexpr uint64_t kDave = 10004;                           // takes no friends
constexpr uint64_t kErin = 10005;                           // takes anyone
constexpr uint64_t kFrank = 10006;                          // confirms new friends himself
// AddUsers() stores this digest in the directory and SignIn() sends it by default, so the two
// sides agree. The log check in the first test also searches for it.
const std::string kAliceDigest = devserver::kDemoAlice.password_digest;
// Advancing the clock by this much once makes each signed-in connection send a keep-alive; the
// first test counts exactly one at the terminal access server.
constexpr uint32_t kKeepAliveMs = 30000;
// Long enough, when advanced after a loss, to bring both agents back. The kick and sign-out tests
// advance by the same amount to show that nothing reconnects.
constexpr uint32_t kReconnectMs = 2001;

// The array length is deduced from the field, so a text that is too long is cut to N - 1
// characters and still terminated. Passing the text through "%s" keeps any percent sign in it
// literal.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

// Fills the directory with one user for each way of taking friends that the tests need, then sets
// up Alice's two starting friendships. It must run before a sign-in, since the server looks Alice
// up here.
void AddUsers(UserDirectory& directory) {
  struct User {
    uint64_t id;
    const char* account;
    const char* nick;
    uint32_t verify_type;
  };
  const User users[] = {{kAlice, "alice", "Alice", devserver::kAnyoneMayAdd},
                        {kBob, "bob", "Bob", devserver::kVerificationNeeded},
                        {kCarol, "carol", "Carol", devserver::kQuestionAsked},
                        {kDave, "dave", "Dave", devserver::kNobodyMayAdd},
                        {kErin, "erin", "Erin", devserver::kAnyoneMayAdd},
                        {kFrank, "frank", "Frank", devserver::kVerificationNeeded}};
  for (const User& u : users) {
    devserver::UserProfile profile;
    profile.user_id = u.id;
    // Gives each user a number that can be recomputed from the id: 10001 % 100 is 1, so Alice has
    // 880001, and Dave, 10004, has 880004. The sign-in and profile checks expect these values.
    profile.vy_number = 880000 + u.id % 100;
    profile.account = u.account;
    profile.password_digest = u.id == kAlice ? kAliceDigest : "00000000000000000000000000000000";
    profile.nick_name = u.nick;
    profile.sign = std::string(u.nick) + " signs";
    profile.avatar = std::string("/avatar/") + u.account;
    profile.level = 7;
    profile.city = "Tallinn";
    devserver::FriendSettings settings;
    settings.verify_type = u.verify_type;
    settings.answer = "blue";
    directory.AddUser(profile, settings);
  }
  // The friend id test expects these two in this order, Bob and then Carol, and the later branch
  // list depends on Carol being removed and Bob being moved.
  directory.MakeFriends(kAlice, kBob);
  directory.MakeFriends(kAlice, kCarol);
}

// The message a frame carries, compared with its text form.
template <typename Message>
void ExpectBody(const ReceivedFrame& received, const std::string& expected) {
  Message body;
  // An ASSERT here leaves only this helper, not the calling test, so a body that does not parse is
  // reported and the test goes on. The command number is streamed to tell which frame it was.
  ASSERT_TRUE(body.ParseFromString(received.frame.body)) << received.frame.cmd;
  Message wanted;
  ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(expected, &wanted)) << expected;
  // Equals compares field by field and, where a field tracks presence, treats unset and set to
  // zero as different. That is why expected texts write out values such as version_id: 0 or
  // mobile: ''.
  EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(body, wanted))
      << body.ShortDebugString() << "\n  expected: " << wanted.ShortDebugString();
}

class SignInEndToEnd : public testing::Test {
 protected:
  SignInEndToEnd() {
    // Manual clock control is set up before the library object exists, so no timer of its agents
    // runs by real time. The service starts before its port is read, and Init() hands over the
    // host before any address or sign-in.
    vytest::DriveAgentsByHand();
    AddUsers(service.directory());
    service.Start();
    korvo = CreateIKorvoCommon();
    korvo->Init(&notify);
    korvo->SetAddress(devserver::SignallingServer::kHost, service.tas().port());
  }
  // The destructor body runs before the members are destroyed, so the library is released while
  // notify, service and log still exist for its worker threads to use.
  ~SignInEndToEnd() override { korvo->Release(); }

  // Returns the number Login() gives the request, which ExpectAnswer() can match with the answer,
  // and does not wait. State 1 and terminal type 6 come back later in the online-state case, so
  // they must change together.
  int SignIn(const std::string& account = "alice", const std::string& digest = kAliceDigest) {
    LoginRequest_s record{};
    Put(record.login_name, account);
    Put(record.password, digest);
    record.online_state = 1;
    record.terminal_type = 6;
    return korvo->Login(&record);
  }

  void SignedIn() {
    SignIn();
    // The transfer server's answer is the last step of a sign-in, so both servers know Alice after
    // this. The wait accepts a refusal as well, because a failure arrives on the same slot with
    // another code.
    ASSERT_TRUE(notify.WaitFor("RecvMsg_LoginMtsResponse"));
  }

  // Waits for the answer of cseq on slot and runs check with its call.
  void ExpectAnswer(const std::string& slot, int cseq, const std::function<void(const RecordedCall&)>& check) {
    // A number of 0 is treated as a request that did not go out, and is reported at once instead
    // of waiting for an answer that cannot be matched.
    ASSERT_NE(cseq, 0) << slot;
    // Matching on both slot and number keeps repeated requests apart: two cases use the same slot
    // for basic data, and only the number tells their answers from each other.
    const auto answered = [&](Calls calls) {
      for (const RecordedCall& c : calls.calls()) {
        if (c.slot == slot && c.cseq == cseq) return &c;
      }
      // A lambda without a stated return type needs the same type in each return; a bare nullptr
      // would conflict with the pointer returned above.
      return static_cast<const RecordedCall*>(nullptr);
    };
    ASSERT_TRUE(notify.WaitUntil([&](Calls calls) { return answered(calls) != nullptr; })) << slot;
    // The call is looked up again here rather than keeping the pointer found while waiting, so
    // check works on a pointer taken from the record it is being shown.
    notify.Read([&](Calls calls) { check(*answered(calls)); });
  }

  // The frame of command cmd and number cseq the terminal access server received.
  ReceivedFrame ReceivedByTas(uint16_t cmd, uint32_t cseq) {
    for (const ReceivedFrame& r : service.tas().frames()) {
      if (r.frame.cmd == cmd && r.frame.cseq == cseq) return r;
    }
    // The function returns a value, so a fatal ASSERT cannot be used. It records the failure and
    // hands back an empty frame, on which the caller's checks then fail too.
    ADD_FAILURE() << "no frame " << cmd << " " << cseq;
    return ReceivedFrame{};
  }

  // Counts requests the server received unless another mode is given. With kModeAnswer it counts
  // the library's acknowledgements of pushes, which carry the same command as the push itself.
  static size_t CountOf(devserver::SignallingServer& server, uint16_t cmd, uint8_t mode = devserver::kModeRequest) {
    size_t n = 0;
    for (const ReceivedFrame& r : server.frames()) n += r.frame.cmd == cmd && r.frame.mode == mode;
    return n;
  }

  size_t ConnectionEvents(int code) {
    return notify.Read([&](Calls calls) {
      size_t n = 0;
      // The slot is tested first, so values[0] is read only for connection events. Each match adds
      // 1, because the bool result converts to a number.
      for (const RecordedCall& c : calls.calls()) n += c.slot == "OnConnectHandler" && c.values[0] == code;
      return n;
    });
  }

  // The count is a total since the start of the test, not a number of new events: a test that
  // expects both connections to drop passes 2. The predicate counts in the record handed to it
  // instead of calling ConnectionEvents(), which would start a second read inside the wait.
  bool WaitForConnectionEvents(int code, size_t count) {
    return notify.WaitUntil([&](Calls calls) {
      size_t n = 0;
      for (const RecordedCall& c : calls.calls()) n += c.slot == "OnConnectHandler" && c.values[0] == code;
      return n >= count;
    });
  }

  // Whatever the worker threads had to write when called has reached the terminal access server:
  // a request sent after it is answered only after it.
  void FenceTas() {
    // Reading Alice's own settings changes nothing on the server, which makes it a harmless
    // marker. The check passed below is empty because only the arrival of the answer matters. It
    // needs a signed-in Alice.
    TransportRig::Settle();
    GetFriendVerifyInfoRequest_s record{};
    record.user_id = kAlice;
    ExpectAnswer("RecvMsg_GetFriendSettingResponse", korvo->GetFriendVerifyInfo(&record), [](const RecordedCall&) {});
  }

  // The same for both servers: the keep-alives sent after it arrive after it.
  void FenceBoth() {
    TransportRig::Settle();
    // The counts are taken before time moves, so keep-alives that arrived earlier cannot satisfy
    // the waits below. Both connections must be signed in, otherwise no keep-alive comes and the
    // waits run out.
    const size_t tas_before = CountOf(service.tas(), 0x4102);
    const size_t mts_before = CountOf(service.mts(), 0x4299);
    TransportRig::Advance(kKeepAliveMs);
    ASSERT_TRUE(service.tas().WaitFor([](const ReceivedFrame& r) { return r.frame.cmd == 0x4102; }, tas_before + 1));
    ASSERT_TRUE(service.mts().WaitFor([](const ReceivedFrame& r) { return r.frame.cmd == 0x4299; }, mts_before + 1));
  }

  // Scans all frames and keeps the latest match of any mode. If there is none, it returns an empty
  // frame, so a body check on it fails by comparison rather than by a crash.
  static ReceivedFrame LastOf(devserver::SignallingServer& server, uint16_t cmd) {
    ReceivedFrame last{};
    for (const ReceivedFrame& r : server.frames()) {
      if (r.frame.cmd == cmd) last = r;
    }
    return last;
  }

  // Writes a group registration directly through the transport's send function, not through korvo,
  // and keeps the groups in the order given. The reconnect test uses that order to tell its own
  // request from the one the library builds afterwards.
  static void SendGroups(uint16_t cmd, const std::vector<std::pair<uint64_t, vy_im_group::GroupType>>& groups) {
    vy_mts::RegisterInterestGroupIdRequest request;
    request.set_user_id(kAlice);
    for (const auto& [number, type] : groups) {
      vy_im_group::GroupId* group = request.add_groupid_list();
      group->set_number(number);
      group->set_type(type);
    }
    const std::string body = request.SerializeAsString();
    vywire::SendRequest(cmd, body.data(), static_cast<uint32_t>(body.size()), vywire::kModeRequest, 0);
  }

  // Members are destroyed in reverse order: the service first, then the recorder, then the log
  // capture, so whatever the service still reports or logs while stopping has somewhere to go.
  vytest::LogCapture log;
  RecordingNotify notify;
  devserver::SignallingStandIn service;
  // A raw pointer because the object is created by CreateIKorvoCommon() and given back with
  // Release(), not deleted here.
  IKorvoCommon* korvo = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Sign-in, keep-alive, reconnect, kick and sign-out.

TEST_F(SignInEndToEnd, SignInReachesBothServersAndKeepAlivesFlow) {
  const int cseq = SignIn();
  // Kept outside the callback because the log check at the end of the test needs the token the
  // server issued.
  std::string token;
  ExpectAnswer("RecvMsg_LoginResponse", cseq, [&](const RecordedCall& call) {
    const auto& r = call.As<LoginResponse_s>();
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(vytest::Value(r.user_id), kAlice);
    EXPECT_EQ(vytest::Value(r.vy_number), 880001u);
    EXPECT_STREQ(r.nick_name, "Alice");
    EXPECT_STREQ(r.avatar, "/avatar/alice");
    EXPECT_STREQ(r.msg, "ok");
    token = r.token;
  });
  ASSERT_TRUE(notify.WaitFor("RecvMsg_LoginMtsResponse"));
  notify.Read([&](Calls calls) {
    const RecordedCall& mts = calls.Only("RecvMsg_LoginMtsResponse");
    EXPECT_EQ(mts.As<Result_t>().code, 0);
    EXPECT_STREQ(mts.As<Result_t>().text, "ok");
  });
  EXPECT_EQ(token.size(), 32u);
  // One event with code 0 for each of the two connections, so a sign-in that reached only the
  // terminal access server would give 1.
  EXPECT_EQ(ConnectionEvents(0), 2u);

  TransportRig::Advance(kKeepAliveMs);
  ASSERT_TRUE(notify.WaitFor("RecvMsg_KeepLiveResponse"));
  ASSERT_TRUE(service.mts().WaitFor([](const ReceivedFrame& r) { return r.frame.cmd == 0x4299; }));
  // The keep-alive answer has already reached the host, so the request behind it must be in the
  // list; exactly one shows that a single period sends a single request.
  EXPECT_EQ(CountOf(service.tas(), 0x4102), 1u);
  ExpectBody<tp::KeepaliveRequest>(LastOf(service.tas(), 0x4102), "user_id: 10001");

  // Neither the digest nor the token may appear in a captured log line. The check comes last so
  // that lines written during sign-in and keep-alive are both covered.
  for (const std::string& line : log.Lines()) {
    EXPECT_EQ(line.find(kAliceDigest), std::string::npos) << line;
    EXPECT_EQ(line.find(token), std::string::npos) << line;
  }
}

// Drops both connections after a group registration and checks that each server sees one more
// sign-in and the transfer server one more registration holding all groups.
TEST_F(SignInEndToEnd, LostConnectionsComeBackSignInAgainAndResubscribeEachGroupOnce) {
  SignedIn();
  // The numbers are deliberately out of order, 7, 2, 5. After the reconnect the library's own
  // request lists them as 2, 5, 7, which shows it was built from what the library remembers and is
  // not a replay of this frame.
  SendGroups(0x4211, {{7, vy_im_group::COMPERE_GROUP_TYPE},
                      {2, vy_im_group::GENERIC_GROUP_TYPE},
                      {5, vy_im_group::LIVE_NOTIFY_GROUP_TYPE}});
  // The first registration must have arrived before the connections drop; otherwise it could be
  // lost and the count of 2 below would not hold.
  ASSERT_TRUE(service.mts().WaitFor([](const ReceivedFrame& r) { return r.frame.cmd == 0x4211; }));

  service.tas().DropConnections();
  service.mts().DropConnections();
  // Both agents must have noticed the loss before time moves, since the single Advance() has to
  // trigger both reconnects.
  ASSERT_TRUE(WaitForConnectionEvents(-2, 2));
  TransportRig::Advance(kReconnectMs);
  // Counts given to WaitFor() are totals, so 2 means the original sign-in plus the one after the
  // reconnect.
  ASSERT_TRUE(notify.WaitFor("RecvMsg_LoginMtsResponse", 2));
  ASSERT_TRUE(notify.WaitFor("RecvMsg_LoginResponse", 2));
  ASSERT_TRUE(service.mts().WaitFor([](const ReceivedFrame& r) { return r.frame.cmd == 0x4211; }, 2));
  FenceTas();

  // Exact counts are meaningful only after the fence above: a surplus sign-in request written
  // earlier would have arrived by now and make this 3.
  EXPECT_EQ(CountOf(service.tas(), 0x4101), 2u);
  EXPECT_EQ(CountOf(service.mts(), 0x4201), 2u);
  ASSERT_EQ(CountOf(service.mts(), 0x4211), 2u);
  ExpectBody<vy_mts::RegisterInterestGroupIdRequest>(
      LastOf(service.mts(), 0x4211),
      "user_id: 10001 groupid_list { number: 2 type: GENERIC_GROUP_TYPE } "
      "groupid_list { number: 5 type: LIVE_NOTIFY_GROUP_TYPE } groupid_list { number: 7 type: COMPERE_GROUP_TYPE }");
  // The groups are copied out of the directory inside With(), so the check works on its own copy.
  // Registering the same three groups twice must still leave three.
  const auto groups = service.directory().With([](devserver::DirectoryData& d) { return d.Find(kAlice)->groups; });
  EXPECT_EQ(groups.size(), 3u);
}

// After a kick the host gets one event with code -3, the kick record, and a -2 for each closed
// connection. Nothing may come back afterwards, unlike after a plain loss.
TEST_F(SignInEndToEnd, KickEndsTheSignInWithoutReconnecting) {
  SignedIn();
  ASSERT_NE(service.tas().Kick(kAlice, "10.9.8.7", 4321), 0u);
  ASSERT_TRUE(WaitForConnectionEvents(-3, 1));
  ASSERT_TRUE(notify.WaitFor("RecvMsg_KickUserOffline"));
  ASSERT_TRUE(WaitForConnectionEvents(-2, 2));
  notify.Read([](Calls calls) {
    for (const RecordedCall& c : calls.calls()) {
      if (c.slot == "OnConnectHandler" && c.values[0] == -3) {
        EXPECT_EQ(c.texts, (std::vector<std::string>{"10.9.8.7:4321", ""}));
      }
    }
    const auto& kick = calls.Only("RecvMsg_KickUserOffline").As<KickUserOffline_s>();
    // Code 1 is the one that ends the sign-in here. The push test sends the same command with code
    // 3, which is passed on to the host as a mere notice.
    EXPECT_EQ(kick.code, 1);
    EXPECT_STREQ(kick.ip, "10.9.8.7");
    EXPECT_EQ(vytest::Value(kick.port), 4321u);
  });

  // Both the reconnect delay and a keep-alive period pass, so an agent that still had a timer
  // running would show up as a second connection or a keep-alive frame below.
  TransportRig::Advance(kReconnectMs);
  TransportRig::Advance(kKeepAliveMs);
  EXPECT_EQ(service.tas().connections_accepted(), 1u);
  EXPECT_EQ(service.mts().connections_accepted(), 1u);
  EXPECT_EQ(notify.Count("RecvMsg_LoginResponse"), 1u);
  EXPECT_EQ(CountOf(service.tas(), 0x4102), 0u);
}

// Signing out is local: both connections close, no sign-out request is written, and so no answer
// ever reaches the host.
TEST_F(SignInEndToEnd, SignOutWritesNothingAndClosesBothConnections) {
  SignedIn();
  LogoutRequest_s record{};
  record.user_id = kAlice;
  record.terminal_type = 6;
  // Logout() still returns a number other than 0, although no frame with command 0x4103 follows,
  // so callers cannot take that number as a sign that an answer will come.
  EXPECT_NE(korvo->Logout(&record), 0);
  ASSERT_TRUE(WaitForConnectionEvents(-2, 2));
  // Whatever was written came before the close the servers see.
  ASSERT_TRUE(service.tas().WaitForOpenConnections(0));
  ASSERT_TRUE(service.mts().WaitForOpenConnections(0));
  EXPECT_EQ(CountOf(service.tas(), 0x4103), 0u);
  // As after a kick, the reconnect delay passes without a second connection, which separates a
  // wanted close from a lost one.
  TransportRig::Advance(kReconnectMs);
  EXPECT_EQ(service.tas().connections_accepted(), 1u);
  EXPECT_EQ(service.mts().connections_accepted(), 1u);
  EXPECT_EQ(notify.Count("RecvMsg_LogoutResponse"), 0u);
}

TEST_F(SignInEndToEnd, TransferServerRefusalReachesTheHostAsAFailure) {
  // The refusal is set before signing in, because the transfer server's answer follows the first
  // one without any further step by the test. The code chosen here must reach the host unchanged.
  service.mts().AnswerLoginsWith(16952);
  SignIn();
  ASSERT_TRUE(notify.WaitFor("RecvMsg_LoginMtsResponse"));
  notify.Read([](Calls calls) {
    const auto& r = calls.Only("RecvMsg_LoginMtsResponse").As<Result_t>();
    EXPECT_EQ(r.code, 16952);
    EXPECT_STREQ(r.text, "服务器忙");
  });
  // The log line is waited for, since it may be written on another thread after the host was told.
  // The success text below must follow the library's wording, because a phrase that is never
  // logged also counts as 0.
  EXPECT_TRUE(log.WaitFor("===MTS login failed 10001 error=16952"));
  EXPECT_EQ(log.Count("MTS login successed"), 0u);
}

TEST_F(SignInEndToEnd, TokenHoldingTheSeparatorSignsInAtTheTransferServer) {
  // The issued token contains the '|' character twice, so code that split on it carelessly would
  // pass on only part of the token and the transfer server's answer would not be 0.
  service.tas().IssueToken("tok|en|9");
  SignedIn();
  notify.Read([](Calls calls) { EXPECT_EQ(calls.Only("RecvMsg_LoginMtsResponse").As<Result_t>().code, 0); });
}

// ---------------------------------------------------------------------------------------------
// Friend, branch and profile requests and their answers.

struct RequestCase {
  // Shown by SCOPED_TRACE when a check fails, so a failure inside a shared helper still tells
  // which case it belongs to.
  const char* name;
  // Returns the request number, which the loop uses twice: to find the answer at the host and to
  // find the frame at the server.
  std::function<int(IKorvoCommon&)> send;
  uint16_t cmd_id;
  std::function<void(const ReceivedFrame&)> check_frame;
  const char* slot;
  std::function<void(const RecordedCall&)> check_record;
};

void ExpectResult(const RecordedCall& call, int32_t code, const char* text) {
  EXPECT_EQ(call.As<Result_t>().code, code);
  EXPECT_STREQ(call.As<Result_t>().text, text);
}

// Turns a request method and a function that fills its record into something the table can hold
// and run later. The record starts out zeroed, so fields that are not filled go out as zero or
// empty text. It lives only for the duration of the call.
template <typename Record, typename Fill>
std::function<int(IKorvoCommon&)> Sending(int (IKorvoCommon::*slot)(const Record*), Fill fill) {
  return [slot, fill](IKorvoCommon& korvo) {
    Record record{};
    fill(record);
    return (korvo.*slot)(&record);
  };
}

// A record with entries after it, laid out as the host allocates it.
template <typename Record>
std::function<int(IKorvoCommon&)> SendingIds(int (IKorvoCommon::*slot)(const Record*), std::vector<uint64_t> ids,
                                             std::function<void(Record&)> fill) {
  // Everything is captured by value because the case runs long after the table was built. Callers
  // name Record explicitly, since a lambda cannot be used to deduce the type inside std::function.
  return [slot, ids, fill](IKorvoCommon& korvo) {
    // One zeroed block holds the record and its ids back to back; two ids add 16 bytes after the
    // record. The count field is not derived from ids, so fill must set it to the same number or
    // the library would read too few or too many entries.
    std::vector<char> block(sizeof(Record) + ids.size() * sizeof(uint64_t), 0);
    auto* record = reinterpret_cast<Record*>(block.data());
    // The entries follow the packed record off their type's alignment: copied in bytewise.
    if (!ids.empty()) std::memcpy(block.data() + sizeof(Record), ids.data(), ids.size() * sizeof(uint64_t));
    fill(*record);
    return (korvo.*slot)(record);
  };
}

// Keeps the expected text by value and parses it only when the frame is checked.
template <typename Message>
std::function<void(const ReceivedFrame&)> Carries(const std::string& text) {
  return [text](const ReceivedFrame& frame) { ExpectBody<Message>(frame, text); };
}

std::function<void(const RecordedCall&)> Ok() {
  return [](const RecordedCall& call) { ExpectResult(call, 0, "ok"); };
}

// Runs the table in order against one directory, and later cases depend on earlier ones: the
// second removal of Carol, the branch list and the settings read back all expect what was done
// before. Cases cannot be reordered or dropped on their own.
TEST_F(SignInEndToEnd, FriendBranchAndProfileRequestsGetTheirAnswers) {
  SignedIn();
  const uint32_t mts_port = static_cast<uint32_t>(service.mts().port());
  // Puts a waiting request from Frank in place, so that the later case in which Alice confirms him
  // has something to confirm.
  service.directory().With([](devserver::DirectoryData& d) { d.Find(kAlice)->verifications_from.insert(kFrank); });
  // Filled by the answer to "adding a branch" and read by later cases. Those cases capture it by
  // reference and build their records and texts when they run; building them with the table would
  // freeze the value at 0.
  uint64_t work = 0;  // the branch the test adds

  const std::vector<RequestCase> cases = {
      {"friend ids", Sending(&IKorvoCommon::GetFriendList, [](GetFriendListRequest_s& r) { r.user_id = kAlice; }),
       0x4105, Carries<tp::GetFriendListRequest>("user_id: 10001 version_id: 0"), "RecvMsg_GetFriendIdListResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendIdList_s>();
         EXPECT_EQ(r.user_id, kAlice);
         // The ASSERT leaves the callback when the count is wrong, before the entries below are
         // read.
         ASSERT_EQ(r.count, 2u);
         EXPECT_EQ(vytest::Value(r.friend_id[0]), kBob);
         EXPECT_EQ(vytest::Value(r.friend_id[1]), kCarol);
       }},
      {"basic data of a friend and of nobody",
       SendingIds<GetFriendBasicInfoRequest_s>(&IKorvoCommon::GetFriendBasicInfo, {kCarol, 99},
                                               [](GetFriendBasicInfoRequest_s& r) {
                                                 r.user_id = kAlice;
                                                 // Must match the two ids passed above, Carol and 99.
                                                 r.friend_count = 2;
                                               }),
       0x410C, Carries<tp::GetFriendBasicInfoRequest>("user_id: 10001 friend_id: 10003 friend_id: 99"),
       "RecvMsg_GetFriendBaseInfoListResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendBaseInfoList_s>();
         // The unknown id 99 is simply left out of the answer, so two ids asked for give one
         // entry.
         ASSERT_EQ(r.count, 1u);
         EXPECT_EQ(vytest::Value(r.friends[0].user_id), kCarol);
         EXPECT_STREQ(r.friends[0].nick_name, "Carol");
         EXPECT_STREQ(r.friends[0].sign, "Carol signs");
         EXPECT_STREQ(r.friends[0].avatar, "/avatar/carol");
         EXPECT_EQ(vytest::Value(r.friends[0].level), 7u);
       }},
      {"basic data of nobody: an empty list",
       SendingIds<GetFriendBasicInfoRequest_s>(&IKorvoCommon::GetFriendBasicInfo, {99},
                                               [](GetFriendBasicInfoRequest_s& r) {
                                                 r.user_id = kAlice;
                                                 r.friend_count = 1;
                                               }),
       0x410C, Carries<tp::GetFriendBasicInfoRequest>("user_id: 10001 friend_id: 99"),
       "RecvMsg_GetFriendBaseInfoListResponse",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<FriendBaseInfoList_s>().count, 0u); }},
      {"a user's profile",
       Sending(&IKorvoCommon::GetUserInfo,
               [](GetUserInfoRequest_s& r) {
                 r.user_id = kAlice;
                 // Dave is not Alice's friend, which shows that a profile can be read without a
                 // friendship.
                 r.friend_id = kDave;
               }),
       0x410A, Carries<tp::GetUserInfoRequest>("user_id: 10001 friend_id: 10004"), "RecvMsg_GetUserInfoResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<UserProfile_s>();
         EXPECT_EQ(r.user_id, kAlice);
         EXPECT_EQ(r.friend_id, kDave);
         EXPECT_EQ(r.vy_number, 880004u);
         EXPECT_STREQ(r.nick_name, "Dave");
         EXPECT_STREQ(r.city, "Tallinn");
       }},
      {"online states: Alice signed in invisible, Dave never",
       SendingIds<GetUserOnlineStateRequest_s>(&IKorvoCommon::GetUserOnlineState, {kAlice, kDave},
                                               [](GetUserOnlineStateRequest_s& r) { r.user_count = 2; }),
       0x4149, Carries<tp::GetUserOnlineStateRequest>("user_id: 10001 user_id: 10004"),
       "RecvMsg_GetUserOnlineStateResponse",
       [mts_port](const RecordedCall& call) {
         const auto& r = call.As<UserOnlineStateList_s>();
         ASSERT_EQ(r.count, 2u);
         EXPECT_EQ(vytest::Value(r.users[0].user_id), kAlice);
         // The state and terminal type are those SignIn() sent, and the address is that of the
         // transfer server, whose port was captured when the table was built.
         EXPECT_EQ(r.users[0].online_state, 1u);
         EXPECT_EQ(vytest::Value(r.users[0].terminal_type), 6u);
         EXPECT_STREQ(r.users[0].mts_ip, "127.0.0.1");
         EXPECT_EQ(r.users[0].mts_port, mts_port);
         EXPECT_EQ(vytest::Value(r.users[1].user_id), kDave);  // never signed in: offline, without an address
         EXPECT_EQ(vytest::Value(r.users[1].online_state), devserver::kOfflineState);
         EXPECT_STREQ(r.users[1].mts_ip, "");
         EXPECT_EQ(vytest::Value(r.users[1].mts_port), 0u);
       }},
      {"online states of no user: an empty list",
       SendingIds<GetUserOnlineStateRequest_s>(&IKorvoCommon::GetUserOnlineState, {},
                                               [](GetUserOnlineStateRequest_s& r) { r.user_count = 0; }),
       0x4149, Carries<tp::GetUserOnlineStateRequest>(""), "RecvMsg_GetUserOnlineStateResponse",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<UserOnlineStateList_s>().count, 0u); }},
      {"adding one who takes no friends",
       Sending(&IKorvoCommon::AddFriend,
               [](AddFriendRequest_s& r) {
                 r.user_id = kAlice;
                 // The answer's verify_type alone carries the refusal, and Dave accordingly does
                 // not appear in the branch list checked later.
                 r.friend_id = kDave;
               }),
       0x4107, Carries<tp::AddFriendRequest>("user_id: 10001 friend_id: 10004"), "RecvMsg_AddFriendResponse",
       [](const RecordedCall& call) {
         EXPECT_EQ(call.As<AddFriendResponse_s>().verify_type, devserver::kNobodyMayAdd);
       }},
      {"adding one who takes anyone",
       Sending(&IKorvoCommon::AddFriend,
               [](AddFriendRequest_s& r) {
                 r.user_id = kAlice;
                 // Erin becomes a friend with this request, without a further step, and is
                 // therefore expected first in the default branch later on.
                 r.friend_id = kErin;
               }),
       0x4107, Carries<tp::AddFriendRequest>("user_id: 10001 friend_id: 10005"), "RecvMsg_AddFriendResponse",
       [](const RecordedCall& call) {
         EXPECT_EQ(call.As<AddFriendResponse_s>().verify_type, devserver::kAnyoneMayAdd);
       }},
      {"asking one who confirms",
       Sending(&IKorvoCommon::AddFriendVerify,
               [](FriendVerificationRequest_s& r) {
                 r.user_id = kAlice;
                 r.friend_id = kBob;
                 r.type = 1;
                 Put(r.verify_msg, "it is me");
               }),
       0x410F,
       Carries<tp::AddFriendVerifyRequest>(
           "user_id: 10001 friend_id: 10002 type: 1 question_type: 0 verify_msg: 'it is me'"),
       "RecvMsg_FriendVerificationRequestResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendVerificationResponse_s>();
         EXPECT_EQ(r.user_id, kAlice);
         EXPECT_EQ(r.friend_id, kBob);
         EXPECT_EQ(r.is_allow, devserver::kVerifyWaiting);
         EXPECT_STREQ(r.reason, "等待对方验证");
       }},
      {"confirming a request",
       Sending(&IKorvoCommon::AddFriendConfirm,
               [](AddFriendConfirmRequest_s& r) {
                 r.user_id = kAlice;
                 r.friend_id = kFrank;
                 // Travels as code 1 inside the nested result of the message, next to the text
                 // from result_msg.
                 r.result_code = devserver::kFriendAccepted;
                 Put(r.result_msg, "welcome");
               }),
       0x4143,
       Carries<tp::AddFriendConfirmRequest>("result { code: 1 msg: 'welcome' } user_id: 10001 friend_id: 10006"),
       "RecvMsg_AddFriendConfirmResponse", Ok()},
      {"removing a friend",
       Sending(&IKorvoCommon::DeleteFriend,
               [](DeleteFriendRequest_s& r) {
                 r.user_id = kAlice;
                 // Carol was a friend from the start, so this removal succeeds. The identical
                 // request in the next case finds no friendship any more and is answered with 404.
                 r.friend_id = kCarol;
               }),
       0x4108, Carries<tp::DeleteFriendRequest>("user_id: 10001 friend_id: 10003"), "RecvMsg_DeleteFrientResponse",
       Ok()},
      {"removing one who is no friend",
       Sending(&IKorvoCommon::DeleteFriend,
               [](DeleteFriendRequest_s& r) {
                 r.user_id = kAlice;
                 r.friend_id = kCarol;
               }),
       0x4108, Carries<tp::DeleteFriendRequest>("user_id: 10001 friend_id: 10003"), "RecvMsg_DeleteFrientResponse",
       [](const RecordedCall& call) { ExpectResult(call, 404, "unknow error"); }},
      {"adding a branch",
       Sending(&IKorvoCommon::AddBranch,
               [](AddBranchRequest_s& r) {
                 r.user_id = kAlice;
                 Put(r.branch_name, "Work");
                 r.branch_sort = 3;
               }),
       0x4111, Carries<tp::AddBranchRequest>("user_id: 10001 branch_name: 'Work' branch_sort: 3"),
       "RecvMsg_AddBranchResponse",
       [&work](const RecordedCall& call) {
         const auto& r = call.As<AddBranchResponse_s>();
         EXPECT_EQ(r.user_id, kAlice);
         EXPECT_NE(r.branch_id, 0u);
         EXPECT_STREQ(r.branch_name, "Work");
         EXPECT_EQ(r.branch_sort, 3);
         // From here on the branch cases refer to the id the server chose.
         work = r.branch_id;
       }},
      {"moving a friend into it",
       [&work](IKorvoCommon& library) {
         // Written out instead of using Sending() so that the branch id is plainly taken from work
         // at the moment of sending.
         UpdateFriendBranchRequest_s r{};
         r.user_id = kAlice;
         r.friend_id = kBob;
         r.branch_id = work;
         return library.UpdateFriendBranch(&r);
       },
       0x4109,
       [&work](const ReceivedFrame& frame) {
         ExpectBody<tp::UpdateFriendBranchRequest>(
             frame, "user_id: 10001 friend_id: 10002 branch_id: " + std::to_string(work));
       },
       "RecvMsg_ChangeBranchResponse", Ok()},
      {"a remark",
       Sending(&IKorvoCommon::UpdateFriendRemark,
               [](UpdateFriendRemarkRequest_s& r) {
                 r.user_id = kAlice;
                 r.friend_id = kBob;
                 Put(r.remark, "Bobby");
               }),
       0x410B, Carries<tp::UpdateFriendRemarkRequest>("user_id: 10001 friend_id: 10002 remark: 'Bobby'"),
       "RecvMsg_UpdateFriendRemarkResponse", Ok()},
      {"renaming the branch",
       [&work](IKorvoCommon& library) {
         UpdateBranchNameRequest_s r{};
         r.user_id = kAlice;
         r.branch_id = work;
         Put(r.branch_name, "Office");
         // Both name and position change here, from "Work" and 3 to "Office" and 4, and the branch
         // list must show the new pair.
         r.branch_sort = 4;
         return library.UpdateBranchName(&r);
       },
       0x4113,
       [&work](const ReceivedFrame& frame) {
         ExpectBody<tp::UpdateBranchNameRequest>(
             frame, "user_id: 10001 branch_id: " + std::to_string(work) + " branch_name: 'Office' branch_sort: 4");
       },
       "RecvMsg_UpdateBranchNameResponse", Ok()},
      {"the branch list", Sending(&IKorvoCommon::GetBranchList, [](GetBranchListRequest_s& r) { r.user_id = kAlice; }),
       0x411B, Carries<tp::GetBranchListRequest>("user_id: 10001 version_id: 0"), "RecvMsg_GetBranchListResponse",
       [&work](const RecordedCall& call) {
         const auto& r = call.As<BranchList_s>();
         EXPECT_EQ(r.user_id, kAlice);
         // Two branches are left by the steps so far. Bob and Carol were friends at the start;
         // Carol was removed, Bob was moved, and Erin and Frank came in, so the default branch
         // holds Erin and Frank and the other one holds Bob.
         ASSERT_EQ(r.branch_count, 2u);
         const BranchItem_s& mine = r.branches[0];
         EXPECT_STREQ(mine.branch_name, "我的好友");
         ASSERT_EQ(vytest::Value(mine.user_count), 2u);  // erin, added at once, and frank, confirmed
         EXPECT_EQ(mine.users[0].user_id, kErin);
         EXPECT_EQ(mine.users[1].user_id, kFrank);
         const BranchItem_s& office = r.branches[1];
         EXPECT_EQ(vytest::Value(office.branch_id), work);
         EXPECT_STREQ(office.branch_name, "Office");
         EXPECT_EQ(office.branch_sort, 4);
         ASSERT_EQ(office.user_count, 1u);
         EXPECT_EQ(office.users[0].user_id, kBob);
         // The remark was set after Bob had been moved and before the branch was renamed, so it
         // has to survive the rename.
         EXPECT_STREQ(office.users[0].user_remark, "Bobby");
       }},
      {"deleting the branch",
       [&work](IKorvoCommon& library) {
         DeleteBranchRequest_s r{};
         r.user_id = kAlice;
         // Deleting comes after the listing, because the list check needs the branch to be there
         // with Bob in it.
         r.branch_id = work;
         return library.DeleteBranch(&r);
       },
       0x4112,
       [&work](const ReceivedFrame& frame) {
         ExpectBody<tp::DeleteBranchRequest>(frame, "user_id: 10001 branch_id: " + std::to_string(work));
       },
       "RecvMsg_DeleteBranchResponse", Ok()},
      {"the verification settings",
       Sending(&IKorvoCommon::SetFriendOption,
               [](SetFriendOptionRequest_s& r) {
                 r.user_id = kAlice;
                 // These values differ from the "blue" answer AddUsers() stored, so reading them
                 // back in the next case proves that the change was kept.
                 r.verify_type = 2;
                 r.question_type = 1;
                 Put(r.answer, "green");
               }),
       0x4146, Carries<tp::SetFriendOptionRequest>("user_id: 10001 verify_type: 2 question_type: 1 answer: 'green'"),
       "RecvMsg_SetFriendSettingResponse", Ok()},
      {"reading them back",
       Sending(&IKorvoCommon::GetFriendVerifyInfo, [](GetFriendVerifyInfoRequest_s& r) { r.user_id = kAlice; }), 0x4147,
       Carries<tp::GetFriendVerifyInfoRequest>("user_id: 10001"), "RecvMsg_GetFriendSettingResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendSetting_s>();
         EXPECT_EQ(r.code, 0u);
         EXPECT_EQ(r.verify_type, 2);
         EXPECT_EQ(r.question_type, 1);
         EXPECT_STREQ(r.answer, "green");
         EXPECT_STREQ(r.msg, "ok");
       }},
      {"the online state",
       Sending(&IKorvoCommon::ChangeOnlineState,
               [](ChangeOnlineStateRequest_s& r) {
                 r.user_id = kAlice;
                 r.terminal_type = 6;
                 r.online_state = 3;
               }),
       0x4114, Carries<tp::ChangeOnlineStateRequest>("user_id: 10001 terminal_type: 6 online_state: 3"),
       "RecvMsg_UpdateOnlineStateResponse", Ok()},
      {"the profile",
       Sending(&IKorvoCommon::UpdateUserInfo,
               [](UpdateUserInfoRequest_s& r) {
                 r.user_id = kAlice;
                 // Fields left alone are sent as empty or zero and not omitted, as the expected
                 // text shows. The nick name given here is replaced by a later case, which is why
                 // the final check expects "Al" and not "Ally".
                 Put(r.nick_name, "Ally");
                 Put(r.city, "Tartu");
                 r.age = 30;
               }),
       0x4117,
       Carries<tp::UpdateUserInfoRequest>(
           "user_id: 10001 nick_name: 'Ally' sex: 0 mobile: '' birthday: '' email: '' age: 30 constellation: 0 "
           "sign: '' like: '' city: 'Tartu' personal_desc: '' real_name: ''"),
       "RecvMsg_UpdateUserInfoReqsponse", Ok()},
      {"the mood",
       Sending(&IKorvoCommon::UpdateUserMood,
               [](UpdateUserMoodRequest_s& r) {
                 r.user_id = kAlice;
                 Put(r.mood, "sunny");
               }),
       0x4118, Carries<tp::UpdateUserMoodRequest>("user_id: 10001 mood: 'sunny'"), "RecvMsg_UpdateUserMoodReqsponse",
       Ok()},
      {"the nick name",
       Sending(&IKorvoCommon::UpdateUserNickName,
               [](UpdateUserNickNameRequest_s& r) {
                 r.user_id = kAlice;
                 Put(r.nick_name, "Al");
               }),
       0x4119, Carries<tp::UpdateUserNickNameRequest>("user_id: 10001 nick_name: 'Al'"),
       "RecvMsg_UpdateUserNicknameReqsponse", Ok()},
      {"the avatar",
       Sending(&IKorvoCommon::UpdateAvatar,
               [](UpdateAvatarRequest_s& r) {
                 r.user_id = kAlice;
                 r.avatar_id = 4;
                 Put(r.avatar, "/avatar/new");
               }),
       0x411A, Carries<tp::UpdateAvatarRequest>("user_id: 10001 avatar_id: 4 avatar: '/avatar/new'"),
       "RecvMsg_UpdateUserAvatarReqsponse", Ok()},
      {"a request about another user is refused",
       Sending(&IKorvoCommon::UpdateUserMood,
               [](UpdateUserMoodRequest_s& r) {
                 // Alice is signed in but names Bob. The library sends the id as given, and the
                 // refusal with 403 comes from the server; Alice's mood is checked to be unchanged
                 // after the loop.
                 r.user_id = kBob;
                 Put(r.mood, "hijacked");
               }),
       0x4118, Carries<tp::UpdateUserMoodRequest>("user_id: 10002 mood: 'hijacked'"), "RecvMsg_UpdateUserMoodReqsponse",
       [](const RecordedCall& call) { ExpectResult(call, 403, "unknow error"); }},
  };
  for (const RequestCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int cseq = c.send(*korvo);
    // Waiting for the answer first guarantees that the request has arrived, so the lookup below
    // needs no wait of its own.
    ExpectAnswer(c.slot, cseq, c.check_record);
    const ReceivedFrame frame = ReceivedByTas(c.cmd_id, static_cast<uint32_t>(cseq));
    EXPECT_EQ(frame.frame.mode, devserver::kModeRequest);
    EXPECT_EQ(frame.frame.client_kind, 4);
    c.check_frame(frame);
  }

  // Reads the stored profile itself, because an "ok" answer alone does not show that the update
  // was applied.
  const devserver::UserProfile alice =
      service.directory().With([](devserver::DirectoryData& d) { return d.Find(kAlice)->profile; });
  EXPECT_EQ(alice.nick_name, "Al");
  EXPECT_EQ(alice.city, "Tartu");
  EXPECT_EQ(alice.mood, "sunny");
  EXPECT_EQ(alice.avatar, "/avatar/new");
}

// ---------------------------------------------------------------------------------------------
// Requests of the server.

struct PushCase {
  const char* name;
  // The push and the library's acknowledgement of it share this command and differ in mode.
  uint16_t cmd_id;
  // Already serialised bytes, produced by Text() while the table is built.
  std::string body;
  const char* slot;
  std::function<void(const RecordedCall&)> check;
};

// Builds message bytes from their text form. It uses EXPECT because ASSERT is not allowed in a
// function that returns a value, so a mistyped text is reported but still yields some body.
template <typename Message>
std::string Text(const std::string& text) {
  Message message;
  EXPECT_TRUE(google::protobuf::TextFormat::ParseFromString(text, &message)) << text;
  return message.SerializeAsString();
}

// Pushes one request at a time and checks three things for each: the acknowledgement arrived while
// the host was still being told, it carries the push's number with status 200 and no body, and the
// host got the right record.
TEST_F(SignInEndToEnd, ServerRequestsReachTheHostAfterTheirAcknowledgement) {
  SignedIn();
  const std::vector<PushCase> cases = {
      {"a notice that is no kick", 0x4104,
       Text<tp::KickUserOffline>("result { code: 3 msg: 'notice' } ip: '10.0.0.1' port: 1"), "RecvMsg_KickUserOffline",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<KickUserOffline_s>().code, 3); }},
      {"removed as a friend", 0x4108, Text<tp::DeleteFriendNotify>("user_id: 10002 friend_id: 10001"),
       "RecvMsg_DeleteFrientNotify",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<DeleteFriendNotify_s>().user_id, kBob); }},
      {"removed as a friend (second form)", 0x410E, Text<tp::DeleteFriendNotify>("user_id: 10003 friend_id: 10001"),
       "RecvMsg_DeleteFrientNotify",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<DeleteFriendNotify_s>().user_id, kCarol); }},
      {"asked to be friends", 0x410F,
       Text<tp::AddFriendVerifyRequest>("user_id: 10004 friend_id: 10001 type: 1 verify_msg: 'hello'"),
       "RecvMsg_FriendVerificationRequest",
       [](const RecordedCall& call) {
         EXPECT_EQ(call.As<FriendVerificationRequest_s>().user_id, kDave);
         EXPECT_STREQ(call.As<FriendVerificationRequest_s>().verify_msg, "hello");
       }},
      {"a friend's state", 0x4115,
       Text<tp::FriendOnlineStateNotify>("user_id: 10002 terminal_type: 6 online_state: 2 mts_ip: '127.0.0.1'"),
       "RecvMsg_FriendStateNotify",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<FriendOnlineState_s>().online_state, 2); }},
      {"friends' states", 0x4116,
       Text<tp::FriendsOnlineStateNotify>(
           "user_id: 10001 sum_num: 2 cur_num: 2 friend_state { user_id: 10002 terminal_type: 6 online_state: 1 } "
           "friend_state { user_id: 10003 terminal_type: 6 online_state: 0 }"),
       "RecvMsg_FriendStateList",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendStateList_s>();
         ASSERT_EQ(r.count, 2u);
         EXPECT_EQ(vytest::Value(r.friends[1].user_id), kCarol);
       }},
      {"friends' states: an empty list", 0x4116,
       Text<tp::FriendsOnlineStateNotify>("user_id: 10001 sum_num: 0 cur_num: 0"), "RecvMsg_FriendStateList",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<FriendStateList_s>().count, 0u); }},
      {"a friend added", 0x4142,
       Text<tp::AddFriendNotify>("result { code: 1 msg: 'ok' } user_id: 10001 friend_id: 10005 type: 3"),
       "RecvMsg_AddFriendNotify",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<AddFriendNotify_s>().friend_id, kErin); }},
      {"invited into a group", 0x4151, Text<tp::InviteJoinGroupRequest>("admin_id: 10002 group_id: 77 user_id: 10001"),
       "OnInviteJoinGroupRequest",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<InviteJoinGroupInfo>().group_id, 77u); }},
      {"an invitation answered", 0x4152,
       Text<tp::InviteJoinGroupReply>("admin_id: 10001 group_id: 77 user_id: 10002 reply_code: 1 reason: 'sure'"),
       "OnInviteJoinGroupReply",
       [](const RecordedCall& call) { EXPECT_STREQ(call.As<InviteJoinGroupReplyInfo>().reason, "sure"); }},
  };

  // While the host is being told, the acknowledgement must already be on its way.
  std::atomic<uint16_t> expected_cmd{0};
  // These are atomic because the test thread sets them while the recorder's callback reads them
  // during a host call.
  std::atomic<size_t> expected_acks{0};
  std::atomic<int> acked_before{0};
  // Holds the host call until the acknowledgement arrives. If the library acknowledged only after
  // the host returned, the wait would time out after 5 seconds and acked_before would not grow.
  notify.set_during_call([&](const std::string& slot) {
    // These general slots are skipped so that a push counts once. OnCmdResponseRecv comes in
    // addition to the specific slot, and counting both would break the before + 1 check.
    if (slot == "OnCmdResponseRecv" || slot == "OnSendMessageError") return;
    const uint16_t cmd = expected_cmd.load();
    const bool arrived = service.tas().WaitFor(
        [cmd](const ReceivedFrame& r) { return r.frame.cmd == cmd && r.frame.mode == devserver::kModeAnswer; },
        expected_acks.load(), std::chrono::seconds(5));
    acked_before += arrived ? 1 : 0;
  });
  for (const PushCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Some slots and commands occur twice in the table, so both targets are relative. For the
    // second 0x4116 push, one acknowledgement is already there and the target becomes 2. All are
    // set before Push(), since the callback may start at once.
    const size_t calls = notify.Count(c.slot);
    expected_cmd = c.cmd_id;
    expected_acks = CountOf(service.tas(), c.cmd_id, devserver::kModeAnswer) + 1;
    const int before = acked_before.load();
    const uint32_t cseq = service.tas().Push(kAlice, c.cmd_id, c.body);
    ASSERT_NE(cseq, 0u);
    ASSERT_TRUE(notify.WaitFor(c.slot, calls + 1));
    EXPECT_EQ(acked_before.load(), before + 1);
    const std::vector<ReceivedFrame> frames = service.tas().frames();
    // Searches by number as well as command, so an acknowledgement of an earlier push with the
    // same command cannot pass for this one.
    const auto ack = std::find_if(frames.begin(), frames.end(), [&](const ReceivedFrame& r) {
      return r.frame.cmd == c.cmd_id && r.frame.mode == devserver::kModeAnswer && r.frame.cseq == cseq;
    });
    // Guards the dereference that follows when no acknowledgement was found.
    ASSERT_NE(ack, frames.end());
    EXPECT_EQ(ack->frame.status, 200);
    EXPECT_TRUE(ack->frame.body.empty());
    notify.Read([&](Calls recorded) {
      // The latest call on the slot belongs to this push, because the wait above has seen it and
      // the next push has not been sent.
      const RecordedCall* last = nullptr;
      for (const RecordedCall& call : recorded.calls()) {
        if (call.slot == c.slot) last = &call;
      }
      c.check(*last);
    });
  }
  // The callback refers to local variables of this test, while the recorder lives on into the
  // fixture's teardown, when the library may still report calls.
  notify.set_during_call(nullptr);
}

TEST_F(SignInEndToEnd, GroupNoticesAndMessagesAreNeverAcknowledged) {
  SignedIn();
  // One push goes through each server: a group notice from the terminal access server and a
  // message from the transfer server.
  service.tas().Push(kAlice, 0x414D,
                     Text<tp::JoinGroupNotify>("result { code: 0 msg: 'ok' } user_id: 10002 group_id: 7"));
  vy_mts::DownlinkMessageRequest message;
  message.set_from_user_id(kBob);
  message.set_to_user_id(kAlice);
  message.set_message_pts(1);
  message.set_message("hi");
  service.mts().Push(kAlice, 0x4222, message.SerializeAsString());
  ASSERT_TRUE(notify.WaitUntil([](Calls calls) {
    size_t seen = 0;
    for (const RecordedCall& c : calls.calls()) {
      // OnCmdResponseRecv carries the command as its first value and is reported for both pushes,
      // so it marks the point at which the library has taken them in.
      seen += c.slot == "OnCmdResponseRecv" && (c.values[0] == 0x414D || c.values[0] == 0x4222);
    }
    return seen == 2;
  }));
  // That something was not sent can be checked only after anything written earlier must have
  // arrived, hence the fence on both connections before the counts of 0.
  FenceBoth();
  EXPECT_EQ(CountOf(service.tas(), 0x414D, devserver::kModeAnswer), 0u);
  EXPECT_EQ(CountOf(service.mts(), 0x4222, devserver::kModeAnswer), 0u);
}

TEST_F(SignInEndToEnd, UndecodableBodiesAreDroppedAndUnknownCommandsLogged) {
  SignedIn();
  // In protobuf's encoding the first two bytes announce a field five bytes long, but only two
  // follow, so parsing fails. The literal is split because "\x05ab" would be read as one long hex
  // escape, and the length 4 is given explicitly.
  service.tas().Push(kAlice, 0x4115,
                     std::string("\x0a\x05"
                                 "ab",
                                 4));
  // The log prints the command in decimal: 0x41F0 is 16880, the number waited for below.
  service.tas().Push(kAlice, 0x41F0, "");
  ASSERT_TRUE(log.WaitFor("16880 don't dispatch"));
  FenceTas();
  EXPECT_EQ(CountOf(service.tas(), 0x4115, devserver::kModeAnswer), 0u);
  EXPECT_EQ(CountOf(service.tas(), 0x41F0, devserver::kModeAnswer), 0u);
  EXPECT_EQ(notify.Count("RecvMsg_FriendStateNotify"), 0u);
  // The command is still announced to the host even though its body does not decode; only the
  // specific callback and the acknowledgement are left out.
  notify.Read([](Calls calls) {
    bool announced = false;
    for (const RecordedCall& c : calls.calls()) announced |= c.slot == "OnCmdResponseRecv" && c.values[0] == 0x4115;
    EXPECT_TRUE(announced);
  });
}

}  // namespace
