// Chat-group, message and history traffic through the IM dispatcher: answers reach their callback
// with their record (lists as blocks counting the entries carried), the server's own requests of
// this family are delivered without acknowledgement except the pushed text, stored notices are
// replayed through the callbacks of the live requests, and answers that do not decode or would
// take more memory than a callback may are dropped.

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "dispatch_rig.h"
#include "records/record_block.h"
#include "terminal_protocol.pb.h"

namespace {

namespace tp = TerminalProtocol;
namespace mts = vy_mts;
using vytest::Body;
using vytest::DispatchRig;
using vytest::kAnnounce;
using vytest::kMalformed;

// The mode decides how a command is read: 0x414B with kModeAnswer reaches
// RecvMsg_JoinGroupVerifyResponse, while with kModeRequest or kModeOneWay it reaches
// RecvMsg_JoinGroupVerifyRequest.
constexpr uint8_t kModeRequest = 1;
constexpr uint8_t kModeAnswer = 2;
constexpr uint8_t kModeOneWay = 9;

// Reads a char array up to its first zero byte, so a field can be compared with a std::string of
// known length, such as 127 letters, and a mismatch is printed as text.
std::string TextOf(const char* field) { return field; }

// ---------------------------------------------------------------------------------------------
// Answers without a message.

TEST(GroupDispatchStatus, StatusAnswersCarryCodeTextAndSequence) {
  struct Row {
    uint16_t cmd_id;
    const char* slot;
  };
  const Row rows[] = {
      {0x4124, "RecvMsg_KickoutGroupMemberResponse"},      {0x4125, "RecvMsg_SetGroupManagerResponse"},
      {0x4128, "RecvMsg_UpdateGroupUserRemarkReqsponse"},  {0x4129, "RecvMsg_UpdateGroupNoticeReqsponse"},
      {0x412C, "RecvMsg_UpdateGroupInfoReqsponse"},        {0x412E, "RecvMsg_UpdateGroupCardReqsponse"},
      {0x412F, "RecvMsg_UpdateGroupSettingReqsponse"},     {0x4144, "RecvMsg_SetGroupMsgModeResponse"},
      {0x4145, "RecvMsg_SetGroupTalkModeResponse"},        {0x414C, "RecvMsg_JoinGroupConfirmReqsponse"},
      {0x4211, "RecvMsg_RegisterInterestGroupIdResponse"}, {0x4212, "RecvMsg_UnRegisterInterestGroupIdResponse"},
      {0x4221, "RecvMsg_RecvSendMessageResponse"},         {0x4223, "RecvMsg_RecvSendGroupMsgResponse"},
  };
  // Frame status 200 becomes code 0 with "ok"; another status such as 503 is passed on as the
  // code, with one fixed text. The texts are compared exactly, spelling included.
  struct Status {
    uint16_t error;
    int32_t code;
    const char* text;
  };
  // Each pairing of command and status gets a fresh rig, so the slot list holds just the
  // announcement and the one callback of that packet.
  for (const Row& row : rows) {
    for (const Status& status : {Status{200, 0, "ok"}, Status{503, 503, "unknow error"}}) {
      SCOPED_TRACE(std::string(row.slot) + " status " + std::to_string(status.error));
      DispatchRig rig;
      rig.Receive(row.cmd_id, kModeAnswer, status.error, 0xFFFFFFF0u, kMalformed);  // the body is not read
      EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce, row.slot}));
      const RecordedCall& call = rig.notify.Only(row.slot);
      // The sequence number is unsigned on the wire and int in the callback. 0xFFFFFFF0 lies above
      // the largest int, so the callback must see the same 32 bits as a negative number, -16.
      EXPECT_EQ(call.cseq, static_cast<int>(0xFFFFFFF0u));
      // The unary plus hands gtest a copy of the value, so its reference parameters do not bind to
      // the field inside the record, and a narrow integer is promoted to int. The other record
      // checks use it for the same purpose.
      EXPECT_EQ(+call.As<Result_t>().code, status.code);
      EXPECT_STREQ(call.As<Result_t>().text, status.text);
      EXPECT_TRUE(rig.sender.frames.empty());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Answers with a message.

struct AnswerCase {
  const char* name;
  uint16_t cmd_id;
  std::string body;
  const char* slot;
  // Returns void because the ASSERT_ macros need that. A failed ASSERT leaves only this check, and
  // the loop that called it goes on with the next case.
  std::function<void(const RecordedCall&)> check;
};

// Repeats one entry in protobuf text format, ready to be joined to the text given to Body; a count
// of 0 gives an empty string and so no entries.
std::string ChatMessages(int count, const std::string& each) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "messages { " + each + " } ";
  return text;
}

