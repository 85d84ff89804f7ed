// The stand-in signalling servers seen from raw client connections: what a request gets before
// the sign-in, with a broken body, about another user or without a handler; the sign-in and its
// hand-off; the token the transfer server accepts until a kick; friends asked, confirmed and
// removed between two signed-in users, each hearing of it; online states of signed-in and
// signed-out users; subscriptions kept while connected;
// a stream that breaks the frame rules drops its connection; answers switched by command name;
// requests to join a group with a text; a room's audience pages; the microphone queue.

#include "signalling/signalling_stand_in.h"

#include <arpa/inet.h>
#include <google/protobuf/message_lite.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "commands/command_table.h"
#include "peer/wire_frame.h"
#include "roomserver.pb.h"
#include "signalling/answer_switches.h"
#include "signalling/demo_users.h"
#include "signalling/features/chat_groups.h"
#include "signalling/features/push_injection.h"
#include "signalling/features/room_hall.h"
#include "terminal_protocol.pb.h"

namespace {

using devserver::WireFrame;
namespace tp = TerminalProtocol;

constexpr uint64_t kAlice = devserver::kDemoAlice.user_id;
constexpr uint64_t kBob = devserver::kDemoBob.user_id;
constexpr uint64_t kCarol = devserver::kDemoCarol.user_id;
constexpr uint16_t kNoSuchCommand = 0x41F0;  // a number the command table has no row for

// One client connection, blocking with a time-out.
class Client {
 public:
  explicit Client(int port) : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    if (::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      throw std::runtime_error("cannot connect");
    }
  }
  ~Client() { ::close(fd_); }

  // MSG_NOSIGNAL turns a write to a connection the server has closed into an error; otherwise
  // SIGPIPE would end the whole test program.
  void SendRaw(const std::string& bytes) { ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL); }

  // A request (mode 1) under the next sequence number; returns that number.
  uint32_t Request(uint16_t cmd, const google::protobuf::MessageLite& body) {
    // The partial form does not insist on required fields, so a test can send a message it has
    // filled only in part.
    return Request(cmd, body.SerializePartialAsString());
  }
  uint32_t Request(uint16_t cmd, const std::string& body) {
    // The counter is raised first, so a connection's first request has number 1 and 0 is never
    // used for one.
    SendRaw(devserver::EncodeWireFrame(WireFrame{1, cmd, 4, 0, ++cseq_, body}));
    return cseq_;
  }

  // The next frame of cmd, skipping others; nothing after 5 s or when the server closed.
  std::optional<WireFrame> NextOf(uint16_t cmd) {
    for (;;) {
      // One read can bring several frames, so those already in the reader are used up before the
      // socket is waited on. Frames of other commands are dropped for good: a test has to ask for
      // what it expects in the order in which it arrives on this connection.
      while (auto frame = reader_.Next()) {
        if (frame->cmd == cmd) return frame;
      }
      if (!Read()) return std::nullopt;
    }
  }
  // The status of the answer to a request.
  uint16_t StatusOf(uint16_t cmd, uint32_t cseq) {
    for (;;) {
      std::optional<WireFrame> frame = NextOf(cmd);
      // 0 stands for no answer at all, which no expected status equals.
      if (!frame) return 0;
      // A push can carry the same command as the request, so both the answer mode and the sequence
      // number must fit. Pushes of this command that come before the answer are lost to later
      // calls.
      if (frame->mode == 2 && frame->cseq == cseq) return frame->status;
    }
  }
  // True when the server closed the connection within 5 s.
  bool Closed() {
    // Whatever still arrives is read and ignored. Read returns false for a time-out as well as for
    // a close, so the loop's end alone proves nothing and closed_ decides.
    while (Read()) {
    }
    return closed_;
  }

 private:
  bool Read() {
    pollfd p{fd_, POLLIN, 0};
    // The time-out counts for one read, so each piece of data that arrives starts a new wait of 5
    // seconds.
    if (::poll(&p, 1, 5000) <= 0) return false;
    char buffer[4096];
    const long got = ::recv(fd_, buffer, sizeof buffer, 0);
    // 0 is an orderly close and a negative result an error such as a reset; both count as closed.
    if (got <= 0) {
      closed_ = true;
      return false;
    }
    // A read may end in the middle of a frame; the reader holds the piece until the next read
    // brings the rest.
    reader_.Feed(buffer, static_cast<size_t>(got));
    return true;
  }

  int fd_;
  uint32_t cseq_ = 0;
  devserver::WireFrameReader reader_;
  bool closed_ = false;
};

template <typename Message>
Message Body(const WireFrame& frame) {
  Message message;
  // A body that does not parse marks the test as failed but does not stop it; the caller goes on
  // with whatever fields were read.
  EXPECT_TRUE(message.ParseFromString(frame.body));
  return message;
}

// Each test gets a fixture of its own, so tokens, friendships, groups and switched answers do not
// carry over from one test to the next. The servers pick free ports, which the tests read back
// through tas().port() and mts().port().
class StandIn : public testing::Test {
 protected:
  StandIn() {
    devserver::AddDemoUser(service.directory(), devserver::kDemoAlice);  // takes anyone as a friend
    devserver::AddDemoUser(service.directory(), devserver::kDemoBob);    // confirms each friend
    service.Start();
  }

  // Signs in at the terminal access server in online_state, by default with the demo user's
  // digest; the answer.
  static tp::LoginResponse SignIn(Client& client, const std::string& login_name, uint32_t online_state = 1,
                                  std::string digest = "") {
    for (const devserver::DemoUser& user : devserver::kDemoUsers) {
      if (digest.empty() && login_name == user.account) digest = user.password_digest;
    }
    // A login name that is no demo account gets Alice's digest. That is right for signing in with
    // her number, and for an unknown name it leaves the name as the only thing wrong.
    if (digest.empty()) digest = devserver::kDemoAlice.password_digest;
    tp::LoginRequest request;
    request.set_login_name(login_name);
    request.set_password(digest);
    request.set_online_state(online_state);
    request.set_terminal_type(6);
    const uint32_t cseq = client.Request(vycmd::kLogin, request);
    for (;;) {
      std::optional<WireFrame> answer = client.NextOf(vycmd::kLogin);
      if (!answer) return tp::LoginResponse();
      // The sequence number ties the answer to this sign-in when one connection tries several
      // times.
      if (answer->cseq == cseq) return Body<tp::LoginResponse>(*answer);
    }
  }

  static uint16_t SignInAtTransfer(Client& client, uint64_t user_id, const std::string& token) {
    vy_mts::LoginRequest request;
    request.set_user_id(user_id);
    request.set_dev_type(6);
    request.set_token(token);
    // The transfer server tells the outcome by the frame's status, 200 or 401, while the terminal
    // access server puts it into the result code of the body.
    return client.StatusOf(vycmd::kMtsLogin, client.Request(vycmd::kMtsLogin, request));
  }

  devserver::SignallingStandIn service;
};

