// Records of the room, link-mic and red-packet events that reach the host inside group messages,
// and the element records their lists hold (the room and red-packet answers use them too).
//
// Conventions:
// - Packed (1-byte alignment, little-endian integers): every field follows the previous one
//   without a gap, pinned by the static_asserts at the end.
// - Zero-filled before filling; a field the event leaves out stays 0 or empty.
// - Each field carries the event's field of the same name; numbers of the room enumerations
//   arrive as their uint32 value.
// - char[N] holds at most N-1 bytes of text and a terminating zero.
// - A `const char*` text field points into the received event, is zero-terminated and comes
//   with its length in bytes; it is valid only during the callback.
// - A list is a count and a pointer to that many elements, valid only during the callback; the
//   pointer is null when the count is 0.
// - Room and link-mic event records open with the push header: group_id (the group's number),
//   from_user_id and message_pts (send time) of the group message that carried the event.
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)

// ---------------------------------------------------------------------------------------------
// Elements of lists.

// One user of the microphone queue.
struct QueueMicUser_s {
  // This record is a list element, so its 864 bytes are also the stride of mic_users: element 1
  // starts at 864, element 2 at 1728. A field added here moves the later elements for both
  // ControlMicNotify_s and MicControlMenuNotify_s, although the layouts of those two records stay
  // the same.
  uint64_t uid;
  uint32_t gender;
  uint32_t channel_manage_level;
  char calias[64];
  uint64_t vyid;
  char rear_light_icon[256];
  char header_pic_id[512];
  uint32_t noble_level;
  uint32_t anchor_type;
};

// One member of an anchor's supporting team.
struct SupportingTeam_s {
  uint64_t user_id;
  char calias[64];
  uint64_t vyid;
  uint32_t intimate_level;
  uint32_t intimate_value;
};

// A user as the red-packet service describes him.
struct PackUser_t {
  // Embedded by value in PackInfo_t, FortuneInfo_t and OpenRedPackNotify_t. A change of its 616
  // bytes moves whatever follows it there, for example pack_id at 616 in PackInfo_t and
  // best_fortunes_count at 628 in OpenRedPackNotify_t.
  uint64_t user_id;
  uint64_t user_vy;
  char nickname[64];
  char avatar_id[512];
  uint32_t gender;
  // Packing puts this 64-bit number at offset 596 (8 + 8 + 64 + 512 + 4), which is not a multiple
  // of 8. With 8-byte alignment four padding bytes would come before it and the later fields would
  // move.
  uint64_t cute_vy;
  uint32_t noble_level;
  uint32_t vip_level;
  uint32_t amusement_level;
};

// One red packet.
struct PackInfo_t {
  // Held by value, so the sender's name and avatar are part of the packet record and survive in a
  // plain copy of it made during the callback.
  PackUser_t sender;
  char pack_id[128];
  uint32_t send_time;
  char wishing[256];
  uint32_t status;
};

// What one receiver of a red packet got.
struct FortuneInfo_t {
  PackUser_t receiver;
  uint32_t receive_time;
  // Starts at 616 + 4 = 620. As elements are 629 bytes apart, the next element's money lies at
  // 1249, an odd offset. Read it by value through the packed record or with memcpy: a plain double
  // pointer to it would promise an alignment that the address need not have.
  double money;
  uint8_t best_flag;  // 1 for the luckiest receiver
};

// ---------------------------------------------------------------------------------------------
// Room events: callbacks (record, 0, null).

// OnNotifyUserOnline (a user entered) and OnNotifySetUserInfo (a user's data changed).
struct UserOnlineNotify_s {
  // The push header takes 8 + 8 + 4 = 20 bytes, so the event's own first field starts at offset 20
  // in the records that open with it. A 64-bit field there, such as uid here, is off the 8-byte
  // boundary, so without the packing the layout would already differ at that point.
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  char header_pic_id[512];
  char car_id[256];
  // Text here, while the anchor records carry anchor_grow_value as a 64-bit integer. It has to be
  // parsed before any arithmetic, and it is empty, not "0", when the event leaves it out.
  char grow_value[64];
  uint32_t gender;
  uint32_t platform_type;
  uint32_t vip_level;
  uint32_t anchor_level;
  uint32_t noble_level;
  uint32_t channel_manage_level;
  uint32_t anchor_type;
  char calias[64];
  char rear_light_icon[256];
  char cidiograph[128];
  uint64_t channel_id;
  uint32_t government_level;
  uint64_t vyid;
  uint64_t car_type_id;
};

