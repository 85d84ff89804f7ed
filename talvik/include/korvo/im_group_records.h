// Records of chat groups, one-to-one and group messages, interest groups and history: the
// requests of IKorvoCommon slots 25 to 47 and 52 to 59, the records of their answers, and the
// records of group events and messages the servers push.
//
// The conventions of im_records.h hold: every record is packed (1-byte alignment, little-endian
// integers) and pinned by the static_asserts at the end; a char[N] field holds at most N-1 bytes
// of text and a terminating zero; request records are read only during the call; callback
// records, and every list they hold, live only during the callback. Records with a trailing list
// (marked "entries follow") are one block: the fixed fields, then as many entries as the count
// field says.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma pack(push, 1)

// ---------------------------------------------------------------------------------------------
// Chat-group requests (IKorvoCommon slots 25 to 47). The two ids do not open every record in the
// same order: each record's own order below is the contract.

struct JoinGroupRequest_s {
  uint64_t group_id;
  uint64_t user_id;
};

struct ExitGroupRequest_s {
  uint64_t group_id;
  uint64_t user_id;
};

struct GetGroupUserListRequest_s {
  uint64_t group_id;
  uint64_t user_id;
};

struct GetGroupUserInfoRequest_s {
  uint64_t group_id;
  uint32_t user_count;
  uint64_t user_id[];  // user_count entries follow
};

struct KickoutGroupUserRequest_s {
  uint64_t group_id;
  uint64_t group_user_id;  // the member removed
  uint64_t user_id;        // who removes
};

struct SetGroupManagerRequest_s {
  uint64_t group_id;
  uint64_t group_user_id;
  uint64_t user_id;
  uint16_t control_value;
};

struct CreateGroupRequest_s {
  uint64_t user_id;
  char group_name[64];
  uint32_t group_type;
  char group_icon[512];
  char group_intro[256];
  uint16_t verify_type;
  uint32_t avatar_id;
  uint32_t sub_type;
};

struct DeleteGroupRequest_s {
  uint64_t user_id;
  uint64_t group_id;
};

// Laid out as UpdateGroupUserRemarkNotify_s.
struct UpdateGroupRemarkRequest_s {
  uint64_t user_id;
  uint64_t group_user_id;
  uint64_t group_id;
  char remark[64];
};

// Laid out as UpdateGroupInfoNotify_s.
struct UpdateGroupInfoRequest_s {
  uint64_t user_id;
  uint64_t group_id;
  char group_name[64];
  char remark[64];
  uint32_t type;
  char group_intro[256];
  char group_notice[256];
  char avatar[512];
  uint32_t sub_type;
  uint32_t avatar_id;
};

// Laid out as UpdateGroupSettingNotify_s.
struct UpdateGroupOptionRequest_s {
  uint64_t group_id;
  uint64_t user_id;
  uint16_t verify_type;
  uint64_t channel_id;  // not read: the request carries no channel
};

struct GetGroupInfoRequest_s {
  uint64_t user_id;
  uint64_t group_id;
};

struct UpdateGroupNoticeRequest_s {
  uint64_t user_id;
  uint64_t group_id;
  char notice[256];
};

struct GetGroupUserCardRequest_s {
  uint64_t user_id;
  uint64_t group_id;
};

// A member card: the request of UpdateGroupUserCard (always the requesting user's own card:
// user_id is sent as both the user and the member) and the answer of GetGroupUserCard.
struct GroupCard_s {
  uint64_t user_id;
  uint64_t group_id;
  char nickname[64];
  char tel[20];
  char email[32];
  char remark[500];
};

struct SetGroupMsgModeRequest_s {
  uint64_t user_id;
  uint64_t group_id;
  uint32_t msg_mode;
};

struct SetGroupTalkModeRequest_s {
  uint64_t user_id;
  uint64_t group_id;
  uint32_t talk_mode;
};

struct GetGroupOptionRequest_s {
  uint64_t user_id;
  uint64_t group_id;
};

struct GetGroupManagerListRequest_s {
  uint64_t group_id;
  uint64_t user_id;
};

// A request to join a group that needs a manager's consent: the one the host sends and the one
// the server passes on to the group's manager (RecvMsg_JoinGroupVerifyRequest).
struct JoinGroupVerifyRequest_s {
  uint64_t group_id;
  uint64_t user_id;
  uint32_t verify_type;
  char verify_msg[64];
  uint64_t group_manager_id;
};

struct JoinGroupConfirmRequest_s {
  uint32_t result_code;
  char result_msg[128];
  uint64_t user_id;
  uint64_t group_user_id;
  uint64_t group_id;
};