// Bodies are built from text format, and mostly with different values for neighbouring fields, so
// that two fields swapped on the way into the record show up as a mismatch.
std::vector<AnswerCase> AnswerCases() {
  return {
      {"group list in order", 0x4106,
       Body<tp::GetGroupListResponse>("user_id: 9 group_item { group_id: 70 group_name: 'Band' remark: 'r' "
                                      "avatar_id: 65537 avatar: 'a.png' } group_item { group_id: 71 }"),
       "RecvMsg_GetGroupListResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<GroupList_s>();
         EXPECT_EQ(+r.user_id, 9u);
         // ASSERT rather than EXPECT, since the lines below index groups[0] and groups[1] and
         // would read past a shorter list.
         ASSERT_EQ(+r.count, 2u);
         // The list follows the fixed part in the same block, so two groups add exactly two items
         // to the size of the record.
         EXPECT_EQ(call.record.size(), sizeof(GroupList_s) + 2 * sizeof(GroupListItem_s));
         EXPECT_EQ(+r.groups[0].group_id, 70u);
         EXPECT_STREQ(r.groups[0].group_name, "Band");
         // The record keeps the low 16 bits: 65537 is 65536 + 1, which leaves 1.
         EXPECT_EQ(+r.groups[0].avatar_id, 1);
         EXPECT_STREQ(r.groups[0].avatar, "a.png");
         EXPECT_STREQ(r.groups[0].remark, "r");
         EXPECT_EQ(+r.groups[1].group_id, 71u);
       }},
      {"no groups: the callback all the same", 0x4106, Body<tp::GetGroupListResponse>("user_id: 9"),
       "RecvMsg_GetGroupListResponse",
       [](const RecordedCall& call) {
         // With no groups the block ends after the fixed part, so a receiver has to look at count
         // before it touches groups.
         EXPECT_EQ(+call.As<GroupList_s>().count, 0u);
         EXPECT_EQ(call.record.size(), sizeof(GroupList_s));
       }},
      {"joined", 0x4121, Body<tp::JoinGroupResponse>("user_id: 9 group_id: 70 verify_type: 65538"),
       "RecvMsg_JoinGroupResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<JoinGroupResponse_s>();
         EXPECT_EQ(+r.group_id, 70u);
         EXPECT_EQ(+r.user_id, 9u);
         // 65538 is 65536 + 2, so the low 16 bits give 2.
         EXPECT_EQ(+r.verify_type, 2);
       }},
      {"left", 0x4122, Body<tp::ExitGroupResponse>("user_id: 9 group_id: 70 result { code: 3 msg: 'bye' }"),
       "RecvMsg_QuitGroupResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<QuitGroupResponse_s>();
         EXPECT_EQ(+r.group_id, 70u);
         EXPECT_EQ(+r.user_id, 9u);
         EXPECT_EQ(+r.code, 3);
         EXPECT_STREQ(r.msg, "bye");
       }},
      {"member ids in order", 0x4123, Body<tp::GetGroupUserListResponse>("user_id: 30 user_id: 10 user_id: 20"),
       "RecvMsg_GetGroupMemberIDListResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<GroupMemberIdList_s>();
         // The ids are sent as 30, 10, 20, which is not sorted, so the checks on the first and
         // last place tell wire order from sorted order.
         ASSERT_EQ(+r.count, 3u);
         EXPECT_EQ(+r.user_id[0], 30u);
         EXPECT_EQ(+r.user_id[2], 20u);
       }},
      {"created", 0x4126,
       Body<tp::CreateGroupResponse>("result { code: 65536 msg: 'made' } user_id: 9 group_id: 70 group_number: 123456"),
       "RecvMsg_CreateGroupReqsponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<CreateGroupResponse_s>();
         EXPECT_EQ(+r.user_id, 9u);
         EXPECT_EQ(+r.group_id, 70u);
         EXPECT_EQ(+r.group_number, 123456u);
         EXPECT_EQ(+r.code, 0);  // low 16 bits of 65536
         EXPECT_STREQ(r.msg, "made");
       }},
      {"dissolved: the text cut to 127 bytes", 0x4127,
       Body<tp::DeleteGroupResponse>("result { code: 2 msg: '" + std::string(200, 'd') + "' }"),
       "RecvMsg_DropGroupReqsponse",
       [](const RecordedCall& call) {
         // The message sends 200 letters; 127 are kept in front of the terminating zero, and the
         // code beside them is untouched by the cut.
         EXPECT_EQ(+call.As<DropGroupResponse_s>().code, 2);
         EXPECT_EQ(TextOf(call.As<DropGroupResponse_s>().msg), std::string(127, 'd'));
       }},
      {"dissolved without a result", 0x4127, Body<tp::DeleteGroupResponse>(""), "RecvMsg_DropGroupReqsponse",
       [](const RecordedCall& call) {
         // The result is optional in this message: without it the answer still decodes and the
         // callback gets code 0 and an empty text.
         EXPECT_EQ(+call.As<DropGroupResponse_s>().code, 0);
         EXPECT_STREQ(call.As<DropGroupResponse_s>().msg, "");
       }},
      {"group information", 0x412B,
       Body<tp::GetGroupInfoResponse>("user_id: 9 group_id: 70 group_name: 'Band' remark: 'r' type: 1 "
                                      "group_intro: 'i' group_notice: 'n' avatar: 'a' sub_type: 2 "
                                      "group_number: 123456 avatar_id: 3 owner_id: 4"),
       "RecvMsg_GetGroupInfoReqsponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<GroupInfo_s>();
         EXPECT_EQ(+r.user_id, 9u);
         EXPECT_EQ(+r.group_id, 70u);
         EXPECT_STREQ(r.group_name, "Band");
         EXPECT_STREQ(r.remark, "r");
         EXPECT_EQ(+r.type, 1u);
         EXPECT_STREQ(r.group_intro, "i");
         EXPECT_STREQ(r.group_notice, "n");
         EXPECT_STREQ(r.avatar, "a");
         EXPECT_EQ(+r.sub_type, 2u);
         EXPECT_EQ(+r.group_number, 123456u);
         EXPECT_EQ(+r.avatar_id, 3u);
         EXPECT_EQ(+r.owner_id, 4u);
       }},
      {"member card", 0x412D,
       Body<tp::GetGroupUserCardResponse>("user_id: 5 group_id: 70 nickname: 'Bo' tel: '555' email: 'e' remark: '" +
                                          std::string(600, 'm') + "'"),
       "RecvMsg_GetGroupCardReqsponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<GroupCard_s>();
         EXPECT_EQ(+r.user_id, 5u);
         EXPECT_EQ(+r.group_id, 70u);
         EXPECT_STREQ(r.nickname, "Bo");
         EXPECT_STREQ(r.tel, "555");
         EXPECT_STREQ(r.email, "e");
         // 600 letters are sent and 499 kept, so this field has a longer limit than the 127 of the
         // dissolved-group text.
         EXPECT_EQ(TextOf(r.remark), std::string(499, 'm'));
       }},
      {"members' base information", 0x4131,
       Body<tp::GetGroupUserInfoResponse>("group_id: 70 user_info { user_id: 30 nick_name: 'Bo' online_state: "
                                          "65539 avatar_id: 4 avatar: 'a' role: 2 } user_info { user_id: 31 }"),
       "RecvMsg_GetGroupUserBaseInfoResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<GroupUserBaseInfoList_s>();
         EXPECT_EQ(+r.group_id, 70u);
         ASSERT_EQ(+r.count, 2u);
         EXPECT_EQ(+r.users[0].user_id, 30u);
         EXPECT_STREQ(r.users[0].nick_name, "Bo");
         EXPECT_EQ(+r.users[0].avatar_id, 4);
         EXPECT_STREQ(r.users[0].avatar, "a");
         // 65539 is 65536 + 3, so the low 16 bits give 3.
         EXPECT_EQ(+r.users[0].online_state, 3);
         EXPECT_EQ(+r.users[0].role, 2);
         EXPECT_EQ(+r.users[1].user_id, 31u);
       }},
      {"group option", 0x4148,
       Body<tp::GetGroupOptionResponse>("result { code: 70000 msg: 'ok' } user_id: 9 group_id: 70 verify_type: 2 "
                                        "channel_id: 800 msg_mode: -1 talk_mode: 1"),
       "RecvMsg_GetGroupOptionReqsponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<GroupOption_s>();
         // This code is kept whole, unlike the one in the created-group record: cut to 16 bits,
         // 70000 would arrive as 4464.
         EXPECT_EQ(+r.code, 70000u);
         EXPECT_STREQ(r.msg, "ok");
         EXPECT_EQ(+r.user_id, 9u);
         EXPECT_EQ(+r.group_id, 70u);
         EXPECT_EQ(+r.verify_type, 2u);
         EXPECT_EQ(+r.channel_id, 800u);
         // A negative mode must come through with its sign, so the field is compared with -1 and
         // not with a large unsigned number.
         EXPECT_EQ(+r.msg_mode, -1);
         EXPECT_EQ(+r.talk_mode, 1);
       }},
      {"manager ids", 0x414A,
       Body<tp::GetGroupManagerListResponse>(
           "group_id: 70 sum_num: 2 group_user_id: 1001 group_user_id: 1002 result { code: 0 msg: '' }"),
       "RecvMsg_GetGroupManagerListReqsponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<GroupManagerList_s>();
         ASSERT_EQ(+r.count, 2u);
         EXPECT_EQ(+r.manager_id[0], 1001u);
         EXPECT_EQ(+r.manager_id[1], 1002u);
       }},
      {"join verification answered by its own result", 0x414B,
       Body<tp::JoinGroupVerifyResponse>("result { code: 7 msg: 'wait' }"), "RecvMsg_JoinGroupVerifyResponse",
       [](const RecordedCall& call) {
         // The frame status is 200 here, yet code and text are 7 and "wait": they come from the
         // result inside the body.
         EXPECT_EQ(+call.As<Result_t>().code, 7);
         EXPECT_STREQ(call.As<Result_t>().text, "wait");
       }},
      {"group history: entries as carried", 0x4227,
       Body<mts::HistoryGroupMessageResponse>(
           "group_id { number: 500 type: COMPERE_GROUP_TYPE } current_time: 10 total_count: 90 count: 5 "
           "index: 2 "
           "messages { from_user_id: 30 group_id { number: 500 type: COMPERE_GROUP_TYPE } message: 'hi' "
           "message_pts: 7 message_type: 1 } "
           "messages { from_user_id: 31 group_id { number: 500 type: COMPERE_GROUP_TYPE } message: 'yo' "
           "message_pts: 8 }"),
       "RecvMsg_GetHistoryGroupMessageResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<HistoryGroupMessages_s>();
         EXPECT_EQ(+r.group_id, 500u);
         EXPECT_EQ(+r.group_type, 1u);
         EXPECT_EQ(+r.current_time, 10u);
         EXPECT_EQ(+r.total_count, 90u);
         EXPECT_EQ(+r.index, 2u);
         ASSERT_EQ(+r.count, 2u) << "the entries carried, not the server's 5";
         EXPECT_EQ(+r.messages[0].from_user_id, 30u);
         EXPECT_EQ(+r.messages[0].group_id, 500u);
         EXPECT_EQ(+r.messages[0].group_type, 1u);
         EXPECT_EQ(+r.messages[0].message_pts, 7u);
         EXPECT_EQ(+r.messages[0].message_type, 1u);
         EXPECT_EQ(+r.messages[0].message_len, 2u);
         EXPECT_STREQ(r.messages[0].message, "hi");
         // The second entry has no message_type on the wire, and the record shows that as 0.
         EXPECT_EQ(+r.messages[1].message_type, 0u);
       }},
      {"group history without messages", 0x4227,
       Body<mts::HistoryGroupMessageResponse>("group_id { number: 500 type: GENERIC_GROUP_TYPE } count: 4"),
       "RecvMsg_GetHistoryGroupMessageResponse",
       [](const RecordedCall& call) {
         // The server claims a count of 4 but sends no entry. The record reports 0 and has no
         // bytes after its fixed part, so trusting the server's figure would lead a receiver past
         // the end.
         EXPECT_EQ(+call.As<HistoryGroupMessages_s>().count, 0u);
         EXPECT_EQ(call.record.size(), sizeof(HistoryGroupMessages_s));
       }},
      {"message counts summed over the kinds", 0x4231,
       Body<mts::HistoryMessageCountInfoResponse>(
           "to_user_id: 9 begin_time: 100 time_length: 60 message_types: 0 message_types: 1 "
           "message_count_infos { from_user_id: 7 countinfos { message_type: 0 count: 3 } "
           "countinfos { message_type: 1 count: 4 } } message_count_infos { from_user_id: 8 }"),
       "RecvMsg_GetHistoryMessageCountResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<HistoryMessageCount_s>();
         EXPECT_EQ(+r.to_user_id, 9u);
         EXPECT_EQ(+r.begin_time, 100u);
         EXPECT_EQ(+r.time_length, 60u);
         ASSERT_EQ(+r.sender_count, 2u);
         EXPECT_EQ(+r.senders[0].from_user_id, 7u);
         // The two kinds of this sender are added together, 3 + 4 = 7. The other sender has no
         // counts at all and is still listed, with 0.
         EXPECT_EQ(+r.senders[0].count, 7u);
         EXPECT_EQ(+r.senders[1].from_user_id, 8u);
         EXPECT_EQ(+r.senders[1].count, 0u);
       }},
      {"a page of one sender's history: entries as carried", 0x4232,
       Body<mts::HistoryMessageFromUserResponse>(
           "to_user_id: 9 from_user_id: 30 message_types: 0 message_types: 1 current_time: 10 total_count: "
           "40 "
           "count: 5 index: 1 " +
           ChatMessages(3, "from_user_id: 30 to_user_id: 9 message_pts: 1 message: 'hey' message_type: 2")),
       "RecvMsg_GetHistoryMessageResponse",
       [](const RecordedCall& call) {
         const auto& r = call.As<HistoryMessages_s>();
         EXPECT_EQ(+r.from_user_id, 30u);
         EXPECT_EQ(+r.to_user_id, 9u);
         EXPECT_EQ(+r.current_time, 10u);
         EXPECT_EQ(+r.total_count, 40u);
         EXPECT_EQ(+r.index, 1u);
         ASSERT_EQ(+r.count, 3u) << "the entries carried, not the server's 5";
         // Three entries are carried, so the block is the fixed part plus three messages; sizing
         // it by the server's count of 5 would make it two messages too long.
         EXPECT_EQ(call.record.size(), sizeof(HistoryMessages_s) + 3 * sizeof(ChatMessage_s));
         EXPECT_EQ(+r.messages[2].from_user_id, 30u);
         EXPECT_EQ(+r.messages[2].message_type, 2u);
         EXPECT_STREQ(r.messages[2].message, "hey");
       }},
  };
}

