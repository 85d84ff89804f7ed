// Records of the room side: channel, user, microphone, gift, level, anchor, link-mic and
// red-packet requests, and the records of their answers.
//
// Every record is packed (1-byte alignment, little-endian integers): host and library compile
// this one declaration, so the layout is the contract and is pinned by the static_asserts below.
// A char[N] field holds at most N-1 bytes of text and a terminating zero. Fields are named after
// the message fields they carry, without the leading underscore.
//
// Request records are the host's; the library reads them only during the call. A pointer-plus-
// count field points at the host's array of at least `count` entries.
//
// Answer records arrive by const reference, zero-filled before they were filled. A list is an
// int32 count and a pointer to that many elements (null when the count is 0, unless the field
// says otherwise). Lists, and texts passed by pointer, live only during the call: copy what you
// keep.
#pragma once

#include <cstddef>
#include <cstdint>

#include "korvo/im_records.h"      // Result_t
#include "korvo/notify_records.h"  // the list elements shared with the room and red-packet pushes

#pragma pack(push, 1)

// ---------------------------------------------------------------------------------------------
// Requests: channel, users and channel management (IKorvoCommon slots 60 to 91).
// Enumeration fields are int32; the ranges noted are the values a slot accepts, anything else
// makes it send nothing and return 0.

struct EnterChannelRequest_s {
  uint64_t channel_id;
  uint64_t uid;
  // A request that was merely zero-filled does not go out: 0 lies below the range, so the slot
  // sends nothing and returns 0. The host has to set this field explicitly.
  int32_t cmd;  // the client's platform (PlatformType), 1 to 7
  // Packing puts this 64-bit field at 8 + 8 + 4 = 20, which is not a multiple of 8. Natural
  // alignment would move it to 24 and grow the record from 28 to 32 bytes. Read such fields by
  // value or with memcpy, because an ordinary uint64_t pointer to one may be misaligned.
  uint64_t vyid;
};

struct SetChannelInfoRequest_s {
  uint64_t channel_id;
  const char* channel_set_msg;   // channel_set_msg_len bytes, zeros allowed, no terminator needed
  // The length alone decides how many bytes belong to the message, since a zero byte inside it is
  // data. Its offset follows the pointer width: 12 in a 32-bit build and 16 in a 64-bit one, so
  // host and library must be built for the same pointer size.
  uint32_t channel_set_msg_len;  // a null channel_set_msg with a length above 0 sends nothing
};

// Field for field the same order and widths as UserInfo_s, so both come to 1344 bytes with
// car_type_id at 1336. The difference lies in the rules: the enumeration fields here are
// range-checked before sending, and one bad value holds back the whole request, not just that
// field.
struct SetUserInfoRequest_s {
  uint64_t uid;
  char header_pic_id[512];
  char car_id[256];
  char grow_value[64];
  int32_t gender;         // 0 to 1
  // 0 is outside this range, while it is inside the range of the other enumeration fields of this
  // record. A zero-filled request therefore needs at least this field set before it can be sent.
  int32_t platform_type;  // 1 to 7
  uint32_t vip_level;
  uint32_t anchor_level;
  int32_t noble_level;           // 0 to 7
  int32_t channel_manage_level;  // 0 to 6: the government levels 7 and 8 are not set this way
  int32_t anchor_type;           // 0 to 3
  char calias[64];
  char rear_light_icon[256];
  char cidiograph[128];
  uint64_t channel_id;
  uint32_t government_level;
  uint64_t vyid;
  uint64_t car_type_id;
};

// The acting user comes first and the black-listed user second, with the same three pieces for
// both: id, calias, vyid. HackerUser_s repeats this order up to offset 168, where its set_opt is
// 64 bits wide instead of 32, so the two records cannot be cast into one another.
struct SetChannelBlackListRequest_s {
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
  uint64_t channel_id;
  uint64_t hacker_u;  // the black-listed user
  char hacker_calias[64];
  uint64_t hacker_vyid;
  uint32_t set_opt;
  char why[128];
};

// Giver and receiver are two blocks of equal shape, 8 + 64 + 8 = 80 bytes each, starting at 8 and
// at 88. Swapping them still compiles and keeps every size, so the roles rest on field order
// alone.
struct SetAmusementTaskFlowerRequest_s {
  uint64_t channel_id;
  uint64_t uid;  // the giver
  char calias[64];
  uint64_t vyid;
  uint64_t operator_uid;  // the receiving anchor
  char operator_calias[64];
  uint64_t operator_vyid;
  uint32_t flower_count;
  uint32_t flower_type;
  uint64_t time;
};

struct GetChannelManagerRequest_s {
  uint64_t channel_id;
};

struct SetChannelNoticeRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  char channel_noitce[256];
};

struct GetUserBlackListRequest_s {
  uint64_t uid;
  // Both paging fields are 64 bits wide here and in GetChannelBlackListRequest_s, but 32 bits wide
  // in the collection, online-user and online-robot requests. Code shared between these pages has
  // to convert and must not copy the raw bytes.
  uint64_t index;  // first position and size of the page
  uint64_t singlepack_count;
};

struct SetLiveNotifyMeRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t ancher_uid;
  uint32_t check_opt;
};

// Two users travel in this record: the operator_ block at offset 0 and the by_operator_ block at
// offset 88, with the channel between them at 80. ExitChannelResponse_s returns both ids and the
// channel in the same order, without the names and the vyids.
struct ExitChannelRequest_s {
  uint64_t operator_uid;
  char operator_nick_name[64];
  uint64_t operator_vyid;
  uint64_t channel_id;
  uint64_t by_operator_uid;
  char by_operator_nick_name[64];
  uint64_t by_operator_vyid;
  // 0 is an accepted value, so a request that leaves this field zero-filled is sent with close
  // type 0 and not held back.
  int32_t close_type_;  // close_type, 0 to 6
};

struct GetChannelInfoRequest_s {
  uint64_t channel_id;
};

struct GetChannelBlackListRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t index;
  uint64_t singlepack_count;
};

struct GetAmusementTaskRequest_s {
  uint64_t uid;
};

struct GetChannelNoticeRequest_s {
  uint64_t uid;
  uint64_t channel_id;
};

struct GetMicStateInfoRequest_s {
  // Filling this in has no effect on the query, which goes by channel_id. It still takes up bytes
  // 0 to 7, so removing it would shift channel_id from 8 to 0 and break hosts built against the
  // present layout.
  uint64_t uid;  // not sent
  uint64_t channel_id;
};

struct GetGiftRequest_s {
  uint64_t uid;
};

struct GetSupportTeamsRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  // Unlike uid, which is the asking user, this must name the anchor of channel_id. The generic
  // name is shared with GetIntimateRequest_s, where the same slot at offset 16 holds the second
  // user of the query instead.
  uint64_t uid2;  // the channel's anchor
};

struct GetIntimateRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t uid2;  // the second user of the query
};

struct GetAnchorInfoRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t uid2;  // the channel's anchor
};

struct GetUserInfo2Request_s {
  uint64_t uid;
  uint64_t channel_id;
};

struct SetChannelManageUserInfoRequest_s {
  uint64_t operator_uid;
  uint64_t uid;  // the user whose level is set
  uint64_t channel_id;
  // The reserved fields exist for their space: 8 bytes at 24, 4 at 36 and 256 at 40. They keep
  // channel_manage_level at 32 and set_opt at 296. Their contents do not matter, but their widths
  // do, so none of them can be dropped or resized.
  uint64_t reserved1;            // not read
  int32_t channel_manage_level;  // 0 to 6
  int32_t reserved2;             // not read
  char reserved3[256];           // not read
  uint32_t set_opt;
  char calias[64];
  uint64_t vyid;
  char operator_calias[64];
  uint64_t operator_vyid;
};

struct GetControlGlobalRequest_s {
  uint64_t uid;
};

struct GetExpendTopUserRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t uid2;  // the channel's anchor
};

struct GetVisitRecordRequest_s {
  uint64_t uid;
};