// One command is sent through each rule in turn: 401 before the sign-in, 400 for a body that
// cannot be parsed, 403 for another user's list, and 200 for her own. The same connection serves
// throughout, which shows that a refused request does not end it.
TEST_F(StandIn, RequestsAreAnsweredByTheRulesOfTheServer) {
  Client client(service.tas().port());
  tp::GetFriendListRequest mine;
  mine.set_user_id(kAlice);
  EXPECT_EQ(client.StatusOf(vycmd::kGetFriendList, client.Request(vycmd::kGetFriendList, mine)),
            401);  // not signed in
  // The connection is still not signed in, yet the answer is 404 and not 401: a missing handler is
  // settled before the sign-in is asked about.
  EXPECT_EQ(client.StatusOf(kNoSuchCommand, client.Request(kNoSuchCommand, std::string())), 404);

  ASSERT_EQ(SignIn(client, "alice").result().code(), 0u);
  // The literal is in two parts because a and b are hexadecimal digits: written together, "\x05ab"
  // would be read as one long escape.
  const std::string cut_short(
      "\x0a\x05"
      "ab",
      4);  // a field of 5 bytes with 2 of them present
  EXPECT_EQ(client.StatusOf(vycmd::kGetFriendList, client.Request(vycmd::kGetFriendList, cut_short)), 400);
  tp::GetFriendListRequest theirs;
  theirs.set_user_id(kBob);
  EXPECT_EQ(client.StatusOf(vycmd::kGetFriendList, client.Request(vycmd::kGetFriendList, theirs)), 403);
  EXPECT_EQ(client.StatusOf(vycmd::kGetFriendList, client.Request(vycmd::kGetFriendList, mine)), 200);

  // These bytes cannot begin a frame, so there is no request to answer. The server closes the
  // connection and records the reader's reason behind its own name.
  client.SendRaw(std::string(24, 'x'));
  EXPECT_TRUE(client.Closed());
  EXPECT_EQ(service.tas().codec_errors(), (std::vector<std::string>{"TAS: bad magic"}));
}

// Follows one token from the sign-in that issues it, through the transfer server that accepts it,
// to the kick that ends it. Both servers look at the same directory entry, so no message between
// them is needed.
TEST_F(StandIn, SignInHandsOnToTheTransferServerWhoseTokenHoldsUntilAKick) {
  Client tas(service.tas().port());
  // A wrong digest and an unknown account give the same code, and the connection stays usable for
  // the next try.
  EXPECT_EQ(SignIn(tas, "alice", 1, "ffffffffffffffffffffffffffffffff").result().code(),
            devserver::kLoginWrongPassword);
  EXPECT_EQ(SignIn(tas, "nobody").result().code(), devserver::kLoginWrongPassword);
  const tp::LoginResponse answer =
      SignIn(tas, std::to_string(devserver::kDemoAlice.vy_number));  // the number in place of the account
  ASSERT_EQ(answer.result().code(), 0u);
  EXPECT_EQ(answer.user_id(), kAlice);
  EXPECT_EQ(answer.mts_ip(), "127.0.0.1");
  // The transfer server was given port 0, so this shows that the port it really got was stored
  // before the sign-in.
  EXPECT_EQ(answer.mts_port(), static_cast<uint32_t>(service.mts().port()));

  Client mts(service.mts().port());
  EXPECT_EQ(SignInAtTransfer(mts, kAlice, "not the token"), 401);
  // A refused token leaves the connection open, so the right one can follow on it.
  EXPECT_EQ(SignInAtTransfer(mts, kAlice, answer.token()), 200);

  // The default code 1 clears the token. The address is only carried in the push for the client to
  // show, so nothing has to listen there. A result other than 0 means that Alice had a connection
  // to write to.
  ASSERT_NE(service.tas().Kick(kAlice, "10.0.0.2", 7000), 0u);
  const std::optional<WireFrame> kick = tas.NextOf(vycmd::kKickOffline);
  ASSERT_TRUE(kick);
  // Mode 1 marks a request of the server, as opposed to an answer to something Alice sent.
  EXPECT_EQ(kick->mode, 1);
  EXPECT_EQ(Body<tp::KickUserOffline>(*kick).ip(), "10.0.0.2");
  // A fresh connection shows that the token itself is refused, whatever the earlier connection may
  // still do.
  Client again(service.mts().port());
  EXPECT_EQ(SignInAtTransfer(again, kAlice, answer.token()), 401);
}

// The second sign-in finds the account connected elsewhere, so it clears the stored token and
// pushes the kick to the first connection before it takes a token for itself.
TEST_F(StandIn, ASecondSignInOfOneAccountKicksTheFirstWithCodeOne) {
  Client first(service.tas().port());
  Client second(service.tas().port());
  const tp::LoginResponse before = SignIn(first, "alice");
  ASSERT_EQ(before.result().code(), 0u);
  const tp::LoginResponse after = SignIn(second, "alice");
  ASSERT_EQ(after.result().code(), 0u);

  // The push was written before the second sign-in was answered, so it is already on its way when
  // the test asks for it.
  const std::optional<WireFrame> kick = first.NextOf(vycmd::kKickOffline);
  ASSERT_TRUE(kick);
  EXPECT_EQ(Body<tp::KickUserOffline>(*kick).result().code(), devserver::kKickSignedInElsewhere);
  // Without the clearing, the second sign-in would have been handed the token still stored, and
  // both would be equal.
  EXPECT_NE(after.token(), before.token());
  Client mts(service.mts().port());
  // The directory keeps one token for a user, so the newer one replaces the older at the transfer
  // server too.
  EXPECT_EQ(SignInAtTransfer(mts, kAlice, before.token()), 401);
  EXPECT_EQ(SignInAtTransfer(mts, kAlice, after.token()), 200);
}

// Runs a friendship from request to removal. Alice asks, Bob decides, and each step is checked
// from both ends: the answer to the one who acts and the push to the other. Later steps need the
// earlier ones, since states and removals are pushed to friends only.
TEST_F(StandIn, FriendsAskedConfirmedAndRemovedHearOfIt) {
  Client alice(service.tas().port());
  Client bob(service.tas().port());
  ASSERT_EQ(SignIn(alice, "alice").result().code(), 0u);
  ASSERT_EQ(SignIn(bob, "bob").result().code(), 0u);

  tp::AddFriendRequest add;
  add.set_user_id(kAlice);
  add.set_friend_id(kBob);
  // This request only asks how Bob takes new friends. As he wants to confirm each one, a second
  // request with a text has to follow.
  alice.Request(vycmd::kAddFriend, add);
  EXPECT_EQ(Body<tp::AddFriendResponse>(*alice.NextOf(vycmd::kAddFriend)).verify_type(),
            devserver::kVerificationNeeded);
  tp::AddFriendVerifyRequest ask;
  ask.set_user_id(kAlice);
  ask.set_friend_id(kBob);
  ask.set_type(1);
  ask.set_verify_msg("hi bob");
  alice.Request(vycmd::kAddFriendVerify, ask);
  EXPECT_EQ(Body<tp::AddFriendVerifyResponse>(*alice.NextOf(vycmd::kAddFriendVerify)).is_allow(),
            devserver::kVerifyWaiting);
  // Bob has sent nothing with this command, so the frame he gets is the push that carries Alice's
  // request on to him.
  const std::optional<WireFrame> asked = bob.NextOf(vycmd::kAddFriendVerify);
  ASSERT_TRUE(asked);
  EXPECT_EQ(Body<tp::AddFriendVerifyRequest>(*asked).verify_msg(), "hi bob");

  tp::AddFriendConfirmRequest confirm;
  confirm.mutable_result()->set_code(devserver::kFriendAccepted);
  confirm.mutable_result()->set_msg("welcome");
  confirm.set_user_id(kBob);
  confirm.set_friend_id(kAlice);
  // Here the ids are seen from Bob: he is the user who decides, and Alice is the friend he decides
  // about.
  EXPECT_EQ(bob.StatusOf(vycmd::kAddFriendConfirm, bob.Request(vycmd::kAddFriendConfirm, confirm)), 200);
  EXPECT_EQ(bob.StatusOf(vycmd::kAddFriendConfirm, bob.Request(vycmd::kAddFriendConfirm, confirm)),
            404);  // nothing waits any more
  const std::optional<WireFrame> added = alice.NextOf(vycmd::kAddFriendNotify);
  ASSERT_TRUE(added);
  EXPECT_EQ(Body<tp::AddFriendNotify>(*added).result().code(), devserver::kFriendAccepted);
  EXPECT_EQ(Body<tp::AddFriendNotify>(*added).result().msg(), "welcome");
  EXPECT_EQ(Body<tp::AddFriendNotify>(*added).user_id(), kAlice);  // the one told
  EXPECT_EQ(Body<tp::AddFriendNotify>(*added).friend_id(), kBob);  // the one who decided

  tp::ChangeOnlineStateRequest state;
  state.set_user_id(kAlice);
  state.set_terminal_type(6);
  state.set_online_state(3);
  alice.Request(vycmd::kChangeOnlineState, state);
  // The two were not friends when they signed in, so no push about a sign-in can be waiting here
  // in place of this change.
  const std::optional<WireFrame> changed = bob.NextOf(vycmd::kFriendOnlineState);
  ASSERT_TRUE(changed);
  EXPECT_EQ(Body<tp::FriendOnlineStateNotify>(*changed).online_state(), 3u);

  tp::DeleteFriendRequest remove;
  remove.set_user_id(kAlice);
  remove.set_friend_id(kBob);
  EXPECT_EQ(alice.StatusOf(vycmd::kDeleteFriend, alice.Request(vycmd::kDeleteFriend, remove)), 200);
  const std::optional<WireFrame> removed = bob.NextOf(vycmd::kDeleteFriend);
  ASSERT_TRUE(removed);
  // The command of the removal is also that of the notice; mode 1 shows that Bob is being told and
  // not answered.
  EXPECT_EQ(removed->mode, 1);
  EXPECT_EQ(Body<tp::DeleteFriendNotify>(*removed).user_id(), kAlice);
  // The server's thread uses the same data, so even a test reads it under With. Only Alice asked
  // for the removal, and Bob's side of the link must be gone as well.
  const bool friends = service.directory().With(
      [](devserver::DirectoryData& data) { return data.Find(kBob)->friends.count(kAlice) != 0; });
  EXPECT_FALSE(friends);
}