// Each case runs twice, once with its own body and once with bytes that do not decode, so a new
// entry in AnswerCases is tested for delivery and for being dropped.
TEST(GroupDispatchAnswers, AnswersReachTheirCallbackWithTheirRecord) {
  for (const AnswerCase& c : AnswerCases()) {
    SCOPED_TRACE(c.name);
    DispatchRig rig;
    // The manager ids answer, 0x414A, writes to standard output. The capture keeps that out of the
    // test log and its text is thrown away here; ManagerIdsAreWrittenToStandardOutput checks the
    // wording.
    testing::internal::CaptureStdout();
    rig.Receive(c.cmd_id, kModeAnswer, 200, 41, c.body);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce, c.slot}));
    const RecordedCall& call = rig.notify.Only(c.slot);
    EXPECT_EQ(call.cseq, 41);
    // The check reads the record's bytes as a struct, so it is only run when there are bytes to
    // read; slot and sequence number have been compared by then.
    if (!call.record.empty()) c.check(call);
    EXPECT_TRUE(rig.sender.frames.empty());

    // A second rig, so that nothing recorded by the first delivery is in the list. The
    // announcement still appears, because it does not depend on the body being decoded.
    DispatchRig dropping;
    dropping.Receive(c.cmd_id, kModeAnswer, 200, 41, kMalformed);
    EXPECT_EQ(dropping.notify.slots(), (std::vector<std::string>{kAnnounce})) << "a body that does not decode";
  }
}