// OnNotifyOnlineUserCount.
struct OnlineUserCountNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t user_count;
};

// OnNotifySupportingTeam.
struct SupportingTeamNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t ancher_uid;
  uint32_t supporting_team_list_count;
  // A byte copy of the record copies this address, not the team. To keep the list, copy
  // supporting_team_list_count * 88 bytes before the callback returns; for 3 members that is 264
  // bytes.
  const SupportingTeam_s* supporting_team_list;
};

// OnNotifySendFlower: the task's fields first, then the event's own.
struct SendFlowerNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channel_id;
  uint64_t uid;
  uint64_t vyid;
  char calias[64];
  char header_pic_id[512];
  uint32_t user_level;
  uint32_t user_noble;
  uint64_t operator_uid;
  uint64_t operator_vyid;
  char operator_calias[64];
  // The two counts differ in source and width: this one has 32 bits at offset 708, flower_count
  // has 64 bits at 728. Nothing in the record ties their values together, so pick one
  // deliberately.
  uint32_t task_flower_count;  // the task's flower count
  uint32_t flower_type;
  uint64_t time;
  uint32_t vip_level;
  uint64_t flower_count;  // the event's own flower count
};

// OnNotifyClickHeart: the task's fields first, then the event's own.
struct ClickHeartNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channel_id;
  uint64_t uid;
  uint64_t vyid;
  char calias[64];
  // Follows calias directly, without the 512-byte header_pic_id that SendFlowerNotify_s has in
  // between. So user_level is at 108 here and at 620 there, and the two records cannot be read
  // through one another's type although their fields look alike.
  uint32_t user_level;
  uint32_t user_noble;
  uint64_t operator_uid;
  uint64_t operator_vyid;
  char operator_calias[64];
  uint32_t heart_type;
  uint64_t time;
  uint64_t anchor_grow_level;
  uint64_t anchor_grow_value;
  uint64_t current_level_begin_value;
  uint64_t next_level_begin_value;
};

// OnNotifySetChannelInfo.
struct SetChannelInfoNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channel_id;
  const char* channel_set_msg;
  // The length stands behind the pointer, so its offset depends on the pointer size: 28 + 8 = 36
  // in a 64-bit process, 32 in a 32-bit one. The record sets no upper limit for the text; size a
  // copy from this length plus one byte for the terminating zero.
  uint32_t channel_set_msg_len;
};

// OnNotifyControlMic.
struct ControlMicNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  char nick_name[64];
  uint64_t vyid;
  uint64_t channnel_id;
  uint32_t type;
  // 64 bits wide here, while action_ in MicControlMenuNotify_s has 32 bits. Code that handles both
  // events should hold the value in 64 bits so that this one is not cut.
  uint64_t action;
  // Bound loops by this count. With 0 the loop body never runs, so the null mic_users is not
  // dereferenced.
  uint32_t mic_users_count;
  const QueueMicUser_s* mic_users;
};

// OnNotifyMicControlMenu.
struct MicControlMenuNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t operator_id;
  char nick_name[64];
  uint64_t vyid;
  uint64_t to_uid;
  char to_nick_name[64];
  uint64_t to_vyid;
  uint64_t channel_id;
  uint32_t action_;
  uint32_t mic_users_count;
  const QueueMicUser_s* mic_users;
};

// OnNotifySendGift.
struct SendGiftNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
  uint32_t usr_noble_level;
  uint64_t ancher_uid;
  char ancher_calias[64];
  uint64_t ancher_vyid;
  uint32_t gift_id;
  uint32_t count;
  uint64_t channel_id;
  // A single byte at offset 200. It puts continue_count at 201, and the fields behind it stay on
  // odd offsets too: 205, 717 and 781. Inserting padding to align them would break the pinned size
  // of 785.
  uint8_t continus_pay;  // 0 or 1
  uint32_t continue_count;
  char user_header_pic_id[512];
  char action_desc[64];
  uint32_t user_level;
};

// OnNotifyExitChannel.
struct ExitChannelNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t operator_uid;
  char operator_nick_name[64];
  uint64_t operator_vyid;
  uint64_t channel_id;
  uint64_t by_operator_uid;
  char by_operator_nick_name[64];
  uint64_t by_operator_vyid;
  uint32_t close_type_;
};