// A signed-in user is reported in the state she chose with the transfer server's address; one
// who is not signed in is reported offline without an address, and her friends hear of both.
TEST_F(StandIn, OnlineStatesCarryTheChosenStateAndAddressAndSignedOutUsersAreOffline) {
  devserver::AddDemoUser(service.directory(), devserver::kDemoCarol);
  // Linked directly, since asking and confirming is not what this test is about. Carol stays
  // without friends, so her coming and going sends Alice nothing.
  service.directory().MakeFriends(kAlice, kBob);
  const std::string transfer_host = "127.0.0.1";
  const uint32_t transfer_port = static_cast<uint32_t>(service.mts().port());
  Client alice(service.tas().port());
  // Held by pointer so that Bob's connection can be closed in the middle of the test.
  auto bob = std::make_unique<Client>(service.tas().port());
  // Alice has to be signed in first, or there would be no connection to push Bob's sign-in to.
  ASSERT_EQ(SignIn(alice, "alice", 0).result().code(), 0u);
  ASSERT_EQ(SignIn(*bob, "bob", 1).result().code(), 0u);
  const std::optional<WireFrame> bob_in = alice.NextOf(vycmd::kFriendOnlineState);
  ASSERT_TRUE(bob_in);
  EXPECT_EQ(Body<tp::FriendOnlineStateNotify>(*bob_in).user_id(), kBob);
  EXPECT_EQ(Body<tp::FriendOnlineStateNotify>(*bob_in).online_state(), 1u);
  EXPECT_EQ(Body<tp::FriendOnlineStateNotify>(*bob_in).mts_ip(), transfer_host);
  {
    // The inner block ends Carol's connection: the destructor closes the socket.
    Client carol(service.tas().port());
    ASSERT_EQ(SignIn(carol, "carol", 2).result().code(), 0u);
  }
  // The server notices the close on its own thread; asked at once, it might still report Carol as
  // signed in.
  ASSERT_TRUE(service.tas().WaitForOpenConnections(2));  // Carol has signed out

  tp::GetUserOnlineStateRequest ask;
  // 99999 is spelled as uint64_t because the elements of a braced list in a loop must share one
  // type.
  for (const uint64_t id : {kAlice, kBob, kCarol, uint64_t{99999}}) ask.add_user_id(id);
  alice.Request(vycmd::kGetUserOnlineState, ask);
  const std::optional<WireFrame> answer = alice.NextOf(vycmd::kGetUserOnlineState);
  ASSERT_TRUE(answer);
  const auto states = Body<tp::GetUserOnlineStateResponse>(*answer);
  struct Row {
    const char* name;
    uint64_t user_id;
    uint32_t state;
    bool has_address;
  };
  // The rows stand in the order of the ids asked for, since the answer is compared by position.
  // State 0 is a real state, so an online user cannot be told from a missing field by the number
  // alone; the address is checked as well.
  const Row rows[] = {
      {"online", kAlice, 0, true},
      {"invisible", kBob, 1, true},
      {"signed out", kCarol, devserver::kOfflineState, false},
  };
  ASSERT_EQ(states.user_info_size(), 3);  // the unknown user is left out
  for (int i = 0; i < 3; ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    const tp::UserOnlineStateInfo& info = states.user_info(i);
    EXPECT_EQ(info.user_id(), row.user_id);
    EXPECT_EQ(info.online_state(), row.state);
    // Presence of the field is checked apart from its value: an unset address reads as an empty
    // text, and so would one that was sent empty.
    EXPECT_EQ(info.has_mts_ip(), row.has_address);
    EXPECT_EQ(info.mts_ip(), row.has_address ? transfer_host : "");
    EXPECT_EQ(info.mts_port(), row.has_address ? transfer_port : 0u);
  }

  // This was Bob's only connection, so his presence falls back to the default, state 5, and his
  // friends are told. With a second connection open nothing would be sent.
  bob.reset();
  const std::optional<WireFrame> bob_out = alice.NextOf(vycmd::kFriendOnlineState);
  ASSERT_TRUE(bob_out);
  const auto offline = Body<tp::FriendOnlineStateNotify>(*bob_out);
  EXPECT_EQ(offline.user_id(), kBob);
  EXPECT_EQ(offline.online_state(), devserver::kOfflineState);
  EXPECT_FALSE(offline.has_mts_ip());
  EXPECT_FALSE(offline.has_mts_port());
}