struct SetCollectionUserChannelRequest_s {
  uint64_t uid;
  uint64_t channel_id;  // one channel per request
  // At offset 16 this is followed directly by the text at 20, which brings the record to 20 + 256
  // = 276 bytes. Covering several channels takes one request per channel, since there is no list
  // field here.
  uint32_t set_opt;
  char remarks[256];
};

struct SetAmusementTaskHeartRequest_s {
  uint64_t uid;           // the giver
  uint64_t operator_uid;  // the receiving anchor
  uint64_t channel_id;
  uint32_t heart_type;
};

struct GetChannelUnionListRequest_s {
  uint64_t uid;
};

// flags bit 0 (0x1) puts hacker_uid on the voice list, else bit 4 (0x10) on the message list,
// else on neither; the request is sent in every case.
struct SetUserBlackListRequest_s {
  uint64_t uid;
  uint64_t hacker_uid;
  // Bit 0 is tested first and wins. With flags 0x11 both bits are set, yet the user goes on the
  // voice list only; 0x10 alone selects the message list; 0x2 matches neither bit, and the request
  // still goes out without naming a list. One request can therefore never name both lists.
  uint32_t flags;
  uint32_t operator_opt;
};

struct GetCollectionUserChannelRequest_s {
  uint64_t uid;
  uint32_t index;
  uint32_t singlepack_count;
};

struct GetOnlineUserInfoRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  uint32_t index;
  uint32_t singlepack_count;
};

struct GetOnlineRobotInfoRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  uint32_t index;
  uint32_t singlepack_count;
};

struct SendGiftRequest_s {
  uint64_t uid;  // the giver
  uint64_t ancher_uid;
  uint64_t channel_id;
  uint32_t gift_id;
  uint32_t count;
  // QueryAccountBalanceRequest_s and the balance answers also tag amounts with a currency.
  // SendGiftResponse_s returns the remaining balance together with its own currency field, so read
  // the two together instead of assuming the currency from this request.
  uint32_t currency;  // the currency to pay in
};

// ---------------------------------------------------------------------------------------------
// Requests: microphone, gifts, levels and anchors (IKorvoCommon slots 92 to 116).

struct ControlMenuMicRequest_s {
  uint64_t operator_id;  // the acting user
  uint64_t to_uid;       // the user acted on
  uint64_t channel_id;
  uint32_t action_;  // the menu action
};

struct GetMicUserListRequest_s {
  // Not needed for the query, which goes by channel_id, but its 8 bytes hold channel_id at offset
  // 8.
  uint64_t uid;  // not sent
  uint64_t channel_id;
};

// The answer to this request is ControlMicQueueResponse_s, which carries the same fields behind a
// leading process_flag but widens action from 32 to 64 bits. That moves serial_num from 24 here to
// 36 there.
struct ControlMicQueueRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  int32_t type;  // mic_control_type, 0 to 5
  uint32_t action;
  uint64_t serial_num;
};

struct QueryAccountBalanceRequest_s {
  uint64_t uid;
  uint32_t currency;
};

struct GetVipUsersRequest_s {
  uint64_t uid;
  uint64_t channel_id;
};

struct GetCarConfigRequest_s {
  uint64_t uid;
};

struct KickChannelUserRequest_s {
  uint64_t uid;           // the user kicked out
  uint64_t operator_uid;  // the user who kicks
  uint64_t channel_id;
  uint32_t time;      // time stamp
  // A span in seconds, whereas the field before it is a point in time. Both are uint32_t, so the
  // compiler accepts them the wrong way round.
  uint32_t duration;  // seconds
  char reason[128];
};

// The levels that read the broadcast: entries outside 0 to 8 are skipped; when none is left
// (or a null levels with a level_count above 0) nothing is sent.
struct SetBroadcastRequest_s {
  uint64_t channel_id;
  // This counts the entries of the array, not the levels that end up being sent. With three
  // entries 3, 9 and 5, the count is 3 and the levels sent are 3 and 5. With entries 9 and -1,
  // both are skipped and no broadcast goes out.
  int32_t level_count;
  // The array stays the host's property and is read only during the call, so a local array is
  // enough. The pointer sits at offset 12, hence everything behind it shifts by 4 bytes between a
  // 32-bit and a 64-bit build.
  const int32_t* levels;  // manage_level values
  uint32_t font;
  uint32_t font_size;
  uint32_t font_colour;
  // At most 8191 bytes of text plus the zero. This buffer makes the whole record 8296 bytes plus a
  // pointer, 8304 in a 64-bit build, which matters when such records are placed on a small stack
  // or passed by value.
  char broadcast_msg[8192];
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
};

struct GetFreeVoiceUserListRequest_s {
  uint64_t user_id;
  uint64_t channel_id;
};

struct RequestFreeVoiceRequest_s {
  uint64_t user_id;
  uint64_t channel_id;
  uint64_t action;
};

struct ShoutTrumpetRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  // The same 8192-byte room as the broadcast text, but placed before time, calias and vyid. The
  // record is 8288 bytes in all builds because it holds no pointer.
  char msg[8192];
  uint64_t time;
  char calias[64];
  uint64_t vyid;
};

struct NotifyLiveStartRequest_s {
  uint64_t anchor_id;
  uint64_t channel_id;
};

struct GetChannelLimitUserListRequest_s {
  uint64_t uid;
  uint64_t channel_id;
};

// The channel comes first here and the user second, while SetChannelWriteLimitRequest_s starts
// with the user. Both are uint64_t, so code that fills these records by position would swap them
// without an error. Assign by field name.
struct SetChannelLimitUserRequest_s {
  uint64_t channelid;
  uint64_t uid;  // the user limited
  uint64_t operator_uid;
  char calias[64];
  uint64_t vyid;
  char operator_calias[64];
  uint64_t operator_vyid;
  uint64_t operator_type;
  uint64_t operator_opt;
};

struct GetChannelWriteLimitRequest_s {
  uint64_t uid;
  uint64_t channel_id;
};

struct SetChannelWriteLimitRequest_s {
  uint64_t uid;
  uint64_t channelid;
  char calias[64];
  uint64_t vyid;
  uint64_t operator_opt;
};

struct GetGlobalGiftConfRequest_s {
  uint64_t uid;
  uint64_t channel_id;
};

// A gift_count of 0 sends nothing; a negative one sends no gift ids; a null gift_ids with a
// gift_count above 0 sends nothing.
struct GetGlobalGiftInfoRequest_s {
  uint64_t uid;
  uint64_t channel_id;
  // The sign matters: 0 stops the request, a positive count needs a non-null gift_ids, and a
  // negative count gives a request without ids. A host that builds its id list dynamically should
  // expect that an empty list asks for nothing.
  int32_t gift_count;
  const uint32_t* gift_ids;
};

struct GetLevelControlVestRequest_s {
  uint64_t uid;
  // A value outside the range, such as 9, stops this request. The noble and anchor variants below
  // treat an out-of-range value differently and ask for 0 instead, so the return value reveals a
  // bad level only here.
  int32_t manage_level;  // 0 to 8
};

struct GetLevelControlVipRequest_s {
  uint64_t uid;
  uint32_t vip_level;
};

struct GetLevelControlNobleRequest_s {
  uint64_t uid;
  // Passing 8 is not refused but becomes a question about level 0. A caller that must tell bad
  // input apart has to check the range before the call.
  int32_t noble_level;  // 0 to 7; anything else asks for 0
};

struct GetLevelControlAnchorRequest_s {
  uint64_t uid;
  int32_t anchor_type;  // 0 to 3; anything else asks for 0
};

struct GetLiveAnchorListRequest_s {
  uint64_t uid;
};

struct UserQuitUnionRequest_s {
  uint64_t uid;
  uint64_t channel_id;
};

// Never answered: the caller paces the heartbeats itself.
struct AnchorHeartbeatRequest_s {
  uint64_t channelId;
  uint64_t anchorId;
  uint64_t beginTime;
  // Since no answer comes back, nothing in the answer records reports whether a heartbeat arrived.
  // The host needs its own timer and cannot use an answer to trigger the next one.
  uint64_t duration;
};