// The one request record holding a pointer: user_id designates the host's own array of
// user_count ids, read during the call only. A null array with a count above 0 sends nothing.
struct InviteJoinGroupRequest_s {
  uint64_t admin_id;
  uint64_t group_id;
  const uint64_t* user_id;
  uint32_t user_count;
};

struct InviteJoinGroupReply_s {
  uint64_t admin_id;
  uint64_t group_id;
  uint64_t user_id;
  uint32_t reply_code;
  char reason[128];
};

// ---------------------------------------------------------------------------------------------
// Messages, interest groups and history (IKorvoCommon slots 52 to 59).
//
// Group types: 0 generic, 1 compere, 2 focus, 3 live notice, 2147483647 free. A request naming
// another type sends nothing.

// `message` holds content bytes, not text: exactly message_length bytes are sent, zero bytes
// included. A message_length above 8192 sends nothing.
struct UplinkMessageRequest_s {
  uint64_t from_user_id;
  uint64_t to_user_id;
  uint32_t is_online;
  char mts_ip[32];
  uint32_t mts_port;
  uint32_t message_type;  // the host's kind of content; not looked at
  uint32_t message_length;
  char message[8192];
};

struct UplinkGroupMessageRequest_s {
  uint64_t from_user_id;
  uint64_t group_number;
  uint32_t group_type;
  uint32_t message_type;
  uint32_t message_priority;
  uint32_t message_length;
  char message[8192];
};

struct GroupId_s {
  uint64_t number;
  uint32_t type;
};

// Subscribing to and unsubscribing from the message streams of groups.
struct InterestGroupIdRequest_s {
  uint64_t user_id;
  uint32_t group_count;
  GroupId_s groupid_list[];  // group_count entries follow
};

// Times are seconds since 1970-01-01 00:00 UTC; lengths are seconds.
struct HistoryMessageCountInfoRequest_s {
  uint64_t to_user_id;
  uint32_t begin_time;
  uint32_t time_length;
  uint32_t from_user_count;
  uint64_t from_user_ids[];  // from_user_count entries follow
};

// HistoryMessageFromUser asks for chat messages of one sender; HistoryMessageFromUser2 asks for
// the stored friend and group notices and does not read from_user_id.
struct HistoryMessageFromUserRequest_s {
  uint64_t from_user_id;
  uint64_t to_user_id;
  uint32_t begin_time;
  uint32_t time_length;
  uint32_t message_count;
};

struct HistoryGroupMessageRequest_s {
  uint64_t group_number;
  uint32_t group_type;
  uint32_t begin_time;
  uint32_t time_length;
  uint32_t message_count;
};

// ---------------------------------------------------------------------------------------------
// Chat-group answers and requests of the server. Fields marked "low 16 bits" keep the low bits
// of a wider message field.

// RecvMsg_GetGroupInfoReqsponse.
struct GroupInfo_s {
  uint64_t user_id;
  uint64_t group_id;
  char group_name[64];
  char remark[64];
  uint32_t type;
  char group_intro[256];
  char group_notice[256];
  char avatar[512];
  uint32_t sub_type;
  uint64_t group_number;
  uint32_t avatar_id;
  uint64_t owner_id;
};

// RecvMsg_JoinGroupResponse.
struct JoinGroupResponse_s {
  uint64_t group_id;
  uint64_t user_id;
  uint16_t verify_type;  // low 16 bits
};

// RecvMsg_QuitGroupResponse.
struct QuitGroupResponse_s {
  uint64_t group_id;
  uint64_t user_id;
  uint16_t code;  // low 16 bits
  char msg[128];
};

// RecvMsg_CreateGroupReqsponse.
struct CreateGroupResponse_s {
  uint64_t user_id;
  uint64_t group_id;
  uint32_t group_number;
  uint16_t code;  // low 16 bits
  char msg[128];
};

// RecvMsg_DropGroupReqsponse.
struct DropGroupResponse_s {
  uint16_t code;  // low 16 bits
  char msg[128];
};

// RecvMsg_GetGroupOptionReqsponse.
struct GroupOption_s {
  uint32_t code;
  char msg[128];
  uint64_t user_id;
  uint64_t group_id;
  uint32_t verify_type;
  uint64_t channel_id;
  int32_t msg_mode;
  int32_t talk_mode;
};

// RecvMsg_JoinGroupAuditNotify: the outcome of the user's own request to join a group.
struct JoinGroupAuditNotify_s {
  uint32_t code;
  char msg[128];
  uint64_t user_id;
  uint64_t group_id;
  uint64_t group_manager_id;
};