// OnNotifySubscribeLiveCount.
struct SubscribeLiveCountNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t ancher_uid;
  uint64_t channel_id;
  uint64_t count;
};

// OnNotifySetChannelBaseInfo.
struct SetChannelBaseInfoNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint64_t channel_id;
  // Two 64-bit ids stand between the push header and this pointer, one more than in
  // SetChannelInfoNotify_s, so it lies at 36 instead of 28.
  const char* channel_noitce;
  uint32_t channel_noitce_len;
};

// OnNotifySetChannelManager.
struct SetChannelManagerNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  // 64 bits wide, unlike the 32-bit vip_level of other records. This width puts channel_id at 28 +
  // 8 = 36.
  uint64_t vip_lvl;
  uint64_t channel_id;
  uint32_t gender;
  uint32_t channel_manage_level;
  char calias[64];
  uint64_t vyid;
  char icontail[256];
  uint32_t set_opt;
  uint64_t operator_uid;
  char operator_calias[64];
  uint64_t operator_vyid;
};

// OnNotifyChannelManageUserInfo: the fields of SetChannelManagerNotify_s.
struct ChannelManageUserInfoNotify_s {
  // The offsets equal those of SetChannelManagerNotify_s up to the end at 464, but the types are
  // declared and pinned separately. A field added to one does not reach the other by itself.
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint64_t vip_lvl;
  uint64_t channel_id;
  uint32_t gender;
  uint32_t channel_manage_level;
  char calias[64];
  uint64_t vyid;
  char icontail[256];
  uint32_t set_opt;
  uint64_t operator_uid;
  char operator_calias[64];
  uint64_t operator_vyid;
};

// OnNotifySetChannelBroadcast.
struct SetChannelBroadcastNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channel_id;
  // The text is outside the record, whereas SetBroadcastNotify_s holds its broadcast_msg inline as
  // char[8192]. A copy of that record keeps the text; a copy of this one keeps an address that is
  // stale after the callback.
  const char* broadcast_msg;
  uint32_t broadcast_msg_len;
};

// OnNotifySetChannelBlackUser.
struct SetChannelBlackUserNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
  uint64_t channel_id;
  uint64_t hacker_u;
  char hacker_calias[64];
  uint64_t hacker_vyid;
  // 64 bits wide here, against the 32-bit set_opt of SetChannelManagerNotify_s. The width is what
  // puts why at 188 + 8 = 196.
  uint64_t set_opt;
  char why[128];
};

// OnNotifyExpendTopUserChange.
struct ExpendTopUserChangeNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint64_t channel_id;
  uint64_t ancher_uid;
  uint64_t expend_kb_sum;
  uint32_t noble_level;
  uint32_t guard_level;
  char calias[64];
  uint64_t vyid;
  // Sixteen times as large as the 512-byte header_pic_id of the other records. It can hold 8191
  // bytes of text, so a buffer sized for the others is too small for it, and it makes up most of
  // the record's 8396 bytes.
  char header_pic_id[8192];
  char ancher_calias[64];
  uint64_t ancher_vyid;
};

// OnNotifySetAnchorInfo.
struct SetAnchorInfoNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t user_id;
  char anchor_calias[64];
  char anchor_rear_light_icon[256];
  uint32_t anchor_type;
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
  // Text of at most 31 bytes here, while the user profile in im_records.h gives constellation as a
  // uint16_t. The two forms cannot be compared without a conversion.
  char constellation[32];
  char address1[128];
  char address2[128];
  char address3[128];
  char person_explanation[500];
  uint64_t vyid;
  uint32_t live_notify_me;
  uint64_t current_level_begin_value;
  uint64_t next_level_begin_value;
};

// OnNotifyKickChannelUser.
struct KickChannelUserNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint64_t operator_uid;
  char calias[64];
  char operator_calias[64];
  uint64_t vyid;
  uint64_t operator_vyid;
  uint64_t channel_id;
  // 32 bits wide here, but duration has 64 bits in FrozenChannelNotify_s, FrozenUserNotify_s,
  // ForbidChannelMicNotify_s and ForbidAnchorMicNotify_s. Common code should take it as 64 bits.
  uint32_t duration;
  char reason[128];
};

