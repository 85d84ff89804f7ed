// Chat groups, messages and group pushes end to end over loopback: the library object (Alice)
// and a second client speaking the frames itself (Bob) against the stand-in servers. Every
// chat-group, message, interest-group and history request of the library goes out as its message
// and its answer reaches its callback with its record; one-to-one and group messages travel
// between the two users both ways and come back as history; stored notices are replayed; every
// kind of group push the service sends reaches its callback.

#include <google/protobuf/text_format.h>
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "commands/command_table.h"
#include "korvo/IKorvoCommon.h"
#include "raw_signalling_client.h"
#include "recording_notify.h"
#include "redpack.pb.h"
#include "roomserver.pb.h"
#include "signalling/demo_users.h"
#include "signalling/features/chat_groups.h"
#include "signalling/features/push_injection.h"
#include "signalling/signalling_stand_in.h"
#include "terminal_protocol.pb.h"
#include "transport_harness.h"
#include "user_management_service.pb.h"

namespace {

namespace tp = TerminalProtocol;
namespace mts = vy_mts;
using Calls = const RecordingNotify&;
using devserver::ReceivedFrame;
using devserver::WireFrame;
using vytest::RawSignallingClient;

// The request cases below write these ids as plain digits in their expected messages: 10001 for
// Alice, 10002 for Bob, 10003 for Carol and 10004 for Dave. A changed demo id therefore has to be
// changed in those strings as well, and kDave must stay different from the three demo ids.
constexpr uint64_t kAlice = devserver::kDemoAlice.user_id;  // through the library
constexpr uint64_t kBob = devserver::kDemoBob.user_id;      // through the raw client
constexpr uint64_t kCarol = devserver::kDemoCarol.user_id;  // never signs in
constexpr uint64_t kDave = 10004;                           // never signs in
const std::string kAliceDigest = devserver::kDemoAlice.password_digest;
const std::string kBobDigest = devserver::kDemoBob.password_digest;

// Taking the field as an array reference lets the compiler supply N, so text that is too long is
// cut to N - 1 characters and the field always ends in a zero. The copy stops at the first zero
// byte in text, so content with embedded zeros has to be copied with memcpy instead.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

// A body that does not parse is recorded as a failure but does not stop the caller, which goes on
// with whatever was read. Predicates that use this must check the frame's command first, or an
// unrelated frame would fail the test.
template <typename Message>
Message Parsed(const std::string& bytes) {
  Message message;
  EXPECT_TRUE(message.ParseFromString(bytes));
  return message;
}

// Turns readable protobuf text into the wire bytes of a push body. Both the parse and the
// serialization accept a message whose required fields are missing, so a case names only the
// fields its check looks at. Misspelt fields still fail, with the text printed.
template <typename Message>
std::string Text(const std::string& text) {
  Message message;
  google::protobuf::TextFormat::Parser parser;
  parser.AllowPartialMessage(true);
  EXPECT_TRUE(parser.ParseFromString(text, &message)) << text;
  return message.SerializePartialAsString();
}

class GroupEndToEnd : public testing::Test {
 protected:
  // The users must be in the directory before the group that refers to them, and the ports are
  // read only after Start. Nobody is signed in here: each test decides who comes online and when,
  // which the stored-notice test depends on.
  GroupEndToEnd() {
    vytest::DriveAgentsByHand();
    AddUser(kAlice, "alice", "Alice", kAliceDigest);
    AddUser(kBob, "bob", "Bob", kBobDigest);
    AddUser(kCarol, "carol", "Carol", "");
    AddUser(kDave, "dave", "Dave", "");
    // Alice owns the band, and Bob and Carol are its other members. Tests that create more groups
    // rely on the next ids following directly, as band + 1 and band + 2, so another group added
    // here would shift them.
    band = devserver::AddChatGroup(service.directory(), kAlice, "Band", {kBob, kCarol});
    service.Start();
    bob = std::make_unique<RawSignallingClient>(service.tas().port(), service.mts().port());
    korvo = CreateIKorvoCommon();
    korvo->Init(&notify);
    // Only the terminal access address is handed to the library. Requests marked to_mts must
    // nevertheless turn up at the message transfer server, so the library has to reach that one
    // through its sign-in.
    korvo->SetAddress(devserver::SignallingServer::kHost, service.tas().port());
  }
  // The fixture holds the library object as a raw pointer and gives it up here. The destructor
  // body runs before any member is destroyed, so the recorder passed to Init and the servers still
  // exist while the library shuts down.
  ~GroupEndToEnd() override { korvo->Release(); }

  // Derives the remaining profile fields from the arguments: id 10002 with account "bob" gets
  // number 880002 and avatar "/avatar/bob", which the member information case checks. An empty
  // digest, used for the two users who never sign in, is filled up to 32 characters.
  void AddUser(uint64_t id, const std::string& account, const std::string& nick, const std::string& digest) {
    devserver::UserProfile profile;
    profile.user_id = id;
    profile.vy_number = 880000 + id % 100;
    profile.account = account;
    profile.password_digest = digest.empty() ? std::string(32, '0') : digest;
    profile.nick_name = nick;
    profile.avatar = "/avatar/" + account;
    service.directory().AddUser(profile);
  }

  // A failed ASSERT leaves only this helper, not the test that called it: if Bob's sign-in fails,
  // Alice's is skipped and the test body still continues, so further failures after that one are
  // consequences.
  void SignBothIn() {
    ASSERT_TRUE(bob->SignIn("bob", kBobDigest));
    SignAliceIn();
  }

  // Login only starts the sign-in, so the helper waits until the message transfer login has been
  // reported. Tests may then use both servers straight away. The digest is the one given to
  // AddUser for Alice, and the two have to match.
  void SignAliceIn() {
    LoginRequest_s record{};
    Put(record.login_name, "alice");
    Put(record.password, kAliceDigest);
    record.online_state = 1;
    record.terminal_type = 6;
    korvo->Login(&record);
    ASSERT_TRUE(notify.WaitFor("RecvMsg_LoginMtsResponse"));
  }

  // Waits for the answer of cseq on slot and runs check with its call.
  void ExpectAnswer(const std::string& slot, int cseq, const std::function<void(const RecordedCall&)>& check) {
    // Zero means that the library sent no request, so there is no answer to wait for and the
    // helper gives up at once. As elsewhere, this ends the helper and not the test.
    ASSERT_NE(cseq, 0) << slot;
    // Slot and number must both match, so an answer to an earlier request on the same slot is not
    // mistaken for this one. The pointer refers into the recorder's list and is used only inside
    // the callback that found it.
    const auto answered = [&](Calls calls) {
      for (const RecordedCall& c : calls.calls()) {
        if (c.slot == slot && c.cseq == cseq) return &c;
      }
      // The cast gives both return statements of the lambda the same type. A bare nullptr would be
      // deduced as a different type from the pointer above, and the lambda would not compile.
      return static_cast<const RecordedCall*>(nullptr);
    };
    ASSERT_TRUE(notify.WaitUntil([&](Calls calls) { return answered(calls) != nullptr; })) << slot;
    // The call is looked up a second time rather than kept from the wait, because more calls may
    // be recorded between the two steps. The wait has already proved that it exists, so the result
    // can be dereferenced.
    notify.Read([&](Calls calls) { check(*answered(calls)); });
  }