struct GroupListItem_s {
  uint64_t group_id;
  char group_name[64];
  uint16_t avatar_id;  // low 16 bits
  char avatar[512];
  char remark[64];
};

// RecvMsg_GetGroupListResponse.
struct GroupList_s {
  uint64_t user_id;
  uint32_t count;
  GroupListItem_s groups[];  // count entries follow
};

struct GroupUserBaseInfo_s {
  uint64_t user_id;
  char nick_name[64];
  uint16_t avatar_id;  // low 16 bits
  char avatar[512];
  uint16_t online_state;  // low 16 bits
  uint16_t role;          // low 16 bits
};

// RecvMsg_GetGroupUserBaseInfoResponse.
struct GroupUserBaseInfoList_s {
  uint64_t group_id;
  uint32_t count;
  GroupUserBaseInfo_s users[];  // count entries follow
};

// RecvMsg_GetGroupMemberIDListResponse.
struct GroupMemberIdList_s {
  uint32_t count;
  uint64_t user_id[];  // count entries follow
};

// RecvMsg_GetGroupManagerListReqsponse.
struct GroupManagerList_s {
  uint32_t count;
  uint64_t manager_id[];  // count entries follow
};

// ---------------------------------------------------------------------------------------------
// Messages and history. A message keeps at most 8191 bytes, up to its first zero byte;
// message_len is always the full length received.

// RecvMsg_RecvMessage, and the entries of HistoryMessages_s.
struct ChatMessage_s {
  uint64_t from_user_id;
  uint64_t to_user_id;
  uint32_t message_pts;  // send time
  uint32_t message_type;
  uint32_t message_len;
  char message[8192];
};

// RecvMsg_RecvGroupMsg, and the entries of HistoryGroupMessages_s.
struct GroupChatMessage_s {
  uint64_t group_id;  // the group's number
  uint64_t from_user_id;
  uint32_t group_type;
  uint32_t message_pts;
  uint32_t message_type;
  uint32_t message_len;
  char message[8192];
};

// RecvMsg_GetHistoryMessageResponse: a page of one-to-one history. total_count and index are the
// server's figures; count is the number of entries that follow.
struct HistoryMessages_s {
  uint64_t from_user_id;
  uint64_t to_user_id;
  uint32_t current_time;
  uint32_t total_count;
  uint32_t count;
  uint32_t index;
  ChatMessage_s messages[];  // count entries follow
};

// RecvMsg_GetHistoryGroupMessageResponse, as HistoryMessages_s.
struct HistoryGroupMessages_s {
  uint64_t group_id;
  uint32_t group_type;
  uint32_t current_time;
  uint32_t total_count;
  uint32_t count;
  uint32_t index;
  GroupChatMessage_s messages[];  // count entries follow
};

struct HistoryMessageCountEntry_s {
  uint64_t from_user_id;
  uint32_t count;  // all message types together
};

// RecvMsg_GetHistoryMessageCountResponse.
struct HistoryMessageCount_s {
  uint64_t to_user_id;
  uint32_t begin_time;
  uint32_t time_length;
  uint32_t sender_count;
  HistoryMessageCountEntry_s senders[];  // sender_count entries follow
};

// ---------------------------------------------------------------------------------------------
// Group events carried in group messages. The field order differs from record to record and is
// part of the contract.

// RecvMsg_JoinGroupNotify and RecvMsg_QuitGroupNotify: user_id joined or left.
struct GroupMemberEvent_s {
  uint64_t group_id;
  uint64_t user_id;
};

// RecvMsg_KickoutGroupMemberNotify.
struct KickoutGroupMemberNotify_s {
  uint64_t group_id;
  uint64_t group_user_id;  // the member removed
  uint64_t admin_user_id;  // who removed
};

// RecvMsg_SetGroupManagerNotify.
struct SetGroupManagerNotify_s {
  uint64_t group_id;
  uint64_t group_user_id;
  uint64_t super_admin_user_id;
  uint16_t control_value;  // low 16 bits
};

// RecvMsg_DropGroupNotify.
struct DropGroupNotify_s {
  uint64_t super_admin_user_id;
  uint64_t group_id;
};

// RecvMsg_UpdateGroupUserRemarkNotify.
struct UpdateGroupUserRemarkNotify_s {
  uint64_t admin_user_id;
  uint64_t group_user_id;
  uint64_t group_id;
  char remark[64];
};

// RecvMsg_UpdateGroupInfoNotify.
struct UpdateGroupInfoNotify_s {
  uint64_t user_id;
  uint64_t group_id;
  char group_name[64];
  char remark[64];
  uint32_t type;
  char group_intro[256];
  char group_notice[256];
  char avatar[512];
  uint32_t sub_type;
  uint32_t avatar_id;
};

