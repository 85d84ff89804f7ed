// Rooms end to end over loopback: the library object (Alice) and a second client speaking the
// frames itself (Bob) in one room of the stand-in service. Every room request of the library is
// answered to its callback with its sequence number; entering a room, a gift and a change of the
// microphone queue reach everyone subscribed to the room.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "commands/command_table.h"
#include "korvo/IKorvoCommon.h"
#include "packed_value.h"
#include "raw_signalling_client.h"
#include "recording_notify.h"
#include "roomserver.pb.h"
#include "signalling/demo_users.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"
#include "transport_harness.h"

namespace {

namespace rs = roomserver;
using vytest::RawSignallingClient;

constexpr uint64_t kAlice = devserver::kDemoAlice.user_id;  // the anchor of the room, through the library
constexpr uint64_t kBob = devserver::kDemoBob.user_id;      // in the audience, through the raw client
// The fixture adds just this room to the service's directory. The access test relies on that: it
// asks for kRoom + 1, which is 5001, and expects 404.
constexpr uint64_t kRoom = 5000;
const std::string kAliceDigest = devserver::kDemoAlice.password_digest;
const std::string kBobDigest = devserver::kDemoBob.password_digest;

// Takes the field as an array reference so that N is deduced from the record's own declaration; a
// plain pointer does not compile here. snprintf writes at most N - 1 characters and always ends
// the field with a zero, so a longer text is cut. The text goes through "%s", so a percent sign in
// it is copied as it stands.
template <size_t N>
void Put(char (&field)[N], const std::string& text) {
  std::snprintf(field, N, "%s", text.c_str());
}

// googletest builds a new fixture for each test, so every test starts with its own service, its
// own directory, an unused balance and an empty record of callbacks. Nothing that one test does to
// the room is visible to the next. The helpers build on each other: Alice has to sign in through
// AliceJoinsTheGroup before AliceEnters can get an answer, and each raw client goes through
// BobJoins before it asks for anything else.
class RoomEndToEnd : public testing::Test {
 protected:
  // Users, room and balance are put in the directory before the service starts, so the first
  // request already finds them. The library is pointed at the service last, because the port is
  // read from the running service and is not a constant of the test.
  RoomEndToEnd() {
    vytest::DriveAgentsByHand();
    devserver::AddDemoUser(service.directory(), devserver::kDemoAlice);
    devserver::AddDemoUser(service.directory(), devserver::kDemoBob);
    // Naming kAlice as the room's anchor is what later gives her the owner's level in the entry
    // event and lets her black-list, kick and set notices. Bob gets no role here, so he counts as
    // a visitor.
    devserver::AddRoom(service.directory(), {kRoom, kAlice, "Alice's stage", 77});
    // The starting point for the gift sums: the accepted gift leaves 70 of these 100 coins, and
    // the refused one leaves all 100. Changing this figure means changing both expectations.
    devserver::SetBalance(service.directory(), kAlice, devserver::kCoin, 100);
    service.Start();
    korvo = CreateIKorvoCommon();
    korvo->Init(&notify);
    korvo->SetAddress(devserver::SignallingServer::kHost, service.tas().port());
  }
  // The destructor's body runs before the members are destroyed, so the library object is released
  // while the notify object given to Init and the service it is connected to both still exist.
  ~RoomEndToEnd() override { korvo->Release(); }

  // Alice signs in and subscribes to the room's group.
  void AliceJoinsTheGroup() {
    // The empty braces set every field to zero, so the fields not named below go out as zero or as
    // empty text. The other request records in these tests are started the same way.
    LoginRequest_s login{};
    Put(login.login_name, "alice");
    Put(login.password, kAliceDigest);
    login.online_state = 1;
    login.terminal_type = 6;
    korvo->Login(&login);
    // An ASSERT macro leaves the function it stands in, which is why the helpers that use it
    // return void. A failure here ends the helper and marks the test as failed, but the calling
    // test carries on with its next line.
    ASSERT_TRUE(notify.WaitFor("RecvMsg_LoginMtsResponse"));

    // The subscribe request ends in a list whose length is given by group_count, so it is laid out
    // in a byte buffer with room for one GroupId_s after the record. A second group would need a
    // larger buffer and a higher group_count together. The zero fill covers the fields that are
    // not set below.
    std::vector<char> block(sizeof(InterestGroupIdRequest_s) + sizeof(GroupId_s), 0);
    auto* subscribe = reinterpret_cast<InterestGroupIdRequest_s*>(block.data());
    subscribe->user_id = kAlice;
    subscribe->group_count = 1;
    // Room events travel to a group, named by a number and a type. Bob subscribes with the same
    // pair, kRoom and COMPERE_GROUP_TYPE; if the two subscriptions differed, the two sides would
    // not be listening to the same group.
    subscribe->groupid_list[0] = GroupId_s{kRoom, vy_im_group::COMPERE_GROUP_TYPE};
    korvo->RegisterInterestGroupId(subscribe);
    ASSERT_TRUE(notify.WaitFor("RecvMsg_RegisterInterestGroupIdResponse"));
  }

  // Enters through the library and checks the whole round trip: the number that EnterChannel
  // returns has to come back in the callback, with the status as text and Alice's id in the
  // record. It leaves one OnEnterChannel call in the recording, so a test that enters again has to
  // wait for a second one.
  void AliceEnters() {
    EnterChannelRequest_s enter{};
    enter.channel_id = kRoom;
    enter.uid = kAlice;
    enter.cmd = 6;
    enter.vyid = 880001;
    const int cseq = korvo->EnterChannel(&enter);
    ASSERT_TRUE(notify.WaitFor("OnEnterChannel"));
    // Read only after the wait has succeeded. Last does not wait by itself, and with no such call
    // recorded it returns an empty Seen.
    const Seen entered = Last("OnEnterChannel");
    EXPECT_EQ(entered.cseq, cseq);
    EXPECT_EQ(entered.texts, std::vector<std::string>{"200"});
    EXPECT_EQ(entered.As<EnterChannelResponse_s>().uid, kAlice);
  }