// OnNotifyChangeSupportingTeam.
struct ChangeSupportingTeamNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t ancher_uid;
  // From this field to the end the record repeats SupportingTeam_s in the same order: 28 + 88 =
  // 116 bytes. A change to the element has to be made here too if the two are to stay alike.
  uint64_t user_id;
  char calias[64];
  uint64_t vyid;
  uint32_t intimate_level;
  uint32_t intimate_value;
};

// OnNotifyBroadcastMsg.
struct BroadcastMsgNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  char title[256];
  // This inline text makes the record 9212 bytes, the largest one declared here. A host that
  // queues copies pays the full size for each, however short the text is.
  char content[8192];
  char url[128];
  char pic[512];
  uint32_t type;
  uint64_t addtime;
  uint64_t pubtime;
  uint64_t endtime;
  uint32_t stat;
  char putname[64];
};

// OnNotifySetBroadcast.
struct SetBroadcastNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channel_id;
  uint32_t channel_manage_level_count;
  // The pointer stands in the middle of the record, so the offsets behind it depend on the pointer
  // size: font is at 40 in a 64-bit process and at 36 in a 32-bit one. The elements are bare
  // 32-bit numbers, 4 bytes apart.
  const uint32_t* channel_manage_level;
  uint32_t font;
  uint32_t font_size;
  uint32_t font_colour;
  char broadcast_msg[8192];
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
};

// OnNotifySetGift: the gift configuration as JSON text.
struct SetGiftNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  // Directly behind the push header at offset 20, so the pointer itself is not on an 8-byte
  // boundary; load it through the packed type. SetControlGlobalNotify_s and
  // UpdateCarConfigNotify_s have the same shape, pointer first and length second.
  const char* gift_json;
  uint32_t gift_json_len;
};

// OnNotifySetControlGlobal: the level permissions as JSON text.
struct SetControlGlobalNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  const char* json;
  uint32_t json_len;
};

// OnNotifyUpdateCarConfig: the car configuration as JSON text.
struct UpdateCarConfigNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  const char* json;
  uint32_t json_len;
};

// OnNotifyVoiceUserChanged.
struct VoiceUserChangedNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint32_t result;
  uint64_t channel_id;
  uint32_t user_ids_count;
  // The elements are bare 64-bit ids, not records: 3 users take 24 bytes. The 32-bit result ahead
  // of channel_id puts the count at 32 and this pointer at 36.
  const uint64_t* user_ids;
};

// OnNotifyShoutTrumpet.
struct ShoutTrumpetNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint64_t channel_id;
  // Occupies its full 8192 bytes whatever the length of the text, so time always starts at 36 +
  // 8192 = 8228. Stop at the terminating zero; the field's size says nothing about the text.
  char msg[8192];
  uint64_t time;
  char calias[64];
  uint64_t vyid;
};

// OnNotifyFrozenChannel.
struct FrozenChannelNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channelid;
  uint64_t operator_uid;
  char reason[128];
  uint64_t duration;
};

// OnNotifyAnchorMicStarted.
struct AnchorMicStartedNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t user_id;
  char anchor_calias[64];
  char anchor_rear_light_icon[256];
  uint32_t anchor_type;
  uint64_t anchor_union_id;
  uint64_t anchor_grow_level;
  uint64_t anchor_grow_value;
  char anchor_header_pic_id[512];
  uint64_t anchor_rose_total;
  uint64_t anchor_live_notify_total;
  // Up to here the layout equals the first 904 bytes of SetAnchorInfoNotify_s. There operator,
  // age, address and explanation fields come next and vyid follows at 1840, so code shared by
  // offset must end with anchor_live_notify_total.
  uint64_t vyid;
  uint64_t current_level_begin_value;
  uint64_t next_level_begin_value;
};

// OnNotifySetNoble.
struct SetNobleNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
  uint64_t channel_id;
  uint32_t noble_level;
  uint64_t anchor_id;
  uint64_t time;
};

// OnNotifyRenewNoble: the fields of SetNobleNotify_s.
struct RenewNobleNotify_s {
  // Same offsets as SetNobleNotify_s, and no field tells a renewal from a first grant. The
  // callback that delivers the record carries that difference, so note it when both are put into
  // one queue.
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
  uint64_t channel_id;
  uint32_t noble_level;
  uint64_t anchor_id;
  uint64_t time;
};

// OnNotifyLiveStarted.
struct LiveStartedNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t anchor_id;
  uint64_t channel_id;
  char anchor_calias[64];
  char anchor_header_pic_id[512];
  uint64_t vyid;
  uint64_t anchor_union_id;
  uint32_t view_type;
};