// Subscriptions are stored with the user in the directory but belong to her connection at the
// transfer server. The inner block sets the life of that connection, and the test looks at the
// stored groups during it and after it.
TEST_F(StandIn, SubscriptionsLastWhileConnectedAndGroupPushesGoOverTheTransferServer) {
  Client tas(service.tas().port());
  const tp::LoginResponse answer = SignIn(tas, "alice");
  // Alice is signed in, but only at the terminal access server. The push counts connections at the
  // transfer server and so returns 0.
  EXPECT_EQ(service.directory().PushOverMessageTransfer(kAlice, vycmd::kDownlinkGroupMessage, "x"),
            0u);  // not connected there
  {
    Client mts(service.mts().port());
    ASSERT_EQ(SignInAtTransfer(mts, kAlice, answer.token()), 200);
    vy_mts::RegisterInterestGroupIdRequest subscribe;
    subscribe.set_user_id(kAlice);
    vy_im_group::GroupId* group = subscribe.add_groupid_list();
    group->set_number(88);
    group->set_type(vy_im_group::COMPERE_GROUP_TYPE);
    EXPECT_EQ(mts.StatusOf(vycmd::kRegisterInterestGroupId, mts.Request(vycmd::kRegisterInterestGroupId, subscribe)),
              200);
    // With returns a copy of the map, so the comparison runs after the lock is released.
    EXPECT_EQ(service.directory().With([](devserver::DirectoryData& d) { return d.Find(kAlice)->groups; }),
              (std::map<uint64_t, uint32_t>{{88, vy_im_group::COMPERE_GROUP_TYPE}}));

    // The body is no valid group message. It goes through unparsed, which is what lets a test push
    // anything.
    ASSERT_NE(service.directory().PushOverMessageTransfer(kAlice, vycmd::kDownlinkGroupMessage, "group body"), 0u);
    const std::optional<WireFrame> pushed = mts.NextOf(vycmd::kDownlinkGroupMessage);
    ASSERT_TRUE(pushed);
    EXPECT_EQ(pushed->body, "group body");
  }
  // The groups are emptied when the server handles the close, so the test waits for that before it
  // looks.
  ASSERT_TRUE(service.mts().WaitForOpenConnections(0));
  EXPECT_TRUE(service.directory().With([](devserver::DirectoryData& d) { return d.Find(kAlice)->groups; }).empty());
}

// The console's personal notice reaches the one user over the terminal access server, as given.
TEST_F(StandIn, APersonalNoticeGoesToOneUserOverTheTerminalAccessServer) {
  Client alice(service.tas().port());
  ASSERT_EQ(SignIn(alice, "alice").result().code(), 0u);
  const std::string notice = R"({"cmd":"vipER","userid":10001,"content":{"endTime":"2027-01-01"}})";
  // The text behind the user id is sent on unchanged, with its quotes and braces. The reply counts
  // the users reached, which is why the same command gives 0 below for a user without a
  // connection.
  EXPECT_EQ(devserver::RunPushCommand(service, "notice-to 10001 " + notice), "pushed to 1 user(s)");
  const std::optional<WireFrame> pushed = alice.NextOf(vycmd::kPushNotify);
  ASSERT_TRUE(pushed);
  EXPECT_EQ(pushed->mode, 1);
  EXPECT_EQ(Body<tp::PushNotify>(*pushed).user_id(), kAlice);
  EXPECT_EQ(Body<tp::PushNotify>(*pushed).content(), notice);

  EXPECT_EQ(devserver::RunPushCommand(service, "notice-to 10002 {}"), "pushed to 0 user(s)");  // not connected
  // rfind with position 0 can match only at the very start, so this asks whether the reply begins
  // with "usage:". A name is not taken in place of the number.
  EXPECT_EQ(devserver::RunPushCommand(service, "notice-to bob {}").rfind("usage:", 0), 0u);
}

TEST_F(StandIn, AnswersSwitchedByCommandNameFailNeverComeOrComeAtOnceAgain) {
  // Alice owns the group, so her question about it succeeds whenever no switch stands in the way.
  const uint64_t group = devserver::AddChatGroup(service.directory(), kAlice, "Band", {});
  Client client(service.tas().port());
  ASSERT_EQ(SignIn(client, "alice").result().code(), 0u);
  tp::GetGroupInfoRequest info;
  info.set_user_id(kAlice);
  info.set_group_id(group);
  // Each call sends the same question under a new sequence number, which is how the answers are
  // told apart.
  const auto ask = [&] { return client.Request(vycmd::kGetGroupInfo, info); };

  EXPECT_EQ(devserver::RunAnswerCommand(service, "answer GetGroupInfo fail 500"), "GetGroupInfo fails with 500");
  EXPECT_EQ(client.StatusOf(vycmd::kGetGroupInfo, ask()), 500);
  EXPECT_EQ(devserver::RunAnswerCommand(service, "answer GetGroupInfo never"), "GetGroupInfo is never answered");
  const uint32_t swallowed = ask();
  // Without this wait, "now" could take effect before the server has read the request, and the
  // request meant to be swallowed would be answered after all.
  ASSERT_TRUE(service.tas().WaitFor([&](const devserver::ReceivedFrame& received) {
    return received.frame.cmd == vycmd::kGetGroupInfo && received.frame.cseq == swallowed;
  }));
  EXPECT_EQ(devserver::RunAnswerCommand(service, "answer GetGroupInfo now"), "GetGroupInfo is answered at once");
  const uint32_t answered = ask();
  const std::optional<WireFrame> next = client.NextOf(vycmd::kGetGroupInfo);  // the swallowed one never comes
  ASSERT_TRUE(next);
  // The frame read is the first of its command since the 500. If the swallowed request had been
  // answered late, its smaller number would show here.
  EXPECT_EQ(next->cseq, answered);
  EXPECT_EQ(next->status, 200);
  EXPECT_EQ(Body<tp::GetGroupInfoResponse>(*next).group_id(), group);

  // Lines that must be refused: an unknown name, a status that means success, one beyond the 16
  // bits a status has, and a result code for a command that takes none.
  const struct {
    const char* line;
    const char* reply;
  } refused[] = {
      {"answer NoSuchCommand now", "no such command: NoSuchCommand"},
      {"answer GetGroupInfo fail 200", "a failure status is a number from 1 to 65535 other than 200"},
      {"answer GetGroupInfo fail 70000", "a failure status is a number from 1 to 65535 other than 200"},
      {"answer GetGroupInfo code 2",
       "usage: answer <command> fail <status> | answer <command> never | answer "
       "<command> now\n       answer JoinGroupVerify|ExitGroup|DeleteGroup code <code>"},
  };
  for (const auto& row : refused) EXPECT_EQ(devserver::RunAnswerCommand(service, row.line), row.reply) << row.line;
  // None of the refused lines may have changed anything: the command is still answered as "now"
  // left it.
  EXPECT_EQ(client.StatusOf(vycmd::kGetGroupInfo, ask()), 200);
}

// Two groups, one that admits with consent and one made without a rule, get the same application.
// The rows run in order, because a switch stays on until another line changes it: the third row
// turns it on and the fourth turns it off again.
TEST_F(StandIn, ARequestToJoinWithATextWaitsForAManagerIsRefusedOrGetsTheSwitchedCode) {
  const uint64_t consent =
      devserver::AddChatGroup(service.directory(), kAlice, "Consent", {}, devserver::kJoinWithConsent);
  const uint64_t open = devserver::AddChatGroup(service.directory(), kAlice, "Open", {});
  Client client(service.tas().port());
  ASSERT_EQ(SignIn(client, "bob").result().code(), 0u);
  const struct {
    uint64_t group;
    const char* switch_line;  // null: none
    uint32_t code;
    const char* text;
  } rows[] = {
      {consent, nullptr, devserver::kJoinWaitsForManager, "等待管理员审核"},
      {open, nullptr, devserver::kJoinRefused, "该群不接受加入申请"},
      {consent, "answer JoinGroupVerify code 2", 2, "answered by the switch"},
      {open, "answer JoinGroupVerify now", devserver::kJoinRefused, "该群不接受加入申请"},
  };
  for (const auto& row : rows) {
    // The switch is set before the request is sent and takes effect before the call returns, so
    // this row's answer already follows it.
    if (row.switch_line) devserver::RunAnswerCommand(service, row.switch_line);
    tp::JoinGroupVerifyRequest request;
    request.set_user_id(kBob);
    request.set_group_id(row.group);
    request.set_verify_type(1);
    request.set_verify_msg("let me in");
    const uint32_t cseq = client.Request(vycmd::kJoinGroupVerify, request);
    const std::optional<WireFrame> answer = client.NextOf(vycmd::kJoinGroupVerify);
    ASSERT_TRUE(answer);
    // Each row sends one request and takes one frame, so a stray or doubled answer would show up
    // here as a wrong number.
    EXPECT_EQ(answer->cseq, cseq);
    const tp::JoinGroupVerifyResponse response = Body<tp::JoinGroupVerifyResponse>(*answer);
    EXPECT_EQ(response.result().code(), row.code) << row.text;
    EXPECT_EQ(response.result().msg(), row.text);
  }
}