// Body accepts text with required fields left out, which is how a message without its result can
// be sent here. The packet is announced, but no record with made-up values follows.
TEST(GroupDispatchAnswers, AnswerMissingARequiredFieldIsDropped) {
  DispatchRig rig;
  rig.Receive(0x4126, kModeAnswer, 200, 41, Body<tp::CreateGroupResponse>("user_id: 9 group_id: 70"));
  EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce}));
}

// The opposite of the status answers above, where a 503 in the frame becomes the code: here the
// frame says 500 and the callback still gets the 0 of the body's own result.
TEST(GroupDispatchAnswers, JoinVerificationAnswerIgnoresTheFrameStatus) {
  DispatchRig rig;
  rig.Receive(0x414B, kModeAnswer, 500, 41, Body<tp::JoinGroupVerifyResponse>("result { code: 0 msg: 'ok' }"));
  EXPECT_EQ(+rig.notify.Only("RecvMsg_JoinGroupVerifyResponse").As<Result_t>().code, 0);
}

// The ids go out in the base the host's stream is in, all on one line.
TEST(GroupDispatchAnswers, ManagerIdsAreWrittenToStandardOutput) {
  const std::string body =
      Body<tp::GetGroupManagerListResponse>("group_user_id: 1001 group_user_id: 1002 result { code: 0 msg: '' }");
  DispatchRig rig;
  testing::internal::CaptureStdout();
  rig.Receive(0x414A, kModeAnswer, 200, 41, body);
  // std::oct stays set on std::cout until it is changed, so it also governs the ids written while
  // the second packet is dispatched. 1001 is 512 + 7 * 64 + 5 * 8 + 1, written 1751 in octal.
  std::cout << std::oct;
  rig.Receive(0x414A, kModeAnswer, 200, 42, body);
  // std::cout is shared by the whole process, so the base is put back before later tests print
  // numbers.
  std::cout << std::dec;
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "manager id:1001manager id:1002manager id:1751manager id:1752");
}