// OnNotifySetChannelLimitUser.
struct SetChannelLimitUserNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channelid;
  // In this record and in ChannelWriteLimitNotify_s channelid comes before uid, while
  // ShoutTrumpetNotify_s and QuitUnionChannelNotify_s have the user first. Both ids are 64 bits
  // wide, so exchanging them would change neither the size nor the pinned offset of operator_opt:
  // the asserts would not notice.
  uint64_t uid;
  uint64_t operator_uid;
  char calias[64];
  uint64_t vyid;
  char operator_calias[64];
  uint64_t operator_vyid;
  uint64_t operator_type;
  uint64_t operator_opt;
};

// OnNotifyChannelWriteLimit.
struct ChannelWriteLimitNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channelid;
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
  uint64_t operator_opt;
};

// OnNotifyUserUpdateVyid.
struct UserUpdateVyidNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint64_t vyid;
};

// OnNotifyUserSignVip.
struct UserSignVipNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint32_t vip_level;
};

// OnNotifyUserUpdateBaseInfo.
struct UserUpdateBaseInfoNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  char calias[64];
  uint32_t gerder;
  char header_pic_id[512];
  char cidiograph[128];
};

// OnNotifyUserUpdateCar.
struct UserUpdateCarNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint64_t car_type_id;
};

// OnNotifyForbidChannelMic.
struct ForbidChannelMicNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channelid;
  uint64_t duration;
  char cause[128];
};

// OnNotifyForbidAnchorMic.
struct ForbidAnchorMicNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t anchor_id;
  char calias[64];
  uint64_t vyid;
  uint64_t duration;
  char cause[128];
};

// OnNotifySetUpdateConfig: the update configuration as JSON text. The length comes first.
struct SetUpdateConfigNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  // With the length ahead, its offset 20 and the pointer's offset 24 are the same for either
  // pointer size. The other JSON records have the pointer at 20. Their total size is equal, so
  // reading one as the other gives a wrong address without any size mismatch.
  uint32_t update_json_len;
  const char* update_json;
};

// OnNotifyFrozenUser.
struct FrozenUserNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint64_t operator_uid;
  // The number comes before the text here and after it in FrozenChannelNotify_s. Both records are
  // 172 bytes with two ids at 20 and 28, but offset 36 holds duration here and the start of reason
  // there.
  uint64_t duration;
  char reason[128];
};

// OnNotifyQuitUnionChannel.
struct QuitUnionChannelNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  uint64_t channel_id;
  char calias[64];
  uint64_t vyid;
};

// OnNotifyGiftContinueEnd: the first twelve fields of SendGiftNotify_s.
struct GiftContinueEndNotify_s {
  // The layout matches SendGiftNotify_s through continue_count, which ends at 201 + 4 = 205, where
  // user_header_pic_id begins there. A field inserted into the common part of one record has to go
  // into the other to keep the match.
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t uid;
  char calias[64];
  uint64_t vyid;
  uint32_t usr_noble_level;
  uint64_t ancher_uid;
  char ancher_calias[64];
  uint64_t ancher_vyid;
  uint32_t gift_id;
  uint32_t count;
  uint64_t channel_id;
  uint8_t continus_pay;  // 0 or 1
  uint32_t continue_count;
};

// OnNotifyBindChannelShortID.
struct ShortIdNotify_s {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t channel_id;
  uint32_t opt;
  uint64_t short_id;
};

// ---------------------------------------------------------------------------------------------
// Link-mic events: callbacks (record).

// onStartLiveNotify.
struct StartLiveNotify {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t anchorId;
  uint64_t channelId;
};

// onStopLiveNotify.
struct StopLiveNotify {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  // Same layout as StartLiveNotify, so the bytes alone do not tell a stop from a start; the
  // callback method does.
  uint64_t anchorId;
  uint64_t channelId;
};

// onLinkUserNotify: a user asks the anchor to be linked.
struct LinkUserNotify {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t anchorId;
  uint64_t userId;
  uint64_t user_vyid;
  char user_calias[64];
  char user_header_id[512];
  uint64_t channelId;
};