// A group's options speak the client's values: a new member receives and shows messages (2) and
// everyone talks (1) until the owner lets only the managers talk (2).
TEST_F(StandIn, GroupOptionsSpeakTheClientsValues) {
  const uint64_t band = devserver::AddChatGroup(service.directory(), kAlice, "Band", {kBob}, devserver::kJoinFreely);
  Client alice(service.tas().port());
  Client bob(service.tas().port());
  ASSERT_EQ(SignIn(alice, "alice").result().code(), 0u);
  ASSERT_EQ(SignIn(bob, "bob").result().code(), 0u);
  // Takes a message of any type, sends it and returns the frame with its sequence number, skipping
  // others of the same command. The result is empty if the answer does not come.
  const auto answer = [&](Client& client, uint16_t cmd, auto request) {
    const uint32_t cseq = client.Request(cmd, request);
    for (;;) {
      const std::optional<WireFrame> frame = client.NextOf(cmd);
      if (!frame || frame->cseq == cseq) return frame;
    }
  };
  tp::GetGroupOptionRequest ask;
  ask.set_user_id(kBob);
  ask.set_group_id(band);
  std::optional<WireFrame> options = answer(bob, vycmd::kGetGroupOption, ask);
  ASSERT_TRUE(options);
  EXPECT_EQ(Body<tp::GetGroupOptionResponse>(*options).msg_mode(), 2);
  EXPECT_EQ(Body<tp::GetGroupOptionResponse>(*options).talk_mode(), 1);

  tp::SetGroupTalkModeRequest talk;
  talk.set_user_id(kAlice);
  talk.set_group_id(band);
  talk.set_talk_mode(2);
  // The two connections have no common order, so Alice's answer is awaited first; otherwise Bob's
  // question might be handled before her change.
  ASSERT_TRUE(answer(alice, vycmd::kSetGroupTalkMode, talk));
  // Bob asks again, which shows that the mode belongs to the group and not to the member who set
  // it.
  options = answer(bob, vycmd::kGetGroupOption, ask);
  ASSERT_TRUE(options);
  EXPECT_EQ(Body<tp::GetGroupOptionResponse>(*options).talk_mode(), 2);
}

// Bob joins Alice's groups by their rule, sees the managers of one he applies to, and is refused,
// then admitted, by her decision's code; leaving and dissolving answer a switched result code and
// change nothing until the switch is off.
TEST_F(StandIn, GroupsAdmitByTheirRuleAndLeavingOrDissolvingCanBeAnsweredWithAFailure) {
  // The groups start with Alice as owner and no further members, so whatever membership Bob shows
  // later was gained here.
  auto group = [&](const char* name, uint32_t rule) {
    return devserver::AddChatGroup(service.directory(), kAlice, name, {}, rule);
  };
  const uint64_t open = group("Open", devserver::kJoinFreely);
  const uint64_t consent = group("Consent", devserver::kJoinWithConsent);
  const uint64_t closed = group("Closed", devserver::kJoinClosed);
  Client alice(service.tas().port());
  Client bob(service.tas().port());
  ASSERT_EQ(SignIn(alice, "alice").result().code(), 0u);
  ASSERT_EQ(SignIn(bob, "bob").result().code(), 0u);
  // Bob's request about the group (0: none), and its answer.
  const auto ask = [&](uint16_t cmd, uint64_t group_id, auto request) {
    request.set_user_id(kBob);
    // The list request has no group to set. The compile-time test removes the call for that type,
    // where a plain if would not compile.
    if constexpr (!std::is_same_v<decltype(request), tp::GetGroupListRequest>) request.set_group_id(group_id);
    const uint32_t cseq = bob.Request(cmd, request);
    for (;;) {
      const std::optional<WireFrame> answer = bob.NextOf(cmd);
      if (!answer || answer->cseq == cseq) return answer;
    }
  };
  const auto isMember = [&](uint64_t group_id) {
    // Membership is asked as Bob would ask it, through his own group list, not read from the
    // directory.
    const std::optional<WireFrame> answer = ask(vycmd::kGetGroupList, 0, tp::GetGroupListRequest());
    const tp::GetGroupListResponse list = Body<tp::GetGroupListResponse>(*answer);
    for (const tp::GroupListItem& item : list.group_item())
      if (item.group_id() == group_id) return true;
    return false;
  };

  // The answer tells how the group admits: 1 and he is in at once, 2 and he has to apply, 3 and
  // nobody is taken. Only the first makes him a member.
  const struct {
    uint64_t group;
    uint32_t answered;
    bool member;
  } joins[] = {{open, 1, true}, {consent, 2, false}, {closed, 3, false}};
  for (const auto& join : joins) {
    const std::optional<WireFrame> answer = ask(vycmd::kJoinGroup, join.group, tp::JoinGroupRequest());
    ASSERT_TRUE(answer);
    EXPECT_EQ(Body<tp::JoinGroupResponse>(*answer).verify_type(), join.answered) << join.group;
    EXPECT_EQ(isMember(join.group), join.member) << join.group;
  }

  // Not a member, Bob still sees the managers he is to apply to.
  const std::optional<WireFrame> managers = ask(vycmd::kGetGroupManagerList, consent, tp::GetGroupManagerListRequest());
  ASSERT_TRUE(managers);
  ASSERT_EQ(Body<tp::GetGroupManagerListResponse>(*managers).group_user_id_size(), 1);
  EXPECT_EQ(Body<tp::GetGroupManagerListResponse>(*managers).group_user_id(0), kAlice);
  // The refusal comes first: once admitted, Bob would have nothing left to apply for. The second
  // round also shows that a refused user may apply again.
  for (const uint32_t decision : {2u, 1u}) {  // refused, then admitted
    tp::JoinGroupVerifyRequest apply;
    apply.set_verify_type(2);
    apply.set_verify_msg("let me in");
    apply.set_group_manager_id(kAlice);
    // Waiting for this answer matters: Alice writes on another connection, and her decision must
    // not arrive before there is an application to decide.
    ask(vycmd::kJoinGroupVerify, consent, apply);
    tp::JoinGroupConfirmRequest confirm;
    confirm.mutable_result()->set_code(decision);
    confirm.mutable_result()->set_msg(decision == 1 ? "ok" : "full");
    confirm.set_user_id(kAlice);
    confirm.set_group_user_id(kBob);
    confirm.set_group_id(consent);
    EXPECT_EQ(alice.StatusOf(vycmd::kJoinGroupConfirm, alice.Request(vycmd::kJoinGroupConfirm, confirm)), 200);
    // One notice is taken in each round, so the code compared below belongs to this decision and
    // not to the one before.
    const std::optional<WireFrame> told = bob.NextOf(vycmd::kJoinGroupNotify);
    ASSERT_TRUE(told);
    EXPECT_EQ(Body<tp::JoinGroupNotify>(*told).result().code(), decision);
    EXPECT_EQ(isMember(consent), decision == 1);
  }

  // The failing row has to come first. With code 5 Bob stays in the group and can leave it in the
  // second row, where the real handler answers 0 and removes him.
  const struct {
    const char* switch_line;
    uint16_t cmd;
    uint32_t code;
    bool member_after;
  } leaves[] = {
      {"answer ExitGroup code 5", vycmd::kExitGroup, 5, true},
      {"answer ExitGroup now", vycmd::kExitGroup, 0, false},
  };
  for (const auto& leave : leaves) {
    SCOPED_TRACE(leave.switch_line);
    devserver::RunAnswerCommand(service, leave.switch_line);
    const std::optional<WireFrame> answer = ask(leave.cmd, open, tp::ExitGroupRequest());
    ASSERT_TRUE(answer);
    EXPECT_EQ(Body<tp::ExitGroupResponse>(*answer).result().code(), leave.code);
    EXPECT_EQ(Body<tp::ExitGroupResponse>(*answer).group_id(), open);
    EXPECT_EQ(isMember(open), leave.member_after);
  }
  devserver::RunAnswerCommand(service, "answer DeleteGroup code 5");
  // The group with consent is used because Bob is a member of it by now and has left the open one;
  // his list can then show whether the group still stands.
  tp::DeleteGroupRequest drop;
  drop.set_user_id(kAlice);
  drop.set_group_id(consent);
  const uint32_t cseq = alice.Request(vycmd::kDeleteGroup, drop);
  std::optional<WireFrame> dropped;
  // Skips frames of this command that are not the answer; the loop also ends, with nothing, when
  // no more come.
  while ((dropped = alice.NextOf(vycmd::kDeleteGroup)) && dropped->cseq != cseq) {
  }
  ASSERT_TRUE(dropped);
  EXPECT_EQ(Body<tp::DeleteGroupResponse>(*dropped).result().code(), 5u);
  EXPECT_TRUE(isMember(consent));
}