// ---------------------------------------------------------------------------------------------
// Requests of the servers.

TEST(GroupDispatchServerRequests, JoinRequestsAndOutcomesAreNotAcknowledged) {
  struct Case {
    uint16_t cmd_id;
    std::string body;
    const char* slot;
  };
  const Case cases[] = {
      {0x414B,
       Body<tp::JoinGroupVerifyRequest>(
           "user_id: 9 group_id: 70 verify_type: 3 verify_msg: 'let me in' group_manager_id: 4"),
       "RecvMsg_JoinGroupVerifyRequest"},
      {0x414D, Body<tp::JoinGroupNotify>("result { code: 1 msg: 'no' } user_id: 9 group_id: 70 group_manager_id: 4"),
       "RecvMsg_JoinGroupAuditNotify"},
  };
  for (const Case& c : cases) {
    // Both modes must lead to the same callback and leave the sender without a frame, which rules
    // out an acknowledgement tied to kModeRequest alone.
    for (const uint8_t mode : {kModeRequest, kModeOneWay}) {
      SCOPED_TRACE(c.slot);
      DispatchRig rig;
      rig.Receive(c.cmd_id, mode, 0, 0x90000000u, c.body);
      EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce, c.slot}));
      EXPECT_TRUE(rig.sender.frames.empty());
    }
  }
  // One rig takes both packets, and Only picks each call by its slot. The fields of verify are
  // read before the next Receive adds to the recorded calls, so keep that order when adding
  // checks.
  DispatchRig rig;
  rig.Receive(0x414B, kModeRequest, 0, 3, cases[0].body);
  const auto& verify = rig.notify.Only("RecvMsg_JoinGroupVerifyRequest").As<JoinGroupVerifyRequest_s>();
  EXPECT_EQ(+verify.group_id, 70u);
  EXPECT_EQ(+verify.user_id, 9u);
  EXPECT_EQ(+verify.verify_type, 3u);
  EXPECT_STREQ(verify.verify_msg, "let me in");
  EXPECT_EQ(+verify.group_manager_id, 4u);
  rig.Receive(0x414D, kModeRequest, 0, 4, cases[1].body);
  const auto& outcome = rig.notify.Only("RecvMsg_JoinGroupAuditNotify").As<JoinGroupAuditNotify_s>();
  EXPECT_EQ(+outcome.code, 1u);
  EXPECT_STREQ(outcome.msg, "no");
  EXPECT_EQ(+outcome.user_id, 9u);
  EXPECT_EQ(+outcome.group_id, 70u);
  EXPECT_EQ(+outcome.group_manager_id, 4u);
}

