// The IM dispatcher against a recording host: every frame is announced first, then reaches the
// handler of its mode and command, which passes the right record (lists included, empty ones
// too) and acknowledges the server's own requests before the host hears of them. Bodies that do
// not decode are dropped without an acknowledgement; commands without a handler are logged.

#include "im_callback/im_callback.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/command_table.h"
#include "dispatch_rig.h"
#include "im_callback/im_routes.h"
#include "packed_value.h"
#include "recording_notify.h"
#include "recording_sender.h"
#include "records/record_block.h"
#include "terminal_protocol.pb.h"
#include "transport/packet.h"
#include "transport_harness.h"

namespace {

namespace tp = TerminalProtocol;
using vytest::Body;
using vytest::DispatchRig;
using vytest::kAnnounce;
using vytest::kMalformed;
using vytest::LogCapture;

// Mode of a frame in which the server asks for something. Such a frame is looked up among the
// request handlers and, if its body decodes, is acknowledged.
constexpr uint8_t kModeRequest = 1;
// Mode of an answer to one of the client's own requests. The acknowledgements the client sends
// back carry this mode too, whichever of the other two modes the server's frame had.
constexpr uint8_t kModeAnswer = 2;
// Handled like a request: the server request tests run every case in both modes and expect the
// same acknowledgement and the same callback.
constexpr uint8_t kModeOneWay = 9;

// Brings the recording host, the recording sender and the dispatcher into each test through the
// rig. GoogleTest builds a new fixture object for every test, so the recorded calls start out
// empty and a test may compare the complete list of slots.
class ImDispatch : public testing::Test, protected DispatchRig {
 protected:
  // The host heard of the frame and then got exactly this one callback.
  const RecordedCall& Delivered(const std::string& slot) {
    // Comparing the whole list checks three things at once: the announcement came, it came first,
    // and nothing followed the expected callback. It is an EXPECT because GoogleTest's fatal
    // ASSERT macros can only be used in functions that return void.
    EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce, slot}));
    return notify.Only(slot);
  }
};

// Copies the field up to its first zero byte, so that a comparison covers content and length. A
// text cut to 63 characters passes only if the zero stands directly behind them.
std::string TextOf(const char* field) { return field; }

// ---------------------------------------------------------------------------------------------
// Every frame is announced, whatever follows.

TEST_F(ImDispatch, EveryFrameIsAnnouncedBeforeItsHandler) {
  Receive(0x4112, kModeAnswer, 404, 5);
  // Calling front() on an empty vector is undefined, so the test has to stop here if nothing was
  // recorded.
  ASSERT_FALSE(notify.calls().empty());
  const RecordedCall& first = notify.calls().front();
  EXPECT_EQ(first.slot, kAnnounce);
  // The announcement passes the command and the raw status, in that order. The sequence number 5
  // is not among its values, and the 404 is handed on without being turned into a result.
  EXPECT_EQ(first.values, (std::vector<int64_t>{0x4112, 404}));
  EXPECT_EQ(first.texts, (std::vector<std::string>{"message received from server"}));
}

// The transport's frame reaches the handler with its header fields and body as they came.
TEST_F(ImDispatch, TransportFrameIsDispatchedAsReceived) {
  vywire::Packet frame;
  frame.header.cmd_id = 0x4107;
  frame.header.mode = kModeAnswer;
  frame.header.error = 200;
  // Near the top of the unsigned range, so the host's signed int receives -2. Only the bits have
  // to survive: the host compares the number with the one it was given for its request, and a
  // clamped value would no longer match.
  frame.header.cseq = 0xFFFFFFFEu;
  frame.body = Body<tp::AddFriendResponse>("verify_type: 1 question_type: 2");
  // This passes the transport's own packet type, whereas most tests below build a talvik::ImPacket
  // by hand. It therefore also covers the step from one type to the other.
  dispatcher.Dispatch(frame);
  const RecordedCall& call = Delivered("RecvMsg_AddFriendResponse");
  EXPECT_EQ(call.cseq, static_cast<int>(0xFFFFFFFEu));
  EXPECT_EQ(call.As<AddFriendResponse_s>().question_type, 2);
}

TEST_F(ImDispatch, OtherModesAreOnlyAnnounced) {
  LogCapture log;
  // 0x4112 has an answer handler and 0x4104 a request handler, so it is the mode and not an
  // unknown command that keeps both frames from being delivered. The second one also carries a
  // body that cannot be decoded, to show that nobody tries.
  Receive(0x4112, 3, 200, 5);
  Receive(0x4104, 0, 200, 5, kMalformed);
  EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce, kAnnounce}));
  // An unknown mode is ignored silently. That differs from a command that has no handler in a
  // known mode, which leaves a line in the log.
  EXPECT_TRUE(log.Lines().empty());
}

// ---------------------------------------------------------------------------------------------
// Answers without a message: the status alone makes the result.

struct StatusRow {
  uint16_t cmd_id;
  const char* slot;
};