// ---------------------------------------------------------------------------------------------
// Requests: link-mic (slots 117 to 125) and red packets (slots 126 to 131).

struct StartLiveReq {
  uint64_t anchorId;
  uint64_t channelId;
};

struct StopLiveReq {
  uint64_t anchorId;
  uint64_t channelId;
};

// Same three ids as LinkAnchorReq, but with anchorId first; there userId is first. The sizes match
// at 24 bytes, so a cast from one to the other would compile and exchange the two people.
struct LinkUserReq {
  uint64_t anchorId;
  uint64_t userId;
  uint64_t channelId;
};

struct LinkAnchorReq {
  uint64_t userId;
  uint64_t anchorId;
  uint64_t channelId;
};

struct RejectLinkReq {
  // rejectId is the one acting and linkId the one acted on. AcceptLinkReq follows the same
  // pattern, with the acting user at offset 0 and the other at offset 8.
  uint64_t rejectId;  // the user who rejects
  uint64_t linkId;    // the user whose link is rejected
  uint64_t channelId;
};

struct AcceptLinkReq {
  uint64_t acceptId;  // the user who accepts
  uint64_t linkId;    // the user whose link is accepted
  uint64_t channelId;
};

struct CancelLinkReq {
  uint64_t userId;
  uint64_t channelId;
};

struct LiveStateInfoReq {
  uint64_t userId;
  uint64_t channelId;
};

struct LiveStatisticsInfoReq {
  uint64_t userId;
  uint64_t channelId;
};

struct GetRulesConfigRequest_t {
  uint64_t user_id;
};

// The widths add up without gaps: receivers spans 16 to 271, the two ids follow at 272 and 276,
// total_money lies at 280, total_num at 288 and wishing at 296, for 552 bytes. Enlarging receivers
// would move all the fields behind it.
struct SendRedPackRequest_t {
  uint64_t sender;     // the sender's user id
  uint64_t sender_vy;  // the sender's service number
  char receivers[256];
  uint32_t receiver_type;
  uint32_t rule_id;
  double total_money;
  // Counts the shares, while total_money is the sum for the whole packet and not the amount of one
  // share. GetLuckyListResponse_t returns the same pair under the same names.
  uint32_t total_num;  // number of shares
  uint32_t source;
  char wishing[256];  // the greeting
};

struct GrabRedPackRequest_t {
  uint64_t user_id;
  char pack_id[128];
};

struct OpenRedPackRequest_t {
  uint64_t user_id;
  uint64_t user_vy;
  char pack_id[128];
  uint32_t source;
};

struct GetLuckyListRequest_t {
  uint64_t user_id;
  char pack_id[128];
  uint32_t from_position;
  // The size of the page asked for, starting at from_position. The answer has its own count, which
  // is the number of elements actually delivered, and that one has to bound the loop over them.
  uint32_t count;
};

struct GetRedPackListRequest_t {
  uint64_t user_id;
  uint64_t channel_id;
  uint32_t from_position;
  uint32_t count;
};

// ---------------------------------------------------------------------------------------------
// Answers. Room and red-packet answers come with (record, cseq, result 0 for status 200 else -1,
// the status in decimal); link-mic answers with (cseq, record), the server's verdict in `error`.

// Acknowledgements of the setting requests.
struct cmd_resp {
  // Here the channel is at offset 8 and the anchor at 16. SetChannelLimitUserResponse_s has the
  // same 32 bytes but puts the anchor at 8 and the channel at 16, so one handler cannot read both
  // through a cast. ShoutTrumpetResponse_s does share this layout.
  uint64_t uid;
  uint64_t channel_id;
  uint64_t ancher_uid;
  uint64_t process_flag;
};

struct ShoutTrumpetResponse_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t ancher_uid;
  uint64_t process_flag;
};

struct SetChannelLimitUserResponse_s {
  uint64_t uid;
  uint64_t ancher_uid;
  uint64_t channel_id;
  uint64_t process_flag;
};

struct SetChannelWriteLimitResponse_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t process_flag;
};

struct UserQuitUnionResponse_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t process_flag;
};

// Answers that carry nothing but their status.
struct KickChannelUserResponse_s {
  // There is nothing to read here. The outcome is in the result and status arguments that come
  // with the record; the byte only gives the type an explicit member and a size of 1.
  uint8_t unused;
};

struct SetBroadcastResponse_s {
  uint8_t unused;
};

// Channels and users.

struct EnterChannelResponse_s {
  uint64_t channel_id;
  uint64_t uid;
  uint64_t sys_timer;
  // Only the low 16 bits survive, so a server number of 65537 shows up as 1. It is also separate
  // from the status of the answer, which is reported by the callback's result argument. At offset
  // 24 it ends the record at 26 bytes, with no tail padding.
  uint16_t err_no;  // the server's own error number, low 16 bits
};

struct ExitChannelResponse_s {
  uint64_t operator_uid;
  uint64_t channel_id;
  uint64_t by_operator_uid;
  int32_t close_type;
};

struct GetChannelInfoResponse_s {
  uint64_t channel_id;
  uint64_t short_id;
  // Because zeros may occur inside, the closing zero does not mark the length. For the five bytes
  // a, b, zero, c, d the length field says 5, while strlen would stop at 2. Copy by length, and do
  // so during the call.
  const char* channel_set_msg;  // channel_set_msg_len bytes (zeros allowed), then a zero
  uint32_t channel_set_msg_len;
};

struct GetChannelNoticeResponse_s {
  uint64_t uid;
  uint64_t channel_id;
  char channel_noitce[256];
};

// Sent by the server unasked.
struct SendSysBroadcastMsgRequest_s {
  // Despite the Request in its name, this record travels to the host. It follows the answer rules:
  // it is filled by the library and arrives without a request of the host's that it would belong
  // to.
  uint64_t channel_id;
  char broadcast_msg[8192];
};

// Same shape as SetUserInfoRequest_s. The ranges noted there limit what a host may send; none is
// declared for the values received here, so a switch over these fields needs a branch for values
// it does not know.
struct UserInfo_s {
  uint64_t uid;
  char header_pic_id[512];
  char car_id[256];
  char grow_value[64];
  int32_t gender;
  int32_t platform_type;
  uint32_t vip_level;
  uint32_t anchor_level;
  int32_t noble_level;
  int32_t channel_manage_level;
  int32_t anchor_type;
  char calias[64];
  char rear_light_icon[256];
  char cidiograph[128];
  uint64_t channel_id;
  uint32_t government_level;
  uint64_t vyid;
  uint64_t car_type_id;
};

// Online users and online robots.
struct GetOnlineUserInfoResponse_s {
  uint64_t channel_id;
  uint64_t index;
  // Three totals stand close together, and only count, at offset 20, tells how many elements
  // online_user_info has. Looping up to online_count or all_online_count could run past the array
  // when the answer holds a single page.
  uint32_t online_count;
  int32_t count;
  uint32_t all_online_count;
  // Elements follow one another every 1344 bytes, so a page of 50 users is 67200 bytes. That is
  // worth knowing before copying the list out of the callback, which is necessary to keep it.
  const UserInfo_s* online_user_info;
};

struct HackerUser_s {
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
  uint64_t channel_id;
  uint64_t hacker_u;
  char hacker_calias[64];
  uint64_t hacker_vyid;
  uint64_t set_opt;
};

struct GetChannelBlackListResponse_s {
  uint64_t channel_id;
  int32_t count;
  // A pointer to the list, although the field of the same name inside HackerUser_s is a user id.
  // In that element, uid and hacker_u are two different users.
  const HackerUser_s* hacker_u;
};

struct GetUserBlackListResponse_s {
  uint64_t uid;
  // Both counts come before both pointers, at 8 and 12, with the pointers from 16 on.
  // GetChannelLimitUserListResponse_s alternates count and pointer instead, and names the message
  // list first as well. Each count bounds only its own list, and either list can be null alone.
  int32_t hacker_msg_count;
  int32_t hacker_voice_count;
  const uint64_t* hacker_msg_u;
  const uint64_t* hacker_voice_u;
  uint64_t operator_opt;
};

