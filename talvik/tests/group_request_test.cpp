// Requests of chat groups, messages, interest groups and history: each record goes out as its
// message under its command, with every field the record carries present (also 0 or empty) and
// nothing else; the history requests add their fixed lists of message kinds. A null record, and
// a record that would be read past its end or names no group type, sends nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "im/group_requests.h"
#include "request_case.h"
#include "terminal_protocol.pb.h"

namespace {

using talvik::FrameSender;
using talvik::SendImRequest;
using vytest::Put;
using vytest::RequestCase;
using vytest::SendFn;
using vytest::Sending;
using vytest::SendingBlock;
namespace requests = talvik::im_requests;
namespace tp = TerminalProtocol;
namespace mts = vy_mts;

// Held at namespace scope because the record-filling lambda in the CreateGroup case captures
// nothing, and a lambda may name a variable of static storage without a capture. The same string
// fills the record and builds the expected text, so both sides change together.
const std::string k255 = std::string(255, 'i');

// Each row holds a name for failure messages, a function that fills and sends one record, the
// expected command, the message type, and the expected fields in protobuf text form. Fields the
// lambda leaves alone are expected as 0 or as an empty text, so the rows rely on a record that
// starts out zeroed. To cover a new request, add a row here and a line to the null-record test at
// the end.
std::vector<RequestCase> GroupCases() {
  return {
      {"JoinGroup: the group opens the record",
       Sending(requests::kJoinGroup,
               [](JoinGroupRequest_s& r) {
                 // The two ids get different numbers so that a mix-up shows. The record begins
                 // with the group while the expected text names the user first, and a copy by
                 // position instead of by field would send 9 as the group and 7 as the user.
                 r.group_id = 7;
                 r.user_id = 9;
               }),
       0x4121, tp::JoinGroupRequest::default_instance(), "user_id: 9 group_id: 7"},
      {"ExitGroup",
       Sending(requests::kExitGroup,
               [](ExitGroupRequest_s& r) {
                 r.group_id = 7;
                 r.user_id = 9;
               }),
       0x4122, tp::ExitGroupRequest::default_instance(), "user_id: 9 group_id: 7"},
      {"GetGroupUserList",
       Sending(requests::kGetGroupUserList,
               [](GetGroupUserListRequest_s& r) {
                 r.group_id = 7;
                 r.user_id = 9;
               }),
       0x4123, tp::GetGroupUserListRequest::default_instance(), "user_id: 9 group_id: 7"},
      {"GetGroupUserInfo keeps the entries in order",
       SendingBlock<uint64_t>(requests::kGetGroupUserInfo, 2,
                              [](GetGroupUserInfoRequest_s& r) {
                                r.group_id = 7;
                                // The count repeats the 2 handed to SendingBlock and the number of
                                // entries written below. Keep all three in step when changing this
                                // case, because the entries are written by index behind the fixed
                                // part of the record.
                                r.user_count = 2;
                                r.user_id[0] = 31;
                                // This is 2^48 - 1, which the expected text spells as
                                // 281474976710655. It does not fit in 32 bits: an id cut to that
                                // width on its way into the message would come out as 4294967295
                                // and fail the comparison.
                                r.user_id[1] = 0xFFFFFFFFFFFFull;
                              }),
       0x4131, tp::GetGroupUserInfoRequest::default_instance(), "group_id: 7 user_id: 31 user_id: 281474976710655"},
      {"GetGroupUserInfo with one user",
       SendingBlock<uint64_t>(requests::kGetGroupUserInfo, 1,
                              [](GetGroupUserInfoRequest_s& r) {
                                r.group_id = 7;
                                // One entry is the smallest list that still has a first element.
                                // Together with the two-entry case above and the empty one below
                                // it pins the loop bounds, so neither a skipped nor an extra entry
                                // goes unnoticed.
                                r.user_count = 1;
                                r.user_id[0] = 31;
                              }),
       0x4131, tp::GetGroupUserInfoRequest::default_instance(), "group_id: 7 user_id: 31"},
      {"GetGroupUserInfo without users sends the group alone",
       SendingBlock<uint64_t>(requests::kGetGroupUserInfo, 0, [](GetGroupUserInfoRequest_s& r) { r.group_id = 7; }),
       0x4131, tp::GetGroupUserInfoRequest::default_instance(), "group_id: 7"},
      {"KickoutGroupUser",
       Sending(requests::kKickoutGroupUser,
               [](KickoutGroupUserRequest_s& r) {
                 r.group_id = 7;
                 // The kicked member (8), the user who asks (9) and the group (7) all differ, so
                 // an exchange of any two of these ids changes the message and fails the case.
                 r.group_user_id = 8;
                 r.user_id = 9;
               }),
       0x4124, tp::KickoutGroupUserRequest::default_instance(), "user_id: 9 group_user_id: 8 group_id: 7"},
      {"SetGroupManager widens its 16-bit value",
       Sending(requests::kSetGroupManager,
               [](SetGroupManagerRequest_s& r) {
                 r.group_id = 7;
                 r.group_user_id = 8;
                 r.user_id = 9;
                 r.control_value = 1;
               }),
       0x4125, tp::SetGroupManagerRequest::default_instance(),
       "user_id: 9 group_id: 7 group_user_id: 8 control_value: 1"},
      {"CreateGroup sends its eight fields and no sign",
       Sending(requests::kCreateGroup,
               [](CreateGroupRequest_s& r) {
                 r.user_id = 9;
                 Put(r.group_name, "Band");
                 r.group_type = 2;
                 Put(r.group_icon, "http://a/g.png");
                 Put(r.group_intro, k255);
                 // The largest unsigned 16-bit value is expected back as 65535. If it were widened
                 // as a signed number it would arrive as -1, so this value guards the unsigned
                 // conversion.
                 r.verify_type = 65535;
                 // 70000 is above 65535, so the avatar id has to travel in full width. Cut to 16
                 // bits it would arrive as 70000 - 65536 = 4464.
                 r.avatar_id = 70000;
                 r.sub_type = 4;
               }),
       0x4126, tp::CreateGroupRequest::default_instance(),
       "user_id: 9 group_name: 'Band' group_type: 2 group_icon: 'http://a/g.png' verify_type: 65535 "
       "group_intro: '" +
           k255 + "' avatar_id: 70000 sub_type: 4"},
      {"DeleteGroup: the user opens the record",
       Sending(requests::kDeleteGroup,
               [](DeleteGroupRequest_s& r) {
                 // Here 7 is the user and 9 the group, the reverse of the JoinGroup case, because
                 // this record starts with the user. Code that reused the group-first layout for
                 // this request would swap the two numbers.
                 r.user_id = 7;
                 r.group_id = 9;
               }),
       0x4127, tp::DeleteGroupRequest::default_instance(), "user_id: 7 group_id: 9"},
      {"UpdateGroupRemark",
       Sending(requests::kUpdateGroupRemark,
               [](UpdateGroupRemarkRequest_s& r) {
                 r.user_id = 9;
                 r.group_user_id = 8;
                 r.group_id = 7;
                 Put(r.remark, "drums");
               }),
       0x4128, tp::UpdateGroupRemarkRequest::default_instance(),
       "user_id: 9 group_id: 7 group_user_id: 8 remark: 'drums'"},
      {"UpdateGroupInfo: empty texts are present",
       Sending(requests::kUpdateGroupInfo,
               [](UpdateGroupInfoRequest_s& r) {
                 // The remark and the intro are deliberately not filled. The expected text still
                 // lists both as '', so a sender that skipped empty strings would fail here, while
                 // the filled texts around them show that each string lands in its own field.
                 r.user_id = 9;
                 r.group_id = 7;
                 Put(r.group_name, "Band");
                 r.type = 1;
                 Put(r.group_notice, "gig at 8");
                 Put(r.avatar, "a.png");
                 r.sub_type = 2;
                 r.avatar_id = 3;
               }),
       0x412C, tp::UpdateGroupInfoRequest::default_instance(),
       "user_id: 9 group_id: 7 group_name: 'Band' remark: '' type: 1 group_intro: '' group_notice: 'gig at "
       "8' "
       "avatar: 'a.png' avatar_id: 3 sub_type: 2"},
      {"UpdateGroupOption leaves the channel out",
       Sending(requests::kUpdateGroupOption,
               [](UpdateGroupOptionRequest_s& r) {
                 r.group_id = 7;
                 r.user_id = 9;
                 r.verify_type = 3;
                 // The channel gets a value other than 0 on purpose. The expected text has no
                 // channel at all, so if the field were ever copied into the message, 123456 would
                 // turn up there and the comparison would fail.
                 r.channel_id = 123456;
               }),
       0x412F, tp::UpdateGroupOptionRequest::default_instance(), "user_id: 9 group_id: 7 verify_type: 3"},
      {"GetGroupInfo",
       Sending(requests::kGetGroupInfo,
               [](GetGroupInfoRequest_s& r) {
                 r.user_id = 9;
                 r.group_id = 7;
               }),
       0x412B, tp::GetGroupInfoRequest::default_instance(), "user_id: 9 group_id: 7"},
      {"UpdateGroupNotice reads no further than the field when its zero is missing",
       Sending(requests::kUpdateGroupNotice,
               [](UpdateGroupNoticeRequest_s& r) {
                 r.user_id = 9;
                 r.group_id = 7;
                 // Every byte of the field is set, the last one included, so there is no
                 // terminating zero to stop at. The expected notice is exactly 256 letters: a read
                 // bounded only by a zero would run on into whatever follows the field, and one
                 // that reserved the last byte would give 255.
                 std::memset(r.notice, 'n', sizeof r.notice);
               }),
       0x4129, tp::UpdateGroupNotice::default_instance(),
       "user_id: 9 group_id: 7 notice: '" + std::string(256, 'n') + "'"},
      {"GetGroupUserCard",
       Sending(requests::kGetGroupUserCard,
               [](GetGroupUserCardRequest_s& r) {
                 r.user_id = 9;
                 r.group_id = 7;
               }),
       0x412D, tp::GetGroupUserCardRequest::default_instance(), "user_id: 9 group_id: 7"},
      {"UpdateGroupUserCard sends the user as the member too",
       Sending(requests::kUpdateGroupUserCard,
               [](GroupCard_s& r) {
                 // The record holds this id once, but the expected text has it twice, as user_id
                 // and again as group_user_id. The group gets 7, so a member id taken from the
                 // wrong field would not read 5.
                 r.user_id = 5;
                 r.group_id = 7;
                 Put(r.nickname, "Bo");
                 Put(r.tel, "555");
                 Put(r.email, "bo@x.y");
                 Put(r.remark, "bass");
               }),
       0x412E, tp::UpdateGroupUserCardRequest::default_instance(),
       "user_id: 5 group_id: 7 nickname: 'Bo' tel: '555' email: 'bo@x.y' remark: 'bass' group_user_id: 5"},
      {"SetGroupMsgMode",
       Sending(requests::kSetGroupMsgMode,
               [](SetGroupMsgModeRequest_s& r) {
                 r.user_id = 9;
                 r.group_id = 7;
                 r.msg_mode = 2;
               }),
       0x4144, tp::SetGroupMsgModeRequest::default_instance(), "user_id: 9 group_id: 7 msg_mode: 2"},
      {"SetGroupTalkMode sends a mode of 0",
       Sending(requests::kSetGroupTalkMode,
               [](SetGroupTalkModeRequest_s& r) {
                 // The mode itself is not set, and the expected text still carries talk_mode: 0.
                 // Leaving out a zero would make "mode 0" look the same as "no mode given" to
                 // whoever reads the message.
                 r.user_id = 9;
                 r.group_id = 7;
               }),
       0x4145, tp::SetGroupTalkModeRequest::default_instance(), "user_id: 9 group_id: 7 talk_mode: 0"},
      {"GetGroupOption",
       Sending(requests::kGetGroupOption,
               [](GetGroupOptionRequest_s& r) {
                 r.user_id = 9;
                 r.group_id = 7;
               }),
       0x4148, tp::GetGroupOptionRequest::default_instance(), "user_id: 9 group_id: 7"},
      {"GetGroupManagerList: the group opens the record",
       Sending(requests::kGetGroupManagerList,
               [](GetGroupManagerListRequest_s& r) {
                 r.group_id = 7;
                 r.user_id = 9;
               }),
       0x414A, tp::GetGroupManagerListRequest::default_instance(), "user_id: 9 group_id: 7"},
      {"JoinGroupVerify",
       Sending(requests::kJoinGroupVerify,
               [](JoinGroupVerifyRequest_s& r) {
                 r.group_id = 7;
                 r.user_id = 9;
                 // The verify type (3), the manager (4), the group (7) and the user (9) are all
                 // different, which matters here because the record and the expected text list
                 // them in different orders.
                 r.verify_type = 3;
                 Put(r.verify_msg, "let me in");
                 r.group_manager_id = 4;
               }),
       0x414B, tp::JoinGroupVerifyRequest::default_instance(),
       "user_id: 9 group_id: 7 verify_type: 3 verify_msg: 'let me in' group_manager_id: 4"},
      {"JoinGroupConfirm carries its decision as a result",
       Sending(requests::kJoinGroupConfirm,
               [](JoinGroupConfirmRequest_s& r) {
                 // The code and its text are plain fields of the record but go out inside the
                 // nested result message. 70000 does not fit in 16 bits, so a narrowed code would
                 // arrive as 4464.
                 r.result_code = 70000;
                 Put(r.result_msg, "welcome");
                 r.user_id = 9;
                 r.group_user_id = 8;
                 r.group_id = 7;
               }),
       0x414C, tp::JoinGroupConfirmRequest::default_instance(),
       "result { code: 70000 msg: 'welcome' } user_id: 9 group_user_id: 8 group_id: 7"},
      {"InviteJoinGroup reads the host's array in order",
       Sending(requests::kInviteJoinGroup,
               [](InviteJoinGroupRequest_s& r) {
                 // The record keeps only a pointer to these ids, and it is read after this lambda
                 // has returned. The array must therefore be static; an ordinary local array would
                 // be gone by the time the request is built.
                 static const uint64_t invited[] = {21, 22, 23};
                 r.admin_id = 4;
                 r.group_id = 7;
                 r.user_id = invited;
                 // The count is one less than the array holds. Only 21 and 22 may be sent, so a 23
                 // in the message would mean that something other than user_count decides how far
                 // the array is read.
                 r.user_count = 2;
               }),
       0x4151, tp::InviteJoinGroupRequest::default_instance(), "admin_id: 4 group_id: 7 user_id: 21 user_id: 22"},
      {"InviteJoinGroup without users does not touch the array",
       Sending(requests::kInviteJoinGroup,
               [](InviteJoinGroupRequest_s& r) {
                 // Neither the pointer nor the count is set. With a count of 0 the missing array
                 // is fine and the request still goes out with its two ids; the same missing array
                 // with a count of 2 is refused further down.
                 r.admin_id = 4;
                 r.group_id = 7;
               }),
       0x4151, tp::InviteJoinGroupRequest::default_instance(), "admin_id: 4 group_id: 7"},
      {"InviteJoinGroupReply",
       Sending(requests::kInviteJoinGroupReply,
               [](InviteJoinGroupReply_s& r) {
                 r.admin_id = 4;
                 r.group_id = 7;
                 r.user_id = 9;
                 r.reply_code = 1;
                 Put(r.reason, "busy");
               }),
       0x4152, tp::InviteJoinGroupReply::default_instance(),
       "admin_id: 4 group_id: 7 user_id: 9 reply_code: 1 reason: 'busy'"},
  };
}

// The seven kinds 0 to 6 come from the sender, not from the record, so no case below fills them
// in. The text ends in a space because some cases append further fields directly behind it. The
// order matters as written, since this is one repeated field.
const std::string kChatTypes =
    "message_types: 0 message_types: 1 message_types: 2 message_types: 3 "
    "message_types: 4 message_types: 5 message_types: 6 ";

// These rows have the same shape as those of GroupCases, but their messages come from the message
// transfer server's own protocol. Several rows fill a buffer or a list whose length is given by a
// separate field, so look at that count first when a case fails.
std::vector<RequestCase> MessageCases() {
  return {
      {"UplinkMessage sends the counted bytes, zeros included",
       Sending(requests::kUplinkMessage,
               [](UplinkMessageRequest_s& r) {
                 r.from_user_id = 9;
                 r.to_user_id = 8;
                 r.is_online = 1;
                 Put(r.mts_ip, "10.0.0.2");
                 r.mts_port = 9000;
                 r.message_type = 100;
                 // Five of the eight bytes copied below are counted: 'a', 0, 'b', 0 and 'c'. The
                 // expected text writes each zero as \000. Treating the buffer as a C string would
                 // send just 'a', and ignoring the count would add 'def'.
                 r.message_length = 5;
                 // A raw copy is needed because the text has zeros inside, where a string copy
                 // would stop. The 8 covers the characters up to 'f' and leaves out the literal's
                 // own terminator.
                 std::memcpy(r.message, "a\0b\0cdef", 8);
               }),
       0x4221, mts::UplinkMessageRequest::default_instance(),
       "from_user_id: 9 to_user_id: 8 is_online: 1 message: 'a\\000b\\000c' message_type: 100 "
       "mts_ip: '10.0.0.2' mts_port: 9000"},
      {"UplinkMessage of no bytes sends an empty message",
       Sending(requests::kUplinkMessage,
               [](UplinkMessageRequest_s& r) {
                 r.from_user_id = 9;
                 r.to_user_id = 8;
                 // The buffer holds text, but message_length stays 0, so the message is expected
                 // to be present and empty. The length alone decides what is sent, and stale bytes
                 // in a reused record do not leak out.
                 Put(r.message, "left over");
               }),
       0x4221, mts::UplinkMessageRequest::default_instance(),
       "from_user_id: 9 to_user_id: 8 is_online: 0 message: '' message_type: 0 mts_ip: '' mts_port: 0"},
      {"UplinkMessage may fill its whole buffer",
       Sending(requests::kUplinkMessage,
               [](UplinkMessageRequest_s& r) {
                 r.from_user_id = 9;
                 r.to_user_id = 8;
                 // 8192 is the size of the buffer and the largest length that is accepted. The
                 // refusal test tries 8193, so the two cases together fix the limit from both
                 // sides.
                 r.message_length = 8192;
                 std::memset(r.message, 'm', sizeof r.message);
               }),
       0x4221, mts::UplinkMessageRequest::default_instance(),
       "from_user_id: 9 to_user_id: 8 is_online: 0 message: '" + std::string(8192, 'm') +
           "' message_type: 0 mts_ip: '' mts_port: 0"},
      {"UplinkGroupMessage names its group by number and type",
       Sending(requests::kUplinkGroupMessage,
               [](UplinkGroupMessageRequest_s& r) {
                 r.from_user_id = 9;
                 r.group_number = 12;
                 // The record holds the type as a bare number, while the message wants a named
                 // one: 1 becomes COMPERE_GROUP_TYPE. A number that has no name makes the request
                 // fail, as the refusals below show for 4.
                 r.group_type = 1;
                 r.message_type = 2;
                 r.message_priority = 3;
                 // Two bytes are counted and three are in the buffer, so 'hi!' goes out as 'hi'.
                 r.message_length = 2;
                 Put(r.message, "hi!");
               }),
       0x4223, mts::UplinkGroupMessageRequest::default_instance(),
       "from_user_id: 9 group_id { number: 12 type: COMPERE_GROUP_TYPE } message: 'hi' message_type: 2 "
       "message_priority: 3"},
      {"RegisterInterestGroupId keeps the groups in order",
       SendingBlock<GroupId_s>(requests::kRegisterInterestGroupId, 2,
                               [](InterestGroupIdRequest_s& r) {
                                 r.user_id = 9;
                                 r.group_count = 2;
                                 // An entry is the group's number followed by its type. 500 stands
                                 // before 400 so that a sorted list would be noticed, and the
                                 // differing types show that each one stays with its own group.
                                 r.groupid_list[0] = {500, 3};
                                 // 2147483647 is the largest signed 32-bit number and a real type,
                                 // FREE_GROUP_TYPE. A check that merely rejected large types would
                                 // wrongly refuse it; the next number up, 0x80000000, is refused
                                 // below.
                                 r.groupid_list[1] = {400, 2147483647};
                               }),
       0x4211, mts::RegisterInterestGroupIdRequest::default_instance(),
       "user_id: 9 groupid_list { number: 500 type: LIVE_NOTIFY_GROUP_TYPE } "
       "groupid_list { number: 400 type: FREE_GROUP_TYPE }"},
      {"RegisterInterestGroupId without groups sends the user alone",
       SendingBlock<GroupId_s>(requests::kRegisterInterestGroupId, 0,
                               [](InterestGroupIdRequest_s& r) { r.user_id = 9; }),
       0x4211, mts::RegisterInterestGroupIdRequest::default_instance(), "user_id: 9"},
      {"UnRegisterInterestGroupId",
       SendingBlock<GroupId_s>(requests::kUnRegisterInterestGroupId, 1,
                               [](InterestGroupIdRequest_s& r) {
                                 r.user_id = 9;
                                 r.group_count = 1;
                                 // Type 0 has a name too, GENERIC_GROUP_TYPE, so a zero must be
                                 // sent as a type and must not be taken for a missing one.
                                 r.groupid_list[0] = {500, 0};
                               }),
       0x4212, mts::UnRegisterInterestGroupIdRequest::default_instance(),
       "user_id: 9 groupid_list { number: 500 type: GENERIC_GROUP_TYPE }"},
      {"HistoryMessageCountInfo asks for every chat kind",
       SendingBlock<uint64_t>(requests::kHistoryMessageCountInfo, 2,
                              [](HistoryMessageCountInfoRequest_s& r) {
                                r.to_user_id = 9;
                                r.begin_time = 1700000000;
                                r.time_length = 5184000;
                                // As with the other records that end in a list, this count has to
                                // match the 2 given to SendingBlock and the two ids written below.
                                // The ids are expected before the times in the text, though the
                                // record's other fields are filled first here.
                                r.from_user_count = 2;
                                r.from_user_ids[0] = 30;
                                r.from_user_ids[1] = 31;
                              }),
       0x4231, mts::HistoryMessageCountInfoRequest::default_instance(),
       "to_user_id: 9 from_user_ids: 30 from_user_ids: 31 begin_time: 1700000000 time_length: 5184000 " + kChatTypes},
      {"HistoryMessageCountInfo without senders still asks for every chat kind",
       SendingBlock<uint64_t>(requests::kHistoryMessageCountInfo, 0,
                              [](HistoryMessageCountInfoRequest_s& r) { r.to_user_id = 9; }),
       0x4231, mts::HistoryMessageCountInfoRequest::default_instance(),
       "to_user_id: 9 begin_time: 0 time_length: 0 " + kChatTypes},
      {"HistoryMessageFromUser asks for one sender's chat messages",
       Sending(requests::kHistoryMessageFromUser,
               [](HistoryMessageFromUserRequest_s& r) {
                 r.from_user_id = 30;
                 r.to_user_id = 9;
                 r.begin_time = 1;
                 r.time_length = 2;
                 // The count is the last thing the host supplies. The expected text also has
                 // is_equeal_message_types: true, which no record field feeds; its spelling is the
                 // protocol's field name and has to stay as it is for the text to match the
                 // message.
                 r.message_count = 20;
               }),
       0x4232, mts::HistoryMessageFromUserRequest::default_instance(),
       "to_user_id: 9 from_user_id: 30 begin_time: 1 time_length: 2 " + kChatTypes +
           "is_equeal_message_types: true message_count: 20"},
      {"HistoryMessageFromUser2 asks for the stored notices of any sender",
       Sending(requests::kHistoryMessageFromUser2,
               [](HistoryMessageFromUserRequest_s& r) {
                 // The sender is filled in and yet missing from the expected text: this variant
                 // takes the same record as the one above and uses the same command, 0x4232, but
                 // drops from_user_id and asks for the kinds 5001 to 5004 instead of 0 to 6. If
                 // the 30 showed up, the request would be limited to one sender.
                 r.from_user_id = 30;
                 r.to_user_id = 9;
                 r.begin_time = 1;
                 r.time_length = 2;
                 r.message_count = 20;
               }),
       0x4232, mts::HistoryMessageFromUserRequest::default_instance(),
       "to_user_id: 9 begin_time: 1 time_length: 2 message_types: 5001 message_types: 5002 "
       "message_types: 5003 message_types: 5004 is_equeal_message_types: true message_count: 20"},
      {"HistoryGroupMessage",
       Sending(requests::kHistoryGroupMessage,
               [](HistoryGroupMessageRequest_s& r) {
                 r.group_number = 500;
                 r.group_type = 0;
                 r.begin_time = 1;
                 r.time_length = 2;
                 // A count of 0 is sent as it stands, not left out or replaced by a default.
                 // Unlike the other two history requests, this one adds no list of kinds.
                 r.message_count = 0;
               }),
       0x4227, mts::HistoryGroupMessageRequest::default_instance(),
       "group_id { number: 500 type: GENERIC_GROUP_TYPE } begin_time: 1 time_length: 2 message_count: 0"},
  };
}

// The loop keeps the returned table alive until it ends, so the reference to each row stays valid.
// All rows go through the same check, which means a new request needs only a new row and no new
// test.
TEST(GroupRequests, EachRecordGoesOutAsItsMessageUnderItsCommand) {
  for (const RequestCase& c : GroupCases()) vytest::ExpectSent(c);
}

// The second table has its own test, so that a failure names the message requests and the two sets
// can be run apart with a filter.
TEST(MessageRequests, EachRecordGoesOutAsItsMessageUnderItsCommand) {
  for (const RequestCase& c : MessageCases()) vytest::ExpectSent(c);
}

TEST(GroupRequests, RecordsThatCannotBeReadWhollyOrNameNoGroupTypeSendNothing) {
  // A refused request has no command or message to compare, so a row needs only its name for the
  // failure text and the function that tries to send.
  struct Refusal {
    const char* name;
    SendFn send;
  };
  const Refusal refusals[] = {
      {"invited users counted but not given", Sending(requests::kInviteJoinGroup,
                                                      [](InviteJoinGroupRequest_s& r) {
                                                        r.admin_id = 4;
                                                        r.group_id = 7;
                                                        // The count claims two users while the pointer is
                                                        // never set. Following the count would read through
                                                        // a null pointer, so the request has to be turned
                                                        // down before the first entry is touched.
                                                        r.user_count = 2;
                                                      })},
      {"a message one byte longer than its buffer", Sending(requests::kUplinkMessage,
                                                            [](UplinkMessageRequest_s& r) {
                                                              r.to_user_id = 8;
                                                              // One more than the 8192 bytes the buffer holds. An
                                                              // off-by-one in the limit, such as accepting a
                                                              // length up to and including 8193, would read one
                                                              // byte beyond the message field and is caught here.
                                                              r.message_length = 8193;
                                                            })},
      {"a group message far longer than its buffer", Sending(requests::kUplinkGroupMessage,
                                                             [](UplinkGroupMessageRequest_s& r) {
                                                               r.group_number = 12;
                                                               // The largest unsigned 32-bit length. Taken as a
                                                               // signed number it would be -1 and pass a plain "not
                                                               // greater than the buffer" check, so the comparison
                                                               // must be made on the unsigned value.
                                                               r.message_length = 0xFFFFFFFFu;
                                                             })},
      {"a group message to group type 4", Sending(requests::kUplinkGroupMessage,
                                                  [](UplinkGroupMessageRequest_s& r) {
                                                    r.group_number = 12;
                                                    // 4 lies right after the accepted type 3, so a range
                                                    // check that is too generous by one would let it
                                                    // through. The length is left at 0, which leaves the
                                                    // type as the reason for the refusal.
                                                    r.group_type = 4;
                                                  })},
      {"a subscription whose second group has no type",
       SendingBlock<GroupId_s>(requests::kRegisterInterestGroupId, 2,
                               [](InterestGroupIdRequest_s& r) {
                                 r.user_id = 9;
                                 r.group_count = 2;
                                 r.groupid_list[0] = {500, 3};
                                 // The first entry is valid and only the second is not, so this
                                 // shows that one bad group stops the whole subscription instead
                                 // of sending the groups before it. 0x80000000 is one above
                                 // 2147483647 and turns negative when squeezed into a signed
                                 // 32-bit type.
                                 r.groupid_list[1] = {400, 0x80000000u};
                               })},
      {"group history of type 7", Sending(requests::kHistoryGroupMessage,
                                          [](HistoryGroupMessageRequest_s& r) {
                                            r.group_number = 500;
                                            r.group_type = 7;
                                          })},
  };
  // A refusal is judged by its effect on the sender, so every row runs through the same helper,
  // with its name passed along to tell the rows apart in a failure.
  for (const Refusal& refusal : refusals) vytest::ExpectRefused(refusal.name, refusal.send);
}

TEST(GroupRequests, NullRecordSendsAndWritesNothing) {
  // Each request has its own record type, so the calls are wrapped one by one to fit into a single
  // list; a loop over the requests themselves would not compile. The list is kept by hand and
  // covers both tables above, including both HistoryMessageFromUser variants, which share a record
  // type but are separate requests.
  const std::vector<SendFn> nulls = {
      [](FrameSender& s) { return SendImRequest(s, requests::kJoinGroup, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kExitGroup, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetGroupUserList, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetGroupUserInfo, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kKickoutGroupUser, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kSetGroupManager, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kCreateGroup, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kDeleteGroup, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateGroupRemark, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateGroupInfo, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateGroupOption, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetGroupInfo, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateGroupNotice, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetGroupUserCard, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUpdateGroupUserCard, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kSetGroupMsgMode, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kSetGroupTalkMode, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetGroupOption, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kGetGroupManagerList, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kJoinGroupVerify, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kJoinGroupConfirm, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kInviteJoinGroup, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kInviteJoinGroupReply, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUplinkMessage, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUplinkGroupMessage, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kRegisterInterestGroupId, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kUnRegisterInterestGroupId, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kHistoryMessageCountInfo, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kHistoryMessageFromUser, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kHistoryGroupMessage, nullptr); },
      [](FrameSender& s) { return SendImRequest(s, requests::kHistoryMessageFromUser2, nullptr); },
  };
  for (const SendFn& send : nulls) vytest::ExpectRefused("null record", send);
}

}  // namespace