// RecvMsg_UpdateGroupSettingNotify.
struct UpdateGroupSettingNotify_s {
  uint64_t group_id;
  uint64_t user_id;
  uint16_t verify_type;  // low 16 bits
  uint64_t channel_id;
};

// RecvMsg_UpdateGroupNoticeNotify.
struct UpdateGroupNoticeNotify_s {
  uint64_t user_id;
  uint64_t group_id;
  char notice[256];
};

// RecvMsg_UpdateGroupCardNotify.
struct UpdateGroupCardNotify_s {
  uint64_t group_user_id;
  uint64_t admin_user_id;
  uint64_t group_id;
  char nick_name[64];
  char tel[20];
  char email[32];
  char remark[500];
};

// RecvMsg_GroupUserStateNotify: the state a member announced, read from the leading decimal
// number of the message (0 without digits; beyond the range of int32 the nearest bound).
struct GroupUserStateNotify_s {
  uint64_t user_id;
  uint64_t group_id;
  int32_t state;
};

// RecvMsg_PushNotify and RecvMsg_GroupPushNotify: a text the service pushes.
struct PushNotify_s {
  uint64_t user_id;
  char content[1024];
};

#pragma pack(pop)
#pragma GCC diagnostic pop

// ---------------------------------------------------------------------------------------------
// The layout contract.

static_assert(sizeof(JoinGroupRequest_s) == 16 && sizeof(ExitGroupRequest_s) == 16 &&
              sizeof(GetGroupUserListRequest_s) == 16);
static_assert(sizeof(GetGroupUserInfoRequest_s) == 12 && offsetof(GetGroupUserInfoRequest_s, user_id) == 12);
static_assert(sizeof(KickoutGroupUserRequest_s) == 24);
static_assert(sizeof(SetGroupManagerRequest_s) == 26 && offsetof(SetGroupManagerRequest_s, control_value) == 24);
static_assert(sizeof(CreateGroupRequest_s) == 854 && offsetof(CreateGroupRequest_s, group_type) == 72 &&
              offsetof(CreateGroupRequest_s, group_icon) == 76 && offsetof(CreateGroupRequest_s, verify_type) == 844 &&
              offsetof(CreateGroupRequest_s, sub_type) == 850);
static_assert(sizeof(DeleteGroupRequest_s) == 16);
static_assert(sizeof(UpdateGroupRemarkRequest_s) == 88 &&
              sizeof(UpdateGroupRemarkRequest_s) == sizeof(UpdateGroupUserRemarkNotify_s));
static_assert(sizeof(UpdateGroupInfoRequest_s) == 1180 && offsetof(UpdateGroupInfoRequest_s, type) == 144 &&
              offsetof(UpdateGroupInfoRequest_s, avatar) == 660 &&
              offsetof(UpdateGroupInfoRequest_s, avatar_id) == 1176 &&
              sizeof(UpdateGroupInfoRequest_s) == sizeof(UpdateGroupInfoNotify_s));
static_assert(sizeof(UpdateGroupOptionRequest_s) == 26 && offsetof(UpdateGroupOptionRequest_s, channel_id) == 18 &&
              sizeof(UpdateGroupOptionRequest_s) == sizeof(UpdateGroupSettingNotify_s));
static_assert(sizeof(GetGroupInfoRequest_s) == 16);
static_assert(sizeof(UpdateGroupNoticeRequest_s) == 272);
static_assert(sizeof(GetGroupUserCardRequest_s) == 16);
static_assert(sizeof(GroupCard_s) == 632 && offsetof(GroupCard_s, tel) == 80 && offsetof(GroupCard_s, remark) == 132);
static_assert(sizeof(SetGroupMsgModeRequest_s) == 20 && sizeof(SetGroupTalkModeRequest_s) == 20);
static_assert(sizeof(GetGroupOptionRequest_s) == 16 && sizeof(GetGroupManagerListRequest_s) == 16);
static_assert(sizeof(JoinGroupVerifyRequest_s) == 92 && offsetof(JoinGroupVerifyRequest_s, verify_msg) == 20 &&
              offsetof(JoinGroupVerifyRequest_s, group_manager_id) == 84);
static_assert(sizeof(JoinGroupConfirmRequest_s) == 156 && offsetof(JoinGroupConfirmRequest_s, user_id) == 132);
static_assert(sizeof(InviteJoinGroupRequest_s) == 20 + sizeof(void*) &&
              offsetof(InviteJoinGroupRequest_s, user_id) == 16 &&
              offsetof(InviteJoinGroupRequest_s, user_count) == 16 + sizeof(void*));