  // Waits for the count-th call of slot and runs check with it.
  void ExpectCall(const std::string& slot, const std::function<void(const RecordedCall&)>& check, size_t count = 1) {
    ASSERT_TRUE(notify.WaitFor(slot, count)) << slot;
    notify.Read([&](Calls calls) {
      // The counter moves only for calls of this slot, since && skips the increment for the
      // others. With count 2 and three matching calls it takes the values 1, 2 and 3, so check
      // runs once, on the second call, and later ones are passed over.
      size_t seen = 0;
      for (const RecordedCall& c : calls.calls()) {
        if (c.slot == slot && ++seen == count) check(c);
      }
    });
  }

  // The frame of command cmd and number cseq that the server received.
  static ReceivedFrame Received(devserver::SignallingServer& server, uint16_t cmd, uint32_t cseq) {
    // This search does not wait. It is meant to be used after the answer has arrived, when the
    // server must already have received the request. The frame is returned as a copy, independent
    // of the server's list.
    for (const ReceivedFrame& r : server.frames()) {
      if (r.frame.cmd == cmd && r.frame.cseq == cseq) return r;
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded and an empty frame is returned. The caller's later comparisons then work on an
    // empty body.
    ADD_FAILURE() << "no frame " << cmd << " " << cseq;
    return ReceivedFrame{};
  }

  // Matches on the command alone, which is enough when a test expects a single push of that kind.
  // An empty result means no such frame came, so callers assert on it before reading the body.
  std::optional<WireFrame> BobGets(uint16_t cmd) {
    return bob->WaitForPush([cmd](const WireFrame& f) { return f.cmd == cmd; });
  }

  // Members are destroyed in reverse order, so the servers, declared first, outlive Bob's client
  // and the recorder. Moving this field below them would take the servers away while the client
  // still exists.
  devserver::SignallingStandIn service;
  std::unique_ptr<RawSignallingClient> bob;
  uint64_t band = 0;
  RecordingNotify notify;
  IKorvoCommon* korvo = nullptr;
  vytest::LogCapture log;
};

void ExpectOkResult(const RecordedCall& call) {
  EXPECT_EQ(call.As<Result_t>().code, 0);
  EXPECT_STREQ(call.As<Result_t>().text, "ok");
}

// Same check with the group id ignored, so that it fits the two-argument signature of
// RequestCase::check. ExpectOkResult itself is the form that ExpectAnswer takes directly.
void ExpectOk(const RecordedCall& call, uint64_t) { ExpectOkResult(call); }

// ---------------------------------------------------------------------------------------------
// Messages between the two users.

TEST_F(GroupEndToEnd, OneToOneMessagesTravelBothWays) {
  SignBothIn();
  // make_unique without arguments zero-initializes the record, so the fields not set below go out
  // as zero and not as leftover memory.
  auto record = std::make_unique<UplinkMessageRequest_s>();
  record->from_user_id = kAlice;
  record->to_user_id = kBob;
  record->is_online = 1;
  // Two letters, a zero byte and five letters make 8. The embedded zero shows that the library
  // goes by message_length and not by the terminator; Put would have stopped after "hi".
  record->message_length = 8;
  std::memcpy(record->message, "hi\0there", 8);
  ExpectAnswer("RecvMsg_RecvSendMessageResponse", korvo->UplinkMessage(record.get()),
               [](const RecordedCall& call) { EXPECT_EQ(call.As<Result_t>().code, 0); });
  const std::optional<WireFrame> pushed = BobGets(vycmd::kDownlinkMessage);
  ASSERT_TRUE(pushed);
  const auto delivered = Parsed<mts::DownlinkMessageRequest>(pushed->body);
  EXPECT_EQ(delivered.from_user_id(), kAlice);
  EXPECT_EQ(delivered.to_user_id(), kBob);
  // The length has to be given here too: a string built from the literal alone would end at the
  // zero and hold two characters instead of eight.
  EXPECT_EQ(delivered.message(), std::string("hi\0there", 8));

  mts::UplinkMessageRequest reply;
  reply.set_from_user_id(kBob);
  reply.set_to_user_id(kAlice);
  reply.set_is_online(1);
  reply.set_message("hello Alice");
  reply.set_message_type(1);
  ASSERT_EQ(bob->Request(RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkMessage, reply)->status, 200);
  ExpectCall("RecvMsg_RecvMessage", [](const RecordedCall& call) {
    const auto& r = call.As<ChatMessage_s>();
    // The unary plus makes a temporary value of the field. EXPECT_EQ takes its arguments by
    // reference, and a reference cannot be bound to a misaligned field of a packed record. It also
    // widens small integer types, so they are printed as numbers when a check fails.
    EXPECT_EQ(+r.from_user_id, kBob);
    EXPECT_EQ(+r.to_user_id, kAlice);
    EXPECT_EQ(+r.message_type, 1u);
    // "hello Alice" is 5 + 1 + 5 = 11 bytes, so the reported length leaves out the terminator.
    EXPECT_EQ(+r.message_len, 11u);
    EXPECT_STREQ(r.message, "hello Alice");
    // The value is chosen on the server side, so the test asks only that one was assigned.
    EXPECT_NE(+r.message_pts, 0u);
  });
}

TEST_F(GroupEndToEnd, GroupMessagesReachTheOtherMembers) {
  SignBothIn();
  auto record = std::make_unique<UplinkGroupMessageRequest_s>();
  record->from_user_id = kAlice;
  record->group_number = band;
  record->group_type = 0;
  // The length counts the terminator this time: four characters plus the zero that Put writes. The
  // delivered message must then hold 5 bytes, last one zero, which shows that the library passes
  // on the stated length without trimming it.
  record->message_length = 5;
  Put(record->message, "Gig!");
  ExpectAnswer("RecvMsg_RecvSendGroupMsgResponse", korvo->UplinkGroupMessage(record.get()),
               [](const RecordedCall& call) { EXPECT_EQ(call.As<Result_t>().code, 0); });
  const std::optional<WireFrame> pushed = BobGets(vycmd::kDownlinkGroupMessage);
  ASSERT_TRUE(pushed);
  const auto delivered = Parsed<mts::DownlinkGroupMessageRequest>(pushed->body);
  EXPECT_EQ(delivered.from_user_id(), kAlice);
  EXPECT_EQ(delivered.group_id().number(), band);
  EXPECT_EQ(delivered.message(), std::string("Gig!\0", 5));

  mts::UplinkGroupMessageRequest reply;
  reply.set_from_user_id(kBob);
  reply.mutable_group_id()->set_number(band);
  reply.mutable_group_id()->set_type(vy_im_group::GENERIC_GROUP_TYPE);
  reply.set_message("I'll bring the drums");
  ASSERT_EQ(bob->Request(RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkGroupMessage, reply)->status,
            200);
  ExpectCall("RecvMsg_RecvGroupMsg", [&](const RecordedCall& call) {
    const auto& r = call.As<GroupChatMessage_s>();
    EXPECT_EQ(+r.group_id, band);
    EXPECT_EQ(+r.from_user_id, kBob);
    EXPECT_EQ(+r.group_type, 0u);
    EXPECT_STREQ(r.message, "I'll bring the drums");
  });

  // Only members speak in a chat group.
  devserver::AddChatGroup(service.directory(), kCarol, "Carol's", {});
  // Carol's group was created just above and has the id after the band's. Only the number in the
  // earlier request changes, so the same sender, type and text that gave 200 now give 403, and
  // membership is the one thing that differs.
  reply.mutable_group_id()->set_number(band + 1);
  EXPECT_EQ(bob->Request(RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkGroupMessage, reply)->status,
            403);
}

TEST_F(GroupEndToEnd, HistoryAnswersCarryWhatWasSent) {
  SignBothIn();
  // Each message is confirmed with 200 before the next one is sent. That fixes the order one, two,
  // three in the history, on which the checks below rely.
  for (const char* text : {"one", "two", "three"}) {
    mts::UplinkMessageRequest message;
    message.set_from_user_id(kBob);
    message.set_to_user_id(kAlice);
    message.set_is_online(1);
    message.set_message(text);
    ASSERT_EQ(bob->Request(RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkMessage, message)->status, 200);
  }
  mts::UplinkGroupMessageRequest group_message;
  group_message.set_from_user_id(kBob);
  group_message.mutable_group_id()->set_number(band);
  group_message.mutable_group_id()->set_type(vy_im_group::GENERIC_GROUP_TYPE);
  group_message.set_message("to the band");
  ASSERT_EQ(
      bob->Request(RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkGroupMessage, group_message)->status,
      200);

  HistoryMessageFromUserRequest_s from_bob{};
  from_bob.from_user_id = kBob;
  from_bob.to_user_id = kAlice;
  // Asks for fewer messages than are stored. Of the three, the answer must carry the latest two,
  // older one first, while total_count still reports 3.
  from_bob.message_count = 2;
  ExpectAnswer("RecvMsg_GetHistoryMessageResponse", korvo->HistoryMessageFromUser(&from_bob),
               [](const RecordedCall& call) {
                 const auto& r = call.As<HistoryMessages_s>();
                 EXPECT_EQ(+r.from_user_id, kBob);
                 EXPECT_EQ(+r.to_user_id, kAlice);
                 EXPECT_EQ(+r.total_count, 3u);
                 // Fatal on purpose: with fewer messages the indexing below would read entries
                 // that were not delivered. Inside a lambda the ASSERT ends only that check, and
                 // the test continues after it.
                 ASSERT_EQ(+r.count, 2u);
                 EXPECT_STREQ(r.messages[0].message, "two");
                 EXPECT_STREQ(r.messages[1].message, "three");
               });

  // The record ends in an array of ids whose length is given by a count, so it is built in a byte
  // block with extra room for one id. The vector fills the block with zeros and must live until
  // the library call has returned.
  auto counts = std::vector<char>(sizeof(HistoryMessageCountInfoRequest_s) + sizeof(uint64_t));
  auto& count_record = *reinterpret_cast<HistoryMessageCountInfoRequest_s*>(counts.data());
  count_record.to_user_id = kAlice;
  count_record.from_user_count = 1;
  count_record.from_user_ids[0] = kBob;
  ExpectAnswer("RecvMsg_GetHistoryMessageCountResponse", korvo->HistoryMessageCountInfo(&count_record),
               [](const RecordedCall& call) {
                 const auto& r = call.As<HistoryMessageCount_s>();
                 ASSERT_EQ(+r.sender_count, 1u);
                 EXPECT_EQ(+r.senders[0].from_user_id, kBob);
                 EXPECT_EQ(+r.senders[0].count, 3u);
               });

  // Only the group is named and the rest of the record stays zero, with no limit stated, yet the
  // one message sent to the band must come back.
  HistoryGroupMessageRequest_s of_band{};
  of_band.group_number = band;
  ExpectAnswer("RecvMsg_GetHistoryGroupMessageResponse", korvo->HistoryGroupMessage(&of_band),
               [&](const RecordedCall& call) {
                 const auto& r = call.As<HistoryGroupMessages_s>();
                 EXPECT_EQ(+r.group_id, band);
                 ASSERT_EQ(+r.count, 1u);
                 EXPECT_EQ(+r.messages[0].from_user_id, kBob);
                 EXPECT_STREQ(r.messages[0].message, "to the band");
               });
}

// Bob asks to join a group of Alice's while she is away; signed in, she reads the stored notice.
TEST_F(GroupEndToEnd, StoredNoticesAreReplayedAfterTheSignIn) {
  // The group has to require consent, or Bob would be admitted at once and no notice would be left
  // for Alice. For the same reason Bob signs in and asks first, and Alice comes online only after
  // his request has been answered.
  const uint64_t closed =
      devserver::AddChatGroup(service.directory(), kAlice, "Closed", {}, devserver::kJoinWithConsent);
  ASSERT_TRUE(bob->SignIn("bob", kBobDigest));
  tp::JoinGroupVerifyRequest ask;
  ask.set_user_id(kBob);
  ask.set_group_id(closed);
  ask.set_verify_type(1);
  ask.set_verify_msg("let me in");
  ASSERT_EQ(bob->Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kJoinGroupVerify, ask)->status, 200);
  SignAliceIn();
  // No sender is named, only the receiver. Together with the call to HistoryMessageFromUser2 this
  // asks for the stored notices, unlike the request in the history test, which names Bob and goes
  // through HistoryMessageFromUser.
  HistoryMessageFromUserRequest_s notices{};
  notices.to_user_id = kAlice;
  // The number is checked only for being non-zero. It is not passed to ExpectAnswer, because the
  // result shows up as the callback of the stored notice itself and not on an answer slot.
  EXPECT_NE(korvo->HistoryMessageFromUser2(&notices), 0);
  ExpectCall("RecvMsg_JoinGroupVerifyRequest", [&](const RecordedCall& call) {
    const auto& r = call.As<JoinGroupVerifyRequest_s>();
    EXPECT_EQ(+r.group_id, closed);
    EXPECT_EQ(+r.user_id, kBob);
    EXPECT_STREQ(r.verify_msg, "let me in");
    EXPECT_EQ(+r.group_manager_id, kAlice);
  });
  // The replayed notice must not be reported as a history answer as well, or the application would
  // be handed the same request in two forms.
  EXPECT_EQ(notify.Count("RecvMsg_GetHistoryMessageResponse"), 0u);

