// Records of the IM side: sign-in, friends, branches (the user's named groups of friends), online
// states and user profiles, the plain result of answers without a message, and group invitations.
//
// Every record is packed (1-byte alignment, little-endian integers): host and library compile
// this one declaration, so the layout is the contract and is pinned by the static_asserts below.
// A char[N] field holds at most N-1 bytes of text and a terminating zero.
//
// Request records are the host's; the library reads them only during the call. Callback records
// arrive as the `const char*` of an IKorvoCallBackNotify method, zero-filled before they were
// filled; they and every list they hold live only during the call.
//
// Records with a trailing list (marked "entries follow") are one block: the fixed fields, then
// directly as many entries as the count field says. A host allocates such a request block as
// sizeof(record) + count * sizeof(entry).
#pragma once

#include <cstddef>
#include <cstdint>

// Trailing lists are declared as flexible array members, which ISO C++ lacks but every compiler
// the host and library use lays out like C99.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma pack(push, 1)

// ---------------------------------------------------------------------------------------------
// Requests (IKorvoCommon slots 5 to 24 and 48 to 51).

struct LoginRequest_s {
  char server_ip[256];   // not read: the address is set through IKorvoCommon::SetAddress
  uint16_t server_port;  // not read
  char login_name[256];
  uint16_t login_type;
  char password[33];  // lower-case hexadecimal MD5 digest of the password
  uint16_t online_state;
  uint16_t terminal_type;
  char mac_addr[20];
  uint16_t has_camera;
};

struct LogoutRequest_s {
  uint64_t user_id;
  uint32_t terminal_type;
};

struct GetFriendListRequest_s {
  uint64_t user_id;
  uint64_t version_id;
};

struct GetFriendBasicInfoRequest_s {
  uint64_t user_id;
  uint32_t friend_count;
  uint64_t friend_id[];  // friend_count entries follow
};

struct GetGroupListRequest_s {
  uint64_t user_id;
};

struct AddFriendRequest_s {
  uint64_t user_id;
  uint64_t friend_id;
};

// Both the friend-verification request the host sends and the one the server pushes.
struct FriendVerificationRequest_s {
  uint64_t user_id;
  uint64_t friend_id;
  uint32_t type;
  uint32_t question_type;
  char verify_msg[64];
};

struct DeleteFriendRequest_s {
  uint64_t user_id;
  uint64_t friend_id;
};

struct AddFriendConfirmRequest_s {
  uint64_t user_id;
  uint64_t friend_id;
  uint16_t result_code;
  char result_msg[128];
};

struct UpdateFriendBranchRequest_s {
  uint64_t user_id;
  uint64_t friend_id;
  uint64_t branch_id;
};

struct GetUserInfoRequest_s {
  uint64_t user_id;
  uint64_t friend_id;
};

struct UpdateFriendRemarkRequest_s {
  uint64_t user_id;
  uint64_t friend_id;
  char remark[64];
};

struct SetFriendOptionRequest_s {
  uint64_t user_id;
  uint16_t verify_type;
  uint16_t question_type;
  char answer[64];
};

struct GetFriendVerifyInfoRequest_s {
  uint64_t user_id;
};

struct GetUserOnlineStateRequest_s {
  int32_t user_count;  // 0 or less: no entries
  uint64_t user_id[];  // user_count entries follow
};

struct AddBranchRequest_s {
  uint64_t user_id;
  char branch_name[64];
  uint16_t branch_sort;
};

struct DeleteBranchRequest_s {
  uint64_t user_id;
  uint64_t branch_id;
};

struct UpdateBranchNameRequest_s {
  uint64_t user_id;
  uint64_t branch_id;
  char branch_name[64];
  uint32_t branch_sort;
};

struct GetBranchListRequest_s {
  uint64_t user_id;
  uint64_t version_id;
};

struct ChangeOnlineStateRequest_s {
  uint64_t user_id;
  uint32_t terminal_type;
  uint16_t online_state;
};