struct ChannelManageUserInfo_s {
  uint64_t uid;
  uint64_t vip_lvl;
  uint64_t channel_id;
  int32_t gender;
  // Unsigned here, but int32_t in UserInfo_s and in the request that sets it. Convert before
  // comparing, since mixing the two makes the compiler turn a negative value into a very large
  // one. vip_lvl differs too, with 64 bits against 32.
  uint32_t channel_manage_level;
  char calias[64];
  char icontail[256];
  uint32_t set_opt;
  uint64_t operator_uid;
};

struct GetChannelManagerResponse_s {
  uint64_t channel_id;
  int32_t count;
  const ChannelManageUserInfo_s* manage_list;
};

// Serves both as an answer of its own and as a member embedded by value in the flower and heart
// answers. A change of its 52 bytes therefore also changes those two records, which are 20 + 52 =
// 72 and 40 + 52 = 92 bytes long.
struct GetAmusementTaskResponse_s {
  uint64_t uid;
  uint64_t time;
  uint32_t amusement_level;
  uint32_t amusement_value;
  uint32_t amusement_task_level;
  uint32_t amusement_current_task_step;
  uint32_t amusement_current_task_number;
  uint32_t flower;
  uint32_t heart;
  uint32_t current_level_start_value;
  uint32_t next_level_start_value;
};

struct SetAmusementTaskFlowerResponse_s {
  uint64_t user_id;
  uint64_t anchor_id;
  uint32_t amusement_inc_value;
  // Embedded, so there is no pointer to test for null. A missing task shows as zeros throughout,
  // its uid included, even though user_id above is filled. Check for that before displaying the
  // values as real progress.
  GetAmusementTaskResponse_s task;  // all zero when the answer has no task
};

struct SetAmusementTaskHeartResponse_s {
  uint64_t user_id;
  uint64_t anchor_id;
  uint32_t intimate_level;
  uint32_t intimate_value;
  uint32_t rank;
  uint32_t intimate_inc_value;
  uint32_t amusement_inc_value;
  uint32_t anchor_grow_inc_value;
  GetAmusementTaskResponse_s task;  // all zero when the answer has no task
};

// The list pointer precedes its count here, unlike every other list record.
struct GetCollectionUserChannelResponse_s {
  uint64_t uid;
  char remarks[256];
  // Positional code written for the other lists would misread this record. The pointer lies at 8 +
  // 256 = 264 and the count behind it, at 268 in a 32-bit build and at 272 in a 64-bit one.
  const uint64_t* channel_id;
  int32_t count;
};

struct UnionChannel_s {
  uint64_t channel_id;
  uint64_t channel_integral;
  int32_t channel_manage_level;
  char channel_name[64];
  // The 64-byte name ends at offset 84, which is not a multiple of 8, so this id is misaligned in
  // the first element already. Elements are 92 bytes apart.
  uint64_t channel_short_id;
};

struct GetChannelUnionListResponse_s {
  uint64_t uid;
  int32_t count;
  const UnionChannel_s* union_channel_list;
};

// Microphone, free voice, gifts and money.

struct ControlMenuMicResponse_s {
  // process_flag leads in the two microphone answers, while in the acknowledgement records it
  // comes last. Code that handles several answers must use the field name and not a fixed offset.
  uint64_t process_flag;
  uint64_t operator_id;
  uint64_t to_uid;
  uint64_t channel_id;
  uint32_t action;
};

struct ControlMicQueueResponse_s {
  uint64_t process_flag;
  uint64_t uid;
  uint64_t channel_id;
  int32_t type;  // mic_control_type
  uint64_t action;
  uint64_t serial_num;
};

struct GetMicStateInfoResponse_s {
  uint64_t channel_id;
  int32_t current_mic_mode;
  // These three flags are single bytes at 12, 13 and 14, so the 64-bit fields start at the odd
  // offset 15 and stay misaligned to the end: current_speech_count is at 63 and the list pointer
  // at 67. Turning a flag into an int would shift all of them.
  uint8_t current_link_mic_mode;  // 0 or 1
  uint8_t control_mic_state;      // 0 or 1
  uint8_t forbid_mic_state;       // 0 or 1
  uint64_t anchor_up_mic_time;
  uint64_t anchor_remain_mic_time;
  uint64_t current_first_up_mic_id;
  uint64_t first_id_media_state;
  uint64_t current_link_mic_id;
  uint64_t link_id_media_state;
  int32_t current_speech_count;
  const uint64_t* current_speech_id;
};

struct GetMicUserListResponse_s {
  uint64_t channel_id;
  int32_t count;
  const QueueMicUser_s* queue_mic;
};

// The server's own result travels in `result`, apart from the status of the answer.
struct GetFreeVoiceUserListResponse_s {
  // Two verdicts have to be read. The callback's result argument says whether the answer had
  // status 200, and this field holds what the server decided. An answer with status 200 may still
  // carry a refusal here. RequestFreeVoiceResponse_s works in the same way.
  uint32_t result;
  uint64_t channel_id;
  int32_t count;
  const uint64_t* user_ids;
};

struct RequestFreeVoiceResponse_s {
  uint32_t result;
  uint64_t channel_id;
  int32_t count;
  const uint64_t* user_ids;
};

// The gift configuration document, not copied.
struct GetGiftResponse_s {
  // Not copied means that the text can be large and that it disappears after the callback. Parse
  // it there or copy gift_json_len bytes. The closing zero allows the pointer to be handed to a
  // parser that expects a C string.
  const char* gift_json;  // gift_json_len bytes, then a zero
  uint32_t gift_json_len;
};

struct SendGiftResponse_s {
  uint64_t uid;
  double remain;  // the balance left after the gift
  uint32_t currency;
};

struct GiftOrderesInfo_s {
  uint32_t gift_id;
  uint32_t orderes;
};

struct GiftEffectInfo_s {
  uint32_t id;
  char effectnum[128];
  char effectname[128];
};

struct GiftGroupInfo_s {
  uint32_t id;
  uint32_t counts;
  char name[128];
  char desc[512];
};

// Three independent lists, each with its own count directly before its pointer. In a 64-bit build
// the counts are at 16, 28 and 40 and the pointers at 20, 32 and 44, giving 52 bytes in total. An
// empty list has a null pointer while the others may be filled.
struct GetGlobalGiftConfResponse_s {
  uint64_t uid;
  uint64_t channel_id;
  int32_t gift_orderes_count;
  const GiftOrderesInfo_s* gift_orderes;
  int32_t gift_effects_count;
  const GiftEffectInfo_s* gift_effects;
  int32_t gift_groups_count;
  const GiftGroupInfo_s* gift_groups;
};

struct GlobalGiftInfo_s {
  uint32_t id;
  char pid[128];
  uint32_t orderes;
  double vymoney;
  uint32_t vyticket;
  uint32_t vymetacs;
  char pic[512];
  char pic_gif[512];
  int32_t group_count;
  // A list within a list element. Assigning a GlobalGiftInfo_s copies this pointer and effect, not
  // the numbers behind them, so keeping a gift beyond the call requires copying both arrays as
  // well and redirecting the copied pointers.
  const uint32_t* group;
  int32_t effect_count;
  const uint32_t* effect;
  uint32_t stype;
  char name[128];
  char desc[512];
  char mpicgif[512];
  char selectpic[512];
};

struct GetGlobalGiftInfoResponse_s {
  uint64_t uid;
  uint64_t channel_id;
  int32_t count;
  const GlobalGiftInfo_s* gift_info;
};

struct AccountInfo_s {
  double remain;
  // Qualifies remain, so amounts from entries with different currencies must not be added up. The
  // entry is 12 bytes long, which puts the second entry's double at offset 12 of the array.
  uint32_t currency;
};

struct QueryAccountBalanceResponse_s {
  uint64_t uid;
  int32_t count;
  const AccountInfo_s* info;
};

struct VipTopUser_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t ancher_uid;
  int32_t noble_level;
  uint32_t guard_level;
  char calias[64];
  uint64_t vyid;
};

struct GetVipUsersResponse_s {
  uint64_t channel_id;
  int32_t count;
  const VipTopUser_s* vip_user;
};