// Slot names are compared as strings and must be written exactly as the host interface has them,
// odd spellings such as Frient and Reqsponse included. Some of these commands, for example 0x4108
// and 0x4151, also occur as requests from the server and then lead to a different callback.
const StatusRow kStatusAnswers[] = {
    {0x4108, "RecvMsg_DeleteFrientResponse"},        {0x4109, "RecvMsg_ChangeBranchResponse"},
    {0x410B, "RecvMsg_UpdateFriendRemarkResponse"},  {0x4112, "RecvMsg_DeleteBranchResponse"},
    {0x4113, "RecvMsg_UpdateBranchNameResponse"},    {0x4114, "RecvMsg_UpdateOnlineStateResponse"},
    {0x4117, "RecvMsg_UpdateUserInfoReqsponse"},     {0x4118, "RecvMsg_UpdateUserMoodReqsponse"},
    {0x4119, "RecvMsg_UpdateUserNicknameReqsponse"}, {0x411A, "RecvMsg_UpdateUserAvatarReqsponse"},
    {0x4143, "RecvMsg_AddFriendConfirmResponse"},    {0x4146, "RecvMsg_SetFriendSettingResponse"},
    {0x4151, "OnInviteJoinGroupResponse"},           {0x4152, "OnInviteJoinGroupReplyResponse"},
};

TEST(ImDispatchStatus, StatusAnswersCarryCodeTextAndSequence) {
  struct Status {
    uint16_t error;
    int32_t code;
    const char* text;
  };
  for (const StatusRow& row : kStatusAnswers) {
    // Status 200 becomes code 0 with "ok", while 404 stays 404 and gets the general error text. So
    // code 0 means success to the host, and the wire's 200 never reaches it through this record.
    for (const Status& status : {Status{200, 0, "ok"}, Status{404, 404, "unknow error"}}) {
      SCOPED_TRACE(std::string(row.slot) + " status " + std::to_string(status.error));
      // A new host, sender and dispatcher for each round keep the recorded lists free of earlier
      // rows, which the exact comparison of slots depends on.
      RecordingNotify notify;
      RecordingSender sender(&notify);
      ImCallback dispatcher(notify, sender);
      talvik::ImPacket packet;
      packet.cmd_id = row.cmd_id;
      packet.mode = kModeAnswer;
      packet.error = status.error;
      // The high sequence number must come back with the same bits, which as a signed int is -16.
      packet.cseq = 0xFFFFFFF0u;
      packet.body = kMalformed;  // never read
      dispatcher.Dispatch(packet);

      EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce, row.slot}));
      const RecordedCall& call = notify.Only(row.slot);
      EXPECT_EQ(call.cseq, static_cast<int>(0xFFFFFFF0u));
      // The size is checked fatally before the bytes are read as a Result_t, so a short record
      // cannot be read past its end.
      ASSERT_EQ(call.record.size(), sizeof(Result_t));
      EXPECT_EQ(call.As<Result_t>().code, status.code);
      EXPECT_STREQ(call.As<Result_t>().text, status.text);
      // Only requests from the server are acknowledged. Replying to an answer would send the
      // server a frame it never asked for.
      EXPECT_TRUE(sender.frames.empty());
    }
  }
}

TEST_F(ImDispatch, KeepAliveAnswerReportsAliveWhateverItsStatus) {
  // Status 500 and an undecodable body together show that neither is looked at: the arrival of the
  // frame is the sign of life, and the host gets 1.
  Receive(0x4102, kModeAnswer, 500, 3, kMalformed);
  EXPECT_EQ(Delivered("RecvMsg_KeepLiveResponse").values, (std::vector<int64_t>{1}));
}

// ---------------------------------------------------------------------------------------------
// Answers with a message.

struct AnswerCase {
  const char* name;
  uint16_t cmd_id;
  std::string body;
  const char* slot;
  std::function<void(const RecordedCall&)> check;
};