  // Consent admits him, and every member hears of it.
  JoinGroupConfirmRequest_s confirm{};
  // user_id is the manager who decides and group_user_id the applicant. Swapping them would have
  // Bob confirm Alice.
  confirm.user_id = kAlice;
  confirm.group_user_id = kBob;
  confirm.group_id = closed;
  confirm.result_code = 1;  // agreed
  Put(confirm.result_msg, "welcome");
  ExpectAnswer("RecvMsg_JoinGroupConfirmReqsponse", korvo->JoinGroupConfirm(&confirm),
               [](const RecordedCall& call) { EXPECT_EQ(call.As<Result_t>().code, 0); });
  ExpectCall("RecvMsg_JoinGroupNotify", [&](const RecordedCall& call) {
    EXPECT_EQ(+call.As<GroupMemberEvent_s>().group_id, closed);
    EXPECT_EQ(+call.As<GroupMemberEvent_s>().user_id, kBob);
  });
  // BobGets is not enough here, since other group events and chat share this command, so the body
  // is parsed for its type as well. The command is compared first, which keeps Parsed away from
  // frames that hold another message.
  const std::optional<WireFrame> joined = bob->WaitForPush([](const WireFrame& f) {
    return f.cmd == vycmd::kDownlinkGroupMessage &&
           Parsed<mts::DownlinkGroupMessageRequest>(f.body).message_type() == 1001;
  });
  EXPECT_TRUE(joined);
}

// ---------------------------------------------------------------------------------------------
// Every request of chat groups, interest groups and their answers.

struct RequestCase {
  // Shown by SCOPED_TRACE with any failure inside the loop, which is how a failing entry of the
  // table is found.
  const char* name;
  // Fills a record, calls the library and returns the request's number, which later finds both the
  // answer and the frame. The group id is a parameter because the table is built outside the
  // fixture.
  std::function<int(IKorvoCommon&, uint64_t band)> send;
  bool to_mts;
  uint16_t cmd;
  // Refers to the default instance of the generated class, which lives as long as the program
  // needs it. It serves only as a factory: New() on it makes an empty message of the right type
  // for parsing, so one loop can handle all the cases.
  const google::protobuf::Message& type;
  std::function<std::string(uint64_t band)> expected;  // the message sent, in text format
  // Compared as a string with the recorded slot names, so the spelling must be exactly the
  // recorder's, unusual ones included. A tidied name would match nothing and the wait would fail.
  const char* slot;
  std::function<void(const RecordedCall&, uint64_t band)> check;
};

// Builds the start shared by most requests, with Alice as the sender. Ids(7, "msg_mode: 1") gives
// "user_id: 10001 group_id: 7 msg_mode: 1", and an empty rest adds nothing after the group id.
std::string Ids(uint64_t band, const std::string& rest) {
  return "user_id: 10001 group_id: " + std::to_string(band) + (rest.empty() ? "" : " " + rest);
}

// The order of the entries is part of the test, because they run one after another on the same
// group. Members are listed before Carol is removed, settings are changed before they are read
// back, joining precedes leaving, and the band is dissolved last. An entry moved or inserted in
// between can change what later ones should expect.
std::vector<RequestCase> RequestCases() {
  return {
      {"group list",
       [](IKorvoCommon& k, uint64_t) {
         GetGroupListRequest_s r{};
         r.user_id = kAlice;
         return k.GetGroupList(&r);
       },
       false, 0x4106, tp::GetGroupListRequest::default_instance(), [](uint64_t) { return "user_id: 10001"; },
       "RecvMsg_GetGroupListResponse",
       [](const RecordedCall& call, uint64_t band) {
         const auto& r = call.As<GroupList_s>();
         // The band is Alice's only group at this point, as the two extra groups of the test
         // belong to Bob. Run after the next case, which creates the choir, this would find two.
         ASSERT_EQ(+r.count, 1u);
         EXPECT_EQ(+r.groups[0].group_id, band);
         EXPECT_STREQ(r.groups[0].group_name, "Band");
       }},
      {"create a group",
       [](IKorvoCommon& k, uint64_t) {
         CreateGroupRequest_s r{};
         r.user_id = kAlice;
         Put(r.group_name, "Choir");
         r.group_type = 1;
         Put(r.group_intro, "we sing");
         r.verify_type = 1;
         return k.CreateGroup(&r);
       },
       false, 0x4126, tp::CreateGroupRequest::default_instance(),
       [](uint64_t) {
         // Fields that the record leaves empty or zero are still written out, because the library
         // sets them explicitly and the comparison treats a field set to its default as different
         // from one that is absent.
         return "user_id: 10001 group_name: 'Choir' group_type: 1 group_icon: '' verify_type: 1 "
                "group_intro: 'we sing' avatar_id: 0 sub_type: 0";
       },
       "RecvMsg_CreateGroupReqsponse",
       [](const RecordedCall& call, uint64_t band) {
         const auto& r = call.As<CreateGroupResponse_s>();
         EXPECT_EQ(+r.code, 0);
         EXPECT_EQ(+r.user_id, kAlice);
         // The new id must lie above the band's. The exact value is left open, because the test
         // has already created two more groups in between.
         EXPECT_GT(+r.group_id, band);
         EXPECT_NE(+r.group_number, 0u);
       }},
      {"members' ids",
       [](IKorvoCommon& k, uint64_t band) {
         GetGroupUserListRequest_s r{};
         r.group_id = band;
         r.user_id = kAlice;
         return k.GetGroupUserList(&r);
       },
       false, 0x4123, tp::GetGroupUserListRequest::default_instance(), [](uint64_t band) { return Ids(band, ""); },
       "RecvMsg_GetGroupMemberIDListResponse",
       [](const RecordedCall& call, uint64_t) {
         const auto& r = call.As<GroupMemberIdList_s>();
         // The owner comes first, then the members in the order they were added. The count of
         // three holds only before Carol is removed and before anyone new is admitted.
         ASSERT_EQ(+r.count, 3u);
         EXPECT_EQ(+r.user_id[0], kAlice);
         EXPECT_EQ(+r.user_id[1], kBob);
         EXPECT_EQ(+r.user_id[2], kCarol);
       }},
      {"members' base information: Bob signed in invisible, Carol never",
       [](IKorvoCommon& k, uint64_t band) {
         // Room for two ids is added behind the record. The block is gone when the lambda returns,
         // so the library has to take what it needs during the call, as it must with the local
         // records of the other cases.
         std::vector<char> block(sizeof(GetGroupUserInfoRequest_s) + 2 * sizeof(uint64_t));
         auto& r = *reinterpret_cast<GetGroupUserInfoRequest_s*>(block.data());
         r.group_id = band;
         r.user_count = 2;
         r.user_id[0] = kBob;
         r.user_id[1] = kCarol;
         return k.GetGroupUserInfo(&r);
       },
       false, 0x4131, tp::GetGroupUserInfoRequest::default_instance(),
       [](uint64_t band) { return "group_id: " + std::to_string(band) + " user_id: 10002 user_id: 10003"; },
       "RecvMsg_GetGroupUserBaseInfoResponse",
       [](const RecordedCall& call, uint64_t band) {
         const auto& r = call.As<GroupUserBaseInfoList_s>();
         EXPECT_EQ(+r.group_id, band);
         ASSERT_EQ(+r.count, 2u);
         EXPECT_EQ(+r.users[0].user_id, kBob);
         EXPECT_STREQ(r.users[0].nick_name, "Bob");
         EXPECT_STREQ(r.users[0].avatar, "/avatar/bob");
         EXPECT_EQ(+r.users[0].online_state, 1);
         EXPECT_EQ(+r.users[0].role, 2);  // an ordinary member
         EXPECT_EQ(+r.users[1].user_id, kCarol);
         // Carol has never signed in, so her entry must still be delivered, marked offline, and
         // not left out of the list.
         EXPECT_EQ(+r.users[1].online_state, devserver::kOfflineState);
       }},
      {"make Bob a manager",
       [](IKorvoCommon& k, uint64_t band) {
         SetGroupManagerRequest_s r{};
         r.group_id = band;
         r.group_user_id = kBob;
         r.user_id = kAlice;
         r.control_value = 1;
         return k.SetGroupManager(&r);
       },
       false, 0x4125, tp::SetGroupManagerRequest::default_instance(),
       [](uint64_t band) { return Ids(band, "group_user_id: 10002 control_value: 1"); },
       "RecvMsg_SetGroupManagerResponse", &ExpectOk},
      {"the managers",
       [](IKorvoCommon& k, uint64_t band) {
         GetGroupManagerListRequest_s r{};
         r.group_id = band;
         r.user_id = kAlice;
         return k.GetGroupManagerList(&r);
       },
       false, 0x414A, tp::GetGroupManagerListRequest::default_instance(), [](uint64_t band) { return Ids(band, ""); },
       "RecvMsg_GetGroupManagerListReqsponse",
       [](const RecordedCall& call, uint64_t) {
         const auto& r = call.As<GroupManagerList_s>();
         // The owner counts as a manager, so there are two once the earlier case has promoted Bob.
         // This also proves that the promotion took effect and was not merely answered with ok.
         ASSERT_EQ(+r.count, 2u);
         EXPECT_EQ(+r.manager_id[0], kAlice);
         EXPECT_EQ(+r.manager_id[1], kBob);
       }},
      {"remove Carol",
       [](IKorvoCommon& k, uint64_t band) {
         KickoutGroupUserRequest_s r{};
         r.group_id = band;
         r.group_user_id = kCarol;
         r.user_id = kAlice;
         return k.KickoutGroupUser(&r);
       },
       false, 0x4124, tp::KickoutGroupUserRequest::default_instance(),
       [](uint64_t band) { return Ids(band, "group_user_id: 10003"); }, "RecvMsg_KickoutGroupMemberResponse",
       &ExpectOk},
      {"Bob's remark",
       [](IKorvoCommon& k, uint64_t band) {
         UpdateGroupRemarkRequest_s r{};
         r.user_id = kAlice;
         r.group_user_id = kBob;
         r.group_id = band;
         Put(r.remark, "drums");
         return k.UpdateGroupRemark(&r);
       },
       false, 0x4128, tp::UpdateGroupRemarkRequest::default_instance(),
       [](uint64_t band) { return Ids(band, "group_user_id: 10002 remark: 'drums'"); },
       "RecvMsg_UpdateGroupUserRemarkReqsponse", &ExpectOk},
      {"the group's information changed",
       [](IKorvoCommon& k, uint64_t band) {
         UpdateGroupInfoRequest_s r{};
         r.user_id = kAlice;
         r.group_id = band;
         Put(r.group_name, "The Band");
         Put(r.group_intro, "rock");
         r.avatar_id = 4;
         return k.UpdateGroupInfo(&r);
       },
       false, 0x412C, tp::UpdateGroupInfoRequest::default_instance(),
       [](uint64_t band) {
         return Ids(band,
                    "group_name: 'The Band' remark: '' type: 0 group_intro: 'rock' group_notice: '' avatar: '' "
                    "avatar_id: 4 sub_type: 0");
       },
       "RecvMsg_UpdateGroupInfoReqsponse", &ExpectOk},
      {"joining now needs consent",
       [](IKorvoCommon& k, uint64_t band) {
         UpdateGroupOptionRequest_s r{};
         r.group_id = band;
         r.user_id = kAlice;
         r.verify_type = 1;
         // The record has a channel id but the expected message below has none, so the case also
         // shows that this value is not sent with the request.
         r.channel_id = 99;
         return k.UpdateGroupOption(&r);
       },
       false, 0x412F, tp::UpdateGroupOptionRequest::default_instance(),
       [](uint64_t band) { return Ids(band, "verify_type: 1"); }, "RecvMsg_UpdateGroupSettingReqsponse", &ExpectOk},
      {"a notice",
       [](IKorvoCommon& k, uint64_t band) {
         UpdateGroupNoticeRequest_s r{};
         r.user_id = kAlice;
         r.group_id = band;
         Put(r.notice, "Rehearsal at eight");
         return k.UpdateGroupNotice(&r);
       },
       false, 0x4129, tp::UpdateGroupNotice::default_instance(),
       [](uint64_t band) { return Ids(band, "notice: 'Rehearsal at eight'"); }, "RecvMsg_UpdateGroupNoticeReqsponse",
       &ExpectOk},
      {"the group's information",
       [](IKorvoCommon& k, uint64_t band) {
         GetGroupInfoRequest_s r{};
         r.user_id = kAlice;
         r.group_id = band;
         return k.GetGroupInfo(&r);
       },
       false, 0x412B, tp::GetGroupInfoRequest::default_instance(), [](uint64_t band) { return Ids(band, ""); },
       "RecvMsg_GetGroupInfoReqsponse",
       [](const RecordedCall& call, uint64_t band) {
         // Reads back what two earlier cases wrote: name, introduction and avatar from the
         // information update, the notice from its own request. The later update must not have
         // wiped the earlier one.
         const auto& r = call.As<GroupInfo_s>();
         EXPECT_EQ(+r.group_id, band);
         EXPECT_STREQ(r.group_name, "The Band");
         EXPECT_STREQ(r.group_intro, "rock");
         EXPECT_STREQ(r.group_notice, "Rehearsal at eight");
         EXPECT_EQ(+r.avatar_id, 4u);
         EXPECT_EQ(+r.owner_id, kAlice);
       }},
      {"Alice's card",
       [](IKorvoCommon& k, uint64_t band) {
         GroupCard_s r{};
         r.user_id = kAlice;
         r.group_id = band;
         Put(r.nickname, "Al");
         Put(r.tel, "555");
         Put(r.email, "al@band");
         Put(r.remark, "vocals");
         return k.UpdateGroupUserCard(&r);
       },
       false, 0x412E, tp::UpdateGroupUserCardRequest::default_instance(),
       [](uint64_t band) {
         // The case never sets a separate target, yet group_user_id is expected to be Alice's id:
         // the library fills it from user_id, since she is changing her own card.
         return Ids(band, "nickname: 'Al' tel: '555' email: 'al@band' remark: 'vocals' group_user_id: 10001");
       },
       "RecvMsg_UpdateGroupCardReqsponse", &ExpectOk},
      {"Alice's card read back",
       [](IKorvoCommon& k, uint64_t band) {
         GetGroupUserCardRequest_s r{};
         r.user_id = kAlice;
         r.group_id = band;
         return k.GetGroupUserCard(&r);
       },
       false, 0x412D, tp::GetGroupUserCardRequest::default_instance(), [](uint64_t band) { return Ids(band, ""); },
       "RecvMsg_GetGroupCardReqsponse",
       [](const RecordedCall& call, uint64_t band) {
         const auto& r = call.As<GroupCard_s>();
         EXPECT_EQ(+r.user_id, kAlice);
         EXPECT_EQ(+r.group_id, band);
         EXPECT_STREQ(r.nickname, "Al");
         EXPECT_STREQ(r.tel, "555");
         EXPECT_STREQ(r.email, "al@band");
         EXPECT_STREQ(r.remark, "vocals");
       }},
      {"message mode",
       [](IKorvoCommon& k, uint64_t band) {
         SetGroupMsgModeRequest_s r{};
         r.user_id = kAlice;
         r.group_id = band;
         r.msg_mode = 1;
         return k.SetGroupMsgMode(&r);
       },
       false, 0x4144, tp::SetGroupMsgModeRequest::default_instance(),
       [](uint64_t band) { return Ids(band, "msg_mode: 1"); }, "RecvMsg_SetGroupMsgModeResponse", &ExpectOk},
      {"talk mode",
       [](IKorvoCommon& k, uint64_t band) {
         SetGroupTalkModeRequest_s r{};
         r.user_id = kAlice;
         r.group_id = band;
         r.talk_mode = 1;
         return k.SetGroupTalkMode(&r);
       },
       false, 0x4145, tp::SetGroupTalkModeRequest::default_instance(),
       [](uint64_t band) { return Ids(band, "talk_mode: 1"); }, "RecvMsg_SetGroupTalkModeResponse", &ExpectOk},
      {"the options",
       [](IKorvoCommon& k, uint64_t band) {
         GetGroupOptionRequest_s r{};
         r.user_id = kAlice;
         r.group_id = band;
         return k.GetGroupOption(&r);
       },
       false, 0x4148, tp::GetGroupOptionRequest::default_instance(), [](uint64_t band) { return Ids(band, ""); },
       "RecvMsg_GetGroupOptionReqsponse",
       [](const RecordedCall& call, uint64_t band) {
         // The three values of 1 come from three separate earlier cases: the consent setting, the
         // message mode and the talk mode.
         const auto& r = call.As<GroupOption_s>();
         EXPECT_EQ(+r.code, 0u);
         EXPECT_EQ(+r.group_id, band);
         EXPECT_EQ(+r.verify_type, 1u);
         EXPECT_EQ(+r.msg_mode, 1);
         EXPECT_EQ(+r.talk_mode, 1);
       }},
      {"invite Dave",
       [](IKorvoCommon& k, uint64_t band) {
         // This record holds a pointer to the ids and not an array at its end, so no byte block is
         // needed. Static storage keeps the ids valid after the lambda has returned.
         static const uint64_t invited[] = {kDave};
         InviteJoinGroupRequest_s r{};
         r.admin_id = kAlice;
         r.group_id = band;
         r.user_id = invited;
         r.user_count = 1;
         return k.InviteJoinGroup(&r);
       },
       false, 0x4151, tp::InviteJoinGroupRequest::default_instance(),
       [](uint64_t band) { return "admin_id: 10001 group_id: " + std::to_string(band) + " user_id: 10004"; },
       "OnInviteJoinGroupResponse", &ExpectOk},
      {"ask to join a group that needs consent",
       [](IKorvoCommon& k, uint64_t band) {
         JoinGroupVerifyRequest_s r{};
         // band + 1 is Bob's group that needs consent. Alice is not a member there, so her request
         // is left pending instead of admitting her.
         r.group_id = band + 1;
         r.user_id = kAlice;
         r.verify_type = 1;
         Put(r.verify_msg, "me too");
         return k.JoinGroupVerify(&r);
       },
       false, 0x414B, tp::JoinGroupVerifyRequest::default_instance(),
       [](uint64_t band) { return Ids(band + 1, "verify_type: 1 verify_msg: 'me too' group_manager_id: 0"); },
       "RecvMsg_JoinGroupVerifyResponse",
       [](const RecordedCall& call, uint64_t) {
         EXPECT_EQ(call.As<Result_t>().code, 1);  // waits for a manager's consent
         EXPECT_STREQ(call.As<Result_t>().text, "等待管理员审核");
       }},
      {"confirm nobody waiting: refused",
       [](IKorvoCommon& k, uint64_t band) {
         JoinGroupConfirmRequest_s r{};
         r.user_id = kAlice;
         // Dave was invited earlier but never asked to join, so there is no request of his to
         // confirm. The refusal must reach the same slot as a success would, with its own code in
         // the record.
         r.group_user_id = kDave;
         r.group_id = band;
         return k.JoinGroupConfirm(&r);
       },
       false, 0x414C, tp::JoinGroupConfirmRequest::default_instance(),
       [](uint64_t band) {
         return "result { code: 0 msg: '' } user_id: 10001 group_user_id: 10004 group_id: " + std::to_string(band);
       },
       "RecvMsg_JoinGroupConfirmReqsponse",
       [](const RecordedCall& call, uint64_t) {
         EXPECT_EQ(call.As<Result_t>().code, 404);
         EXPECT_STREQ(call.As<Result_t>().text, "unknow error");
       }},
      {"join an open group",
       [](IKorvoCommon& k, uint64_t band) {
         JoinGroupRequest_s r{};
         r.group_id = band + 2;
         r.user_id = kAlice;
         return k.JoinGroup(&r);
       },
       false, 0x4121, tp::JoinGroupRequest::default_instance(), [](uint64_t band) { return Ids(band + 2, ""); },
       "RecvMsg_JoinGroupResponse",
       [](const RecordedCall& call, uint64_t band) {
         EXPECT_EQ(+call.As<JoinGroupResponse_s>().group_id, band + 2);
         EXPECT_EQ(+call.As<JoinGroupResponse_s>().user_id, kAlice);
         EXPECT_EQ(+call.As<JoinGroupResponse_s>().verify_type, 1);  // joined at once
       }},
      {"leave it again",
       [](IKorvoCommon& k, uint64_t band) {
         // Depends on the case before it, which made Alice a member of the open group.
         ExitGroupRequest_s r{};
         r.group_id = band + 2;
         r.user_id = kAlice;
         return k.ExitGroup(&r);
       },
       false, 0x4122, tp::ExitGroupRequest::default_instance(), [](uint64_t band) { return Ids(band + 2, ""); },
       "RecvMsg_QuitGroupResponse",
       [](const RecordedCall& call, uint64_t band) {
         EXPECT_EQ(+call.As<QuitGroupResponse_s>().group_id, band + 2);
         EXPECT_EQ(+call.As<QuitGroupResponse_s>().code, 0);
       }},
      {"subscribe a room's group",
       [](IKorvoCommon& k, uint64_t) {
         std::vector<char> block(sizeof(InterestGroupIdRequest_s) + sizeof(GroupId_s));
         auto& r = *reinterpret_cast<InterestGroupIdRequest_s*>(block.data());
         r.user_id = kAlice;
         r.group_count = 1;
         // Group number 900 with type 1, which goes out as COMPERE_GROUP_TYPE. The unsubscribe
         // case below repeats the same pair, so it ends exactly this subscription.
         r.groupid_list[0] = {900, 1};
         return k.RegisterInterestGroupId(&r);
       },
       true, 0x4211, mts::RegisterInterestGroupIdRequest::default_instance(),
       [](uint64_t) { return "user_id: 10001 groupid_list { number: 900 type: COMPERE_GROUP_TYPE }"; },
       "RecvMsg_RegisterInterestGroupIdResponse", &ExpectOk},
      {"unsubscribe it",
       [](IKorvoCommon& k, uint64_t) {
         std::vector<char> block(sizeof(InterestGroupIdRequest_s) + sizeof(GroupId_s));
         auto& r = *reinterpret_cast<InterestGroupIdRequest_s*>(block.data());
         r.user_id = kAlice;
         r.group_count = 1;
         r.groupid_list[0] = {900, 1};
         return k.UnRegisterInterestGroupId(&r);
       },
       true, 0x4212, mts::UnRegisterInterestGroupIdRequest::default_instance(),
       [](uint64_t) { return "user_id: 10001 groupid_list { number: 900 type: COMPERE_GROUP_TYPE }"; },
       "RecvMsg_UnRegisterInterestGroupIdResponse", &ExpectOk},
      {"dissolve the group",
       [](IKorvoCommon& k, uint64_t band) {
         // Must stay the last entry that uses the band, because the group no longer exists
         // afterwards.
         DeleteGroupRequest_s r{};
         r.user_id = kAlice;
         r.group_id = band;
         return k.DeleteGroup(&r);
       },
       false, 0x4127, tp::DeleteGroupRequest::default_instance(), [](uint64_t band) { return Ids(band, ""); },
       "RecvMsg_DropGroupReqsponse",
       [](const RecordedCall& call, uint64_t) {
         EXPECT_EQ(+call.As<DropGroupResponse_s>().code, 0);
         EXPECT_STREQ(call.As<DropGroupResponse_s>().msg, "ok");
       }},
  };
}

TEST_F(GroupEndToEnd, EveryGroupRequestGoesOutAndIsAnswered) {
  // The two groups must be created in this order and before anything else adds one, since the
  // cases address them as band + 1 and band + 2. The create case adds its group later and so does
  // not disturb them.
  devserver::AddChatGroup(service.directory(), kBob, "Bob's closed", {},
                          devserver::kJoinWithConsent);                  // band + 1
  devserver::AddChatGroup(service.directory(), kBob, "Bob's open", {});  // band + 2
  SignBothIn();
  for (const RequestCase& c : RequestCases()) {
    SCOPED_TRACE(c.name);
    const int cseq = c.send(*korvo, band);
    ExpectAnswer(c.slot, cseq, [&](const RecordedCall& call) { c.check(call, band); });
    // The two servers have different types, so one branch is cast to the common base class to give
    // the conditional a single type. The frame is then looked up at the server the case names,
    // which proves that the request went to the right one.
    devserver::SignallingServer& server =
        c.to_mts ? static_cast<devserver::SignallingServer&>(service.mts()) : service.tas();
    const ReceivedFrame sent = Received(server, c.cmd, static_cast<uint32_t>(cseq));
    // New() hands over ownership of the message, hence the unique_ptr.
    std::unique_ptr<google::protobuf::Message> body(c.type.New());
    ASSERT_TRUE(body->ParseFromString(sent.frame.body));
    std::unique_ptr<google::protobuf::Message> expected(c.type.New());
    ASSERT_TRUE(google::protobuf::TextFormat::ParseFromString(c.expected(band), expected.get()));
    // Compares whole messages, so a field that is missing, extra or set by mistake fails the case,
    // and the text of the message actually sent is printed.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*body, *expected)) << body->ShortDebugString();
  }
}

// What the members hear of the changes above, and an invitation Bob sends.
TEST_F(GroupEndToEnd, GroupChangesReachTheMembersAsEvents) {
  SignBothIn();
  UpdateGroupNoticeRequest_s notice{};
  notice.user_id = kAlice;
  notice.group_id = band;
  Put(notice.notice, "Rehearsal at eight");
  // The number is not needed, because the answer is covered by the request table. Here it is the
  // event that counts, and Alice must receive it too although she made the change herself.
  korvo->UpdateGroupNotice(&notice);
  ExpectCall("RecvMsg_UpdateGroupNoticeNotify", [&](const RecordedCall& call) {
    const auto& r = call.As<UpdateGroupNoticeNotify_s>();
    EXPECT_EQ(+r.user_id, kAlice);
    EXPECT_EQ(+r.group_id, band);
    EXPECT_STREQ(r.notice, "Rehearsal at eight");
  });
  EXPECT_TRUE(bob->WaitForPush([](const WireFrame& f) {
    return f.cmd == vycmd::kDownlinkGroupMessage &&
           Parsed<mts::DownlinkGroupMessageRequest>(f.body).message_type() == 1009;
  }));

  // The band cannot be used for this, since Alice already belongs to it. The new group has Bob as
  // owner and no other members, so he may invite and she can still join.
  const uint64_t bobs = devserver::AddChatGroup(service.directory(), kBob, "Bob's", {});
  tp::InviteJoinGroupRequest invitation;
  invitation.set_admin_id(kBob);
  invitation.set_group_id(bobs);
  invitation.add_user_id(kAlice);
  ASSERT_EQ(bob->Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kInviteJoinGroup, invitation)->status,
            200);
  ExpectCall("OnInviteJoinGroupRequest", [&](const RecordedCall& call) {
    EXPECT_EQ(+call.As<InviteJoinGroupInfo>().admin_id, kBob);
    EXPECT_EQ(+call.As<InviteJoinGroupInfo>().group_id, bobs);
  });
  // The reply names the inviter and the group from the invitation, and Alice as the one who
  // answers. Accepting it makes her a member, which the join event afterwards confirms.
  InviteJoinGroupReply_s accept{};
  accept.admin_id = kBob;
  accept.group_id = bobs;
  accept.user_id = kAlice;
  accept.reply_code = 1;  // accepted
  ExpectAnswer("OnInviteJoinGroupReplyResponse", korvo->InviteJoinGroupReply(&accept), &ExpectOkResult);
  ExpectCall("RecvMsg_JoinGroupNotify", [&](const RecordedCall& call) {
    EXPECT_EQ(+call.As<GroupMemberEvent_s>().group_id, bobs);
    EXPECT_EQ(+call.As<GroupMemberEvent_s>().user_id, kAlice);
  });
}