// The car configuration document, zero-terminated, not copied.
struct GetCarConfigResponse_s {
  // No length accompanies this document, unlike the gift configuration, so its end is found by the
  // terminating zero. The record is exactly one pointer in size.
  const char* json;
};

struct NotifyLiveStartResponse_s {
  uint32_t result;
  uint64_t anchor_id;
  uint64_t channel_id;
};

// Limits, levels, rankings and anchors.

struct GetChannelLimitUserListResponse_s {
  uint64_t channelid;
  // Count and pointer alternate: the message count is at 8 with its pointer at 12, and the voice
  // count follows after that pointer. Moving the counts together, as in
  // GetUserBlackListResponse_s, would keep the total size but break both pointer offsets.
  int32_t limit_msg_count;
  const uint64_t* limit_msg_u;
  int32_t limit_voice_count;
  const uint64_t* limit_voice_u;
};

struct GetChannelWriteLimitResponse_s {
  uint64_t channelid;
  uint64_t type;
};

struct GetLevelControlVestResponse_s {
  uint64_t uid;
  int32_t manage_level;
  // This answer alone among the four level answers carries an icon. Its 512 bytes push name from
  // 12 to 524 and functionlist from 144 to 656, so the vest answer cannot share the layout of the
  // vip, noble and anchor ones.
  char icon[512];
  char name[128];
  int32_t function_count;
  const uint32_t* functionlist;
};

struct GetLevelControlVipResponse_s {
  uint64_t uid;
  uint32_t vip_level;
  char name[128];
  int32_t function_count;
  const uint32_t* functionlist;
};

struct GetLevelControlNobleResponse_s {
  uint64_t uid;
  int32_t noble_level;
  char name[128];
  int32_t function_count;
  const uint32_t* functionlist;
};

struct GetLevelControlAnchorResponse_s {
  uint64_t uid;
  int32_t anchor_type;
  char name[128];
  int32_t function_count;
  const uint32_t* functionlist;
};

// The first control document of the answer, zero-terminated and not copied; null when the
// answer holds none.
struct LevelControl_s {
  // Test for null before use, even if the answer reported success, because an answer without a
  // control document leaves it null. If the answer held several documents, only the first is
  // visible here.
  const char* json;
};

struct ExpendTopUser_s {
  uint64_t uid;
  uint64_t channel_id;
  uint64_t ancher_uid;
  uint64_t expend_kb_sum;
  int32_t noble_level;
  uint32_t guard_level;
  char calias[64];
  uint64_t vyid;
  // 8192 bytes here against 512 in UserInfo_s and in the anchor answer, so copying this text into
  // one of those needs a length limit. It dominates the element size of 8384 bytes; a ranking of
  // 100 users takes 838400 bytes.
  char header_pic_id[8192];
  char ancher_calias[64];
  uint64_t ancher_vyid;
  uint64_t grow_level;
};

struct GetExpendTopUserResponse_s {
  int32_t count;
  const ExpendTopUser_s* users;
};

struct UserVisitRecord_s {
  uint64_t uid;
  uint64_t channel_id;
  // One byte between 64-bit fields, so channel_name starts at 17 and visit_time at 81. The element
  // is 89 bytes long, and the offsets therefore change their alignment from one list element to
  // the next.
  uint8_t live_b;  // 0 or 1
  char channel_name[64];
  // The upper 32 bits are zero, so the wider type does not extend the range of the value beyond
  // 4294967295.
  uint64_t visit_time;  // a 32-bit time, zero-extended
};

struct GetVisitRecordResponse_s {
  uint64_t uid;
  int32_t count;
  const UserVisitRecord_s* visit_record;
};

struct GetLiveAnchorListResponse_s {
  uint64_t uid;
  int32_t count;
  const uint64_t* anchor_id_list;
};

struct GetSupportTeamsResponse_s {
  uint64_t ancher_uid;
  int32_t count;
  // The element type comes from notify_records.h and is shared with pushes, so changing it for
  // this answer also changes those.
  const SupportingTeam_s* supporting_team_list;
};

struct GetIntimateResponse_s {
  uint64_t user_id;
  uint64_t ancher_uid;
  uint32_t intimate_level;
  uint32_t intimate_value;
  uint32_t rank;
};

struct GetAnchorInfoResponse_s {
  uint64_t user_id;
  char anchor_calias[64];
  char anchor_rear_light_icon[256];
  int32_t anchor_type;
  uint64_t anchor_union_id;
  uint64_t anchor_grow_level;
  uint64_t anchor_grow_value;
  char anchor_header_pic_id[512];
  uint64_t anchor_rose_total;
  uint64_t anchor_live_notify_total;
  uint32_t anchor_contract;
  uint32_t operate_opt;
  uint32_t age;
  uint32_t birthday_month;
  uint32_t birthday_day;
  char constellation[32];
  char address1[128];
  char address2[128];
  char address3[128];
  // 500 bytes, not a power of two like the other text fields, so at most 499 bytes of text. The
  // odd width is part of the contract: vyid follows at 1820 and the record ends at 1848.
  char person_explanation[500];
  uint64_t vyid;
  uint32_t live_notify_me;
  uint64_t current_level_begin_value;
  uint64_t next_level_begin_value;
};

// Link-mic answers.

struct StartLiveResp {
  uint64_t anchorId;
  uint64_t channelId;
  // The link-mic callbacks pass no separate result argument, so this field is where the host sees
  // whether its request was accepted. The ids before it repeat those of StartLiveReq in the same
  // order and identify the request together with cseq.
  uint32_t error;
};

struct StopLiveResp {
  uint64_t anchorId;
  uint64_t channelId;
  uint32_t error;
};

struct LinkUserResp {
  uint64_t anchorId;
  uint64_t userId;
  uint64_t channelId;
  uint32_t error;
};

struct LinkAnchorResp {
  uint64_t userId;
  uint64_t anchorId;
  uint64_t channelId;
  uint32_t error;
};

struct RejectLinkResp {
  uint64_t rejectId;
  uint64_t linkId;
  uint64_t channelId;
  uint32_t error;
};

struct AcceptLinkResp {
  uint64_t acceptId;
  uint64_t linkId;
  uint64_t channelId;
  uint32_t error;
};

struct CancelLinkResp {
  uint64_t userId;
  uint64_t channelId;
  uint32_t error;
};

struct LiveStateInfoResp {
  uint64_t userId;
  uint64_t channelId;
  uint64_t linkId;
  // A single byte at 24, so error begins at 25 and the record is 29 bytes long. linkId should be
  // read together with this flag, not on its own.
  uint8_t isLink;  // 0 or 1
  uint32_t error;
};

struct LiveStatisticsInfoResp {
  uint64_t userId;
  uint64_t channelId;
  uint64_t duration;
  uint32_t userCount;
  uint32_t error;
};

// Red-packet answers: each starts with the service's own result (code and message).

struct GetRulesConfigResponse_t {
  Result_t result;
  // The length precedes its pointer here, the reverse of GetGiftResponse_s. It lies at 132,
  // directly behind Result_t, which these numbers show to be 132 bytes long.
  uint32_t red_packets_len;
  const char* red_packets;  // the rules document: red_packets_len bytes, then a zero
};

struct GrabRedPackResponse_t {
  // The service's verdict, separate from the callback's own result argument. A status of 200 means
  // that the answer arrived, so both have to be checked before the packet is treated as grabbed.
  Result_t result;
  uint64_t user_id;
  char pack_id[128];
};

struct OpenRedPackResponse_t {
  Result_t result;
  uint64_t user_id;
  char pack_id[128];
  double money;
  uint32_t time;
};

// pack_fortunes is never null: with a count of 0 it points at no element.
struct GetLuckyListResponse_t {
  Result_t result;
  uint64_t user_id;
  char pack_id[128];
  double total_money;
  uint32_t total_num;
  uint32_t receive_number;
  uint32_t spend_time;
  uint32_t from_position;
  int32_t count;
  // Because this pointer is set even for an empty list, a null test does not reveal emptiness.
  // Loop up to count and do not read the first element before checking that count is above 0.
  const FortuneInfo_t* pack_fortunes;
};