  // Bob signs in, subscribes to the room's group and, when asked, enters.
  void BobJoins(RawSignallingClient& bob, bool enter) {
    // Bob uses two servers in turn, as the requests below show: the group subscription goes to the
    // message transfer server and the entry to the terminal access server. He subscribes first, so
    // that events sent from the moment he enters reach him.
    ASSERT_TRUE(bob.SignIn("bob", kBobDigest));
    vy_mts::RegisterInterestGroupIdRequest subscribe;
    subscribe.set_user_id(kBob);
    vy_im_group::GroupId* group = subscribe.add_groupid_list();
    group->set_number(kRoom);
    group->set_type(vy_im_group::COMPERE_GROUP_TYPE);
    const auto subscribed =
        bob.Request(RawSignallingClient::Server::kMessageTransfer, vycmd::kRegisterInterestGroupId, subscribe);
    // Request may come back with no answer at all. Testing that first turns a lost answer into a
    // failed assertion, where reading the status straight away would dereference an empty result.
    // The same pattern guards the later requests.
    ASSERT_TRUE(subscribed && subscribed->status == 200);
    if (!enter) return;
    rs::enter_info request;
    request.set__uid(kBob);
    request.set__channel_id(kRoom);
    request.set__cmd(rs::platform_pc);
    const auto entered = bob.Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kEnterChannel, request);
    ASSERT_TRUE(entered && entered->status == 200);
  }

  // The room event of `type` that Bob received and `which` accepts.
  template <typename Message>
  Message BobSees(
      RawSignallingClient& bob, uint32_t type,
      const std::function<bool(const Message&)>& which = [](const Message&) { return true; }) {
    // Both messages live outside the lambda because it fills them as a side effect: when it
    // accepts a frame, they hold that frame's content, and the function returns the event from
    // there. If no frame is accepted, the event holds whatever the last attempt left and the
    // EXPECT_TRUE below reports the failure.
    vy_mts::DownlinkGroupMessageRequest group;
    Message event;
    // The checks run from the outside in: the command, the group envelope, the event type, the
    // event body and then the caller's filter. The type has to be compared before the body is
    // parsed, because protobuf bytes do not name their message and one event can often be parsed
    // as another without an error. Each ParseFromString clears its message first, so nothing is
    // carried over from a rejected frame.
    const auto push = bob.WaitForPush([&](const devserver::WireFrame& frame) {
      return frame.cmd == vycmd::kDownlinkGroupMessage && group.ParseFromString(frame.body) &&
             group.message_type() == type && event.ParseFromString(group.message()) && which(event);
    });
    EXPECT_TRUE(push.has_value()) << "room event " << type;
    EXPECT_EQ(group.group_id().number(), kRoom);
    return event;
  }

  // The last call of the slot, copied under the lock without the lists it points to (empty when
  // there is none).
  struct Seen {
    std::string slot;
    int cseq = 0;
    std::vector<int64_t> values;
    std::vector<std::string> texts;
    // The raw bytes of the record handed to the callback. Any pointer field in them is copied as
    // an address, without what it points to, so it must not be followed once the lock is gone. A
    // test that needs such a list reads it inside notify.Read instead.
    std::vector<char> record;

    template <typename T>
    T As() const {
      // The value starts as zeros and at most sizeof value bytes are copied in. A record shorter
      // than T leaves the remaining fields at zero, and an absent call gives an all-zero T, so a
      // comparison with a nonzero expectation fails instead of reading past the end. Copying also
      // avoids any demand on the alignment of the byte vector. T has to be a plain record that may
      // be copied bytewise.
      T value{};
      std::memcpy(&value, record.data(), std::min(sizeof value, record.size()));
      return value;
    }
  };
  // Walks every recorded call and overwrites the result on each match, so the latest one remains.
  // It returns a copy because the calls may be read only while Read holds the lock. An empty slot
  // name in the result means that the callback was never made, and the test of all requests uses
  // exactly that.
  Seen Last(const std::string& slot) {
    return notify.Read([&](const RecordingNotify& recorded) {
      Seen seen;
      for (const RecordedCall& call : recorded.calls()) {
        if (call.slot == slot) seen = Seen{call.slot, call.cseq, call.values, call.texts, call.record};
      }
      return seen;
    });
  }

  // Declared before the service and therefore destroyed after it, so the recorder outlives both
  // the library object, which the destructor releases, and the service.
  RecordingNotify notify;
  devserver::SignallingStandIn service;
  IKorvoCommon* korvo = nullptr;
};