// ---------------------------------------------------------------------------------------------
// Group pushes of every kind the service sends.

struct PushCase {
  // Decides which callback the library calls and how it reads the body.
  uint32_t message_type;
  // The raw body: plain text for some types, serialized protobuf for others, or nothing at all.
  std::string message;
  const char* slot;
  std::function<void(const RecordedCall&)> check;
};

// In each case the check looks for a value that can only have come from this push. The quit event,
// type 1002, has an empty body, so its user has to be taken from the sender of the push, which is
// Bob.
std::vector<PushCase> PushCases() {
  return {
      {0, "chat", "RecvMsg_RecvGroupMsg",
       [](const RecordedCall& call) { EXPECT_STREQ(call.As<GroupChatMessage_s>().message, "chat"); }},
      {1002, "", "RecvMsg_QuitGroupNotify",
       [](const RecordedCall& call) { EXPECT_EQ(+call.As<GroupMemberEvent_s>().user_id, kBob); }},
      {1003, Text<umsProtocol::NotifyKickoutGroupUserRequest>("admin_user_id: 10002 group_user_id: 10003"),
       "RecvMsg_KickoutGroupMemberNotify",
       [](const RecordedCall& call) { EXPECT_EQ(+call.As<KickoutGroupMemberNotify_s>().group_user_id, kCarol); }},
      {1005, Text<umsProtocol::NotifyDeleteGroupRequest>("super_admin_user_id: 10002"), "RecvMsg_DropGroupNotify",
       [](const RecordedCall& call) { EXPECT_EQ(+call.As<DropGroupNotify_s>().super_admin_user_id, kBob); }},
      {3001, "2", "RecvMsg_GroupUserStateNotify",
       [](const RecordedCall& call) { EXPECT_EQ(+call.As<GroupUserStateNotify_s>().state, 2); }},
      {3002, "maintenance tonight", "RecvMsg_GroupPushNotify",
       [](const RecordedCall& call) { EXPECT_STREQ(call.As<PushNotify_s>().content, "maintenance tonight"); }},
      {2001, Text<roomserver::online_user_count>("_channel_id: 900 _user_count: 57"), "OnNotifyOnlineUserCount",
       [](const RecordedCall& call) {
         EXPECT_EQ(+call.As<OnlineUserCountNotify_s>().group_id, 900u);
         EXPECT_EQ(+call.As<OnlineUserCountNotify_s>().from_user_id, kBob);
         EXPECT_EQ(+call.As<OnlineUserCountNotify_s>().user_count, 57u);
       }},
      {2027, Text<roomserver::free_audio_response>("_result: 0 _channel_id: 900 _user_ids: 5 _user_ids: 6"),
       "OnNotifyVoiceUserChanged",
       [](const RecordedCall& call) {
         ASSERT_EQ(+call.As<VoiceUserChangedNotify_s>().user_ids_count, 2u);
         EXPECT_EQ(+call.As<VoiceUserChangedNotify_s>().user_ids[1], 6u);
       }},
      {2201, Text<roomserver::mp_start_live_notify>("_channelId: 900 _anchorId: 10002"), "onStartLiveNotify",
       [](const RecordedCall& call) { EXPECT_EQ(+call.As<StartLiveNotify>().anchorId, kBob); }},
      {4001,
       Text<rpsProtocol::SendRedPackNotify>(
           "red_pack { sender { user_id: 10002 } pack_id: 'P1' send_time: 1 wishing: 'luck' status: 1 } "
           "total_money: 8.8"),
       "OnSendRedPackNotify",
       [](const RecordedCall& call) {
         EXPECT_STREQ(call.As<SendRedPackNotify_t>().red_pack.pack_id, "P1");
         // 8.8 has no exact binary form, so plain equality holds only if the amount stays a double
         // all the way and is not narrowed to float. The 1.5 in the next case would survive such a
         // narrowing.
         EXPECT_EQ(+call.As<SendRedPackNotify_t>().total_money, 8.8);
       }},
      {4002,
       Text<rpsProtocol::OpenRedPackNotify>(
           "sender { user_id: 10002 } best_fortunes { receiver { user_id: 10001 } receive_time: 2 money: 1.5 "
           "best_flag: true }"),
       "OnOpenRedPackNotify",
       [](const RecordedCall& call) {
         ASSERT_EQ(+call.As<OpenRedPackNotify_t>().best_fortunes_count, 1u);
         EXPECT_EQ(+call.As<OpenRedPackNotify_t>().best_fortunes[0].money, 1.5);
       }},
      {2015, "", "OnNotifyMessageError",
       [](const RecordedCall& call) {
         // The values are the group number, the sender and the message type, so the application
         // can tell which push was dropped. The extra parentheses keep the macro from splitting
         // the braced list at its commas.
         EXPECT_EQ(call.values, (std::vector<int64_t>{900, kBob, 2015}));
         EXPECT_EQ(call.texts, (std::vector<std::string>{"do not find notify handler"}));
       }},
      {2009, "", "OnNotifyMessageError",
       [](const RecordedCall& call) {
         // The body is empty as in the case above, but the reported reason differs: type 2009 is
         // known and its body cannot be read, while for type 2015 there is no handler.
         EXPECT_EQ(call.values, (std::vector<int64_t>{900, kBob, 2009}));
         EXPECT_EQ(call.texts, (std::vector<std::string>{"can not parse notify message"}));
       }},
  };
}