// Many numbers here are chosen to be wider than the field they end up in, so that a case shows
// whether the record keeps the value whole or only its low 16 bits. Lists appear both filled and
// empty, because an empty answer must still complete the host's request.
std::vector<AnswerCase> AnswerCases() {
  return {
      {"login answer: texts cut to their width, the text avatar id not copied", 0x4101,
       Body<tp::LoginResponse>("result { code: 65536 msg: 'welcome' } user_id: 10001 vy_number: 88001 "
                               "nick_name: '" +
                               std::string(100, 'n') +
                               "' avatar_id: '17' avatar: 'http://a/1.png' token: 'tok|en' "
                               "mts_ip: '10.0.0.2' mts_port: 9000"),
       "RecvMsg_LoginResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<LoginResponse_s>();
         EXPECT_EQ(r.code, 0);  // low 16 bits of 65536
         EXPECT_EQ(vytest::Value(r.user_id), 10001u);
         EXPECT_EQ(vytest::Value(r.vy_number), 88001u);
         // The name has 100 letters and the field keeps 63, followed by the terminating zero.
         // Without that zero the host would read on into the next field.
         EXPECT_EQ(TextOf(r.nick_name), std::string(63, 'n'));
         // The message carries the avatar id as the text '17', and the record's number stays 0:
         // the text is not converted.
         EXPECT_EQ(r.avatar_id, 0);
         EXPECT_STREQ(r.avatar, "http://a/1.png");
         EXPECT_STREQ(r.token, "tok|en");
         EXPECT_STREQ(r.msg, "welcome");
       }},
      {"logout answer", 0x4103, Body<tp::LogoutResponse>("result { code: 3 msg: 'bye' } user_id: 10001"),
       "RecvMsg_LogoutResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<LogoutResponse_s>();
         EXPECT_EQ(r.user_id, 10001u);
         EXPECT_EQ(r.code, 3);
         EXPECT_STREQ(r.msg, "bye");
       }},
      {"friend ids in order", 0x4105,
       Body<tp::GetFriendListResponse>("user_id: 7 version_id: 4 friend_id: 30 friend_id: 10 friend_id: 20"),
       "RecvMsg_GetFriendIdListResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendIdList_s>();
         EXPECT_EQ(r.user_id, 7u);
         EXPECT_EQ(vytest::Value(r.version_id), 4u);
         // Stops the check if the count is off, since the entries are read by index right after
         // it.
         ASSERT_EQ(r.count, 3u);
         // The ids lie directly behind the fixed part in one block, so three friends add 3 * 8 =
         // 24 bytes. The exact size also shows that no spare entry is appended.
         EXPECT_EQ(call.record.size(), sizeof(FriendIdList_s) + 3 * sizeof(uint64_t));
         // The order 30, 10, 20 is neither rising nor falling, so any sorting on the way would be
         // noticed.
         EXPECT_EQ(vytest::Value(r.friend_id[0]), 30u);
         EXPECT_EQ(vytest::Value(r.friend_id[1]), 10u);
         EXPECT_EQ(vytest::Value(r.friend_id[2]), 20u);
       }},
      {"no friends: an empty list all the same", 0x4105, Body<tp::GetFriendListResponse>("user_id: 7"),
       "RecvMsg_GetFriendIdListResponse",
       [](const RecordedCall& call) {
         EXPECT_EQ(call.As<FriendIdList_s>().count, 0u);
         // With no friends the record shrinks to its fixed part. The callback still comes, because
         // the host is waiting for the end of its request.
         EXPECT_EQ(call.record.size(), sizeof(FriendIdList_s));
       }},
      {"friend base infos", 0x410C,
       Body<tp::GetFriendBasicInfoResponse>(
           "user_id: 7 friend_info { user_id: 30 nick_name: 'Bo' avatar_id: 70000 avatar: 'a.png' sign: 's' "
           "level: 9 } friend_info { user_id: 31 }"),
       "RecvMsg_GetFriendBaseInfoListResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendBaseInfoList_s>();
         EXPECT_EQ(r.user_id, 7u);
         ASSERT_EQ(r.count, 2u);
         EXPECT_EQ(vytest::Value(r.friends[0].user_id), 30u);
         EXPECT_STREQ(r.friends[0].nick_name, "Bo");
         // The field is 16 bits wide, so 70000 arrives as 70000 - 65536 = 4464.
         EXPECT_EQ(r.friends[0].avatar_id, 70000 & 0xFFFF);
         EXPECT_STREQ(r.friends[0].avatar, "a.png");
         EXPECT_STREQ(r.friends[0].sign, "s");
         EXPECT_EQ(vytest::Value(r.friends[0].level), 9u);
         EXPECT_EQ(vytest::Value(r.friends[1].user_id), 31u);
         // The second friend has only an id on the wire. Its texts must be empty, not left over
         // from the entry before it.
         EXPECT_STREQ(r.friends[1].nick_name, "");
       }},
      {"no base infos", 0x410C, Body<tp::GetFriendBasicInfoResponse>(""), "RecvMsg_GetFriendBaseInfoListResponse",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<FriendBaseInfoList_s>().count, 0u); }},
      {"add friend: verification needed", 0x4107, Body<tp::AddFriendResponse>("verify_type: 65538 question_type: 1"),
       "RecvMsg_AddFriendResponse",
       [](const RecordedCall& call) {
         // 65538 is 65536 + 2, so the low 16 bits leave 2.
         EXPECT_EQ(call.As<AddFriendResponse_s>().verify_type, 2);
         EXPECT_EQ(call.As<AddFriendResponse_s>().question_type, 1);
       }},
      {"verification answer", 0x410F,
       Body<tp::AddFriendVerifyResponse>("user_id: 7 friend_id: 8 is_allow: 1 reason: 'sure'"),
       "RecvMsg_FriendVerificationRequestResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendVerificationResponse_s>();
         EXPECT_EQ(r.user_id, 7u);
         EXPECT_EQ(r.friend_id, 8u);
         EXPECT_EQ(r.is_allow, 1);
         EXPECT_STREQ(r.reason, "sure");
       }},
      {"friend setting", 0x4147,
       Body<tp::GetFriendVerifyInfoResponse>(
           "verify_type: 2 question_type: 3 answer: 'blue' result { code: 70000 msg: 'ok' }"),
       "RecvMsg_GetFriendSettingResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendSetting_s>();
         EXPECT_EQ(r.code, 70000u);  // kept whole: the field is 32 bits wide
         EXPECT_EQ(r.verify_type, 2);
         EXPECT_EQ(r.question_type, 3);
         EXPECT_STREQ(r.answer, "blue");
         EXPECT_STREQ(r.msg, "ok");
       }},
      {"online states of users", 0x4149,
       Body<tp::GetUserOnlineStateResponse>(
           "user_info { user_id: 11 online_state: 70000 mts_ip: '10.0.0.3' mts_port: 9000 has_camera: true "
           "terminal_type: 6 } user_info { user_id: 12 }"),
       "RecvMsg_GetUserOnlineStateResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<UserOnlineStateList_s>();
         ASSERT_EQ(r.count, 2u);
         EXPECT_EQ(vytest::Value(r.users[0].user_id), 11u);
         // Here 70000 stays whole, unlike the online_state of a friend's state notice, which is
         // cut to 16 bits. The two records have different widths for a field of the same name.
         EXPECT_EQ(r.users[0].online_state, 70000u);
         EXPECT_STREQ(r.users[0].mts_ip, "10.0.0.3");
         EXPECT_EQ(r.users[0].mts_port, 9000u);
         EXPECT_EQ(r.users[0].has_camera, 1);
         EXPECT_EQ(vytest::Value(r.users[0].terminal_type), 6u);
         // The second user has no camera entry on the wire at all, which the host sees as 0, the
         // same as an explicit false.
         EXPECT_EQ(r.users[1].has_camera, 0);
       }},
      {"no online states", 0x4149, Body<tp::GetUserOnlineStateResponse>(""), "RecvMsg_GetUserOnlineStateResponse",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<UserOnlineStateList_s>().count, 0u); }},
      {"branch added", 0x4111,
       Body<tp::AddBranchResponse>("user_id: 7 branch_id: 9 branch_name: 'Team' branch_sort: 65537"),
       "RecvMsg_AddBranchResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<AddBranchResponse_s>();
         EXPECT_EQ(r.branch_id, 9u);
         EXPECT_STREQ(r.branch_name, "Team");
         EXPECT_EQ(r.branch_sort, 1);
       }},
      {"branch list: users per branch, none for an empty branch", 0x411B,
       Body<tp::GetBranchListResponse>(
           "user_id: 7 version_id: 2 list_item { branch_id: 1 branch_name: 'Friends' branch_sort: 1 "
           "users { user_id: 30 user_remark: '" +
           std::string(80, 'r') +
           "' } users { user_id: 31 } } list_item { branch_id: 2 branch_name: 'Empty' branch_sort: 2 }"),
       "RecvMsg_GetBranchListResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<BranchList_s>();
         EXPECT_EQ(r.user_id, 7u);
         // The count and then the pointer are checked fatally, because the lines below read
         // through both. The same is done again for the users of the first branch.
         ASSERT_EQ(r.branch_count, 2u);
         ASSERT_NE(vytest::Value(r.branches), nullptr);
         const BranchItem_s& friends = r.branches[0];
         EXPECT_EQ(friends.branch_id, 1u);
         EXPECT_STREQ(friends.branch_name, "Friends");
         EXPECT_EQ(friends.branch_sort, 1);
         ASSERT_EQ(vytest::Value(friends.user_count), 2u);
         ASSERT_NE(vytest::Value(friends.users), nullptr);
         EXPECT_EQ(friends.users[0].user_id, 30u);
         EXPECT_EQ(TextOf(friends.users[0].user_remark), std::string(63, 'r'));
         EXPECT_EQ(friends.users[1].user_id, 31u);
         EXPECT_EQ(r.branches[1].user_count, 0u);
         // A branch without users has a null pointer beside its count of 0. The host must go by
         // the count, and no pointer to an empty list is handed out.
         EXPECT_EQ(vytest::Value(r.branches[1].users), nullptr);
       }},
      {"no branches at all", 0x411B, Body<tp::GetBranchListResponse>("user_id: 7"), "RecvMsg_GetBranchListResponse",
       [](const RecordedCall& call) {
         EXPECT_EQ(call.As<BranchList_s>().branch_count, 0u);
         // The same rule holds one level up: no branches means a count of 0 and a null pointer,
         // not a missing callback.
         EXPECT_EQ(vytest::Value(call.As<BranchList_s>().branches), nullptr);
       }},
      {"user profile", 0x410A,
       Body<tp::GetUserInfoResponse>(
           "user_id: 7 vy_number: 88001 user_name: 'alice' nick_name: 'Ali' sex: 65537 mobile: '555' "
           "birthday: '1994-01-02' email: 'a@b.c' user_grade: 12 age: 30 constellation: 5 sign: 'hi' "
           "like: 'tea' city: 'Oslo' personal_desc: 'desc' real_name: 'Alice A' friend_id: 8"),
       "RecvMsg_GetUserInfoResponse",
       [](const RecordedCall& call) {
         // Nearly every text in the body is different, so a value copied into a neighbouring field
         // is found. The numbers 7, 8 and 88001 do the same for the three ids.
         const auto& r = call.As<UserProfile_s>();
         EXPECT_EQ(r.user_id, 7u);
         EXPECT_EQ(r.friend_id, 8u);
         EXPECT_EQ(r.vy_number, 88001u);
         EXPECT_STREQ(r.user_name, "alice");
         EXPECT_STREQ(r.email, "a@b.c");
         EXPECT_STREQ(r.nick_name, "Ali");
         EXPECT_EQ(r.user_grade, 12u);
         EXPECT_STREQ(r.sign, "hi");
         // 65537 is 65536 + 1, and the 16-bit field keeps the 1.
         EXPECT_EQ(r.sex, 1);
         EXPECT_EQ(r.constellation, 5);
         EXPECT_EQ(r.age, 30);
         EXPECT_STREQ(r.birthday, "1994-01-02");
         EXPECT_STREQ(r.city, "Oslo");
         EXPECT_STREQ(r.mobile, "555");
         EXPECT_STREQ(r.personal_desc, "desc");
         EXPECT_STREQ(r.like, "tea");
       }},
  };
}