TEST_F(StandIn, AudiencePagesCountTheRealUsersAndEveryoneAndFailOnDemand) {
  constexpr uint64_t kRoom = 80;
  devserver::AddRoom(service.directory(), {kRoom, kAlice, "stage", 0});
  Client alice(service.tas().port());
  ASSERT_EQ(SignIn(alice, "alice").result().code(), 0u);
  // Alice enters the room, so the first page has one real member to list before an audience is
  // generated.
  roomserver::enter_info enter;
  enter.set__uid(kAlice);
  enter.set__channel_id(kRoom);
  enter.set__cmd(roomserver::platform_pc);
  ASSERT_EQ(alice.StatusOf(vycmd::kEnterChannel, alice.Request(vycmd::kEnterChannel, enter)), 200);

  // The defaults mean that no answer came: status 0 fits none of the expected values.
  struct Page {
    uint16_t status = 0;
    roomserver::online_user_info body;
    bool bodiless = false;
  };
  const auto page = [&](bool robots, uint64_t index) {
    roomserver::cmd_req request;
    request.set__uid(kAlice);
    request.set__channel_id(kRoom);
    request.set__index(index);
    request.set__singlepack_count(50);
    const uint16_t cmd = robots ? vycmd::kGetOnlineRobotInfo : vycmd::kGetOnlineUserInfo;
    const uint32_t cseq = alice.Request(cmd, request);
    for (;;) {
      const std::optional<WireFrame> answer = alice.NextOf(cmd);
      if (!answer) return Page{};
      if (answer->cseq != cseq) continue;
      // An empty body would parse without error into an empty message, so it is marked here,
      // before the difference is lost.
      if (answer->body.empty()) return Page{answer->status, {}, true};
      return Page{answer->status, Body<roomserver::online_user_info>(*answer)};
    }
  };

  // The members, until the room is filled.
  const Page members = page(false, 0);
  // Before any audience is set the page lists those who are in the room, and both counts are 1.
  ASSERT_EQ(members.body._online_user_info_size(), 1);
  EXPECT_EQ(members.body._online_user_info(0)._uid(), kAlice);
  EXPECT_EQ(members.body._online_count(), 1u);
  EXPECT_EQ(members.body._all_online_count(), 1u);

  EXPECT_EQ(devserver::RunPushCommand(service, "audience 80 120 60"), "room 80 lists 120 users and 60 robots");
  // With 50 entries to a page, index 2 starts at user 100 and holds the last 20 of 120. Robots are
  // paged apart: index 1 starts at robot 50 and holds the last 10 of 60. A page beyond the end,
  // such as index 3 from entry 150, is answered with 200 and no entries.
  const struct {
    bool robots;
    uint64_t index;
    int entries;
    uint64_t first;
  } pages[] = {{false, 0, 50, devserver::kGeneratedUserBase},
               {false, 2, 20, devserver::kGeneratedUserBase + 100},
               {false, 3, 0, 0},
               {true, 1, 10, devserver::kGeneratedRobotBase + 50},
               {true, 2, 0, 0}};
  for (const auto& expected : pages) {
    SCOPED_TRACE(testing::Message() << (expected.robots ? "robot" : "user") << " page " << expected.index);
    const Page got = page(expected.robots, expected.index);
    EXPECT_EQ(got.status, 200);
    EXPECT_EQ(got.body._index(), expected.index);
    EXPECT_EQ(got.body._online_count(), 120u);      // real users
    // 120 users and 60 robots make 180. Both counts are the same on user and robot pages, and on
    // empty ones.
    EXPECT_EQ(got.body._all_online_count(), 180u);  // and robots
    ASSERT_EQ(got.body._online_user_info_size(), expected.entries);
    if (expected.entries > 0) {
      EXPECT_EQ(got.body._online_user_info(0)._uid(), expected.first);
    }
  }

  // Pages of users and of robots draw on one count: each takes one of the two failures, and the
  // robot page asked for after the loop works again.
  EXPECT_EQ(devserver::RunPushCommand(service, "fail-pages 80 2"), "the next 2 audience page(s) of room 80 fail");
  for (const bool robots : {false, true}) {
    const Page failed = page(robots, 1);
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body._channel_id(), kRoom);  // the client asks for the same page again
    EXPECT_EQ(failed.body._index(), 1u);
    EXPECT_EQ(failed.body._online_user_info_size(), 0);
  }
  EXPECT_EQ(page(true, 1).status, 200);
  // This kind of failure sends the status with no body, while the failures before it named the
  // room and the page.
  devserver::FailAudiencePages(service.directory(), kRoom, 1, devserver::PageFailure::kStatusOnly);
  const Page bare = page(false, 1);
  EXPECT_EQ(bare.status, 500);
  EXPECT_TRUE(bare.bodiless);
  EXPECT_EQ(page(false, 1).status, 200);
  // The 10 are the pages asked for since the audience was set: 5 from the table, 2 that failed,
  // the robot page after them, the bare failure and the page after that. Failed pages count, the
  // first page of members does not.
  EXPECT_EQ(devserver::AudiencePageRequests(service.directory(), kRoom).size(), 10u);

  // A well-formed line about an unknown room gets a message of its own, not the usage text.
  EXPECT_EQ(devserver::RunPushCommand(service, "audience 81 1 1"), "no such room: 81");
  // A negative number, a missing one, a word, and 4294967296, which is one more than 32 bits can
  // hold.
  for (const char* wrong : {"audience 80 -1 2", "audience 80 5", "fail-pages 80 x", "audience 80 4294967296 0"}) {
    EXPECT_EQ(devserver::RunPushCommand(service, wrong), devserver::kAudienceUsage) << wrong;
  }
}