TEST_F(GroupEndToEnd, EveryKindOfGroupPushReachesItsCallback) {
  SignAliceIn();
  // Two cases share the error slot, so the second must wait for the second call, or it would check
  // the first one again. The other slots occur once in the table; a new case that reuses one needs
  // the same treatment.
  size_t errors = 0;
  for (const PushCase& c : PushCases()) {
    SCOPED_TRACE(c.message_type);
    devserver::InjectedGroupMessage push;
    push.group_number = 900;
    push.group_type = 1;
    push.from_user_id = kBob;
    push.message_type = c.message_type;
    push.message = c.message;
    // The push is addressed to Alice directly, so no subscription to group 900 is needed. The
    // result is the number of users reached, which must be 1, and her sign-in has to come first
    // for that.
    ASSERT_EQ(devserver::InjectGroupMessageTo(service.directory(), kAlice, push), 1u);
    const size_t count = std::string(c.slot) == "OnNotifyMessageError" ? ++errors : 1;
    ExpectCall(c.slot, c.check, count);
  }
  // The general callback must have fired once for each of the 13 pushes, including the two that
  // end in an error.
  EXPECT_EQ(notify.Count("OnNotifyMessageRecv"), PushCases().size());
}

// A room event reaches every subscriber of the room's group, and the console pushes it by name.
TEST_F(GroupEndToEnd, ConsolePushesReachTheSubscribers) {
  SignAliceIn();
  std::vector<char> block(sizeof(InterestGroupIdRequest_s) + sizeof(GroupId_s));
  auto& subscribe = *reinterpret_cast<InterestGroupIdRequest_s*>(block.data());
  subscribe.user_id = kAlice;
  subscribe.group_count = 1;
  subscribe.groupid_list[0] = {900, 1};
  // The push below reaches only subscribers, so the subscription has to be confirmed first.
  // Otherwise the command could run too early and report no user.
  ExpectAnswer("RecvMsg_RegisterInterestGroupIdResponse", korvo->RegisterInterestGroupId(&subscribe), &ExpectOkResult);
  // The command gives the group, the message type and the sender, then the name of a protobuf
  // message with its fields as text. The callback must show 900, 7 and 3, taken from the group,
  // the sender and the body.
  EXPECT_EQ(devserver::RunPushCommand(service,
                                      "push 900 2001 7 roomserver.online_user_count _channel_id: 900 _user_count: 3"),
            "pushed to 1 user(s)");
  ExpectCall("OnNotifyOnlineUserCount", [](const RecordedCall& call) {
    EXPECT_EQ(+call.As<OnlineUserCountNotify_s>().group_id, 900u);
    EXPECT_EQ(+call.As<OnlineUserCountNotify_s>().from_user_id, 7u);
    EXPECT_EQ(+call.As<OnlineUserCountNotify_s>().user_count, 3u);
  });
  // With the word text in place of a message name, the rest of the line is the body itself, spaces
  // included.
  EXPECT_EQ(devserver::RunPushCommand(service, "push 900 3002 7 text hello there"), "pushed to 1 user(s)");
  ExpectCall("RecvMsg_GroupPushNotify",
             [](const RecordedCall& call) { EXPECT_STREQ(call.As<PushNotify_s>().content, "hello there"); });
}

}  // namespace
