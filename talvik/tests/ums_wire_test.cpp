// Golden bytes of the user-management schema. The group event pushes are the part a
// peer really sends us; the other messages pin down the numbering the service relies on:
// fields go out by number whatever their declaration order, result sits where each
// response puts it, lists go out unpacked, and a message missing a required field, at
// any depth, is rejected as a whole.

#include <gtest/gtest.h>

#include "user_management_service.pb.h"
#include "wire_cases.h"

namespace {

namespace ums = umsProtocol;
using wiretest::AcceptCase;
using wiretest::GoldenCase;
using wiretest::RewriteCase;

TEST(UmsWire, FieldsGoOutInNumberOrder) {
  const GoldenCase cases[] = {
      // Declared result first, numbered 2: the user id still leads.
      {ums::QuitUserResponse::default_instance(), "result { code: 0 msg: '' } user_id: 1", "08 01 12 04 08 00 12 00"},
      {ums::Result::default_instance(), "code: 0 msg: ''", "08 00 12 00"},
      {ums::AuthUserRequest::default_instance(), "terminal_type: 1", "18 01"},
      // result last, as field 18, behind a two-byte key; the friend profile is the same shape.
      {ums::GetUserInfoResponse::default_instance(), "result { code: 0 msg: '' }", "92 01 04 08 00 12 00"},
      {ums::GetUserInfoResponse::default_instance(), "real_name: 'x' result { code: 0 msg: '' }",
       "82 01 01 78 92 01 04 08 00 12 00"},
      {ums::GetFriendInfoResponse::default_instance(), "real_name: 'x' result { code: 0 msg: '' }",
       "82 01 01 78 92 01 04 08 00 12 00"},
      // A present empty string is written; an unset one is not.
      {ums::UpdateUserMoodRequest::default_instance(), "user_id: 1 mood: ''", "08 01 12 00"},
      {ums::UpdateUserMoodRequest::default_instance(), "user_id: 1", "08 01"},
      {ums::UpdateAvatarRequest::default_instance(), "user_id: 1 avatar_id: 2 avatar: 'a'", "08 01 10 02 1A 01 61"},
      // Lists of ids go out one key per element.
      {ums::GetFriendListResponse::default_instance(), "result { code: 0 msg: '' } friend_id: 1 friend_id: 2",
       "0A 04 08 00 12 00 20 01 20 02"},
      // result under the key of field 4, number 3 unused.
      {ums::JoinGroupResponse::default_instance(), "user_id: 1 group_id: 2 result { code: 0 msg: '' }",
       "08 01 10 02 22 04 08 00 12 00"},
      {ums::CreateGroupResponse::default_instance(), "result { code: 0 msg: '' } group_id: 3 gorup_number: 7",
       "0A 04 08 00 12 00 18 03 20 07"},
      // result between the group fields and sub_type.
      {ums::GetGroupInfoResponse::default_instance(), "user_id: 1 group_id: 2 result { code: 0 msg: '' } sub_type: 3",
       "08 01 10 02 4A 04 08 00 12 00 50 03"},
      // The same mode is signed in the answer and unsigned in the request.
      {ums::GetGroupOptionResponse::default_instance(), "result { code: 0 msg: '' } msg_mode: -1",
       "0A 04 08 00 12 00 30 FF FF FF FF FF FF FF FF FF 01"},
      {ums::SetGroupMsgModeRequest::default_instance(), "user_id: 1 group_id: 2 msg_mode: 4294967295",
       "08 01 10 02 18 FF FF FF FF 0F"},
      {ums::SetGroupMsgModeRequest::default_instance(), "user_id: 1 group_id: 2 msg_mode: 0", "08 01 10 02 18 00"},
      // Group event pushes.
      {ums::NotifyKickoutGroupUserRequest::default_instance(), "admin_user_id: 5 group_user_id: 7", "08 05 10 07"},
      {ums::NotifySetGroupManagerRequest::default_instance(),
       "super_admin_user_id: 1 control_value: 2 group_user_id: 3", "08 01 10 02 18 03"},
      {ums::NotifyDeleteGroupRequest::default_instance(), "super_admin_user_id: 300", "08 AC 02"},
      {ums::NotifyUpdateGroupNoticeRequest::default_instance(), "notice: 'abc'", "0A 03 61 62 63"},
      {ums::NotifyUpdateGroupInfoRequest::default_instance(), "type: 5", "18 05"},
      {ums::NotifyUpdateGroupCardRequest::default_instance(),
       "admin_user_id: 1 group_user_id: 2 remark: 'r' nick_name: 'n' email: 'e' tel: 't'",
       "08 01 10 02 1A 01 72 22 01 6E 2A 01 65 32 01 74"},
      {ums::NotifyJoinGroupRequest::default_instance(), "", ""},
  };
  for (const auto& c : cases) wiretest::expectGolden(c);
}

TEST(UmsWire, PeerVariantsAreReadAndWrittenBackCanonically) {
  const RewriteCase cases[] = {
      {ums::QuitUserResponse::default_instance(), "12 04 08 00 12 00 08 01", "08 01 12 04 08 00 12 00"},
      // Packed runs are read; lists are written back unpacked.
      {ums::GetFriendListResponse::default_instance(), "0A 04 08 00 12 00 22 02 01 02",
       "0A 04 08 00 12 00 20 01 20 02"},
      {ums::GetGroupUserInfoRequest::default_instance(), "08 05 12 02 01 02", "08 05 10 01 10 02"},
      {ums::GetGroupManagerListResponse::default_instance(), "1A 02 01 02 22 04 08 00 12 00",
       "18 01 18 02 22 04 08 00 12 00"},
      // A mode written as the int32 -1 keeps its low 32 bits.
      {ums::SetGroupMsgModeRequest::default_instance(), "08 01 10 02 18 FF FF FF FF FF FF FF FF FF 01",
       "08 01 10 02 18 FF FF FF FF 0F"},
      // Undeclared fields, the unused numbers included, are kept and written after the declared ones.
      {ums::JoinGroupResponse::default_instance(), "08 01 10 02 18 05 22 04 08 00 12 00",
       "08 01 10 02 22 04 08 00 12 00 18 05"},
      {ums::GetFriendBaseInfoResponse::default_instance(), "0A 04 08 00 12 00 18 09 22 02 08 01",
       "0A 04 08 00 12 00 22 02 08 01 18 09"},
      {ums::UpdateUserInfoRequest::default_instance(), "08 01 7A 01 75 72 01 74", "08 01 72 01 74 7A 01 75"},
      {ums::NotifyKickoutGroupUserRequest::default_instance(), "48 01 10 07 08 05", "08 05 10 07 48 01"},
      {ums::NotifyJoinGroupRequest::default_instance(), "08 01 12 01 61", "08 01 12 01 61"},
  };
  for (const auto& c : cases) wiretest::expectRewrite(c);
}

TEST(UmsWire, OnlyCompleteMessagesAreAccepted) {
  const AcceptCase cases[] = {
      {ums::Result::default_instance(), "08 00 12 00", true},
      {ums::Result::default_instance(), "", false},
      // code as a length-delimited value is an unknown field, so code is missing.
      {ums::Result::default_instance(), "0A 01 00 12 00", false},
      {ums::AuthUserRequest::default_instance(), "0A 01 61", false},
      {ums::GetUserInfoRequest::default_instance(), "", false},
      {ums::GetFriendInfoRequest::default_instance(), "08 01", false},
      {ums::SearchGroupUserListRequest::default_instance(), "08 05", false},
      {ums::SearchGroupUserListRequest::default_instance(), "08 05 12 00", true},
      {ums::SetGroupMsgModeRequest::default_instance(), "08 01 10 02", false},
      {ums::UpdateGroupUserInfoRequest::default_instance(), "08 01 10 02 22 01 61", false},
      {ums::DeleteGroupRequest::default_instance(), "08 01", true},
      {ums::SetGroupManagerRequest::default_instance(), "08 01", true},
      {ums::KickoutGroupUserRequest::default_instance(), "08 01 10 02", true},
      {ums::GetGroupUserInfoRequest::default_instance(), "08 05", true},
      // A response needs its result, and the result needs both of its fields.
      {ums::AuthUserResponse::default_instance(), "", false},
      {ums::AuthUserResponse::default_instance(), "0A 02 08 00", false},
      {ums::UpdateUserMoodResponse::default_instance(), "0A 04 08 00 12 00", true},
      {ums::UpdateUserMoodResponse::default_instance(), "0A 02 08 00", false},
      {ums::GetFriendInfoResponse::default_instance(), "08 01 10 02 1A 01 61", false},
      {ums::GetGroupInfoResponse::default_instance(), "08 01 10 02", false},
      {ums::GetGroupInfoResponse::default_instance(), "4A 04 08 00 12 00", true},
      // Every list element must be complete too.
      {ums::GetGroupListResponse::default_instance(), "12 02 08 09 1A 04 08 00 12 00", true},
      {ums::GetGroupListResponse::default_instance(), "12 00 1A 04 08 00 12 00", false},
      {ums::GetBranchListResponse::default_instance(), "0A 04 08 00 12 00 22 00", true},
      {ums::GetBranchListResponse::default_instance(), "0A 04 08 00 12 00 22 02 22 00", false},
      // Group event pushes with a missing required field or cut-off bytes are dropped.
      {ums::NotifyKickoutGroupUserRequest::default_instance(), "", false},
      {ums::NotifyKickoutGroupUserRequest::default_instance(), "10 07", false},
      {ums::NotifySetGroupManagerRequest::default_instance(), "08 01 18 03", false},
      {ums::NotifyUpdateGroupRemarkRequest::default_instance(), "08 01 12 05 61 62", false},
      {ums::NotifyUpdateGroupCardRequest::default_instance(), "08 FF", false},
      {ums::NotifyUpdateGroupNoticeRequest::default_instance(), "00", false},
      // Messages with only optional fields parse from an empty body.
      {ums::NotifyUpdateGroupInfoRequest::default_instance(), "", true},
      {ums::NotifyUpdateGroupOptionRequest::default_instance(), "", true},
      {ums::NotifyUpdateGroupNoticeRequest::default_instance(), "", true},
      {ums::NotifyJoinGroupRequest::default_instance(), "", true},
      {ums::NotifyExitGroupRequest::default_instance(), "", true},
      {ums::BranchListItem::default_instance(), "", true},
  };
  for (const auto& c : cases) wiretest::expectAccept(c);
}

TEST(UmsWire, StringsCarryRawBytes) {
  // Not UTF-8, with a zero byte inside: the whole length is kept both ways.
  const std::string raw(
      "\xFF\xFE\x00"
      "a",
      4);
  ums::NotifyUpdateGroupCardRequest card;
  card.set_admin_user_id(1);
  card.set_nick_name(raw);
  EXPECT_EQ(wiretest::wireHex(card), "08 01 22 04 FF FE 00 61");

  ums::NotifyUpdateGroupNoticeRequest notice;
  ASSERT_TRUE(notice.ParseFromString(wiretest::fromHex("0A 04 FF FE 00 61")));
  EXPECT_EQ(notice.notice(), raw);
}

}  // namespace