// onLinkAnchorNotify: an anchor asks another anchor to be linked.
struct LinkAnchorNotify {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  // The user's fields come before anchorId here and after it in LinkUserNotify. Both records are
  // 628 bytes with channelId at 620, so the asserts cannot tell them apart, yet offset 20 is
  // userId here and anchorId there.
  uint64_t userId;
  uint64_t user_vyid;
  char user_calias[64];
  char user_header_id[512];
  uint64_t anchorId;
  uint64_t channelId;
};

// onLinkResultNotify.
struct LinkResultNotify {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  // Being 32 bits wide and first, it shifts the ids behind it by 4 bytes against CancelLinkNotify:
  // anchorId is at 32 instead of 28, and linkId at 40 instead of 36.
  uint32_t result;
  uint64_t operaterId;
  uint64_t anchorId;
  uint64_t linkId;
  uint64_t link_vyid;
  char link_calias[64];
  char link_header_id[512];
  uint64_t channelId;
};

// onCancelLinkNotify.
struct CancelLinkNotify {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  uint64_t cancelUserId;
  uint64_t anchorId;
  uint64_t linkId;
  uint64_t channelId;
};

// ---------------------------------------------------------------------------------------------
// Red-packet events: callbacks (record).

// OnSendRedPackNotify: a red packet was put into a room.
struct SendRedPackNotify_t {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
  // The whole 1008-byte packet lies inside the record, from 20 to 1027. It brings its own sender,
  // a separate field from from_user_id in the push header.
  PackInfo_t red_pack;
  uint8_t is_notify_all_channel;  // 0 or 1
  // Behind the one-byte flag at 1028 this double starts at the odd offset 1029. Take it by value,
  // not through a double pointer.
  double total_money;
  uint32_t receiver_type;
  // Counts bytes of the text in receivers_info, not receivers. It stands ahead of its pointer,
  // unlike the length of the channel texts.
  uint32_t receivers_info_len;
  const char* receivers_info;
};

// OnOpenRedPackNotify: a red packet was opened, with its luckiest receivers. Carries no sender
// of the group message.
struct OpenRedPackNotify_t {
  uint64_t group_id;
  // At offset 8, because the header here is 12 bytes instead of 20. Generic code that read
  // from_user_id at 8 would get this time joined with the low four bytes of sender.user_id.
  uint32_t message_pts;
  PackUser_t sender;
  // Test this count for an empty list. A null check on best_fortunes does not detect one here,
  // unlike with the other lists.
  uint32_t best_fortunes_count;
  const FortuneInfo_t* best_fortunes;  // never null: with a count of 0 it points at no element
};

#pragma pack(pop)

// ---------------------------------------------------------------------------------------------
// The layout contract.

static_assert(sizeof(QueueMicUser_s) == 864 && offsetof(QueueMicUser_s, anchor_type) == 860);
// The last field's offset plus its size gives the record size, 84 + 4 = 88, which rules out tail
// padding. Such a pair catches inserted, removed or resized fields, but not a swap of two earlier
// fields of equal width.
static_assert(sizeof(SupportingTeam_s) == 88 && offsetof(SupportingTeam_s, intimate_value) == 84);
static_assert(sizeof(PackUser_t) == 616 && offsetof(PackUser_t, amusement_level) == 612);
static_assert(sizeof(PackInfo_t) == 1008 && offsetof(PackInfo_t, status) == 1004);
static_assert(sizeof(FortuneInfo_t) == 629 && offsetof(FortuneInfo_t, best_flag) == 628);
static_assert(sizeof(UserOnlineNotify_s) == 1364 && offsetof(UserOnlineNotify_s, car_type_id) == 1356);
static_assert(sizeof(OnlineUserCountNotify_s) == 28 && offsetof(OnlineUserCountNotify_s, user_count) == 20);
// The sizeof(void*) term lets one assert hold for both pointer sizes: 40 bytes with 8-byte
// pointers, 36 with 4-byte ones. Records with a pointer therefore have no single size across the
// two kinds of build.
static_assert(sizeof(SupportingTeamNotify_s) == 32 + sizeof(void*) &&
              offsetof(SupportingTeamNotify_s, supporting_team_list) == 32);
static_assert(sizeof(SendFlowerNotify_s) == 736 && offsetof(SendFlowerNotify_s, flower_count) == 728);
static_assert(sizeof(ClickHeartNotify_s) == 240 && offsetof(ClickHeartNotify_s, next_level_begin_value) == 232);
// Pins both halves of the text field, since the size alone would also accept the length ahead of
// the pointer.
static_assert(sizeof(SetChannelInfoNotify_s) == 32 + sizeof(void*) &&
              offsetof(SetChannelInfoNotify_s, channel_set_msg) == 28 &&
              offsetof(SetChannelInfoNotify_s, channel_set_msg_len) == 28 + sizeof(void*));