// red_packs is never null: with a count of 0 it points at no element.
struct GetRedPackListResponse_t {
  Result_t result;
  uint64_t user_id;
  uint64_t channel_id;
  uint32_t from_position;
  int32_t count;
  // Testing this for null says nothing about whether packets were found; only count does.
  const PackInfo_t* red_packs;
};

#pragma pack(pop)

// ---------------------------------------------------------------------------------------------
// The layout contract.

static_assert(sizeof(EnterChannelRequest_s) == 28 && offsetof(EnterChannelRequest_s, vyid) == 20);
// Records with pointers are pinned with sizeof(void*) as a term, so that one assertion holds for
// 32-bit and 64-bit builds. Here the size becomes 16 or 20 bytes.
static_assert(sizeof(SetChannelInfoRequest_s) == 12 + sizeof(void*) &&
              offsetof(SetChannelInfoRequest_s, channel_set_msg) == 8 &&
              offsetof(SetChannelInfoRequest_s, channel_set_msg_len) == 8 + sizeof(void*));
static_assert(sizeof(SetUserInfoRequest_s) == 1344 && offsetof(SetUserInfoRequest_s, car_type_id) == 1336);
static_assert(sizeof(SetChannelBlackListRequest_s) == 300 && offsetof(SetChannelBlackListRequest_s, why) == 172);
static_assert(sizeof(SetAmusementTaskFlowerRequest_s) == 184 && offsetof(SetAmusementTaskFlowerRequest_s, time) == 176);
static_assert(sizeof(GetChannelManagerRequest_s) == 8);
static_assert(sizeof(SetChannelNoticeRequest_s) == 272 && offsetof(SetChannelNoticeRequest_s, channel_noitce) == 16);
static_assert(sizeof(GetUserBlackListRequest_s) == 24 && offsetof(GetUserBlackListRequest_s, singlepack_count) == 16);
static_assert(sizeof(SetLiveNotifyMeRequest_s) == 28 && offsetof(SetLiveNotifyMeRequest_s, check_opt) == 24);
static_assert(sizeof(ExitChannelRequest_s) == 172 && offsetof(ExitChannelRequest_s, close_type_) == 168);
static_assert(sizeof(GetChannelInfoRequest_s) == 8);
static_assert(sizeof(GetChannelBlackListRequest_s) == 32 &&
              offsetof(GetChannelBlackListRequest_s, singlepack_count) == 24);
static_assert(sizeof(GetAmusementTaskRequest_s) == 8);
static_assert(sizeof(GetChannelNoticeRequest_s) == 16 && offsetof(GetChannelNoticeRequest_s, channel_id) == 8);
static_assert(sizeof(GetMicStateInfoRequest_s) == 16 && offsetof(GetMicStateInfoRequest_s, channel_id) == 8);
static_assert(sizeof(GetGiftRequest_s) == 8);
// Size and last offset together catch a field that was added, removed or resized. Exchanging uid
// and channel_id, both 8 bytes wide and ahead of the pinned field, would leave both numbers
// unchanged, so their order has to be kept by hand.
static_assert(sizeof(GetSupportTeamsRequest_s) == 24 && offsetof(GetSupportTeamsRequest_s, uid2) == 16);
static_assert(sizeof(GetIntimateRequest_s) == 24 && offsetof(GetIntimateRequest_s, uid2) == 16);
static_assert(sizeof(GetAnchorInfoRequest_s) == 24 && offsetof(GetAnchorInfoRequest_s, uid2) == 16);
static_assert(sizeof(GetUserInfo2Request_s) == 16 && offsetof(GetUserInfo2Request_s, channel_id) == 8);
// 444 holds only with the reserved fields in place: without their 8 + 4 + 256 = 268 bytes the
// record would shrink to 176.
static_assert(sizeof(SetChannelManageUserInfoRequest_s) == 444 &&
              offsetof(SetChannelManageUserInfoRequest_s, operator_vyid) == 436);
static_assert(sizeof(GetControlGlobalRequest_s) == 8);
static_assert(sizeof(GetExpendTopUserRequest_s) == 24 && offsetof(GetExpendTopUserRequest_s, uid2) == 16);
static_assert(sizeof(GetVisitRecordRequest_s) == 8);
static_assert(sizeof(SetCollectionUserChannelRequest_s) == 276 &&
              offsetof(SetCollectionUserChannelRequest_s, remarks) == 20);
static_assert(sizeof(SetAmusementTaskHeartRequest_s) == 28 &&
              offsetof(SetAmusementTaskHeartRequest_s, heart_type) == 24);
static_assert(sizeof(GetChannelUnionListRequest_s) == 8);
static_assert(sizeof(SetUserBlackListRequest_s) == 24 && offsetof(SetUserBlackListRequest_s, operator_opt) == 20);
static_assert(sizeof(GetCollectionUserChannelRequest_s) == 16 &&
              offsetof(GetCollectionUserChannelRequest_s, singlepack_count) == 12);
static_assert(sizeof(GetOnlineUserInfoRequest_s) == 24 && offsetof(GetOnlineUserInfoRequest_s, singlepack_count) == 20);
static_assert(sizeof(GetOnlineRobotInfoRequest_s) == 24 &&
              offsetof(GetOnlineRobotInfoRequest_s, singlepack_count) == 20);
static_assert(sizeof(SendGiftRequest_s) == 36 && offsetof(SendGiftRequest_s, currency) == 32);
static_assert(sizeof(ControlMenuMicRequest_s) == 28 && offsetof(ControlMenuMicRequest_s, action_) == 24);
static_assert(sizeof(GetMicUserListRequest_s) == 16 && offsetof(GetMicUserListRequest_s, channel_id) == 8);
static_assert(sizeof(ControlMicQueueRequest_s) == 32 && offsetof(ControlMicQueueRequest_s, serial_num) == 24);
static_assert(sizeof(QueryAccountBalanceRequest_s) == 12 && offsetof(QueryAccountBalanceRequest_s, currency) == 8);
static_assert(sizeof(GetVipUsersRequest_s) == 16 && offsetof(GetVipUsersRequest_s, channel_id) == 8);
static_assert(sizeof(GetCarConfigRequest_s) == 8);
static_assert(sizeof(KickChannelUserRequest_s) == 160 && offsetof(KickChannelUserRequest_s, reason) == 32);
static_assert(sizeof(SetBroadcastRequest_s) == 8296 + sizeof(void*) && offsetof(SetBroadcastRequest_s, levels) == 12 &&
              offsetof(SetBroadcastRequest_s, vyid) == 8288 + sizeof(void*));
static_assert(sizeof(GetFreeVoiceUserListRequest_s) == 16 && offsetof(GetFreeVoiceUserListRequest_s, channel_id) == 8);
static_assert(sizeof(RequestFreeVoiceRequest_s) == 24 && offsetof(RequestFreeVoiceRequest_s, action) == 16);
static_assert(sizeof(ShoutTrumpetRequest_s) == 8288 && offsetof(ShoutTrumpetRequest_s, vyid) == 8280);
static_assert(sizeof(NotifyLiveStartRequest_s) == 16 && offsetof(NotifyLiveStartRequest_s, channel_id) == 8);
static_assert(sizeof(GetChannelLimitUserListRequest_s) == 16 &&
              offsetof(GetChannelLimitUserListRequest_s, channel_id) == 8);
static_assert(sizeof(SetChannelLimitUserRequest_s) == 184 &&
              offsetof(SetChannelLimitUserRequest_s, operator_opt) == 176);
static_assert(sizeof(GetChannelWriteLimitRequest_s) == 16 && offsetof(GetChannelWriteLimitRequest_s, channel_id) == 8);
static_assert(sizeof(SetChannelWriteLimitRequest_s) == 96 &&
              offsetof(SetChannelWriteLimitRequest_s, operator_opt) == 88);