static_assert(sizeof(InviteJoinGroupReply_s) == 156 && offsetof(InviteJoinGroupReply_s, reason) == 28);

static_assert(sizeof(UplinkMessageRequest_s) == 8256 && offsetof(UplinkMessageRequest_s, mts_ip) == 20 &&
              offsetof(UplinkMessageRequest_s, message_length) == 60 &&
              offsetof(UplinkMessageRequest_s, message) == 64);
static_assert(sizeof(UplinkGroupMessageRequest_s) == 8224 && offsetof(UplinkGroupMessageRequest_s, group_type) == 16 &&
              offsetof(UplinkGroupMessageRequest_s, message) == 32);
static_assert(sizeof(GroupId_s) == 12);
static_assert(sizeof(InterestGroupIdRequest_s) == 12 && offsetof(InterestGroupIdRequest_s, groupid_list) == 12);
static_assert(sizeof(HistoryMessageCountInfoRequest_s) == 20 &&
              offsetof(HistoryMessageCountInfoRequest_s, from_user_ids) == 20);
static_assert(sizeof(HistoryMessageFromUserRequest_s) == 28);
static_assert(sizeof(HistoryGroupMessageRequest_s) == 24);

static_assert(sizeof(GroupInfo_s) == 1196 && offsetof(GroupInfo_s, sub_type) == 1172 &&
              offsetof(GroupInfo_s, group_number) == 1176 && offsetof(GroupInfo_s, owner_id) == 1188);
static_assert(sizeof(JoinGroupResponse_s) == 18);
static_assert(sizeof(QuitGroupResponse_s) == 146 && offsetof(QuitGroupResponse_s, msg) == 18);
static_assert(sizeof(CreateGroupResponse_s) == 150 && offsetof(CreateGroupResponse_s, code) == 20);
static_assert(sizeof(DropGroupResponse_s) == 130);
static_assert(sizeof(GroupOption_s) == 168 && offsetof(GroupOption_s, user_id) == 132 &&
              offsetof(GroupOption_s, channel_id) == 152 && offsetof(GroupOption_s, talk_mode) == 164);
static_assert(sizeof(JoinGroupAuditNotify_s) == 156 && offsetof(JoinGroupAuditNotify_s, user_id) == 132);
static_assert(sizeof(GroupListItem_s) == 650 && offsetof(GroupListItem_s, avatar) == 74 &&
              offsetof(GroupListItem_s, remark) == 586);
static_assert(sizeof(GroupList_s) == 12 && offsetof(GroupList_s, groups) == 12);
static_assert(sizeof(GroupUserBaseInfo_s) == 590 && offsetof(GroupUserBaseInfo_s, online_state) == 586);
static_assert(sizeof(GroupUserBaseInfoList_s) == 12 && offsetof(GroupUserBaseInfoList_s, users) == 12);
static_assert(sizeof(GroupMemberIdList_s) == 4 && offsetof(GroupMemberIdList_s, user_id) == 4);
static_assert(sizeof(GroupManagerList_s) == 4 && offsetof(GroupManagerList_s, manager_id) == 4);

static_assert(sizeof(ChatMessage_s) == 8220 && offsetof(ChatMessage_s, message) == 28);
static_assert(sizeof(GroupChatMessage_s) == 8224 && offsetof(GroupChatMessage_s, message) == 32);
static_assert(sizeof(HistoryMessages_s) == 32 && offsetof(HistoryMessages_s, messages) == 32);
static_assert(sizeof(HistoryGroupMessages_s) == 28 && offsetof(HistoryGroupMessages_s, messages) == 28);
static_assert(sizeof(HistoryMessageCountEntry_s) == 12);
static_assert(sizeof(HistoryMessageCount_s) == 20 && offsetof(HistoryMessageCount_s, senders) == 20);

static_assert(sizeof(GroupMemberEvent_s) == 16);
static_assert(sizeof(KickoutGroupMemberNotify_s) == 24);
static_assert(sizeof(SetGroupManagerNotify_s) == 26);
static_assert(sizeof(DropGroupNotify_s) == 16);
static_assert(sizeof(UpdateGroupUserRemarkNotify_s) == 88);
static_assert(sizeof(UpdateGroupInfoNotify_s) == 1180);
static_assert(sizeof(UpdateGroupSettingNotify_s) == 26);
static_assert(sizeof(UpdateGroupNoticeNotify_s) == 272);
static_assert(sizeof(UpdateGroupCardNotify_s) == 640 && offsetof(UpdateGroupCardNotify_s, remark) == 140);
static_assert(sizeof(GroupUserStateNotify_s) == 20);
static_assert(sizeof(PushNotify_s) == 1032);