// The acknowledgement repeats the command and sequence number of the request and has the mode of
// an answer, which is how the frame is matched to what the server sent.
TEST(GroupDispatchServerRequests, PushedTextIsAcknowledgedFirst) {
  DispatchRig rig;
  rig.Receive(0x4150, kModeRequest, 0, 77,
              Body<tp::PushNotify>("user_id: 9 content: '" + std::string(1100, 'p') + "'"));
  ASSERT_EQ(rig.sender.frames.size(), 1u);
  EXPECT_EQ(rig.sender.frames[0].cmd_id, 0x4150);
  EXPECT_EQ(rig.sender.frames[0].mode, kModeAnswer);
  EXPECT_EQ(rig.sender.frames[0].cseq, 77u);
  // One callback had run when the frame went out. That one is the announcement, so the
  // acknowledgement was sent before RecvMsg_PushNotify was called.
  EXPECT_EQ(rig.sender.frames[0].callbacks_before, 1u);
  const auto& text = rig.notify.Only("RecvMsg_PushNotify").As<PushNotify_s>();
  EXPECT_EQ(+text.user_id, 9u);
  // Of 1100 letters sent, 1023 are kept before the terminating zero.
  EXPECT_EQ(TextOf(text.content), std::string(1023, 'p'));
}

// message_len is the length on the wire, not that of the text kept, so a receiver can tell that a
// message was cut but must not use it as the number of bytes it may read from message.
TEST(GroupDispatchServerRequests, ChatMessageKeepsItsFullLengthBesideWhatFits) {
  struct Case {
    std::string content;
    uint32_t message_len;
    std::string kept;
  };
  // 10000 letters leave 8191 in the record while the length stays 10000. The second content needs
  // its explicit size of 11, or the string would stop at the zero byte; read as text it gives
  // "hello", with length 11. An empty message is delivered too, with length 0.
  const Case cases[] = {
      {std::string(10000, 'x'), 10000, std::string(8191, 'x')},
      {std::string("hello\0world", 11), 11, "hello"},
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message_len);
    // Built with setters and not through Body, so the content needs no escaping for its zero byte.
    mts::DownlinkMessageRequest message;
    message.set_from_user_id(30);
    message.set_to_user_id(9);
    message.set_message_pts(1700000000);
    message.set_message(c.content);
    message.set_message_type(1);
    DispatchRig rig;
    rig.Receive(0x4222, kModeOneWay, 0, 5, message.SerializeAsString());
    EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce, "RecvMsg_RecvMessage"}));
    EXPECT_TRUE(rig.sender.frames.empty()) << "chat messages are not acknowledged";
    const auto& r = rig.notify.Only("RecvMsg_RecvMessage").As<ChatMessage_s>();
    EXPECT_EQ(+r.from_user_id, 30u);
    EXPECT_EQ(+r.to_user_id, 9u);
    EXPECT_EQ(+r.message_pts, 1700000000u);
    EXPECT_EQ(+r.message_type, 1u);
    EXPECT_EQ(+r.message_len, c.message_len);
    EXPECT_EQ(TextOf(r.message), c.kept);
  }
}