TEST_F(RoomEndToEnd, EachEntryIsSeenByWhoIsAlreadyInTheRoom) {
  AliceJoinsTheGroup();
  AliceEnters();
  RawSignallingClient bob(service.tas().port(), service.mts().port());
  BobJoins(bob, true);

  // Alice, subscribed before she entered, saw her own entry first.
  ASSERT_TRUE(notify.WaitFor("OnNotifyUserOnline", 2));
  // The wait asked for two calls: the first is Alice's own entry and the second is Bob's. With a
  // wait for one, Last could still return Alice's, and the comparisons with kBob would depend on
  // timing.
  const UserOnlineNotify_s seen = Last("OnNotifyUserOnline").As<UserOnlineNotify_s>();
  EXPECT_EQ(seen.group_id, kRoom);
  EXPECT_EQ(seen.from_user_id, kBob);
  EXPECT_EQ(vytest::Value(seen.uid), kBob);
  EXPECT_EQ(seen.channel_id, kRoom);
  EXPECT_STREQ(seen.calias, "Bob");
  EXPECT_EQ(seen.platform_type, static_cast<uint32_t>(rs::platform_pc));

  // Alice leaves and comes back: now Bob, inside, sees her entry.
  ExitChannelRequest_s exit{};
  // The answer to the leave is awaited before Alice enters again, so the two requests cannot
  // overlap. Bob's check for event 2009 then confirms that the leave also reached the group.
  exit.operator_uid = kAlice;
  exit.channel_id = kRoom;
  korvo->ExitChannel(&exit);
  ASSERT_TRUE(notify.WaitFor("OnExitChannel"));
  // The leave names her as the user who left, though her request named only herself as operator.
  const rs::user_close left = BobSees<rs::user_close>(bob, 2009);
  EXPECT_EQ(left._by_operator_uid(), kAlice);
  EXPECT_EQ(left._by_operator_nick_name(), "Alice");
  EnterChannelRequest_s enter{};
  enter.channel_id = kRoom;
  enter.uid = kAlice;
  enter.cmd = 6;
  // No wait for OnEnterChannel follows, since the call recorded by AliceEnters would already
  // satisfy a wait for one. The event that Bob receives is the evidence that this second entry
  // took effect.
  korvo->EnterChannel(&enter);
  // The filter on the id matters because Bob subscribed before he entered, so his own entry can
  // reach him as an event of the same type 2000. Alice's first entry cannot be mistaken for this
  // one: it was finished before Bob signed in.
  const rs::user_info alice =
      BobSees<rs::user_info>(bob, 2000, [](const rs::user_info& user) { return user._uid() == kAlice; });
  EXPECT_EQ(alice._uid(), kAlice);
  EXPECT_EQ(alice._calias(), "Alice");
  EXPECT_EQ(alice._channel_manage_level(), rs::manage_level_ow) << "the anchor owns the room";
}

TEST_F(RoomEndToEnd, GiftsAndTheMicrophoneQueueAreSeenByEveryone) {
  AliceJoinsTheGroup();
  AliceEnters();
  RawSignallingClient bob(service.tas().port(), service.mts().port());
  BobJoins(bob, true);

  SendGiftRequest_s gift{};
  gift.uid = kAlice;
  // Alice is both the payer and the anchor who receives the gift. The balance checked below still
  // falls by the full price, so nothing of the gift is expected back in her coins.
  gift.ancher_uid = kAlice;
  gift.channel_id = kRoom;
  gift.gift_id = 2;  // a cake: 10 coins
  gift.count = 3;
  gift.currency = devserver::kCoin;
  const int cseq = korvo->SendGift(&gift);
  ASSERT_TRUE(notify.WaitFor("OnSendGift"));
  const Seen paid = Last("OnSendGift");
  EXPECT_EQ(paid.cseq, cseq);
  EXPECT_EQ(paid.values, std::vector<int64_t>{0});
  // Three cakes at 10 coins cost 30, and 100 - 30 leaves 70. The answer reports the balance after
  // the payment, not the price.
  EXPECT_EQ(paid.As<SendGiftResponse_s>().remain, 70);

  ASSERT_TRUE(notify.WaitFor("OnNotifySendGift"));
  const SendGiftNotify_s alice_sees = Last("OnNotifySendGift").As<SendGiftNotify_s>();
  EXPECT_EQ(vytest::Value(alice_sees.uid), kAlice);
  EXPECT_EQ(alice_sees.gift_id, 2u);
  EXPECT_EQ(alice_sees.count, 3u);
  // The same gift is checked on both sides: through the library's decoded record for Alice and
  // through the protobuf message of event 2008 for Bob. A mistake in the library's decoding would
  // show as a difference between the two.
  const rs::purchase_action_broadcast bob_sees = BobSees<rs::purchase_action_broadcast>(bob, 2008);
  EXPECT_EQ(bob_sees._uid(), kAlice);
  EXPECT_EQ(bob_sees._gift_id(), 2u);
  EXPECT_EQ(bob_sees._count(), 3u);

  // Bob takes a place in the microphone queue.
  rs::control_mic take;
  take.set__uid(kBob);
  take.set__channel_id(kRoom);
  take.set__type(rs::queue_mic_mode);
  take.set__action(0);  // grab
  const auto taken = bob.Request(RawSignallingClient::Server::kTerminalAccess, vycmd::kControlMicQueue, take);
  ASSERT_TRUE(taken && taken->status == 200);
  const rs::notify_control_mic queue = BobSees<rs::notify_control_mic>(bob, 2006);
  // ASSERT rather than EXPECT, since the next line reads element 0 and protobuf does not allow
  // that index on an empty list.
  ASSERT_EQ(queue._mic_users_size(), 1);
  EXPECT_EQ(queue._mic_users(0)._uid(), kBob);
  ASSERT_TRUE(notify.WaitFor("OnNotifyControlMic"));
  // The list of users is not carried along by Last, so it is read in place while Read holds the
  // lock. The ASSERT inside the lambda leaves only the lambda, and it stands before the access to
  // mic_users[0] so that an empty list is not read.
  notify.Read([&](const RecordingNotify& recorded) {
    const ControlMicNotify_s& alice_queue = recorded.Only("OnNotifyControlMic").As<ControlMicNotify_s>();
    EXPECT_EQ(vytest::Value(alice_queue.uid), kBob);
    ASSERT_EQ(alice_queue.mic_users_count, 1u);
    EXPECT_EQ(alice_queue.mic_users[0].uid, kBob);
  });

  // And Alice asks for the queue herself.
  GetMicUserListRequest_s list{};
  list.channel_id = kRoom;
  korvo->GetMicUserList(&list);
  ASSERT_TRUE(notify.WaitFor("OnGetMicUserList"));
  // The one entry is Bob, who grabbed his place above. Alice is in the room but never asked for
  // the microphone, so she is not counted.
  EXPECT_EQ(Last("OnGetMicUserList").As<GetMicUserListResponse_s>().count, 1);
}