struct UpdateUserInfoRequest_s {
  uint64_t user_id;
  char email[32];
  char nick_name[64];
  char sign[128];
  uint16_t sex;
  uint16_t constellation;
  uint16_t age;
  char birthday[32];
  char city[128];
  char mobile[20];
  char personal_desc[500];
  char like[32];
  char real_name[64];
};

struct UpdateUserMoodRequest_s {
  uint64_t user_id;
  char mood[128];
};

struct UpdateUserNickNameRequest_s {
  uint64_t user_id;
  char nick_name[64];
};

struct UpdateAvatarRequest_s {
  uint64_t user_id;
  uint32_t avatar_id;
  char avatar[512];
};

// ---------------------------------------------------------------------------------------------
// Callback records.

// An answer without a message: code 0 and "ok" for status 200, otherwise the status and
// "unknow error" (the message transfer sign-in has texts of its own).
struct Result_t {
  int32_t code;
  char text[128];
};

// RecvMsg_LoginResponse.
struct LoginResponse_s {
  uint16_t code;
  uint64_t user_id;    // the internal user id
  uint64_t vy_number;  // the number the user signs in with
  char nick_name[64];
  uint16_t avatar_id;  // always 0: the server sends it as text
  char avatar[512];
  char token[64];
  char msg[128];
};

// RecvMsg_LogoutResponse.
struct LogoutResponse_s {
  uint64_t user_id;
  uint16_t code;
  char msg[128];
};

// RecvMsg_KickUserOffline: signed in elsewhere, from ip:port.
struct KickUserOffline_s {
  uint16_t code;
  char msg[128];
  char ip[32];
  uint32_t port;
};

// RecvMsg_GetFriendIdListResponse.
struct FriendIdList_s {
  uint64_t user_id;
  uint32_t count;
  uint64_t version_id;
  uint64_t friend_id[];  // count entries follow
};

struct FriendBaseInfo_s {
  uint64_t user_id;
  char nick_name[64];
  uint16_t avatar_id;
  char avatar[512];
  char sign[128];
  uint32_t level;
};

// RecvMsg_GetFriendBaseInfoListResponse.
struct FriendBaseInfoList_s {
  uint64_t user_id;
  uint32_t count;
  FriendBaseInfo_s friends[];  // count entries follow
};

// RecvMsg_AddFriendResponse.
struct AddFriendResponse_s {
  uint16_t verify_type;
  uint16_t question_type;
};

// RecvMsg_FriendVerificationRequestResponse.
struct FriendVerificationResponse_s {
  uint64_t user_id;
  uint64_t friend_id;
  uint16_t is_allow;
  char reason[128];
};

// RecvMsg_AddFriendNotify.
struct AddFriendNotify_s {
  uint64_t user_id;
  uint64_t friend_id;
  uint16_t code;
  uint32_t type;  // 0 when replayed from the stored notices
  char msg[128];
};

// RecvMsg_DeleteFrientNotify.
struct DeleteFriendNotify_s {
  uint64_t user_id;
  uint64_t friend_id;
};

// RecvMsg_GetFriendSettingResponse.
struct FriendSetting_s {
  uint32_t code;
  uint16_t verify_type;
  uint16_t question_type;
  char answer[64];
  char msg[128];
};

// RecvMsg_FriendStateNotify, and the entries of FriendStateList_s.
struct FriendOnlineState_s {
  uint64_t user_id;
  uint32_t terminal_type;
  uint16_t online_state;
  char mts_ip[32];
  uint32_t mts_port;
};

// RecvMsg_FriendStateList.
struct FriendStateList_s {
  uint64_t user_id;
  uint32_t sum_num;
  uint32_t count;
  FriendOnlineState_s friends[];  // count entries follow
};

struct UserOnlineState_s {
  uint64_t user_id;
  uint32_t online_state;
  char mts_ip[32];
  uint32_t mts_port;
  uint8_t has_camera;  // 0 or 1
  uint32_t terminal_type;
};