// ---------------------------------------------------------------------------------------------
// Stored notices replayed from one sender's history.

std::string StoredNotice(uint32_t type, const std::string& bytes) {
  mts::DownlinkMessageRequest notice;
  notice.set_from_user_id(1);
  notice.set_to_user_id(9);
  notice.set_message_pts(2);
  notice.set_message_type(type);
  notice.set_message(bytes);
  // ShortDebugString gives text format on one line with the bytes of the message escaped. The
  // serialized notice inside can therefore be put into the larger text and comes back unchanged
  // when Body parses it.
  return "messages { " + notice.ShortDebugString() + " } ";
}

TEST(GroupDispatchHistory, StoredNoticesAreReplayedThroughTheLiveCallbacks) {
  // Six notices are stored and four callbacks expected, in stored order. Type 9 is passed over
  // although its bytes are a valid friend notice, so the stored type picks the callback. The first
  // 5001 does not decode and is skipped without stopping the two after it. Types 5003 and 5004 are
  // replayed even though the answer lists just 5001 and 5002.
  const std::string body = Body<mts::HistoryMessageFromUserResponse>(
      "to_user_id: 9 message_types: 5001 message_types: 5002 count: 9 " +
      StoredNotice(5003, Body<tp::AddFriendVerifyRequest>("user_id: 8 friend_id: 9 type: 1 verify_msg: 'hi'")) +
      StoredNotice(9, Body<tp::AddFriendNotify>("result { code: 0 msg: '' } user_id: 8 friend_id: 9 type: 3")) +
      StoredNotice(5004, Body<tp::JoinGroupNotify>("result { code: 0 msg: 'in' } user_id: 9 group_id: 70")) +
      StoredNotice(5001, kMalformed) +
      StoredNotice(5001, Body<tp::AddFriendNotify>("result { code: 2 msg: 'hi' } user_id: 8 friend_id: 9 type: 3")) +
      StoredNotice(5002, Body<tp::JoinGroupVerifyRequest>("user_id: 8 group_id: 70 verify_msg: 'me'")));
  DispatchRig rig;
  rig.Receive(0x4232, kModeAnswer, 200, 41, body);
  EXPECT_EQ(rig.notify.slots(),
            (std::vector<std::string>{kAnnounce, "RecvMsg_FriendVerificationRequest", "RecvMsg_JoinGroupAuditNotify",
                                      "RecvMsg_AddFriendNotify", "RecvMsg_JoinGroupVerifyRequest"}));
  EXPECT_TRUE(rig.sender.frames.empty()) << "replayed notices are not acknowledged";
  EXPECT_EQ(+rig.notify.Only("RecvMsg_FriendVerificationRequest").As<FriendVerificationRequest_s>().user_id, 8u);
  EXPECT_STREQ(rig.notify.Only("RecvMsg_JoinGroupAuditNotify").As<JoinGroupAuditNotify_s>().msg, "in");
  const auto& friend_notice = rig.notify.Only("RecvMsg_AddFriendNotify").As<AddFriendNotify_s>();
  EXPECT_EQ(+friend_notice.code, 2);
  // The stored notice does have type 3 in its bytes; the record shows 0 all the same, while the
  // code 2 from the same notice is kept.
  EXPECT_EQ(+friend_notice.type, 0u) << "a stored friend notice carries no kind";
  EXPECT_STREQ(rig.notify.Only("RecvMsg_JoinGroupVerifyRequest").As<JoinGroupVerifyRequest_s>().verify_msg, "me");
}