// Each case is played three times: with a good body, with a broken body under status 200, and with
// an error status. The packet is reused and changed step by step, so the order matters: the broken
// body has to be tried before the status becomes 500, since under an error it would be delivered.
TEST(ImDispatchAnswers, AnswersReachTheirCallbackWithTheirRecord) {
  for (const AnswerCase& c : AnswerCases()) {
    SCOPED_TRACE(c.name);
    RecordingNotify notify;
    RecordingSender sender(&notify);
    ImCallback dispatcher(notify, sender);
    talvik::ImPacket packet;
    packet.cmd_id = c.cmd_id;
    packet.mode = kModeAnswer;
    packet.error = 200;
    packet.cseq = 41;
    packet.body = c.body;
    dispatcher.Dispatch(packet);

    EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce, c.slot}));
    const RecordedCall& call = notify.Only(c.slot);
    EXPECT_EQ(call.cseq, 41);
    // The slot comparison above does not end the test when it fails, so an empty record is
    // possible here and must not be read as a structure.
    if (!call.record.empty()) c.check(call);
    EXPECT_TRUE(sender.frames.empty());

    // The same answer with a body that does not decode is dropped.
    RecordingNotify dropped;
    // The host is new so that its list starts empty, while the sender is shared: nothing is sent
    // for an answer, whether it is delivered or dropped.
    ImCallback dropping(dropped, sender);
    packet.body = kMalformed;
    dropping.Dispatch(packet);
    EXPECT_EQ(dropped.slots(), (std::vector<std::string>{kAnnounce}));

    // With an error status the request still completes, whatever the body.
    for (const std::string& body : {std::string(), kMalformed}) {
      RecordingNotify failed;
      ImCallback failing(failed, sender);
      packet.error = 500;
      packet.body = body;
      failing.Dispatch(packet);
      // This has to be fatal because the next line looks up the callback and needs it to exist.
      ASSERT_EQ(failed.slots(), (std::vector<std::string>{kAnnounce, c.slot})) << "body " << body.size();
      EXPECT_EQ(failed.Only(c.slot).cseq, 41);
    }
  }
}