TEST_F(RoomEndToEnd, AGiftBeyondTheBalanceIsRefusedWithTheBalance) {
  AliceJoinsTheGroup();
  AliceEnters();
  // The sports car costs 500 coins against a balance of 100, so the service has to refuse. The
  // refusal still carries a full record: the slot gets -1 and the status 403 as text, and remain
  // shows the untouched 100, which lets a caller display the balance without a second request.
  SendGiftRequest_s gift{};
  gift.uid = kAlice;
  gift.ancher_uid = kAlice;
  gift.channel_id = kRoom;
  gift.gift_id = 3;  // a sports car: 500 coins
  gift.count = 1;
  korvo->SendGift(&gift);
  ASSERT_TRUE(notify.WaitFor("OnSendGift"));
  const Seen refused = Last("OnSendGift");
  EXPECT_EQ(refused.values, std::vector<int64_t>{-1});
  EXPECT_EQ(refused.texts, std::vector<std::string>{"403"});
  EXPECT_EQ(refused.As<SendGiftResponse_s>().remain, 100);
}

// The room service acts only for the user signed in on the connection, and only a manager changes
// the room.
TEST_F(RoomEndToEnd, TheRoomServiceChecksWhoAsks) {
  // Bob acts alone at first. Alice signs in only for the black-list step, so the earlier refusals
  // do not depend on whether the anchor is connected.
  RawSignallingClient bob(service.tas().port(), service.mts().port());
  BobJoins(bob, true);
  // Sends a request over Bob's connection and reduces the answer to its status. A lost answer
  // becomes 0, which equals none of the expected codes, so it fails the comparison and is not
  // taken for a refusal. The parameter is MessageLite so that any of the generated messages fits.
  const auto status = [&](uint16_t cmd, const google::protobuf::MessageLite& body) {
    const auto answer = bob.Request(RawSignallingClient::Server::kTerminalAccess, cmd, body);
    return answer ? answer->status : 0;
  };

  rs::channel_base_info notice;
  notice.set__uid(kBob);
  notice.set__channel_id(kRoom);
  notice.set__channel_noitce("mine now");
  EXPECT_EQ(status(0x3009, notice), 403) << "a visitor sets no notice";
  // Only the user id changes; room and text stay the same. Alice, as the anchor, may set a notice,
  // so this refusal cannot come from her rights: the id in the request has to match the user who
  // signed in on the connection.
  notice.set__uid(kAlice);
  EXPECT_EQ(status(0x3009, notice), 403) << "nobody acts for another user";

  rs::gift_expand_req gift;
  // A gift beyond the balance is also refused with 403, so this check needs one that Alice could
  // pay for. SlotCases sends the same gift and count in her name over her own connection and
  // expects 200 there.
  gift.set__uid(kAlice);
  gift.set__channel_id(kRoom);
  gift.set__gift_id(1);
  gift.set__count(1);
  EXPECT_EQ(status(0x300D, gift), 403) << "nobody pays from another user's balance";

  rs::enter_info elsewhere;
  elsewhere.set__uid(kBob);
  // Bob names himself, so the identity check is met and the unknown room is what decides. That is
  // why the answer is 404 and not 403.
  elsewhere.set__channel_id(kRoom + 1);
  EXPECT_EQ(status(vycmd::kEnterChannel, elsewhere), 404);

  // Once black-listed by the anchor, Bob is out and cannot come back.
  AliceJoinsTheGroup();
  // Alice has signed in and subscribed but has not entered the room. The anchor's right to
  // black-list therefore does not depend on being inside.
  SetChannelBlackListRequest_s black{};
  black.uid = kAlice;
  black.channel_id = kRoom;
  black.hacker_u = kBob;
  black.set_opt = 1;
  korvo->SetChannelBlackList(&black);
  ASSERT_TRUE(notify.WaitFor("OnSetChannelBlackList"));
  EXPECT_EQ(Last("OnSetChannelBlackList").texts, std::vector<std::string>{"200"});
  rs::enter_info again;
  again.set__uid(kBob);
  again.set__channel_id(kRoom);
  // BobJoins sent the same entry at the start of this test and got 200. The black list is the only
  // change to the room since then, so the 403 shows its effect. The answer to SetChannelBlackList
  // was awaited first; otherwise Bob's request could overtake it.
  EXPECT_EQ(status(vycmd::kEnterChannel, again), 403);
}

// One call of each room request slot, and the callback its answer reaches.
struct SlotCase {
  // The name of the callback as the recorder stores it. Its first letter also selects the check:
  // names that begin in lower case are link-mic answers, whose verdict is in the record, and the
  // others carry a status as text.
  const char* callback;
  std::function<int(IKorvoCommon&)> call;
  // The status expected as text in the callback. Cases leave it out when they expect 200. It is
  // not looked at for callbacks that begin in lower case.
  uint16_t status = 200;
};

// Wraps one request slot and the code that fills its record into a uniform callable, so that
// requests with different record types fit in one list. Record has to be written out at each use:
// a lambda is not a std::function, so the type cannot be deduced from it, but once it is given the
// lambda converts.
template <typename Record>
std::function<int(IKorvoCommon&)> Calling(int (IKorvoCommon::*slot)(const Record*), std::function<void(Record&)> fill) {
  // Slot and filler are captured by value because the callable is run long after Calling has
  // returned.
  return [slot, fill](IKorvoCommon& korvo) {
    // A new zeroed record is made on every run and lives just until the slot returns. What a
    // filler does not set is therefore zero, and nothing may rely on the record's address after
    // the call.
    Record record{};
    fill(record);
    return (korvo.*slot)(&record);
  };
}

// The room and the anchor in the record's usual fields.
template <typename Record>
void InRoom(Record& record) {
  // Works for any record that spells its fields uid and channel_id; for others it does not
  // compile. Records with user_id, channelid or channelId are therefore filled by hand in the list
  // below. Where these two fields are all a request needs, the function itself is passed as the
  // filler.
  record.uid = kAlice;
  record.channel_id = kRoom;
}