// The answer holds a proper chat message but no message_types, and that alone keeps the history
// callback from being called; only the announcement is recorded.
TEST(GroupDispatchHistory, AnswerRepeatingNoKindsHasNoCallback) {
  DispatchRig rig;
  rig.Receive(0x4232, kModeAnswer, 200, 41,
              Body<mts::HistoryMessageFromUserResponse>(
                  "to_user_id: 9 " + ChatMessages(1, "from_user_id: 1 to_user_id: 9 message_pts: 1 message: 'x'")));
  EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce}));
}

// A page of history whose entries would take more than one callback may allocate: a few bytes on
// the wire per entry of 8 KiB each.
TEST(GroupDispatchHistory, PageBeyondTheMemoryBudgetIsDropped) {
  // The division gives the number of entries that fit in the budget by themselves, and one more is
  // sure to pass it. Taken from the constants, it follows a change of the budget or of the size of
  // ChatMessage_s.
  const int over = static_cast<int>(talvik::kMaxCallbackBytes / sizeof(ChatMessage_s)) + 1;
  mts::HistoryMessageFromUserResponse page;
  page.set_to_user_id(9);
  // Without a kind the answer would get no callback whatever its size, and the drop below would
  // say nothing about memory.
  page.add_message_types(0);
  for (int i = 0; i < over; ++i) {
    mts::DownlinkMessageRequest* message = page.add_messages();
    message->set_from_user_id(0);
    message->set_to_user_id(0);
    message->set_message_pts(0);
    message->set_message("");
  }
  DispatchRig rig;
  rig.Receive(0x4232, kModeAnswer, 200, 41, page.SerializeAsString());
  EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce}));

  // Two entries go because the record's fixed part uses the budget too. If 10 entries just filled
  // it, 11 would be dropped and 10 would leave no room for that part; 9 leave the space of one
  // entry for it.
  page.mutable_messages()->RemoveLast();
  page.mutable_messages()->RemoveLast();
  // The same page, only shorter, now reaches its callback, so the drop above was caused by size
  // and not by what the entries contain.
  DispatchRig within;
  within.Receive(0x4232, kModeAnswer, 200, 41, page.SerializeAsString());
  EXPECT_EQ(within.notify.slots(), (std::vector<std::string>{kAnnounce, "RecvMsg_GetHistoryMessageResponse"}));
}

}  // namespace