// An error answer often comes without a body: the host gets the zero record, with the status
// where the record has a code, so a refused sign-in reads as refused.
TEST_F(ImDispatch, ErrorAnswerWithoutABodyDeliversTheZeroRecordWithItsStatus) {
  Receive(vycmd::kLogin, kModeAnswer, 401, 7, "");
  const RecordedCall& login = Delivered("RecvMsg_LoginResponse");
  EXPECT_EQ(login.cseq, 7);
  // With no body there is no result to take the code from, so the frame's status 401 fills it. Had
  // the code stayed 0, the host would read the refused sign-in as a success.
  EXPECT_EQ(login.As<LoginResponse_s>().code, 401);
  EXPECT_EQ(vytest::Value(login.As<LoginResponse_s>().user_id), 0u);

  // A second rig is needed because the fixture's host has already recorded two calls, and the
  // comparison below expects a list with just this frame's two.
  DispatchRig profile;
  profile.Receive(vycmd::kGetUserInfo, kModeAnswer, 500, 8, "");
  ASSERT_EQ(profile.notify.slots(), (std::vector<std::string>{kAnnounce, "RecvMsg_GetUserInfoResponse"}));
  // The profile record has no code field, so the status cannot be stored anywhere. Comparing all
  // of its bytes with zero shows that it was not written into some other field either.
  EXPECT_EQ(profile.notify.Only("RecvMsg_GetUserInfoResponse").record, std::vector<char>(sizeof(UserProfile_s), 0));
  EXPECT_EQ(profile.notify.Only("RecvMsg_GetUserInfoResponse").cseq, 8);
}

// ---------------------------------------------------------------------------------------------
// Requests the server sends on its own.

struct ServerRequestCase {
  const char* name;
  uint16_t cmd_id;
  std::string body;
  const char* slot;
  std::function<void(const RecordedCall&)> check;
};