// The cases run in this order against one live room, so each sees what the earlier ones left
// behind. Requests that end someone's stay stand at the end, and a new case belongs before them.
// Adding or removing a case also changes the count asserted in the test that runs the list.
std::vector<SlotCase> SlotCases() {
  using K = IKorvoCommon;
  // These arrays are static because the records store pointers to them and the fillers run after
  // this function has returned; ordinary locals would be gone by then. Static storage is also what
  // lets the lambdas name them without a capture.
  static const int32_t kLevels[] = {3, 6};
  static const uint32_t kGifts[] = {1, 2};
  static const char kSettings[] = "{\"theme\":\"dark\"}";
  return {
      {"OnEnterChannel", Calling<EnterChannelRequest_s>(&K::EnterChannel,
                                                        [](auto& r) {
                                                          // Alice is already inside when this runs, so the
                                                          // case also covers a repeated entry, which is
                                                          // expected to be answered with 200 like the first.
                                                          InRoom(r);
                                                          r.cmd = 6;
                                                        })},
      {"OnSetChannelInfo", Calling<SetChannelInfoRequest_s>(&K::SetChannelInfo,
                                                            [](auto& r) {
                                                              r.channel_id = kRoom;
                                                              r.channel_set_msg = kSettings;
                                                              // The length leaves out the terminating zero: the
                                                              // literal holds 16 characters, sizeof gives 17, and
                                                              // 16 is sent.
                                                              r.channel_set_msg_len = sizeof kSettings - 1;
                                                            })},
      {"OnSetUserInfo", Calling<SetUserInfoRequest_s>(&K::SetUserInfo,
                                                      [](auto& r) {
                                                        InRoom(r);
                                                        r.platform_type = 6;
                                                        Put(r.calias, "Alice");
                                                      })},
      {"OnSetChannelBlackList", Calling<SetChannelBlackListRequest_s>(&K::SetChannelBlackList,
                                                                      [](auto& r) {
                                                                        InRoom(r);
                                                                        // A user other than Bob is black-listed here. The
                                                                        // anchor's black list shuts a user out of the room,
                                                                        // and Bob is still needed as a member for the kick
                                                                        // at the end of the list.
                                                                        r.hacker_u = 99;
                                                                        r.set_opt = 1;
                                                                      })},
      {"OnSetAmusementTaskFlower", Calling<SetAmusementTaskFlowerRequest_s>(&K::SetAmusementTaskFlower,
                                                                            [](auto& r) {
                                                                              InRoom(r);
                                                                              r.operator_uid = kAlice;
                                                                              r.flower_count = 2;
                                                                            })},
      {"OnGetChannelManager",
       Calling<GetChannelManagerRequest_s>(&K::GetChannelManager, [](auto& r) { r.channel_id = kRoom; })},
      {"OnSetChannelNotice", Calling<SetChannelNoticeRequest_s>(&K::SetChannelNotice,
                                                                [](auto& r) {
                                                                  InRoom(r);
                                                                  Put(r.channel_noitce, "Welcome");
                                                                })},
      {"OnGetUserBlackList", Calling<GetUserBlackListRequest_s>(&K::GetUserBlackList, [](auto& r) { r.uid = kAlice; })},
      {"OnSetLiveNotifyMe", Calling<SetLiveNotifyMeRequest_s>(&K::SetLiveNotifyMe,
                                                              [](auto& r) {
                                                                InRoom(r);
                                                                r.check_opt = 1;
                                                              })},
      {"OnGetChannelInfo", Calling<GetChannelInfoRequest_s>(&K::GetChannelInfo, [](auto& r) { r.channel_id = kRoom; })},
      {"OnGetChannelBlackList",
       Calling<GetChannelBlackListRequest_s>(&K::GetChannelBlackList, InRoom<GetChannelBlackListRequest_s>)},
      {"OnGetAmusementTask", Calling<GetAmusementTaskRequest_s>(&K::GetAmusementTask, [](auto& r) { r.uid = kAlice; })},
      {"OnGetChannelNotice",
       Calling<GetChannelNoticeRequest_s>(&K::GetChannelNotice, InRoom<GetChannelNoticeRequest_s>)},
      {"OnGetMicStateInfo", Calling<GetMicStateInfoRequest_s>(&K::GetMicStateInfo, InRoom<GetMicStateInfoRequest_s>)},
      {"OnGetGift", Calling<GetGiftRequest_s>(&K::GetGift, [](auto& r) { r.uid = kAlice; })},
      {"OnGetSupportTeams", Calling<GetSupportTeamsRequest_s>(&K::GetSupportTeams, InRoom<GetSupportTeamsRequest_s>)},
      {"OnGetIntimate", Calling<GetIntimateRequest_s>(&K::GetIntimate, InRoom<GetIntimateRequest_s>)},
      {"OnGetAnchorInfo", Calling<GetAnchorInfoRequest_s>(&K::GetAnchorInfo, InRoom<GetAnchorInfoRequest_s>)},
      {"OnGetUserInfo", Calling<GetUserInfo2Request_s>(&K::GetUserInfo2, InRoom<GetUserInfo2Request_s>)},
      {"OnSetChannelManageUserInfo", Calling<SetChannelManageUserInfoRequest_s>(&K::SetChannelManageUserInfo,
                                                                                [](auto& r) {
                                                                                  r.operator_uid = kAlice;
                                                                                  // Here the operator and the user concerned are
                                                                                  // different people: Alice acts, and Bob is given the
                                                                                  // level. InRoom would put Alice in uid, so the
                                                                                  // fields are set one by one.
                                                                                  r.uid = kBob;
                                                                                  r.channel_id = kRoom;
                                                                                  r.channel_manage_level = 3;
                                                                                  r.set_opt = 1;
                                                                                })},
      {"OnGetControlGlobal", Calling<GetControlGlobalRequest_s>(&K::GetControlGlobal, [](auto& r) { r.uid = kAlice; })},
      {"OnGetExpendTopUser",
       Calling<GetExpendTopUserRequest_s>(&K::GetExpendTopUser, InRoom<GetExpendTopUserRequest_s>)},
      {"OnGetVisitRecord", Calling<GetVisitRecordRequest_s>(&K::GetVisitRecord, [](auto& r) { r.uid = kAlice; })},
      {"OnSetCollectionUserChannel", Calling<SetCollectionUserChannelRequest_s>(&K::SetCollectionUserChannel,
                                                                                [](auto& r) {
                                                                                  InRoom(r);
                                                                                  r.set_opt = 1;
                                                                                })},
      {"OnSetAmusementTaskHeart", Calling<SetAmusementTaskHeartRequest_s>(&K::SetAmusementTaskHeart,
                                                                          [](auto& r) {
                                                                            InRoom(r);
                                                                            r.operator_uid = kAlice;
                                                                          })},
      {"OnGetChannelUnionList",
       Calling<GetChannelUnionListRequest_s>(&K::GetChannelUnionList, [](auto& r) { r.uid = kAlice; })},
      {"OnSetUserBlackList", Calling<SetUserBlackListRequest_s>(&K::SetUserBlackList,
                                                                [](auto& r) {
                                                                  r.uid = kAlice;
                                                                  r.hacker_uid = 99;
                                                                  r.flags = 0x10;
                                                                  r.operator_opt = 1;
                                                                })},
      {"OnGetCollectionUserChannel",
       Calling<GetCollectionUserChannelRequest_s>(&K::GetCollectionUserChannel, [](auto& r) { r.uid = kAlice; })},
      {"OnGetOnlineUserInfo",
       Calling<GetOnlineUserInfoRequest_s>(&K::GetOnlineUserInfo, InRoom<GetOnlineUserInfoRequest_s>)},
      {"OnGetOnlineRobotInfo",
       Calling<GetOnlineRobotInfoRequest_s>(&K::GetOnlineRobotInfo, InRoom<GetOnlineRobotInfoRequest_s>)},
      {"OnSendGift", Calling<SendGiftRequest_s>(&K::SendGift,
                                                [](auto& r) {
                                                  InRoom(r);
                                                  r.ancher_uid = kAlice;
                                                  r.gift_id = 1;
                                                  r.count = 1;
                                                })},
      {"OnControlMenuMic", Calling<ControlMenuMicRequest_s>(&K::ControlMenuMic,
                                                            [](auto& r) {
                                                              r.operator_id = kAlice;
                                                              r.to_uid = kAlice;
                                                              r.channel_id = kRoom;
                                                              r.action_ = 1;
                                                            })},
      {"OnGetMicUserList", Calling<GetMicUserListRequest_s>(&K::GetMicUserList, InRoom<GetMicUserListRequest_s>)},
      {"OnControlMicQueue", Calling<ControlMicQueueRequest_s>(&K::ControlMicQueue,
                                                              [](auto& r) {
                                                                InRoom(r);
                                                                r.type = 3;
                                                                r.action = 1;
                                                              })},
      {"OnQueryAccountBalance",
       Calling<QueryAccountBalanceRequest_s>(&K::QueryAccountBalance, [](auto& r) { r.uid = kAlice; })},
      {"OnGetVipUsers", Calling<GetVipUsersRequest_s>(&K::GetVipUsers, InRoom<GetVipUsersRequest_s>)},
      {"OnGetCarConfig", Calling<GetCarConfigRequest_s>(&K::GetCarConfig, [](auto& r) { r.uid = kAlice; })},
      {"OnSetBroadcast", Calling<SetBroadcastRequest_s>(&K::SetBroadcast,
                                                        [](auto& r) {
                                                          InRoom(r);
                                                          // The count has to match the number of entries in
                                                          // kLevels, which is 2, because the record holds just
                                                          // a pointer and cannot tell the length by itself.
                                                          r.level_count = 2;
                                                          r.levels = kLevels;
                                                          Put(r.broadcast_msg, "Show at nine");
                                                        })},
      {"OnGetFreeVoiceUserList", Calling<GetFreeVoiceUserListRequest_s>(&K::GetFreeVoiceUserList,
                                                                        [](auto& r) {
                                                                          r.user_id = kAlice;
                                                                          r.channel_id = kRoom;
                                                                        })},
      {"OnRequestFreeVoice", Calling<RequestFreeVoiceRequest_s>(&K::RequestFreeVoice,
                                                                [](auto& r) {
                                                                  r.user_id = kAlice;
                                                                  r.channel_id = kRoom;
                                                                  r.action = 1;
                                                                })},
      {"OnShoutTrumpet", Calling<ShoutTrumpetRequest_s>(&K::ShoutTrumpet,
                                                        [](auto& r) {
                                                          InRoom(r);
                                                          Put(r.msg, "Hello");
                                                        })},
      {"OnNotifyLiveStart", Calling<NotifyLiveStartRequest_s>(&K::NotifyLiveStart,
                                                              [](auto& r) {
                                                                r.anchor_id = kAlice;
                                                                r.channel_id = kRoom;
                                                              })},
      {"OnGetChannelLimitUserList", Calling<GetChannelLimitUserListRequest_s>(
                                        &K::GetChannelLimitUserList, InRoom<GetChannelLimitUserListRequest_s>)},
      {"OnSetChannelLimitUser", Calling<SetChannelLimitUserRequest_s>(&K::SetChannelLimitUser,
                                                                      [](auto& r) {
                                                                        // This record spells the field channelid, so InRoom
                                                                        // does not fit it. Bob is the user being limited,
                                                                        // and Alice is the operator.
                                                                        r.channelid = kRoom;
                                                                        r.uid = kBob;
                                                                        r.operator_uid = kAlice;
                                                                        r.operator_type = 1;
                                                                        r.operator_opt = 1;
                                                                      })},
      {"OnGetChannelWriteLimit",
       Calling<GetChannelWriteLimitRequest_s>(&K::GetChannelWriteLimit, InRoom<GetChannelWriteLimitRequest_s>)},
      {"OnSetChannelWriteLimit", Calling<SetChannelWriteLimitRequest_s>(&K::SetChannelWriteLimit,
                                                                        [](auto& r) {
                                                                          r.uid = kAlice;
                                                                          r.channelid = kRoom;
                                                                          r.operator_opt = 5;
                                                                        })},
      {"OnGetGlobalGiftConf",
       Calling<GetGlobalGiftConfRequest_s>(&K::GetGlobalGiftConf, InRoom<GetGlobalGiftConfRequest_s>)},
      {"OnGetGlobalGiftInfo", Calling<GetGlobalGiftInfoRequest_s>(&K::GetGlobalGiftInfo,
                                                                  [](auto& r) {
                                                                    InRoom(r);
                                                                    // As with the levels, the count is kept equal to the
                                                                    // size of the array by hand: kGifts holds 1 and 2,
                                                                    // so it is 2.
                                                                    r.gift_count = 2;
                                                                    r.gift_ids = kGifts;
                                                                  })},
      {"OnGetLevelControlVest", Calling<GetLevelControlVestRequest_s>(&K::GetLevelControlVest,
                                                                      [](auto& r) {
                                                                        r.uid = kAlice;
                                                                        r.manage_level = 6;
                                                                      })},
      {"OnGetLevelControlVip", Calling<GetLevelControlVipRequest_s>(&K::GetLevelControlVip,
                                                                    [](auto& r) {
                                                                      r.uid = kAlice;
                                                                      r.vip_level = 2;
                                                                    })},
      {"OnGetLevelControlNoble", Calling<GetLevelControlNobleRequest_s>(&K::GetLevelControlNoble,
                                                                        [](auto& r) {
                                                                          r.uid = kAlice;
                                                                          r.noble_level = 3;
                                                                        })},
      {"OnGetLevelControlAnchor", Calling<GetLevelControlAnchorRequest_s>(&K::GetLevelControlAnchor,
                                                                          [](auto& r) {
                                                                            r.uid = kAlice;
                                                                            r.anchor_type = 1;
                                                                          })},
      {"OnGetLiveAnchorList",
       Calling<GetLiveAnchorListRequest_s>(&K::GetLiveAnchorList, [](auto& r) { r.uid = kAlice; })},
      // The anchor is no manager of the union: an error answer without a body still arrives.
      {"OnUserQuitUnion", Calling<UserQuitUnionRequest_s>(&K::UserQuitUnion, InRoom<UserQuitUnionRequest_s>), 404},
      {"onStartLive", Calling<StartLiveReq>(&K::MpStartLiveReq,
                                            [](auto& r) {
                                              // From here to onStopLive the callbacks begin in
                                              // lower case, and the test reads their result from
                                              // the end of the record. They run as one sequence on
                                              // the same room: the live show starts, links are
                                              // requested, rejected, accepted and cancelled, the
                                              // state is queried, and the show stops.
                                              r.anchorId = kAlice;
                                              r.channelId = kRoom;
                                            })},
      {"onLinkUser", Calling<LinkUserReq>(&K::MpLinkUserReq,
                                          [](auto& r) {
                                            r.anchorId = kAlice;
                                            r.userId = kBob;
                                            r.channelId = kRoom;
                                          })},
      {"onLinkAnchor", Calling<LinkAnchorReq>(&K::MpLinkAnchorReq,
                                              [](auto& r) {
                                                r.userId = kAlice;
                                                r.anchorId = kAlice;
                                                r.channelId = kRoom;
                                              })},
      {"onRejectLink", Calling<RejectLinkReq>(&K::MpRejectLinkReq,
                                              [](auto& r) {
                                                r.rejectId = kAlice;
                                                r.linkId = kBob;
                                                r.channelId = kRoom;
                                              })},
      {"onAcceptLink", Calling<AcceptLinkReq>(&K::MpAcceptLinkReq,
                                              [](auto& r) {
                                                r.acceptId = kAlice;
                                                r.linkId = kBob;
                                                r.channelId = kRoom;
                                              })},
      {"onCancelLink", Calling<CancelLinkReq>(&K::MpCancelLinkReq,
                                              [](auto& r) {
                                                r.userId = kAlice;
                                                r.channelId = kRoom;
                                              })},
      {"onLiveStateInfo", Calling<LiveStateInfoReq>(&K::MpLiveStateReq,
                                                    [](auto& r) {
                                                      r.userId = kAlice;
                                                      r.channelId = kRoom;
                                                    })},
      {"onLiveStatisticsInfo", Calling<LiveStatisticsInfoReq>(&K::MpLiveStatisticsInfoReq,
                                                              [](auto& r) {
                                                                r.userId = kAlice;
                                                                r.channelId = kRoom;
                                                              })},
      {"onStopLive", Calling<StopLiveReq>(&K::MpStopLiveReq,
                                          [](auto& r) {
                                            r.anchorId = kAlice;
                                            r.channelId = kRoom;
                                          })},
      {"OnGetRulesConfig", Calling<GetRulesConfigRequest_t>(&K::GetRulesConfig, [](auto& r) { r.user_id = kAlice; })},
      {"OnSendRedPack", Calling<SendRedPackRequest_t>(&K::SendRedPack,
                                                      [](auto& r) {
                                                        r.sender = kAlice;
                                                        // The receivers field is text, so the room number
                                                        // goes in as decimal digits, here "5000".
                                                        Put(r.receivers, std::to_string(kRoom));
                                                        r.total_money = 10;
                                                        r.total_num = 2;
                                                      })},
      {"OnGrabRedPack", Calling<GrabRedPackRequest_t>(&K::GrabRedPack,
                                                      [](auto& r) {
                                                        r.user_id = kAlice;
                                                        // The pack id is written as a literal and is not
                                                        // taken from the answer to SendRedPack. This case
                                                        // and the two after it therefore rely on their place
                                                        // behind that request and on the service accepting
                                                        // "rp1" as the id. Another red pack sent earlier in
                                                        // the list could upset that.
                                                        Put(r.pack_id, "rp1");
                                                      })},
      {"OnOpenRedPack", Calling<OpenRedPackRequest_t>(&K::OpenRedPack,
                                                      [](auto& r) {
                                                        r.user_id = kAlice;
                                                        Put(r.pack_id, "rp1");
                                                      })},
      {"OnGetRedPackLuckyList", Calling<GetLuckyListRequest_t>(&K::GetRedPackLuckyList,
                                                               [](auto& r) {
                                                                 r.user_id = kAlice;
                                                                 Put(r.pack_id, "rp1");
                                                               })},
      {"OnGetRedPackList", Calling<GetRedPackListRequest_t>(&K::GetRedPackList,
                                                            [](auto& r) {
                                                              r.user_id = kAlice;
                                                              r.channel_id = kRoom;
                                                            })},
      // Last: Alice leaves, and Bob is sent out of the room.
      {"OnExitChannel", Calling<ExitChannelRequest_s>(&K::ExitChannel,
                                                      [](auto& r) {
                                                        r.operator_uid = kAlice;
                                                        r.channel_id = kRoom;
                                                      })},
      {"OnKickChannelUser", Calling<KickChannelUserRequest_s>(&K::KickChannelUser,
                                                              [](auto& r) {
                                                                // The previous case has already taken Alice out of
                                                                // the room. Her request is still expected to be
                                                                // answered with 200, so the anchor may send a user
                                                                // out without being inside.
                                                                r.uid = kBob;
                                                                r.operator_uid = kAlice;
                                                                r.channel_id = kRoom;
                                                                r.duration = 60;
                                                              })},
  };
}