static_assert(sizeof(ControlMicNotify_s) == 124 + sizeof(void*) && offsetof(ControlMicNotify_s, mic_users) == 124);
static_assert(sizeof(MicControlMenuNotify_s) == 196 + sizeof(void*) &&
              offsetof(MicControlMenuNotify_s, mic_users) == 196);
static_assert(sizeof(SendGiftNotify_s) == 785 && offsetof(SendGiftNotify_s, user_level) == 781);
static_assert(sizeof(ExitChannelNotify_s) == 192 && offsetof(ExitChannelNotify_s, close_type_) == 188);
static_assert(sizeof(SubscribeLiveCountNotify_s) == 44 && offsetof(SubscribeLiveCountNotify_s, count) == 36);
static_assert(sizeof(SetChannelBaseInfoNotify_s) == 40 + sizeof(void*) &&
              offsetof(SetChannelBaseInfoNotify_s, channel_noitce) == 36 &&
              offsetof(SetChannelBaseInfoNotify_s, channel_noitce_len) == 36 + sizeof(void*));
static_assert(sizeof(SetChannelManagerNotify_s) == 464 && offsetof(SetChannelManagerNotify_s, operator_vyid) == 456);
static_assert(sizeof(ChannelManageUserInfoNotify_s) == 464 &&
              offsetof(ChannelManageUserInfoNotify_s, operator_vyid) == 456);
static_assert(sizeof(SetChannelBroadcastNotify_s) == 32 + sizeof(void*) &&
              offsetof(SetChannelBroadcastNotify_s, broadcast_msg) == 28 &&
              offsetof(SetChannelBroadcastNotify_s, broadcast_msg_len) == 28 + sizeof(void*));
static_assert(sizeof(SetChannelBlackUserNotify_s) == 324 && offsetof(SetChannelBlackUserNotify_s, why) == 196);
// 8388 is 132 bytes up to header_pic_id, plus 8192 for it, plus 64 for ancher_calias.
static_assert(sizeof(ExpendTopUserChangeNotify_s) == 8396 &&
              offsetof(ExpendTopUserChangeNotify_s, ancher_vyid) == 8388);
static_assert(sizeof(SetAnchorInfoNotify_s) == 1868 && offsetof(SetAnchorInfoNotify_s, next_level_begin_value) == 1860);
static_assert(sizeof(KickChannelUserNotify_s) == 320 && offsetof(KickChannelUserNotify_s, reason) == 192);
static_assert(sizeof(ChangeSupportingTeamNotify_s) == 116 &&
              offsetof(ChangeSupportingTeamNotify_s, intimate_value) == 112);
static_assert(sizeof(BroadcastMsgNotify_s) == 9212 && offsetof(BroadcastMsgNotify_s, putname) == 9148);
// Without the pointer the fields ahead of vyid add up to 32 + 12 + 8192 + 8 + 64 = 8308; the
// pointer's size is added because it lies among them.
static_assert(sizeof(SetBroadcastNotify_s) == 8316 + sizeof(void*) &&
              offsetof(SetBroadcastNotify_s, channel_manage_level) == 32 &&
              offsetof(SetBroadcastNotify_s, vyid) == 8308 + sizeof(void*));
static_assert(sizeof(SetGiftNotify_s) == 24 + sizeof(void*) && offsetof(SetGiftNotify_s, gift_json) == 20 &&
              offsetof(SetGiftNotify_s, gift_json_len) == 20 + sizeof(void*));
static_assert(sizeof(SetControlGlobalNotify_s) == 24 + sizeof(void*) &&
              offsetof(SetControlGlobalNotify_s, json) == 20 &&
              offsetof(SetControlGlobalNotify_s, json_len) == 20 + sizeof(void*));
static_assert(sizeof(UpdateCarConfigNotify_s) == 24 + sizeof(void*) && offsetof(UpdateCarConfigNotify_s, json) == 20 &&
              offsetof(UpdateCarConfigNotify_s, json_len) == 20 + sizeof(void*));