static_assert(sizeof(GetGlobalGiftConfRequest_s) == 16 && offsetof(GetGlobalGiftConfRequest_s, channel_id) == 8);
static_assert(sizeof(GetGlobalGiftInfoRequest_s) == 20 + sizeof(void*) &&
              offsetof(GetGlobalGiftInfoRequest_s, gift_ids) == 20);
static_assert(sizeof(GetLevelControlVestRequest_s) == 12 && offsetof(GetLevelControlVestRequest_s, manage_level) == 8);
static_assert(sizeof(GetLevelControlVipRequest_s) == 12 && offsetof(GetLevelControlVipRequest_s, vip_level) == 8);
static_assert(sizeof(GetLevelControlNobleRequest_s) == 12 && offsetof(GetLevelControlNobleRequest_s, noble_level) == 8);
static_assert(sizeof(GetLevelControlAnchorRequest_s) == 12 &&
              offsetof(GetLevelControlAnchorRequest_s, anchor_type) == 8);
static_assert(sizeof(GetLiveAnchorListRequest_s) == 8);
static_assert(sizeof(UserQuitUnionRequest_s) == 16 && offsetof(UserQuitUnionRequest_s, channel_id) == 8);
static_assert(sizeof(AnchorHeartbeatRequest_s) == 32 && offsetof(AnchorHeartbeatRequest_s, duration) == 24);
static_assert(sizeof(StartLiveReq) == 16 && offsetof(StartLiveReq, channelId) == 8);
static_assert(sizeof(StopLiveReq) == 16 && offsetof(StopLiveReq, channelId) == 8);
static_assert(sizeof(LinkUserReq) == 24 && offsetof(LinkUserReq, channelId) == 16);
static_assert(sizeof(LinkAnchorReq) == 24 && offsetof(LinkAnchorReq, channelId) == 16);
static_assert(sizeof(RejectLinkReq) == 24 && offsetof(RejectLinkReq, channelId) == 16);
static_assert(sizeof(AcceptLinkReq) == 24 && offsetof(AcceptLinkReq, channelId) == 16);
static_assert(sizeof(CancelLinkReq) == 16 && offsetof(CancelLinkReq, channelId) == 8);
static_assert(sizeof(LiveStateInfoReq) == 16 && offsetof(LiveStateInfoReq, channelId) == 8);
static_assert(sizeof(LiveStatisticsInfoReq) == 16 && offsetof(LiveStatisticsInfoReq, channelId) == 8);
static_assert(sizeof(GetRulesConfigRequest_t) == 8);
static_assert(sizeof(SendRedPackRequest_t) == 552 && offsetof(SendRedPackRequest_t, wishing) == 296);
static_assert(sizeof(GrabRedPackRequest_t) == 136 && offsetof(GrabRedPackRequest_t, pack_id) == 8);
static_assert(sizeof(OpenRedPackRequest_t) == 148 && offsetof(OpenRedPackRequest_t, source) == 144);
static_assert(sizeof(GetLuckyListRequest_t) == 144 && offsetof(GetLuckyListRequest_t, count) == 140);
static_assert(sizeof(GetRedPackListRequest_t) == 24 && offsetof(GetRedPackListRequest_t, count) == 20);
static_assert(sizeof(cmd_resp) == 32 && offsetof(cmd_resp, process_flag) == 24);
static_assert(sizeof(ShoutTrumpetResponse_s) == 32 && offsetof(ShoutTrumpetResponse_s, process_flag) == 24);
static_assert(sizeof(SetChannelLimitUserResponse_s) == 32 &&
              offsetof(SetChannelLimitUserResponse_s, process_flag) == 24);
static_assert(sizeof(SetChannelWriteLimitResponse_s) == 24 &&
              offsetof(SetChannelWriteLimitResponse_s, process_flag) == 16);
static_assert(sizeof(UserQuitUnionResponse_s) == 24 && offsetof(UserQuitUnionResponse_s, process_flag) == 16);
static_assert(sizeof(KickChannelUserResponse_s) == 1);
static_assert(sizeof(SetBroadcastResponse_s) == 1);
static_assert(sizeof(EnterChannelResponse_s) == 26 && offsetof(EnterChannelResponse_s, err_no) == 24);
static_assert(sizeof(ExitChannelResponse_s) == 28 && offsetof(ExitChannelResponse_s, close_type) == 24);
static_assert(sizeof(GetChannelInfoResponse_s) == 20 + sizeof(void*) &&
              offsetof(GetChannelInfoResponse_s, channel_set_msg) == 16 &&
              offsetof(GetChannelInfoResponse_s, channel_set_msg_len) == 16 + sizeof(void*));
static_assert(sizeof(GetChannelNoticeResponse_s) == 272 && offsetof(GetChannelNoticeResponse_s, channel_noitce) == 16);
static_assert(sizeof(SendSysBroadcastMsgRequest_s) == 8200 &&
              offsetof(SendSysBroadcastMsgRequest_s, broadcast_msg) == 8);
// The same two numbers as for SetUserInfoRequest_s. If a field is added to one record and the
// other is meant to keep matching, both assertions have to change together.
static_assert(sizeof(UserInfo_s) == 1344 && offsetof(UserInfo_s, car_type_id) == 1336);
static_assert(sizeof(GetOnlineUserInfoResponse_s) == 28 + sizeof(void*) &&
              offsetof(GetOnlineUserInfoResponse_s, online_user_info) == 28);
static_assert(sizeof(HackerUser_s) == 176 && offsetof(HackerUser_s, set_opt) == 168);
static_assert(sizeof(GetChannelBlackListResponse_s) == 12 + sizeof(void*) &&
              offsetof(GetChannelBlackListResponse_s, hacker_u) == 12);
// Four numbers are pinned because the layout has two pointers: moving either pointer, or placing
// operator_opt between them, fails the build even where the total size stays the same.
static_assert(sizeof(GetUserBlackListResponse_s) == 24 + 2 * sizeof(void*) &&
              offsetof(GetUserBlackListResponse_s, hacker_msg_u) == 16 &&
              offsetof(GetUserBlackListResponse_s, hacker_voice_u) == 16 + sizeof(void*) &&
              offsetof(GetUserBlackListResponse_s, operator_opt) == 16 + 2 * sizeof(void*));
static_assert(sizeof(ChannelManageUserInfo_s) == 364 && offsetof(ChannelManageUserInfo_s, operator_uid) == 356);
static_assert(sizeof(GetChannelManagerResponse_s) == 12 + sizeof(void*) &&
              offsetof(GetChannelManagerResponse_s, manage_list) == 12);
static_assert(sizeof(GetAmusementTaskResponse_s) == 52 &&
              offsetof(GetAmusementTaskResponse_s, next_level_start_value) == 48);
static_assert(sizeof(SetAmusementTaskFlowerResponse_s) == 72 && offsetof(SetAmusementTaskFlowerResponse_s, task) == 20);
static_assert(sizeof(SetAmusementTaskHeartResponse_s) == 92 && offsetof(SetAmusementTaskHeartResponse_s, task) == 40);
static_assert(sizeof(GetCollectionUserChannelResponse_s) == 268 + sizeof(void*) &&
              offsetof(GetCollectionUserChannelResponse_s, channel_id) == 264 &&
              offsetof(GetCollectionUserChannelResponse_s, count) == 264 + sizeof(void*));
static_assert(sizeof(UnionChannel_s) == 92 && offsetof(UnionChannel_s, channel_short_id) == 84);
static_assert(sizeof(GetChannelUnionListResponse_s) == 12 + sizeof(void*) &&
              offsetof(GetChannelUnionListResponse_s, union_channel_list) == 12);
static_assert(sizeof(ControlMenuMicResponse_s) == 36 && offsetof(ControlMenuMicResponse_s, action) == 32);
static_assert(sizeof(ControlMicQueueResponse_s) == 44 && offsetof(ControlMicQueueResponse_s, serial_num) == 36);
static_assert(sizeof(GetMicStateInfoResponse_s) == 67 + sizeof(void*) &&
              offsetof(GetMicStateInfoResponse_s, current_link_mic_mode) == 12 &&
              offsetof(GetMicStateInfoResponse_s, anchor_up_mic_time) == 15 &&
              offsetof(GetMicStateInfoResponse_s, current_speech_id) == 67);