TEST_F(RoomEndToEnd, EveryRoomRequestIsAnsweredToItsCallback) {
  AliceJoinsTheGroup();
  AliceEnters();
  RawSignallingClient bob(service.tas().port(), service.mts().port());
  BobJoins(bob, true);

  const std::vector<SlotCase> cases = SlotCases();
  // A fixed count makes a dropped or added case visible, since the loop below would pass just as
  // well over a shorter list. It has to be raised together with the list.
  ASSERT_EQ(cases.size(), 71u) << "every slot with an answer";
  for (const SlotCase& c : cases) {
    // Puts the callback's name into every failure message of this round; without it, a failed
    // comparison in the loop would not tell which request it belongs to.
    SCOPED_TRACE(c.callback);
    const int cseq = c.call(*korvo);
    // Zero is also the sequence number in an empty Seen, so ruling it out here keeps the later
    // comparison from matching an answer that was never recorded. ASSERT ends the whole test,
    // which fits because later cases build on the earlier ones.
    ASSERT_NE(cseq, 0);
    // OnEnterChannel needs a second call because AliceEnters has already recorded one, and a wait
    // for one would return at once with the old answer. The other callbacks are expected for the
    // first time. The name is compared through std::string, since two char pointers would be
    // compared by address.
    ASSERT_TRUE(notify.WaitFor(c.callback, c.callback == std::string("OnEnterChannel") ? 2 : 1));
    const Seen answer = Last(c.callback);
    EXPECT_EQ(answer.cseq, cseq);
    // The cast is required because islower is undefined for a negative char value.
    if (std::islower(static_cast<unsigned char>(c.callback[0]))) {
      // Link-mic answers carry the server's verdict as the record's last field.
      uint32_t error = 1;
      // Copies the last four bytes of the record, so one piece of code serves every link-mic
      // record type: in a record of 40 bytes it reads bytes 36 to 39. This holds as long as the
      // verdict is the final field with no padding behind it and the record has at least four
      // bytes. Starting from 1 means that the check passes only if a zero was really copied in.
      std::memcpy(&error, answer.record.data() + answer.record.size() - sizeof error, sizeof error);
      EXPECT_EQ(error, 0u);
    } else {
      EXPECT_EQ(answer.texts, std::vector<std::string>{std::to_string(c.status)});
      // The slot's value tells success from failure and the text gives the reason: status 200 goes
      // with 0 and any other with -1. For OnUserQuitUnion that makes the text "404" and the value
      // -1, the same form as the refused gift.
      EXPECT_EQ(answer.values, std::vector<int64_t>{c.status == 200 ? 0 : -1});
    }
  }
  // Nothing was left undecoded.
  EXPECT_TRUE(Last("OnCmdResponseError").slot.empty());
}