static_assert(sizeof(VoiceUserChangedNotify_s) == 36 + sizeof(void*) &&
              offsetof(VoiceUserChangedNotify_s, user_ids) == 36);
static_assert(sizeof(ShoutTrumpetNotify_s) == 8308 && offsetof(ShoutTrumpetNotify_s, vyid) == 8300);
static_assert(sizeof(FrozenChannelNotify_s) == 172 && offsetof(FrozenChannelNotify_s, duration) == 164);
static_assert(sizeof(AnchorMicStartedNotify_s) == 928 &&
              offsetof(AnchorMicStartedNotify_s, next_level_begin_value) == 920);
static_assert(sizeof(SetNobleNotify_s) == 128 && offsetof(SetNobleNotify_s, time) == 120);
static_assert(sizeof(RenewNobleNotify_s) == 128 && offsetof(RenewNobleNotify_s, time) == 120);
static_assert(sizeof(LiveStartedNotify_s) == 632 && offsetof(LiveStartedNotify_s, view_type) == 628);
static_assert(sizeof(SetChannelLimitUserNotify_s) == 204 && offsetof(SetChannelLimitUserNotify_s, operator_opt) == 196);
static_assert(sizeof(ChannelWriteLimitNotify_s) == 116 && offsetof(ChannelWriteLimitNotify_s, operator_opt) == 108);
static_assert(sizeof(UserUpdateVyidNotify_s) == 36 && offsetof(UserUpdateVyidNotify_s, vyid) == 28);
static_assert(sizeof(UserSignVipNotify_s) == 32 && offsetof(UserSignVipNotify_s, vip_level) == 28);
static_assert(sizeof(UserUpdateBaseInfoNotify_s) == 736 && offsetof(UserUpdateBaseInfoNotify_s, cidiograph) == 608);
static_assert(sizeof(UserUpdateCarNotify_s) == 36 && offsetof(UserUpdateCarNotify_s, car_type_id) == 28);
static_assert(sizeof(ForbidChannelMicNotify_s) == 164 && offsetof(ForbidChannelMicNotify_s, cause) == 36);
static_assert(sizeof(ForbidAnchorMicNotify_s) == 236 && offsetof(ForbidAnchorMicNotify_s, cause) == 108);
// The pinned 24 is the 20-byte push header plus the 4-byte length, which fixes the reversed order
// of this record against SetGiftNotify_s.
static_assert(sizeof(SetUpdateConfigNotify_s) == 24 + sizeof(void*) &&
              offsetof(SetUpdateConfigNotify_s, update_json) == 24);
static_assert(sizeof(FrozenUserNotify_s) == 172 && offsetof(FrozenUserNotify_s, reason) == 44);
static_assert(sizeof(QuitUnionChannelNotify_s) == 108 && offsetof(QuitUnionChannelNotify_s, vyid) == 100);
static_assert(sizeof(GiftContinueEndNotify_s) == 205 && offsetof(GiftContinueEndNotify_s, continue_count) == 201);
static_assert(sizeof(ShortIdNotify_s) == 40 && offsetof(ShortIdNotify_s, short_id) == 32);
static_assert(sizeof(StartLiveNotify) == 36 && offsetof(StartLiveNotify, channelId) == 28);
static_assert(sizeof(StopLiveNotify) == 36 && offsetof(StopLiveNotify, channelId) == 28);
static_assert(sizeof(LinkUserNotify) == 628 && offsetof(LinkUserNotify, channelId) == 620);
static_assert(sizeof(LinkAnchorNotify) == 628 && offsetof(LinkAnchorNotify, channelId) == 620);
static_assert(sizeof(LinkResultNotify) == 640 && offsetof(LinkResultNotify, channelId) == 632);
static_assert(sizeof(CancelLinkNotify) == 52 && offsetof(CancelLinkNotify, channelId) == 44);
// 1045 is 20 for the header, 1008 for red_pack, 1 for the flag, 8 for total_money and 4 + 4 for
// receiver_type and the length.
static_assert(sizeof(SendRedPackNotify_t) == 1045 + sizeof(void*) &&
              offsetof(SendRedPackNotify_t, receivers_info) == 1045);
// 632 is 8 + 4 for the short header, 616 for sender and 4 for the count. Adding from_user_id to
// the record would make this fail.
static_assert(sizeof(OpenRedPackNotify_t) == 632 + sizeof(void*) &&
              offsetof(OpenRedPackNotify_t, best_fortunes) == 632);