// Several of these commands also appear in the answer tables above. 0x410F, for instance, leads to
// the verification request callback here and to the verification answer there, so the mode takes
// part in choosing the handler.
std::vector<ServerRequestCase> ServerRequestCases() {
  return {
      {"kicked off", 0x4104, Body<tp::KickUserOffline>("result { code: 1 msg: 'elsewhere' } ip: '10.0.0.9' port: 4000"),
       "RecvMsg_KickUserOffline",
       [](const RecordedCall& call) {
         const auto& r = call.As<KickUserOffline_s>();
         EXPECT_EQ(r.code, 1);
         EXPECT_STREQ(r.msg, "elsewhere");
         EXPECT_STREQ(r.ip, "10.0.0.9");
         EXPECT_EQ(vytest::Value(r.port), 4000u);
       }},
      {"friend removed (0x4108)", 0x4108, Body<tp::DeleteFriendNotify>("user_id: 7 friend_id: 8"),
       "RecvMsg_DeleteFrientNotify",
       [](const RecordedCall& call) {
         EXPECT_EQ(call.As<DeleteFriendNotify_s>().user_id, 7u);
         EXPECT_EQ(call.As<DeleteFriendNotify_s>().friend_id, 8u);
       }},
      {"friend removed (0x410E)", 0x410E, Body<tp::DeleteFriendNotify>("user_id: 7 friend_id: 9"),
       "RecvMsg_DeleteFrientNotify",
       [](const RecordedCall& call) { EXPECT_EQ(call.As<DeleteFriendNotify_s>().friend_id, 9u); }},
      {"verification request", 0x410F,
       Body<tp::AddFriendVerifyRequest>("user_id: 8 friend_id: 7 type: 1 question_type: 2 verify_msg: 'me'"),
       "RecvMsg_FriendVerificationRequest",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendVerificationRequest_s>();
         EXPECT_EQ(r.user_id, 8u);
         EXPECT_EQ(r.friend_id, 7u);
         EXPECT_EQ(r.type, 1u);
         EXPECT_EQ(r.question_type, 2u);
         EXPECT_STREQ(r.verify_msg, "me");
       }},
      {"a friend's state", 0x4115,
       Body<tp::FriendOnlineStateNotify>(
           "user_id: 30 terminal_type: 6 online_state: 65539 mts_ip: '10.0.0.4' mts_port: 9001"),
       "RecvMsg_FriendStateNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendOnlineState_s>();
         EXPECT_EQ(r.user_id, 30u);
         EXPECT_EQ(r.terminal_type, 6u);
         // 65539 is 65536 + 3; the 16-bit field keeps the 3.
         EXPECT_EQ(r.online_state, 3);
         EXPECT_STREQ(r.mts_ip, "10.0.0.4");
         EXPECT_EQ(vytest::Value(r.mts_port), 9001u);
       }},
      {"friends' states: the count is the entries present, not cur_num", 0x4116,
       Body<tp::FriendsOnlineStateNotify>(
           "user_id: 7 sum_num: 9 cur_num: 3 friend_state { user_id: 1 terminal_type: 6 online_state: 1 } "
           "friend_state { user_id: 2 terminal_type: 6 online_state: 1 } friend_state { user_id: 3 "
           "terminal_type: "
           "6 online_state: 1 } friend_state { user_id: 4 terminal_type: 6 online_state: 1 } friend_state { "
           "user_id: 5 terminal_type: 6 online_state: 2 mts_ip: 'x' }"),
       "RecvMsg_FriendStateList",
       [](const RecordedCall& call) {
         const auto& r = call.As<FriendStateList_s>();
         EXPECT_EQ(r.user_id, 7u);
         // The total of 9 is passed on as the server sent it, though only five entries are in this
         // frame.
         EXPECT_EQ(r.sum_num, 9u);
         // The frame says cur_num: 3 but holds five entries, and the record counts five. Taking
         // the number from the wire would lose two friends here, and with a number that is too
         // large it would announce entries that do not exist.
         ASSERT_EQ(r.count, 5u);
         // Index 4 is the last entry, beyond the claimed three, so reading it proves that the
         // entries were really copied and not just counted.
         EXPECT_EQ(r.friends[4].user_id, 5u);
         EXPECT_EQ(r.friends[4].online_state, 2);
         EXPECT_STREQ(r.friends[4].mts_ip, "x");
       }},
      {"someone added this user", 0x4142,
       Body<tp::AddFriendNotify>("result { code: 2 msg: 'hi' } user_id: 8 friend_id: 7 type: 3"),
       "RecvMsg_AddFriendNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<AddFriendNotify_s>();
         EXPECT_EQ(r.user_id, 8u);
         EXPECT_EQ(r.friend_id, 7u);
         EXPECT_EQ(r.code, 2);
         EXPECT_EQ(vytest::Value(r.type), 3u);
         EXPECT_STREQ(r.msg, "hi");
       }},
      {"group invitation: the invited users are not carried", 0x4151,
       Body<tp::InviteJoinGroupRequest>("admin_id: 5 group_id: 6 user_id: 7 user_id: 8"), "OnInviteJoinGroupRequest",
       [](const RecordedCall& call) {
         const auto& r = call.As<InviteJoinGroupInfo>();
         EXPECT_EQ(r.admin_id, 5u);
         EXPECT_EQ(r.group_id, 6u);
         // The message names the users 7 and 8, but the record has room for one id only and it
         // stays 0. The host must not take this field for the invited user.
         EXPECT_EQ(r.user_id, 0u);
       }},
      {"invitation reply: the reason cut to 127 bytes", 0x4152,
       Body<tp::InviteJoinGroupReply>("admin_id: 5 group_id: 6 user_id: 7 reply_code: 2 reason: '" +
                                      std::string(300, 'z') + "'"),
       "OnInviteJoinGroupReply",
       [](const RecordedCall& call) {
         const auto& r = call.As<InviteJoinGroupReplyInfo>();
         EXPECT_EQ(r.user_id, 7u);
         EXPECT_EQ(r.reply_code, 2u);
         // Of the 300 letters 127 remain, which leaves the last byte of the field for the
         // terminating zero.
         EXPECT_EQ(TextOf(r.reason), std::string(127, 'z'));
       }},
  };
}

// The sender is built with a pointer to the host, which lets each sent frame note how many
// callbacks had been recorded by then. That number is what turns the order "acknowledge first,
// then deliver" into something a test can check.
TEST(ImDispatchServerRequests, AcknowledgedBeforeTheHostHearsOfThem) {
  for (const ServerRequestCase& c : ServerRequestCases()) {
    for (const uint8_t mode : {kModeRequest, kModeOneWay}) {
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
      RecordingNotify notify;
      RecordingSender sender(&notify);
      ImCallback dispatcher(notify, sender);
      talvik::ImPacket packet;
      packet.cmd_id = c.cmd_id;
      packet.mode = mode;
      // Requests come with status 0, not 200, and are handled all the same: the error paths of the
      // answers do not apply here.
      packet.error = 0;
      // Larger than any positive signed 32-bit number. The server matches the acknowledgement by
      // this number, so it has to return unchanged and not as a negative value widened on the way.
      packet.cseq = 0x90000000u;
      packet.body = c.body;
      dispatcher.Dispatch(packet);

      // Fatal, since front() below needs a frame. Exactly one is expected; a second
      // acknowledgement would be as wrong as none.
      ASSERT_EQ(sender.frames.size(), 1u);
      const SentFrame& ack = sender.frames.front();
      EXPECT_EQ(ack.cmd_id, c.cmd_id);
      // The acknowledgement is marked as an answer for both request modes and has no body: command
      // and sequence number are enough to tie it to the request.
      EXPECT_EQ(ack.mode, kModeAnswer);
      EXPECT_EQ(ack.cseq, 0x90000000u);
      EXPECT_EQ(ack.route, talvik::FrameRoute::kRequest);
      EXPECT_TRUE(ack.body.empty());
      // A count of 1 means that just the announcement had been recorded when the frame was sent.
      // With 2 the host would have been called before the server got its acknowledgement, and a
      // slow callback would delay it.
      EXPECT_EQ(ack.callbacks_before, 1u) << "only the announcement comes before the acknowledgement";

      EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce, c.slot}));
      const RecordedCall& call = notify.Only(c.slot);
      if (!call.record.empty()) c.check(call);
    }
  }
}