// The heartbeat's answer reaches no callback: the dispatcher only logs it.
TEST_F(RoomEndToEnd, TheAnchorHeartbeatIsNeverAnswered) {
  // Capturing starts before the heartbeat is sent, so the dispatcher's line cannot be written
  // before anyone is listening for it.
  vytest::LogCapture log;
  AliceJoinsTheGroup();
  AnchorHeartbeatRequest_s beat{};
  beat.channelId = kRoom;
  beat.anchorId = kAlice;
  beat.beginTime = 1000;
  beat.duration = 30;
  // The request gets a sequence number like any other, although no callback will ever carry it
  // back. There is nothing to wait for in notify, so the test watches the log and the server
  // instead.
  ASSERT_NE(korvo->AnchorHeartbeat(&beat), 0);
  // The log gives the command in decimal while the next line has it in hexadecimal: 0x3300 is 3 *
  // 4096 + 3 * 256 = 13056. The two have to be changed together.
  ASSERT_TRUE(log.WaitFor("13056 don't dispatch"));
  // Confirms from the server's side that the heartbeat arrived under this command, so the log line
  // above is tied to a frame that really crossed the connection.
  ASSERT_TRUE(service.tas().WaitFor([](const devserver::ReceivedFrame& r) { return r.frame.cmd == 0x3300; }));
}

}  // namespace