static_assert(sizeof(GetMicUserListResponse_s) == 12 + sizeof(void*) &&
              offsetof(GetMicUserListResponse_s, queue_mic) == 12);
static_assert(sizeof(GetFreeVoiceUserListResponse_s) == 16 + sizeof(void*) &&
              offsetof(GetFreeVoiceUserListResponse_s, user_ids) == 16);
static_assert(sizeof(RequestFreeVoiceResponse_s) == 16 + sizeof(void*) &&
              offsetof(RequestFreeVoiceResponse_s, user_ids) == 16);
static_assert(sizeof(GetGiftResponse_s) == 4 + sizeof(void*) && offsetof(GetGiftResponse_s, gift_json) == 0 &&
              offsetof(GetGiftResponse_s, gift_json_len) == 0 + sizeof(void*));
static_assert(sizeof(SendGiftResponse_s) == 20 && offsetof(SendGiftResponse_s, currency) == 16);
static_assert(sizeof(GiftOrderesInfo_s) == 8 && offsetof(GiftOrderesInfo_s, orderes) == 4);
static_assert(sizeof(GiftEffectInfo_s) == 260 && offsetof(GiftEffectInfo_s, effectname) == 132);
static_assert(sizeof(GiftGroupInfo_s) == 648 && offsetof(GiftGroupInfo_s, desc) == 136);
static_assert(sizeof(GetGlobalGiftConfResponse_s) == 28 + 3 * sizeof(void*) &&
              offsetof(GetGlobalGiftConfResponse_s, gift_orderes) == 20 &&
              offsetof(GetGlobalGiftConfResponse_s, gift_effects) == 24 + sizeof(void*) &&
              offsetof(GetGlobalGiftConfResponse_s, gift_groups) == 28 + 2 * sizeof(void*));
// The offsets depend on how many pointers come before: none for group, one for effect, two for
// selectpic. In a 64-bit build these are 1180, 1192 and 2356, with a size of 2868.
static_assert(sizeof(GlobalGiftInfo_s) == 2852 + 2 * sizeof(void*) && offsetof(GlobalGiftInfo_s, group) == 1180 &&
              offsetof(GlobalGiftInfo_s, effect) == 1184 + sizeof(void*) &&
              offsetof(GlobalGiftInfo_s, selectpic) == 2340 + 2 * sizeof(void*));
static_assert(sizeof(GetGlobalGiftInfoResponse_s) == 20 + sizeof(void*) &&
              offsetof(GetGlobalGiftInfoResponse_s, gift_info) == 20);
static_assert(sizeof(AccountInfo_s) == 12 && offsetof(AccountInfo_s, currency) == 8);
static_assert(sizeof(QueryAccountBalanceResponse_s) == 12 + sizeof(void*) &&
              offsetof(QueryAccountBalanceResponse_s, info) == 12);
static_assert(sizeof(VipTopUser_s) == 104 && offsetof(VipTopUser_s, vyid) == 96);
static_assert(sizeof(GetVipUsersResponse_s) == 12 + sizeof(void*) && offsetof(GetVipUsersResponse_s, vip_user) == 12);
static_assert(sizeof(GetCarConfigResponse_s) == 0 + sizeof(void*));
static_assert(sizeof(NotifyLiveStartResponse_s) == 20 && offsetof(NotifyLiveStartResponse_s, channel_id) == 12);
static_assert(sizeof(GetChannelLimitUserListResponse_s) == 16 + 2 * sizeof(void*) &&
              offsetof(GetChannelLimitUserListResponse_s, limit_msg_u) == 12 &&
              offsetof(GetChannelLimitUserListResponse_s, limit_voice_u) == 16 + sizeof(void*));
static_assert(sizeof(GetChannelWriteLimitResponse_s) == 16 && offsetof(GetChannelWriteLimitResponse_s, type) == 8);
static_assert(sizeof(GetLevelControlVestResponse_s) == 656 + sizeof(void*) &&
              offsetof(GetLevelControlVestResponse_s, functionlist) == 656);
static_assert(sizeof(GetLevelControlVipResponse_s) == 144 + sizeof(void*) &&
              offsetof(GetLevelControlVipResponse_s, functionlist) == 144);
static_assert(sizeof(GetLevelControlNobleResponse_s) == 144 + sizeof(void*) &&
              offsetof(GetLevelControlNobleResponse_s, functionlist) == 144);
static_assert(sizeof(GetLevelControlAnchorResponse_s) == 144 + sizeof(void*) &&
              offsetof(GetLevelControlAnchorResponse_s, functionlist) == 144);
static_assert(sizeof(LevelControl_s) == 0 + sizeof(void*));
static_assert(sizeof(ExpendTopUser_s) == 8384 && offsetof(ExpendTopUser_s, grow_level) == 8376);
static_assert(sizeof(GetExpendTopUserResponse_s) == 4 + sizeof(void*) &&
              offsetof(GetExpendTopUserResponse_s, users) == 4);
// An odd size is intended here. Rounding the element up to 96 would make host and library disagree
// from the second list element on.
static_assert(sizeof(UserVisitRecord_s) == 89 && offsetof(UserVisitRecord_s, visit_time) == 81);
static_assert(sizeof(GetVisitRecordResponse_s) == 12 + sizeof(void*) &&
              offsetof(GetVisitRecordResponse_s, visit_record) == 12);
static_assert(sizeof(GetLiveAnchorListResponse_s) == 12 + sizeof(void*) &&
              offsetof(GetLiveAnchorListResponse_s, anchor_id_list) == 12);
static_assert(sizeof(GetSupportTeamsResponse_s) == 12 + sizeof(void*) &&
              offsetof(GetSupportTeamsResponse_s, supporting_team_list) == 12);
static_assert(sizeof(GetIntimateResponse_s) == 28 && offsetof(GetIntimateResponse_s, rank) == 24);
static_assert(sizeof(GetAnchorInfoResponse_s) == 1848 &&
              offsetof(GetAnchorInfoResponse_s, next_level_begin_value) == 1840);
static_assert(sizeof(StartLiveResp) == 20 && offsetof(StartLiveResp, error) == 16);
static_assert(sizeof(StopLiveResp) == 20 && offsetof(StopLiveResp, error) == 16);
static_assert(sizeof(LinkUserResp) == 28 && offsetof(LinkUserResp, error) == 24);
static_assert(sizeof(LinkAnchorResp) == 28 && offsetof(LinkAnchorResp, error) == 24);
static_assert(sizeof(RejectLinkResp) == 28 && offsetof(RejectLinkResp, error) == 24);
static_assert(sizeof(AcceptLinkResp) == 28 && offsetof(AcceptLinkResp, error) == 24);
static_assert(sizeof(CancelLinkResp) == 20 && offsetof(CancelLinkResp, error) == 16);
static_assert(sizeof(LiveStateInfoResp) == 29 && offsetof(LiveStateInfoResp, isLink) == 24 &&
              offsetof(LiveStateInfoResp, error) == 25);
static_assert(sizeof(LiveStatisticsInfoResp) == 32 && offsetof(LiveStatisticsInfoResp, error) == 28);
// This and the four assertions after it also depend on Result_t from im_records.h. If its size
// changes, all five red-packet answers shift and their numbers must be worked out again.
static_assert(sizeof(GetRulesConfigResponse_t) == 136 + sizeof(void*) &&
              offsetof(GetRulesConfigResponse_t, red_packets) == 136);
static_assert(sizeof(GrabRedPackResponse_t) == 268 && offsetof(GrabRedPackResponse_t, pack_id) == 140);
static_assert(sizeof(OpenRedPackResponse_t) == 280 && offsetof(OpenRedPackResponse_t, time) == 276);
static_assert(sizeof(GetLuckyListResponse_t) == 296 + sizeof(void*) &&
              offsetof(GetLuckyListResponse_t, pack_fortunes) == 296);
static_assert(sizeof(GetRedPackListResponse_t) == 156 + sizeof(void*) &&
              offsetof(GetRedPackListResponse_t, red_packs) == 156);