// RecvMsg_GetUserOnlineStateResponse.
struct UserOnlineStateList_s {
  uint32_t count;
  UserOnlineState_s users[];  // count entries follow
};

// RecvMsg_AddBranchResponse.
struct AddBranchResponse_s {
  uint64_t user_id;
  uint64_t branch_id;
  char branch_name[64];
  uint16_t branch_sort;
};

struct BranchUser_s {
  uint64_t user_id;
  char user_remark[64];
};

struct BranchItem_s {
  uint64_t branch_id;
  char branch_name[64];
  uint16_t branch_sort;
  uint32_t user_count;
  BranchUser_s* users;  // user_count entries; null when user_count is 0
};

// RecvMsg_GetBranchListResponse: the one list made of separate arrays.
struct BranchList_s {
  uint64_t user_id;
  uint32_t branch_count;
  BranchItem_s* branches;  // branch_count entries; null when branch_count is 0
};

// RecvMsg_GetUserInfoResponse.
struct UserProfile_s {
  uint64_t user_id;
  uint64_t friend_id;
  uint64_t vy_number;
  char user_name[256];
  char email[32];
  char nick_name[64];
  uint32_t user_grade;
  char sign[128];
  uint16_t sex;
  uint16_t constellation;
  uint16_t age;
  char birthday[32];
  char city[128];
  char mobile[20];
  char personal_desc[500];
  char like[32];
};

// OnInviteJoinGroupRequest: an administrator invites this user into a group.
struct InviteJoinGroupInfo {
  uint64_t admin_id;
  uint64_t group_id;
  uint64_t user_id;  // always 0: the invitation's list of users is not carried
};

// OnInviteJoinGroupReply: an invited user answered.
struct InviteJoinGroupReplyInfo {
  uint64_t admin_id;
  uint64_t group_id;
  uint64_t user_id;
  uint32_t reply_code;
  char reason[128];
};

#pragma pack(pop)
#pragma GCC diagnostic pop

// ---------------------------------------------------------------------------------------------
// The layout contract.

static_assert(sizeof(LoginRequest_s) == 575 && offsetof(LoginRequest_s, login_name) == 258 &&
              offsetof(LoginRequest_s, password) == 516 && offsetof(LoginRequest_s, mac_addr) == 553 &&
              offsetof(LoginRequest_s, has_camera) == 573);
static_assert(sizeof(LogoutRequest_s) == 12);
static_assert(sizeof(GetFriendListRequest_s) == 16);
static_assert(sizeof(GetFriendBasicInfoRequest_s) == 12 && offsetof(GetFriendBasicInfoRequest_s, friend_id) == 12);
static_assert(sizeof(GetGroupListRequest_s) == 8);
static_assert(sizeof(AddFriendRequest_s) == 16);
static_assert(sizeof(FriendVerificationRequest_s) == 88 && offsetof(FriendVerificationRequest_s, verify_msg) == 24);
static_assert(sizeof(DeleteFriendRequest_s) == 16);
static_assert(sizeof(AddFriendConfirmRequest_s) == 146 && offsetof(AddFriendConfirmRequest_s, result_msg) == 18);
static_assert(sizeof(UpdateFriendBranchRequest_s) == 24);
static_assert(sizeof(GetUserInfoRequest_s) == 16);
static_assert(sizeof(UpdateFriendRemarkRequest_s) == 80);
static_assert(sizeof(SetFriendOptionRequest_s) == 76 && offsetof(SetFriendOptionRequest_s, answer) == 12);
static_assert(sizeof(GetFriendVerifyInfoRequest_s) == 8);
static_assert(sizeof(GetUserOnlineStateRequest_s) == 4 && offsetof(GetUserOnlineStateRequest_s, user_id) == 4);
static_assert(sizeof(AddBranchRequest_s) == 74 && offsetof(AddBranchRequest_s, branch_sort) == 72);
static_assert(sizeof(DeleteBranchRequest_s) == 16);
static_assert(sizeof(UpdateBranchNameRequest_s) == 84 && offsetof(UpdateBranchNameRequest_s, branch_sort) == 80);
static_assert(sizeof(GetBranchListRequest_s) == 16);
static_assert(sizeof(ChangeOnlineStateRequest_s) == 14 && offsetof(ChangeOnlineStateRequest_s, online_state) == 12);
static_assert(sizeof(UpdateUserInfoRequest_s) == 1014 && offsetof(UpdateUserInfoRequest_s, sex) == 232 &&
              offsetof(UpdateUserInfoRequest_s, birthday) == 238 && offsetof(UpdateUserInfoRequest_s, like) == 918 &&
              offsetof(UpdateUserInfoRequest_s, real_name) == 950);