// A member of a room, on both servers and subscribed to the room's group.
struct RoomMember {
  // Only connects to both servers; the member is not signed in anywhere until EnterRoom has run.
  RoomMember(devserver::SignallingStandIn& service, const devserver::DemoUser& user)
      : tas(service.tas().port()), mts(service.mts().port()), id(user.user_id) {}
  Client tas;
  Client mts;
  uint64_t id;
};

// Rooms of the stand-in, and members who enter them.
class StandInRoom : public StandIn {
 protected:
  // The member signs in on both servers, subscribes to the room's group and enters the room.
  static void EnterRoom(RoomMember& member, const char* account, uint64_t channel) {
    // The order is fixed: the first sign-in yields the token that the transfer server asks for,
    // and the subscription comes before entering, so that events are heard from the start. A
    // failed ASSERT leaves this function only, not the test that called it.
    const tp::LoginResponse answer = SignIn(member.tas, account);
    ASSERT_EQ(SignInAtTransfer(member.mts, member.id, answer.token()), 200);
    vy_mts::RegisterInterestGroupIdRequest subscribe;
    subscribe.set_user_id(member.id);
    vy_im_group::GroupId* group = subscribe.add_groupid_list();
    // The group has the room's own number: a room's events travel as group messages, and the
    // subscription brings them to this connection.
    group->set_number(channel);
    group->set_type(vy_im_group::COMPERE_GROUP_TYPE);
    ASSERT_EQ(member.mts.StatusOf(vycmd::kRegisterInterestGroupId,
                                  member.mts.Request(vycmd::kRegisterInterestGroupId, subscribe)),
              200);
    roomserver::enter_info enter;
    enter.set__uid(member.id);
    enter.set__channel_id(channel);
    ASSERT_EQ(member.tas.StatusOf(vycmd::kEnterChannel, member.tas.Request(vycmd::kEnterChannel, enter)), 200);
  }
  // The status of the answer to request cseq of command; a taken request's process flag is 0.
  template <typename Answer>
  static uint16_t AnswerStatus(Client& client, uint16_t command, uint32_t cseq) {
    for (;;) {
      const std::optional<WireFrame> frame = client.NextOf(command);
      if (!frame) return 0;
      // An event may use the command of a request, so frames that are not the answer to this one
      // are passed over.
      if (frame->mode != 2 || frame->cseq != cseq) continue;
      // The flag is looked at only in an answer that succeeded; for a refusal the status says
      // enough.
      if (frame->status == 200) {
        EXPECT_EQ(Body<Answer>(*frame)._process_flag(), 0u);
      }
      return frame->status;
    }
  }
};

// One queue request of a member and the room's answer; the events of a type a member hears.
TEST_F(StandInRoom, TheMicrophoneQueueActsByTypeAndTheStateTellsWhatStands) {
  // Alice owns the room and Bob is a guest. The steps build on each other: who is first in the
  // queue decides whose media requests are taken, and the state is read back after the changes.
  constexpr uint64_t kStage = 80001;
  devserver::AddRoom(service.directory(), {kStage, kAlice, "Alice's stage", 801});
  RoomMember alice(service, devserver::kDemoAlice);
  RoomMember bob(service, devserver::kDemoBob);
  EnterRoom(alice, "alice", kStage);
  EnterRoom(bob, "bob", kStage);
  // For most types action 0 turns something on and 1 turns it off; for the queue 0 joins and 1
  // leaves. For the mode the action is the mode itself.
  const auto ask = [&](RoomMember& who, roomserver::mic_control_type type, uint64_t action) {
    roomserver::control_mic request;
    request.set__uid(who.id);
    request.set__channel_id(kStage);
    request.set__type(type);
    request.set__action(action);
    return AnswerStatus<roomserver::control_mic_resp>(who.tas, vycmd::kControlMicQueue,
                                                      who.tas.Request(vycmd::kControlMicQueue, request));
  };
  // Asked over Alice's connection whoever acted before, since the state describes the room and not
  // the one who asks.
  const auto state = [&] {
    roomserver::cmd_req_by_channel request;
    request.set__channel_id(kStage);
    const uint32_t cseq = alice.tas.Request(vycmd::kGetMicStateInfo, request);
    for (;;) {
      const std::optional<WireFrame> frame = alice.tas.NextOf(vycmd::kGetMicStateInfo);
      if (!frame) return roomserver::mic_state_info();
      if (frame->cseq == cseq) return Body<roomserver::mic_state_info>(*frame);
    }
  };
  // The next room event of type Bob hears, and who sent it.
  const auto heard = [&](uint32_t type, std::string* body = nullptr) {
    // Reads Bob's connection to the transfer server and drops events of other types on the way, so
    // events must be asked for in the order the room sends them. The result is 0 when none comes.
    for (;;) {
      const std::optional<WireFrame> frame = bob.mts.NextOf(vycmd::kDownlinkGroupMessage);
      if (!frame) return uint64_t(0);
      const auto group = Body<vy_mts::DownlinkGroupMessageRequest>(*frame);
      if (group.message_type() != type) continue;
      if (body != nullptr) *body = group.message();
      return group.from_user_id();
    }
  };
  using rs_type = roomserver::mic_control_type;
  constexpr rs_type kVideo = roomserver::video_mode, kAudio = roomserver::audio_mode,
                    kMode = roomserver::choose_mic_mode, kQueue = roomserver::queue_mic_mode,
                    kControl = roomserver::control_mic_mode, kForbid = roomserver::forbid_mic_mode;

  // Bob grabs the empty queue: he is first, the room hears it from him, and of him as anchor.
  EXPECT_EQ(ask(bob, kQueue, 0), 200);
  std::string body;
  EXPECT_EQ(heard(2006, &body), kBob);
  roomserver::notify_control_mic queue;
  ASSERT_TRUE(queue.ParseFromString(body));
  ASSERT_EQ(queue._mic_users_size(), 1);
  EXPECT_EQ(queue._mic_users(0)._uid(), kBob);
  // Heard after 2006 and never before it: the queue changes first, and the new first user is
  // announced then.
  EXPECT_EQ(heard(2030, &body), kBob);
  roomserver::mic_anchor_info anchor;
  ASSERT_TRUE(anchor.ParseFromString(body));
  EXPECT_EQ(anchor._user_id(), kBob);
  EXPECT_EQ(state()._current_first_up_mic_id(), kBob);

  // His video and audio, not Alice's: she is not on the first microphone.
  EXPECT_EQ(ask(bob, kVideo, 0), 200);
  // The media state is a sum: video counts 1 and audio 2. Bob turns on video for 1, then audio for
  // 3, and without video 2 is left.
  EXPECT_EQ(state()._first_id_media_state(), 1u);
  EXPECT_EQ(ask(bob, kAudio, 0), 200);
  EXPECT_EQ(state()._first_id_media_state(), 3u);
  // Being the owner does not help here: media requests belong to whoever is first, and that is
  // Bob.
  EXPECT_EQ(ask(alice, kVideo, 0), 403);
  EXPECT_EQ(ask(bob, kVideo, 1), 200);
  EXPECT_EQ(state()._first_id_media_state(), 2u);

  // Modes, the time and grabbing are the owner's.
  EXPECT_EQ(ask(bob, kMode, 1), 403);
  EXPECT_EQ(ask(alice, kMode, 1), 200);
  EXPECT_EQ(state()._current_mic_mode(), 1);
  EXPECT_EQ(ask(alice, kMode, 2), 200);
  EXPECT_EQ(ask(alice, kControl, 0), 200);
  EXPECT_TRUE(state()._control_mic_state());
  // From here on guests cannot join the queue. Bob already stands in it, keeps his place and may
  // still leave.
  EXPECT_EQ(ask(alice, kForbid, 0), 200);
  EXPECT_TRUE(state()._forbid_mic_state());

  // Alice queues behind him (an owner grabs a forbidden microphone); he leaves and she is first.
  EXPECT_EQ(ask(alice, kQueue, 0), 200);
  // Bob leaves the queue of Bob and Alice, so she moves up without a request of her own.
  EXPECT_EQ(ask(bob, kQueue, 1), 200);
  roomserver::mic_state_info now = state();
  EXPECT_EQ(now._current_first_up_mic_id(), kAlice);
  // Bob's audio was still on, which made the state 2. It must not pass to the next user, so it
  // starts at 0 again.
  EXPECT_EQ(now._first_id_media_state(), 0u) << "her media are her own";
  // The event comes from the user who is now first, although it was Bob's request that caused it.
  EXPECT_EQ(heard(2030, &body), kAlice) << "Bob's leaving put her there";
  ASSERT_TRUE(anchor.ParseFromString(body));
  EXPECT_EQ(anchor._user_id(), kAlice);
  EXPECT_EQ(ask(bob, kQueue, 0), 403) << "grabbing is forbidden";
  // Once the ban is lifted the same request of Bob's succeeds, which puts him second behind Alice.
  EXPECT_EQ(ask(alice, kForbid, 1), 200);
  EXPECT_EQ(ask(bob, kQueue, 0), 200);
  // Action 2 is for the user on the first microphone. Bob is second and is refused, while Alice
  // may use it.
  EXPECT_EQ(ask(bob, kQueue, 2), 403) << "he is not first";
  EXPECT_EQ(ask(alice, kQueue, 2), 200);
}