TEST(ImDispatchServerRequests, UndecodableBodyIsNeitherAcknowledgedNorDelivered) {
  for (const ServerRequestCase& c : ServerRequestCases()) {
    SCOPED_TRACE(c.name);
    RecordingNotify notify;
    RecordingSender sender(&notify);
    ImCallback dispatcher(notify, sender);
    // The packet leaves the status unset, as it plays no part in a request: the body alone
    // decides, and a broken one stops both the acknowledgement and the callback.
    talvik::ImPacket packet;
    packet.cmd_id = c.cmd_id;
    packet.mode = kModeRequest;
    packet.cseq = 3;
    packet.body = kMalformed;
    dispatcher.Dispatch(packet);
    EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce}));
    EXPECT_TRUE(sender.frames.empty());
  }
}

TEST_F(ImDispatch, InvitationWithoutItsRequiredFieldsIsDropped) {
  // An empty body is a valid message when all its fields are optional, as the empty friend lists
  // above show. This one has required fields, and protobuf refuses to parse a message that lacks
  // them, so it is treated like a broken body.
  Receive(0x4151, kModeRequest, 0, 3, "");
  EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce}));
  EXPECT_TRUE(sender.frames.empty());
}

// ---------------------------------------------------------------------------------------------
// The message transfer server's sign-in and sign-out answers.

TEST(ImDispatchMtsLogin, SignInAnswerTellsTheHostWhy) {
  // One status of the sign-in answer with everything it causes: the code and text for the host,
  // and the line printed for whoever watches the console.
  struct Case {
    uint16_t error;
    int32_t code;
    std::string text;
    std::string out;  // on standard output
  };
  const Case cases[] = {
      {200, 0, "ok", ""},
      {16951, 16951, "\xE9\x87\x8D\xE5\xA4\x8D\xE7\x99\xBB\xE9\x99\x86", "login mts failed, code:1"},  // UTF-8
      {16952, 16952, "\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8\xE5\xBF\x99", "login mts failed, code:2"},
      {401, 401, "unknown error", "login mts failed, code:3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    RecordingNotify notify;
    RecordingSender sender(&notify);
    ImCallback dispatcher(notify, sender);
    talvik::ImPacket packet;
    packet.cmd_id = 0x4201;
    packet.mode = kModeAnswer;
    packet.error = c.error;
    packet.cseq = 12;
    // Capturing starts right before the dispatch and ends in the next check, so only output caused
    // by this frame is compared. For status 200 it must be empty. The expected lines have no line
    // break at their end.
    testing::internal::CaptureStdout();
    dispatcher.Dispatch(packet);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce, "RecvMsg_LoginMtsResponse"}));
    const RecordedCall& call = notify.Only("RecvMsg_LoginMtsResponse");
    EXPECT_EQ(call.cseq, 12);
    EXPECT_EQ(call.As<Result_t>().code, c.code);
    EXPECT_EQ(TextOf(call.As<Result_t>().text), c.text);
  }
}

// The answer is announced and then ends quietly. The empty log is the important part: the command
// does have a place in the dispatcher, since a command without one would leave a "don't dispatch"
// line.
TEST_F(ImDispatch, SignOutAnswerHasNoCallback) {
  LogCapture log;
  Receive(0x4202, kModeAnswer, 200, 4);
  EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce}));
  EXPECT_TRUE(log.Lines().empty());
}

// ---------------------------------------------------------------------------------------------
// Lists beyond the memory budget of one callback. A few bytes on the wire stand for an entry of
// hundreds of bytes, so a 4 MiB answer could ask for hundreds of MiB: such an answer is refused
// like one that does not decode (the host hears of the frame only), and the largest list within
// the budget is delivered.

// How many entries of entry_size fit the budget after used bytes.
size_t MostWithin(size_t used, size_t entry_size) { return (talvik::kMaxCallbackBytes - used) / entry_size; }

// Delivers body as an answer of cmd_id; whether its callback came.
bool Delivers(uint16_t cmd_id, const std::string& body) {
  DispatchRig rig;
  rig.Receive(cmd_id, kModeAnswer, 200, 8, body);
  // Two slots are the announcement and the callback; a refused answer leaves only the first. A new
  // rig for each call keeps earlier frames out of the count.
  return rig.notify.slots().size() == 2;
}

TEST(ImDispatchBudget, FriendInfoListCountsItsEntries) {
  const size_t most = MostWithin(sizeof(FriendBaseInfoList_s), sizeof(FriendBaseInfo_s));
  tp::GetFriendBasicInfoResponse answer;
  // An id of 1 takes very few bytes on the wire, while each entry becomes a full FriendBaseInfo_s
  // in the record. It is therefore the size of the record, not of the body, that reaches the
  // limit.
  for (size_t i = 0; i < most; ++i) answer.add_friend_info()->set_user_id(1);
  EXPECT_TRUE(Delivers(vycmd::kGetFriendBasicInfo, answer.SerializeAsString()));
  // Adds a single entry to the message that was just accepted, so the two checks stand on either
  // side of the limit and differ in nothing else.
  answer.add_friend_info()->set_user_id(1);
  EXPECT_FALSE(Delivers(vycmd::kGetFriendBasicInfo, answer.SerializeAsString()));
}