static_assert(sizeof(UpdateUserMoodRequest_s) == 136);
static_assert(sizeof(UpdateUserNickNameRequest_s) == 72);
static_assert(sizeof(UpdateAvatarRequest_s) == 524 && offsetof(UpdateAvatarRequest_s, avatar) == 12);

static_assert(sizeof(Result_t) == 132);
static_assert(sizeof(LoginResponse_s) == 788 && offsetof(LoginResponse_s, user_id) == 2 &&
              offsetof(LoginResponse_s, avatar_id) == 82 && offsetof(LoginResponse_s, token) == 596 &&
              offsetof(LoginResponse_s, msg) == 660);
static_assert(sizeof(LogoutResponse_s) == 138);
static_assert(sizeof(KickUserOffline_s) == 166 && offsetof(KickUserOffline_s, ip) == 130);
static_assert(sizeof(FriendIdList_s) == 20 && offsetof(FriendIdList_s, friend_id) == 20);
static_assert(sizeof(FriendBaseInfo_s) == 718 && offsetof(FriendBaseInfo_s, sign) == 586);
static_assert(sizeof(FriendBaseInfoList_s) == 12 && offsetof(FriendBaseInfoList_s, friends) == 12);
static_assert(sizeof(AddFriendResponse_s) == 4);
static_assert(sizeof(FriendVerificationResponse_s) == 146);
static_assert(sizeof(AddFriendNotify_s) == 150 && offsetof(AddFriendNotify_s, type) == 18);
static_assert(sizeof(DeleteFriendNotify_s) == 16);
static_assert(sizeof(FriendSetting_s) == 200 && offsetof(FriendSetting_s, msg) == 72);
static_assert(sizeof(FriendOnlineState_s) == 50 && offsetof(FriendOnlineState_s, mts_port) == 46);
static_assert(sizeof(FriendStateList_s) == 16 && offsetof(FriendStateList_s, friends) == 16);
static_assert(sizeof(UserOnlineState_s) == 53 && offsetof(UserOnlineState_s, has_camera) == 48);
static_assert(sizeof(UserOnlineStateList_s) == 4 && offsetof(UserOnlineStateList_s, users) == 4);
static_assert(sizeof(AddBranchResponse_s) == 82);
static_assert(sizeof(BranchUser_s) == 72);
static_assert(sizeof(BranchItem_s) == 78 + sizeof(void*) && offsetof(BranchItem_s, users) == 78);
static_assert(sizeof(BranchList_s) == 12 + sizeof(void*) && offsetof(BranchList_s, branches) == 12);
static_assert(sizeof(UserProfile_s) == 1226 && offsetof(UserProfile_s, user_grade) == 376 &&
              offsetof(UserProfile_s, sex) == 508 && offsetof(UserProfile_s, like) == 1194);
static_assert(sizeof(InviteJoinGroupInfo) == 24);
static_assert(sizeof(InviteJoinGroupReplyInfo) == 156 && offsetof(InviteJoinGroupReplyInfo, reason) == 28);