// The managers' menu as the client numbers its actions: the queue each carries, as the room
// hears it, and the first microphone announced when it changes hands.
TEST_F(StandInRoom, TheManagersMenuActsAsTheClientNumbersItsActions) {
  // Alice owns the room and works the menu, Bob listens, and Carol makes the queue long enough for
  // moves to show. Bob's connection alone is read, since each subscriber of the room's group hears
  // the same events.
  constexpr uint64_t kStage = 80001;
  devserver::AddDemoUser(service.directory(), devserver::kDemoCarol);
  devserver::AddRoom(service.directory(), {kStage, kAlice, "Alice's stage", 801});
  RoomMember alice(service, devserver::kDemoAlice);
  RoomMember bob(service, devserver::kDemoBob);
  RoomMember carol(service, devserver::kDemoCarol);
  EnterRoom(alice, "alice", kStage);
  EnterRoom(bob, "bob", kStage);
  EnterRoom(carol, "carol", kStage);
  // The queue of the next menu event Bob hears; the next event of a type.
  const auto eventHeard = [&](uint32_t type) -> std::optional<std::string> {
    // Events of other types are dropped while looking for this one, so the queue has to be taken
    // before the announcement that follows it.
    for (;;) {
      const std::optional<WireFrame> frame = bob.mts.NextOf(vycmd::kDownlinkGroupMessage);
      if (!frame) return std::nullopt;
      const auto group = Body<vy_mts::DownlinkGroupMessageRequest>(*frame);
      if (group.message_type() == type) return group.message();
    }
  };
  const auto queueHeard = [&] {
    std::vector<uint64_t> users;
    {
      const std::optional<std::string> message = eventHeard(2007);
      // A queue of one user 0 stands for no event heard. An empty result would look like the
      // cleared queue that the last step expects.
      if (!message) return std::vector<uint64_t>{0};
      roomserver::notify_mic_control_menu notify;
      EXPECT_TRUE(notify.ParseFromString(*message));
      for (const auto& user : notify._mic_users()) users.push_back(user._uid());
    }
    return users;
  };
  // The operator is the one who asks and the target the one acted upon; the right to act is judged
  // by the operator.
  const auto menu = [&](RoomMember& who, uint64_t action, uint64_t target) {
    roomserver::mic_control_menu request;
    request.set__operator_id(who.id);
    request.set__to_uid(target);
    request.set__channel_id(kStage);
    request.set__action_(action);
    return AnswerStatus<roomserver::mic_control_menu_resp>(who.tas, vycmd::kControlMenuMic,
                                                           who.tas.Request(vycmd::kControlMenuMic, request));
  };
  // A move's event carries the queue before it: the clients move it themselves.
  using Queue = std::vector<uint64_t>;
  // Each row starts from the queue the row before it left behind, so rows cannot be moved or
  // dropped alone. Moves (2, 3 and 4) report the queue as it was, so their effect appears in the
  // next row: after "up" for Alice the following event lists Bob, Alice, Carol. Adding, removing
  // and clearing report the new queue.
  const struct {
    uint64_t action;
    uint64_t target;
    Queue heard;
    uint64_t anchored;  // the user announced on the first microphone, 0 for none
  } steps[] = {
      {8, kBob, {kBob}, kBob},                    // add: Bob is first
      {8, kCarol, {kBob, kCarol}, 0},             // add behind him
      {8, kAlice, {kBob, kCarol, kAlice}, 0},     //
      {4, kAlice, {kBob, kCarol, kAlice}, 0},     // up: Bob, Alice, Carol
      {2, kCarol, {kBob, kAlice, kCarol}, 0},     // to microphone 2: Bob, Carol, Alice
      {3, kBob, {kBob, kCarol, kAlice}, kCarol},  // down: Carol, Bob, Alice
      {7, kCarol, {kCarol, kBob, kAlice}, 0},     // more time
      {6, kCarol, {kBob, kAlice}, kBob},          // removed: Bob is first again
      {5, kAlice, {}, 0},                         // cleared
  };
  for (const auto& step : steps) {
    // A failed step ends the test, because the rows after it would start from the wrong queue.
    ASSERT_EQ(menu(alice, step.action, step.target), 200) << step.action;
    EXPECT_EQ(queueHeard(), step.heard) << step.action;
    // Where the first microphone stays with the same user there is no announcement to wait for;
    // waiting would only run into the time-out.
    if (step.anchored == 0) continue;
    roomserver::mic_anchor_info anchor;
    // Only steps that change who is first come here: Bob added to the empty queue, Carol after Bob
    // moves down, and Bob after Carol is removed.
    const std::optional<std::string> message = eventHeard(2030);
    ASSERT_TRUE(message && anchor.ParseFromString(*message)) << step.action;
    EXPECT_EQ(anchor._user_id(), step.anchored) << step.action;
  }
  // Action 1 is the one thing in the menu open to a guest, and only with himself as the target.
  EXPECT_EQ(menu(bob, 1, kBob), 200) << "a user invited to link may cancel his own link";
  EXPECT_EQ(menu(bob, 1, kCarol), 403) << "but not another's";
  EXPECT_EQ(menu(bob, 5, kBob), 403) << "the menu is a manager's";
  EXPECT_EQ(menu(bob, 5, kBob), 403) << "the menu is a manager's";
}

// Works on a bare table without a server: the handlers are stored and looked up but not run.
TEST(CommandTable, ACommandHasOneHandler) {
  devserver::CommandTable table;
  table.Add(vycmd::kGetFriendList, [](devserver::Exchange&) {});
  // A second handler is an error in the program's setup, so the table throws and does not quietly
  // replace the first.
  EXPECT_THROW(table.Add(vycmd::kGetFriendList, [](devserver::Exchange&) {}), std::logic_error);
  EXPECT_NE(table.Find(vycmd::kGetFriendList), nullptr);
  // A command without a handler is found as null, which is no error: such requests are answered
  // 404.
  EXPECT_EQ(table.Find(vycmd::kGetGroupList), nullptr);
}

}  // namespace