// A branch list of `branches` branches, the first holding `users` users.
std::string BranchList(size_t branches, size_t users) {
  tp::GetBranchListResponse answer;
  answer.set_user_id(7);
  for (size_t b = 0; b < branches; ++b) answer.add_list_item()->set_branch_id(b);
  // The users go into the first branch, so at least one branch is needed whenever users is above
  // 0. With 0 users the loop does not run and the branch stays empty.
  for (size_t u = 0; u < users; ++u) answer.mutable_list_item(0)->add_users()->set_user_id(u);
  return answer.SerializeAsString();
}

// The branches and every branch's users count against one budget: many branches, many users in
// one branch, and half the budget in each, which fit alone but not together.
TEST(ImDispatchBudget, BranchListCountsBranchesAndUsersAgainstOneBudget) {
  const size_t header = sizeof(BranchList_s);
  // The most branches that fit when none has a user. One more is refused below, which shows that
  // the limit applies to the outer list alone.
  const size_t branches = MostWithin(header, sizeof(BranchItem_s));
  EXPECT_FALSE(Delivers(vycmd::kGetBranchList, BranchList(branches + 1, 0))) << "many branches";
  // One branch is already paid for here, so its size is taken off before the users are counted.
  const size_t users = MostWithin(header + sizeof(BranchItem_s), sizeof(BranchUser_s));
  EXPECT_FALSE(Delivers(vycmd::kGetBranchList, BranchList(1, users + 1))) << "many users in one branch";
  const size_t half = branches / 2;
  // The users get exactly what half the branches leave over. Each part alone stays below the
  // budget, so a check that looked at the two lists separately would also accept the extra user in
  // the last line.
  const size_t rest = MostWithin(header + half * sizeof(BranchItem_s), sizeof(BranchUser_s));
  EXPECT_TRUE(Delivers(vycmd::kGetBranchList, BranchList(half, rest))) << "the budget to the byte";
  EXPECT_FALSE(Delivers(vycmd::kGetBranchList, BranchList(half, rest + 1))) << "one user beyond it";
}

// ---------------------------------------------------------------------------------------------
// Commands without a handler.

TEST(ImDispatchUnknown, CommandWithoutHandlerForItsModeIsLogged) {
  // The expected log line has the command as a decimal number: 0x4101 is 16641 and 0x4999 is
  // 18841. The null pointer marks the one command that is accepted without a callback and without
  // a log line.
  struct Case {
    uint16_t cmd_id;
    uint8_t mode;
    const char* line;  // nullptr: nothing logged
  };
  const Case cases[] = {
      {0x4101, kModeOneWay, "16641 don't dispatch"},  // an answer command sent as a request
      {0x4104, kModeAnswer, "16644 don't dispatch"},  // a request command sent as an answer
      {0x4999, kModeRequest, "18841 don't dispatch"},
      {0x4299, kModeAnswer, nullptr},  // the message transfer keep-alive answer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cmd_id);
    RecordingNotify notify;
    RecordingSender sender(&notify);
    ImCallback dispatcher(notify, sender);
    // Created after the dispatcher and just before the frame, so the compared lines are the ones
    // this dispatch writes.
    LogCapture log;
    talvik::ImPacket packet;
    packet.cmd_id = c.cmd_id;
    packet.mode = c.mode;
    packet.error = 200;
    dispatcher.Dispatch(packet);
    EXPECT_EQ(notify.slots(), (std::vector<std::string>{kAnnounce}));
    // A request nobody handles is not acknowledged either, so the server is not told that
    // something was done with it.
    EXPECT_TRUE(sender.frames.empty());
    EXPECT_EQ(log.Lines(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
  }
}

// Every family's rows are in the tables: no command is claimed twice in one mode.
TEST(ImDispatchTables, EveryRowOfEveryFamilyIsServed) {
  RecordingNotify notify;
  // No host is passed to the sender, since nothing is dispatched in this test; it only compares
  // the dispatcher's tables with the rows they were built from.
  RecordingSender sender;
  ImCallback dispatcher(notify, sender);
  size_t requests = 0;
  size_t answers = 0;
  for (const talvik::ImRouteSet& family : talvik::ImRouteFamilies()) {
    for (const talvik::ImRoute& row : family.server_requests) {
      // at() throws when the command is missing, which fails the test, and the comparison catches
      // a command that has been taken over by another family's handler.
      EXPECT_EQ(dispatcher.request_handlers().at(row.cmd_id), row.handler) << row.cmd_id;
    }
    for (const talvik::ImRoute& row : family.answers) {
      EXPECT_EQ(dispatcher.answer_handlers().at(row.cmd_id), row.handler) << row.cmd_id;
    }
    requests += family.server_requests.size();
    answers += family.answers.size();
  }
  // Two rows with the same command would share one entry, so the table would be smaller than the
  // sum of the rows. This also finds a repeated row whose handler is the same, which the
  // comparison above cannot see. Requests and answers are counted apart because a command may
  // appear once in each.
  EXPECT_EQ(dispatcher.request_handlers().size(), requests);
  EXPECT_EQ(dispatcher.answer_handlers().size(), answers);
}

}  // namespace
