// IM requests of friends, branches, online states, the user's profile and sign-in: each record
// goes out as its message under its command, with every field the record carries present (also
// 0 or empty) and nothing else; a null record sends nothing.

#include <gtest/gtest.h>

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "common/request_send.h"
#include "im/im_requests.h"
#include "recording_sender.h"
#include "request_case.h"

namespace {

using talvik::FrameRoute;
using talvik::FrameSender;
using talvik::SendImRequest;
namespace requests = talvik::im_requests;
namespace tp = TerminalProtocol;
using vytest::Put;
using vytest::RequestCase;
using vytest::SendFn;
using vytest::Sending;
using vytest::SendingBlock;

// One constant feeds both the record and the expected text of the sign-in case, so the two cannot
// drift apart. Its 32 characters are compared as plain text.
const std::string kDigest = "0cc175b9c0f1b6a831c399e269772661";
// 63 characters and a closing zero take 64 bytes. The friend verification case uses it to show
// that the last character before the zero is not cut off.
const std::string k63 = std::string(63, 'v');

// Builds the table that the first test walks. An entry holds a name, the call that fills and sends
// a record, the expected command, the default instance that gives the message type, and the
// expected fields as protobuf text. Sign-in and sign-out also name a route; the other entries
// leave it to the default in RequestCase. A field missing from the text is expected to be absent
// from the message, so a 0 or '' written there is a claim about presence, not padding.
std::vector<RequestCase> RequestCases() {
  return {
      {"Login: the address fields are not sent",
       Sending(requests::kLogin,
               [](LoginRequest_s& r) {
                 // The address and port get real values here, yet neither appears in the expected
                 // text, which is how the case shows that they stay out of the message.
                 Put(r.server_ip, "tas.example");
                 r.server_port = 8000;
                 Put(r.login_name, "alice");
                 r.login_type = 2;
                 Put(r.password, kDigest);
                 // mac_addr and has_camera are left untouched in this function but expected as ''
                 // and 0, so the case relies on the record being zero before it is filled. The
                 // three small numbers, 2, 3 and 6, differ so that two swapped fields would show.
                 r.online_state = 3;
                 r.terminal_type = 6;
               }),
       0x4101, tp::LoginRequest::default_instance(),
       "login_name: 'alice' password: '" + kDigest +
           "' online_state: 3 terminal_type: 6 mac_addr: '' has_camera: 0 login_type: 2",
       FrameRoute::kLogin},
      {"Logout goes to the terminal access agent as a sign-out",
       Sending(requests::kLogout,
               [](LogoutRequest_s& r) {
                 // The route is part of what is checked: this request is expected on kLogout, not
                 // on the default route, so dropping the last argument of the entry would change
                 // the test.
                 r.user_id = 10001;
                 r.terminal_type = 6;
               }),
       0x4103, tp::LogoutRequest::default_instance(), "user_id: 10001 terminal_type: 6", FrameRoute::kLogout},
      {"GetFriendList", Sending(requests::kGetFriendList, [](GetFriendListRequest_s& r) { r.user_id = 7; }), 0x4105,
       tp::GetFriendListRequest::default_instance(), "user_id: 7 version_id: 0"},
      {"GetFriendBasicInfo keeps the entries in order",
       SendingBlock<uint64_t>(requests::kGetFriendBasicInfo, 3,
                              [](GetFriendBasicInfoRequest_s& r) {
                                r.user_id = 7;
                                // The count tells how many ids follow and has no field of its own
                                // in the expected message. It must agree with the 3 given to
                                // SendingBlock, which covers indexes 0 to 2; writing a further id
                                // means raising both.
                                r.friend_count = 3;
                                // 30 stands before 10 on purpose: a sender that sorted the ids
                                // would give 10 first and fail.
                                r.friend_id[0] = 30;
                                r.friend_id[1] = 10;
                                // This is 2^48 - 1, or 281474976710655, which needs more than 32
                                // bits. Cut to 32 bits it would arrive as 4294967295.
                                r.friend_id[2] = 0xFFFFFFFFFFFFull;
                              }),
       0x410C, tp::GetFriendBasicInfoRequest::default_instance(),
       "user_id: 7 friend_id: 30 friend_id: 10 friend_id: 281474976710655"},
      {"GetFriendBasicInfo without entries holds only the user",
       SendingBlock<uint64_t>(requests::kGetFriendBasicInfo, 0, [](GetFriendBasicInfoRequest_s& r) { r.user_id = 7; }),
       0x410C, tp::GetFriendBasicInfoRequest::default_instance(), "user_id: 7"},
      {"GetGroupList", Sending(requests::kGetGroupList, [](GetGroupListRequest_s& r) { r.user_id = 7; }), 0x4106,
       tp::GetGroupListRequest::default_instance(), "user_id: 7"},
      {"AddFriend",
       Sending(requests::kAddFriend,
               [](AddFriendRequest_s& r) {
                 r.user_id = 7;
                 r.friend_id = 8;
               }),
       0x4107, tp::AddFriendRequest::default_instance(), "user_id: 7 friend_id: 8"},
      {"AddFriendVerify sends a full-width text whole",
       Sending(requests::kAddFriendVerify,
               [](FriendVerificationRequest_s& r) {
                 r.user_id = 7;
                 r.friend_id = 8;
                 r.type = 1;
                 r.question_type = 2;
                 // The text fills the field up to its closing zero, so a copy that stops one
                 // character early would deliver 62 characters instead of 63.
                 Put(r.verify_msg, k63);
               }),
       0x410F, tp::AddFriendVerifyRequest::default_instance(),
       "user_id: 7 friend_id: 8 type: 1 question_type: 2 verify_msg: '" + k63 + "'"},
      {"DeleteFriend",
       Sending(requests::kDeleteFriend,
               [](DeleteFriendRequest_s& r) {
                 r.user_id = 7;
                 r.friend_id = 8;
               }),
       0x4108, tp::DeleteFriendRequest::default_instance(), "user_id: 7 friend_id: 8"},
      {"AddFriendConfirm carries its decision as a result",
       Sending(requests::kAddFriendConfirm,
               [](AddFriendConfirmRequest_s& r) {
                 r.user_id = 7;
                 r.friend_id = 8;
                 // 65535 is the largest 16-bit value; read as a signed 16-bit number it would come
                 // out as -1. The code and its text are expected inside the nested result message,
                 // while the two ids stay at the top level.
                 r.result_code = 65535;
                 Put(r.result_msg, "welcome");
               }),
       0x4143, tp::AddFriendConfirmRequest::default_instance(),
       "result { code: 65535 msg: 'welcome' } user_id: 7 friend_id: 8"},
      {"UpdateFriendBranch",
       Sending(requests::kUpdateFriendBranch,
               [](UpdateFriendBranchRequest_s& r) {
                 r.user_id = 7;
                 r.friend_id = 8;
                 r.branch_id = 9;
               }),
       0x4109, tp::UpdateFriendBranchRequest::default_instance(), "user_id: 7 friend_id: 8 branch_id: 9"},
      {"GetUserInfo",
       Sending(requests::kGetUserInfo,
               [](GetUserInfoRequest_s& r) {
                 r.user_id = 7;
                 r.friend_id = 8;
               }),
       0x410A, tp::GetUserInfoRequest::default_instance(), "user_id: 7 friend_id: 8"},
      {"UpdateFriendRemark reads no further than the field when its zero is missing",
       Sending(requests::kUpdateFriendRemark,
               [](UpdateFriendRemarkRequest_s& r) {
                 r.user_id = 7;
                 r.friend_id = 8;
                 // Fills the whole array, leaving no closing zero, which is why memset is used
                 // instead of Put. The expected text has exactly 64 letters, so the reader has to
                 // stop at the width of the field; a plain C string read would run on into
                 // whatever follows it.
                 std::memset(r.remark, 'r', sizeof r.remark);
               }),
       0x410B, tp::UpdateFriendRemarkRequest::default_instance(),
       "user_id: 7 friend_id: 8 remark: '" + std::string(64, 'r') + "'"},
      {"SetFriendOption",
       Sending(requests::kSetFriendOption,
               [](SetFriendOptionRequest_s& r) {
                 r.user_id = 7;
                 r.verify_type = 2;
                 r.question_type = 1;
                 Put(r.answer, "blue");
               }),
       0x4146, tp::SetFriendOptionRequest::default_instance(),
       "user_id: 7 verify_type: 2 question_type: 1 answer: 'blue'"},
      {"GetFriendVerifyInfo",
       Sending(requests::kGetFriendVerifyInfo, [](GetFriendVerifyInfoRequest_s& r) { r.user_id = 7; }), 0x4147,
       tp::GetFriendVerifyInfoRequest::default_instance(), "user_id: 7"},
      {"GetUserOnlineState",
       SendingBlock<uint64_t>(requests::kGetUserOnlineState, 2,
                              [](GetUserOnlineStateRequest_s& r) {
                                // As with the friend ids, the count limits how many entries are
                                // read and is not sent itself. The two cases after this one expect
                                // 0 and -1 to give the same empty body: taken as an unsigned
                                // length, -1 would become a huge count and run past the record.
                                r.user_count = 2;
                                r.user_id[0] = 11;
                                r.user_id[1] = 12;
                              }),
       0x4149, tp::GetUserOnlineStateRequest::default_instance(), "user_id: 11 user_id: 12"},
      {"GetUserOnlineState with no users sends an empty body",
       SendingBlock<uint64_t>(requests::kGetUserOnlineState, 0,
                              [](GetUserOnlineStateRequest_s& r) { r.user_count = 0; }),
       0x4149, tp::GetUserOnlineStateRequest::default_instance(), ""},
      {"GetUserOnlineState with a negative count sends an empty body",
       SendingBlock<uint64_t>(requests::kGetUserOnlineState, 0,
                              [](GetUserOnlineStateRequest_s& r) { r.user_count = -1; }),
       0x4149, tp::GetUserOnlineStateRequest::default_instance(), ""},
      {"AddBranch widens its 16-bit sort",
       Sending(requests::kAddBranch,
               [](AddBranchRequest_s& r) {
                 r.user_id = 7;
                 Put(r.branch_name, "Team");
                 // The top of the 16-bit range shows that widening keeps the value positive: 65535
                 // must not turn into -1 on the way.
                 r.branch_sort = 65535;
               }),
       0x4111, tp::AddBranchRequest::default_instance(), "user_id: 7 branch_name: 'Team' branch_sort: 65535"},
      {"DeleteBranch",
       Sending(requests::kDeleteBranch,
               [](DeleteBranchRequest_s& r) {
                 r.user_id = 7;
                 r.branch_id = 9;
               }),
       0x4112, tp::DeleteBranchRequest::default_instance(), "user_id: 7 branch_id: 9"},
      {"UpdateBranchName keeps its 32-bit sort; an empty name is present",
       Sending(requests::kUpdateBranchName,
               [](UpdateBranchNameRequest_s& r) {
                 r.user_id = 7;
                 r.branch_id = 9;
                 // 70000 does not fit in 16 bits and would shrink to 4464 if this sort were
                 // handled like the one in AddBranch. branch_name is never set, yet it is expected
                 // as '', not left out.
                 r.branch_sort = 70000;
               }),
       0x4113, tp::UpdateBranchNameRequest::default_instance(),
       "user_id: 7 branch_id: 9 branch_name: '' branch_sort: 70000"},
      {"GetBranchList",
       Sending(requests::kGetBranchList,
               [](GetBranchListRequest_s& r) {
                 r.user_id = 7;
                 // A version other than 0 shows that the record's own value is passed on; the
                 // friend list case covers the 0 that must still be present.
                 r.version_id = 3;
               }),
       0x411B, tp::GetBranchListRequest::default_instance(), "user_id: 7 version_id: 3"},
      {"ChangeOnlineState",
       Sending(requests::kChangeOnlineState,
               [](ChangeOnlineStateRequest_s& r) {
                 r.user_id = 7;
                 r.terminal_type = 6;
                 r.online_state = 2;
               }),
       0x4114, tp::ChangeOnlineStateRequest::default_instance(), "user_id: 7 terminal_type: 6 online_state: 2"},
      {"UpdateUserInfo sends all thirteen fields",
       Sending(requests::kUpdateUserInfo,
               [](UpdateUserInfoRequest_s& r) {
                 // The thirteen values all differ, so a field copied into the wrong place shows up
                 // in the comparison. They are set in another order than the expected text lists
                 // them, so match them by name when adding a field.
                 r.user_id = 7;
                 Put(r.email, "a@b.c");
                 Put(r.nick_name, "Ali");
                 Put(r.sign, "hi");
                 r.sex = 1;
                 r.constellation = 5;
                 r.age = 30;
                 Put(r.birthday, "1994-01-02");
                 Put(r.city, "Oslo");
                 Put(r.mobile, "555");
                 Put(r.personal_desc, "desc");
                 Put(r.like, "tea");
                 Put(r.real_name, "Alice A");
               }),
       0x4117, tp::UpdateUserInfoRequest::default_instance(),
       "user_id: 7 nick_name: 'Ali' sex: 1 mobile: '555' birthday: '1994-01-02' email: 'a@b.c' age: 30 "
       "constellation: 5 sign: 'hi' like: 'tea' city: 'Oslo' personal_desc: 'desc' real_name: 'Alice A'"},
      {"UpdateUserMood",
       Sending(requests::kUpdateUserMood,
               [](UpdateUserMoodRequest_s& r) {
                 r.user_id = 7;
                 Put(r.mood, "sunny");
               }),
       0x4118, tp::UpdateUserMoodRequest::default_instance(), "user_id: 7 mood: 'sunny'"},
      {"UpdateUserNickName",
       Sending(requests::kUpdateUserNickName,
               [](UpdateUserNickNameRequest_s& r) {
                 r.user_id = 7;
                 Put(r.nick_name, "Ali");
               }),
       0x4119, tp::UpdateUserNickNameRequest::default_instance(), "user_id: 7 nick_name: 'Ali'"},
      {"UpdateAvatar",
       Sending(requests::kUpdateAvatar,
               [](UpdateAvatarRequest_s& r) {
                 r.user_id = 7;
                 // Set to 0 explicitly because the expected text has avatar_id: 0, meaning the
                 // field is present and not dropped as a default.
                 r.avatar_id = 0;
                 Put(r.avatar, "http://a/1.png");
               }),
       0x411A, tp::UpdateAvatarRequest::default_instance(), "user_id: 7 avatar_id: 0 avatar: 'http://a/1.png'"},
  };
}

TEST(ImRequests, EachRecordGoesOutAsItsMessageUnderItsCommand) {
  // The returned vector is a temporary, but the range-based for keeps it alive until the loop
  // ends, so the reference c stays valid.
  for (const RequestCase& c : RequestCases()) vytest::ExpectSent(c);
}

TEST(ImRequests, NullRecordSendsAndWritesNothing) {
  // One function per request, since the records have different types and SendFn gives the calls a
  // common form for the loop. The list is kept by hand alongside the table above: a new request
  // needs an entry in both.
  const std::vector<SendFn> nulls = {
      [](FrameSender& s) { return SendImRequest(s, requests::kLogin, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kLogout, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetFriendList, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetFriendBasicInfo, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetGroupList, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kAddFriend, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kAddFriendVerify, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kDeleteFriend, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kAddFriendConfirm, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateFriendBranch, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetUserInfo, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateFriendRemark, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kSetFriendOption, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetFriendVerifyInfo, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetUserOnlineState, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kAddBranch, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kDeleteBranch, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateBranchName, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetBranchList, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kChangeOnlineState, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateUserInfo, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateUserMood, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateUserNickName, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateAvatar, nullptr); },
  };
  // All the calls share one sender, so a single look at its frames afterwards covers every
  // request.
  RecordingSender sender;
  // Capture has to begin before the first call. A send prints a line to standard output, so
  // checking the text as well as the frames shows that a null record stops before that line too.
  testing::internal::CaptureStdout();
  // EXPECT_EQ does not leave the test on a failure, so the loop finishes and the capture below is
  // always closed.
  for (const SendFn& send : nulls) EXPECT_EQ(send(sender), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(sender.frames.empty());
}

// The numbers are 8 or more because smaller ones look the same in octal and decimal. 9 is 1*8 + 1,
// shown as 11; 23 is 2*8 + 7, shown as 27; 64 is 8*8, shown as 100. The command appears in
// lowercase hex without a 0x prefix.
TEST(ImRequests, SendLineShowsCommandInHexAndNumbersInOctal) {
  EXPECT_EQ(talvik::SendLine(0x410C, 9, 23), "\nsend cmd:410c seq:11 len:27\n");
  EXPECT_EQ(talvik::SendLine(0x4101, 8, 64), "\nsend cmd:4101 seq:10 len:100\n");
}

// The line goes to standard output without changing how the host's own output is formatted.
TEST(ImRequests, SendLineLeavesStandardOutputFormatAlone) {
  RecordingSender sender;
  // The sequence number the send is expected to use; in octal the line shows it as 11.
  sender.next_cseq = 9;
  tp::GetFriendListRequest message;
  message.set_user_id(7);
  // Taken before the send, so that the last check compares against the state the caller had.
  const auto flags = std::cout.flags();
  testing::internal::CaptureStdout();
  talvik::SendRequestMessage(sender, FrameRoute::kRequest, 0x4105, message);
  // Printed through the same stream right after the send: a leftover octal setting would give 12
  // and a leftover hex setting a. The flush pushes the text out of the stream's buffer while the
  // capture is still running.
  std::cout << 10 << std::flush;
  const std::string out = testing::internal::GetCapturedStdout();
  // Expects the send line first and the plain 10 directly after it, with the length taken from the
  // message itself. The wording of the line is pinned down by the previous test, so SendLine can
  // serve as the reference here.
  EXPECT_EQ(out, talvik::SendLine(0x4105, 9, message.ByteSizeLong()) + "10");
  // Catches changes that the printed 10 cannot reveal, such as a leftover uppercase or showbase
  // flag.
  EXPECT_EQ(std::cout.flags(), flags);
}

}  // namespace
