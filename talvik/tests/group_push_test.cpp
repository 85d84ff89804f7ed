// The group push: every group message is announced, then its message type picks the handler.
// Room and link-mic events reach their callback with the push header in front of their record
// (and 0 and no text for room events); events that cannot be delivered are reported by type;
// group events, member states and pushed texts reach the IM callbacks; red packets reach theirs;
// every other type is group chat. Nothing is acknowledged.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "MessageTransferServer.pb.h"
#include "dispatch_rig.h"
#include "im_callback/room_events.h"
#include "records/record_block.h"
#include "redpack.pb.h"
#include "roomserver.pb.h"
#include "transport_harness.h"
#include "user_management_service.pb.h"
#include "wire_bytes.h"

namespace {

namespace rs = roomserver;
namespace ums = umsProtocol;
namespace rps = rpsProtocol;
using vytest::Body;
using vytest::DispatchRig;
using vytest::kAnnounce;
using vytest::kMalformed;

// Mode of the packets that Deliver and NestingHost::Push build. The checks that no frame goes back
// to the sender hold for pushes in this mode.
constexpr uint8_t kModeOneWay = 9;
// Slot recorded right behind kAnnounce for a group push. Announced and the tests for dropped
// messages compare whole slot lists, so both the name and its place matter.
constexpr char kPushed[] = "OnNotifyMessageRecv";
// Group, sender and message_pts differ from one another, so two of them swapped in a record show
// up as wrong numbers.
constexpr uint64_t kGroup = 900;
constexpr uint64_t kSender = 7;
constexpr uint32_t kPts = 3;

// Copies a character array up to its terminator, so a cut text can be compared with a std::string
// built by repetition. It relies on the record keeping a terminator even when the text was too
// long for the field.
std::string TextOf(const char* field) { return field; }

// A group message of the given type from user 7 in group 900, sent at 3.
std::string Push(uint32_t message_type, const std::string& message) {
  // Builds the body of the packet, not the packet itself. The event travels as bytes in the
  // message field, so a test may pass a serialized event, plain text or malformed bytes. The type
  // goes in unchecked, which lets tests send numbers that have no handler.
  vy_mts::DownlinkGroupMessageRequest push;
  push.set_from_user_id(kSender);
  push.mutable_group_id()->set_number(kGroup);
  push.mutable_group_id()->set_type(vy_im_group::COMPERE_GROUP_TYPE);
  push.set_message(message);
  push.set_message_pts(kPts);
  push.set_message_type(message_type);
  return push.SerializeAsString();
}

// Delivers a group message as the message transfer server pushes it.
void Deliver(DispatchRig& rig, uint32_t message_type, const std::string& message, uint16_t cmd_id = 0x4224) {
  // Wraps the push body in a packet and runs it through the rig. The command defaults to 0x4224;
  // tests that pass 0x4411 expect the same handlers to be reached.
  rig.Receive(cmd_id, kModeOneWay, 0, 0x70000000u, Push(message_type, message));
}

// Expected slot list for a delivered push: announcement, push notice, then the one handler slot.
// It is compared with the complete recorded list, so an extra callback, a missing one or a
// different order fails the test.
std::vector<std::string> Announced(const std::string& slot) { return {kAnnounce, kPushed, slot}; }

#pragma pack(push, 1)
// Common start of the room and link-mic records. Packed, it is 8 + 8 + 4 = 20 bytes; with 8-byte
// alignment sizeof would be 24, and the size check and the copy in ExpectPushHeader would take in
// four bytes that are not part of the header.
struct PushHeader {
  uint64_t group_id;
  uint64_t from_user_id;
  uint32_t message_pts;
};
#pragma pack(pop)

// Copies the header out of the recorded bytes, so the alignment of the buffer does not matter. The
// size assertion returns from this helper only and the caller goes on, which is why the table test
// looks for an empty record first.
void ExpectPushHeader(const RecordedCall& call) {
  PushHeader header{};
  ASSERT_GE(call.record.size(), sizeof header);
  std::memcpy(&header, call.record.data(), sizeof header);
  // The unary plus yields a plain value: the EXPECT macros take references, and a reference to a
  // packed field could be misaligned. It also promotes small integers, so a failing uint8_t prints
  // as a number and not as a character. The record checks below use it in the same way.
  EXPECT_EQ(+header.group_id, kGroup);
  EXPECT_EQ(+header.from_user_id, kSender);
  EXPECT_EQ(+header.message_pts, kPts);
}

// ---------------------------------------------------------------------------------------------
// Room and link-mic events.

struct EventCase {
  // Selects the handler; the decoding-failure test also expects it back as the third value of the
  // error report.
  uint32_t message_type;
  // Bytes placed in the push's message field: a serialized event in the room table, and in the
  // group table also plain text or nothing.
  std::string message;
  // Callback expected to receive the event. For room rows its prefix also decides, through
  // IsRoomSlot, whether the extra arguments are checked.
  const char* slot;
  // Examines the record as the struct belonging to slot. The tests run it only when a record was
  // captured, so it may read fields without testing for an empty one.
  std::function<void(const RecordedCall&)> check;
};

// Builds the table afresh on each call. Two tests walk it, one with the real bodies and one that
// swaps in malformed bytes, so a row added here must both deliver its event and lead to
// OnNotifyMessageError when the body cannot be decoded.
std::vector<EventCase> RoomEventCases() {
  // Shared by types 2000 and 2017. Enum fields are written by name here and checked by number in
  // check_user, which pins the numeric values the host sees.
  const std::string user_info = Body<rs::user_info>(
      "_uid: 11 _header_pic_id: 'h' _car_id: 'c' _grow_value: 'g' _gender: man_type "
      "_platform_type: platform_ios _vip_level: 4 _anchor_level: 5 _noble_level: count_lvl "
      "_channel_manage_level: manage_level_ma _anchor_type: anchor_gold_star _calias: 'Al' "
      "_rear_light_icon: 'rl' _cidiograph: 'cg' _channel_id: 800 _government_level: 6 "
      "_vyid: 12 _car_type_id: 13 _login_type: guest_login");
  // Used for both user callbacks, so it reads the OnNotifySetUserInfo record through
  // UserOnlineNotify_s as well. That works only while both records keep one layout.
  const auto check_user = [](const RecordedCall& call) {
    const auto& r = call.As<UserOnlineNotify_s>();
    EXPECT_EQ(+r.uid, 11u);
    EXPECT_STREQ(r.header_pic_id, "h");
    EXPECT_STREQ(r.car_id, "c");
    EXPECT_STREQ(r.grow_value, "g");
    EXPECT_EQ(+r.gender, 1u);
    // platform_ios arrives as 3; in the same way man_type arrives as 1, manage_level_ma as 4 and
    // anchor_gold_star as 3.
    EXPECT_EQ(+r.platform_type, 3u);
    EXPECT_EQ(+r.vip_level, 4u);
    EXPECT_EQ(+r.anchor_level, 5u);
    EXPECT_EQ(+r.noble_level, 4u);
    EXPECT_EQ(+r.channel_manage_level, 4u);
    EXPECT_EQ(+r.anchor_type, 3u);
    EXPECT_STREQ(r.calias, "Al");
    EXPECT_STREQ(r.rear_light_icon, "rl");
    EXPECT_STREQ(r.cidiograph, "cg");
    EXPECT_EQ(+r.channel_id, 800u);
    EXPECT_EQ(+r.government_level, 6u);
    EXPECT_EQ(+r.vyid, 12u);
    EXPECT_EQ(+r.car_type_id, 13u);
  };
  // Serialized once for types 2012 and 2026, whose callbacks get separate record structs. The 2012
  // row checks the fields in full and the 2026 row samples them.
  const std::string manager = Body<rs::channel_manage_user_info>(
      "_uid: 11 _vip_lvl: 2 _channel_id: 800 _gender: man_type "
      "_channel_manage_level: 4 _calias: 'A' _vyid: 12 _icontail: 'i' "
      "_set_opt: 1 _operator_uid: 13 _operator_calias: 'O' _operator_vyid: 14");
  // One purchase for types 2008 and 2044. The numbers 11 to 18 are handed out once each, so a
  // value copied into a neighbouring field is caught.
  const std::string gift = Body<rs::purchase_action_broadcast>(
      "_uid: 11 _calias: 'A' _vyid: 12 _usr_noble_level: baron_lvl _ancher_uid: 13 _ancher_calias: 'B' "
      "_ancher_vyid: 14 _gift_id: 15 _count: 16 _channel_id: 800 _continus_pay: true _continue_count: 17 "
      "_user_header_pic_id: 'h' _user_level: 18 _action_desc: 'd'");
  // Left as text, unlike the bodies above, because set_noble and renew_noble are different message
  // classes: each row has Body encode it with its own class.
  const std::string noble =
      "_uid: 11 _calias: 'A' _vyid: 12 _channel_id: 800 _noble_level: viscount_lvl _anchor_id: 13 _time: 14";
  // Also text, encoded as mp_link_user_notify for 2203 and as mp_link_anchor_notify for 2204.
  const std::string link =
      "_channelId: 88 _anchorId: 5 _userId: 6 _user_vyid: 7 _user_calias: 'U' "
      "_user_header_id: 'h'";
  // Each row holds type, body, slot and check. The numbers have gaps: 2015 is tested separately as
  // a type without handler, while 2023, 2025, 2046 and 2205, among others, are expected to end as
  // group chat.
  return {
      {2000, user_info, "OnNotifyUserOnline", check_user},
      {2001, Body<rs::online_user_count>("_channel_id: 800 _user_count: 57"), "OnNotifyOnlineUserCount",
       [](const RecordedCall& call) {
         EXPECT_EQ(+call.As<OnlineUserCountNotify_s>().user_count, 57u);
         // The record is exactly as long as the struct, with nothing added behind it.
         EXPECT_EQ(call.record.size(), sizeof(OnlineUserCountNotify_s));
       }},
      {2002,
       Body<rs::supporting_team_list>("_ancher_uid: 5 _supporting_team_list { _user_id: 21 _calias: 'a' _vyid: 22 "
                                      "_intimate_level: 3 _intimate_value: 4 } _supporting_team_list { _user_id: 23 }"),
       "OnNotifySupportingTeam",
       [](const RecordedCall& call) {
         const auto& r = call.As<SupportingTeamNotify_s>();
         EXPECT_EQ(+r.ancher_uid, 5u);
         // The count is asserted and not just expected: with fewer entries the indexing below
         // would read past the array, so the check has to stop here.
         ASSERT_EQ(+r.supporting_team_list_count, 2u);
         // Taking the pointer into a local first leaves an ordinary aligned pointer to index,
         // whatever its offset in the record.
         const SupportingTeam_s* team = r.supporting_team_list;
         EXPECT_EQ(+team[0].user_id, 21u);
         EXPECT_STREQ(team[0].calias, "a");
         EXPECT_EQ(+team[0].vyid, 22u);
         EXPECT_EQ(+team[0].intimate_level, 3u);
         EXPECT_EQ(+team[0].intimate_value, 4u);
         // Only _user_id is set in the second entry; finding 23 there shows that entries keep
         // their wire order and lie one struct apart.
         EXPECT_EQ(+team[1].user_id, 23u);
       }},
      {2003,
       Body<rs::send_flower_notify>("_flower_task { _channel_id: 800 _uid: 11 _calias: 'A' _vyid: 12 "
                                    "_header_pic_id: 'h' _user_level: 3 "
                                    "_user_noble: baron_lvl _operator_uid: 13 _operator_calias: 'O' "
                                    "_operator_vyid: 14 _flower_count: 5 "
                                    "_flower_type: 6 _time: 15 } _vip_level: 7 _flower_count: 1200"),
       "OnNotifySendFlower",
       [](const RecordedCall& call) {
         // The nested _flower_task is flattened: its fields stand directly in the record, next to
         // the two fields of the outer message.
         const auto& r = call.As<SendFlowerNotify_s>();
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_STREQ(r.header_pic_id, "h");
         EXPECT_EQ(+r.user_level, 3u);
         EXPECT_EQ(+r.user_noble, 2u);
         EXPECT_EQ(+r.operator_uid, 13u);
         EXPECT_EQ(+r.operator_vyid, 14u);
         EXPECT_STREQ(r.operator_calias, "O");
         // Both the task and the outer message have a _flower_count. The task's 5 goes to
         // task_flower_count and the outer 1200 to flower_count, checked last.
         EXPECT_EQ(+r.task_flower_count, 5u);
         EXPECT_EQ(+r.flower_type, 6u);
         EXPECT_EQ(+r.time, 15u);
         EXPECT_EQ(+r.vip_level, 7u);
         EXPECT_EQ(+r.flower_count, 1200u);
       }},
      {2004,
       Body<rs::click_heart_notify>("_heart_task { _channel_id: 800 _uid: 11 _calias: '" + std::string(70, 'c') +
                                    "' _vyid: 12 _user_level: 3 _user_noble: Lord_lvl _operator_uid: 13 "
                                    "_operator_calias: 'O' _operator_vyid: 14 _heart_type: 6 _time: 15 } "
                                    "_anchor_grow_level: 16 _anchor_grow_value: 17 _current_level_begin_value: 18 "
                                    "_next_level_begin_value: 19"),
       "OnNotifyClickHeart",
       [](const RecordedCall& call) {
         const auto& r = call.As<ClickHeartNotify_s>();
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.vyid, 12u);
         // 70 characters go in and 63 come out, which is what a 64-byte field with room for the
         // terminator holds. A text that is too long is cut and does not make the event fail; the
         // other fields arrive as usual.
         EXPECT_EQ(TextOf(r.calias), std::string(63, 'c'));
         EXPECT_EQ(+r.user_level, 3u);
         // Noble levels count up from Lord_lvl: 1 here, then baron_lvl 2, viscount_lvl 3 and
         // count_lvl 4 in the other rows.
         EXPECT_EQ(+r.user_noble, 1u);
         EXPECT_EQ(+r.operator_uid, 13u);
         EXPECT_EQ(+r.operator_vyid, 14u);
         EXPECT_STREQ(r.operator_calias, "O");
         EXPECT_EQ(+r.heart_type, 6u);
         EXPECT_EQ(+r.time, 15u);
         EXPECT_EQ(+r.anchor_grow_level, 16u);
         EXPECT_EQ(+r.anchor_grow_value, 17u);
         EXPECT_EQ(+r.current_level_begin_value, 18u);
         EXPECT_EQ(+r.next_level_begin_value, 19u);
       }},
      {2005, Body<rs::channel_master_info>("_channel_id: 800 _short_id: 9 _channel_set_msg: 'set'"),
       "OnNotifySetChannelInfo",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetChannelInfoNotify_s>();
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_STREQ(r.channel_set_msg, "set");
         // The length leaves out the terminator: 'set' gives 3. The text itself is reached through
         // a pointer in the record, which is set even for an empty text, as
         // EmptyTextPointsAtAnEmptyString shows.
         EXPECT_EQ(+r.channel_set_msg_len, 3u);
       }},
      {2006,
       Body<rs::notify_control_mic>(
           "_uid: 11 _nick_name: 'N' _vyid: 12 _channnel_id: 800 _type: queue_mic_mode _action: 2 _mic_users "
           "{ "
           "_uid: 21 _gender: man_type _channel_manage_level: manage_level_r _calias: 'a' _vyid: 22 "
           "_rear_light_icon: 'r' _header_pic_id: 'h' _noble_level: Lord_lvl _anchor_type: 2 } _mic_users { "
           "_uid: 23 }"),
       "OnNotifyControlMic",
       [](const RecordedCall& call) {
         const auto& r = call.As<ControlMicNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_STREQ(r.nick_name, "N");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.channnel_id, 800u);
         // queue_mic_mode arrives as 3, while _action and the entry's _anchor_type are written as
         // plain numbers in the body and arrive unchanged.
         EXPECT_EQ(+r.type, 3u);
         EXPECT_EQ(+r.action, 2u);
         ASSERT_EQ(+r.mic_users_count, 2u);
         const QueueMicUser_s* users = r.mic_users;
         EXPECT_EQ(+users[0].uid, 21u);
         EXPECT_EQ(+users[0].gender, 1u);
         // manage_level_r arrives as 2; the 2022 row checks the same name next to two others.
         EXPECT_EQ(+users[0].channel_manage_level, 2u);
         EXPECT_STREQ(users[0].calias, "a");
         EXPECT_EQ(+users[0].vyid, 22u);
         EXPECT_STREQ(users[0].rear_light_icon, "r");
         EXPECT_STREQ(users[0].header_pic_id, "h");
         EXPECT_EQ(+users[0].noble_level, 1u);
         EXPECT_EQ(+users[0].anchor_type, 2u);
         // An entry carrying nothing but its _uid is still counted and keeps its place.
         EXPECT_EQ(+users[1].uid, 23u);
       }},
      {2007,
       Body<rs::notify_mic_control_menu>("_operator_id: 11 _nick_name: 'N' _vyid: 12 _to_uid: 13 _to_nick_name: 'T' "
                                         "_to_vyid: 14 _channel_id: 800 _action_: 3 _mic_users { _uid: 21 }"),
       "OnNotifyMicControlMenu",
       [](const RecordedCall& call) {
         const auto& r = call.As<MicControlMenuNotify_s>();
         EXPECT_EQ(+r.operator_id, 11u);
         EXPECT_STREQ(r.nick_name, "N");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.to_uid, 13u);
         EXPECT_STREQ(r.to_nick_name, "T");
         EXPECT_EQ(+r.to_vyid, 14u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.action_, 3u);
         // One entry is enough here; order and spacing of several entries are checked in the 2006
         // row.
         ASSERT_EQ(+r.mic_users_count, 1u);
         EXPECT_EQ(+r.mic_users[0].uid, 21u);
       }},
      {2008, gift, "OnNotifySendGift",
       [](const RecordedCall& call) {
         const auto& r = call.As<SendGiftNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.usr_noble_level, 2u);
         EXPECT_EQ(+r.ancher_uid, 13u);
         EXPECT_STREQ(r.ancher_calias, "B");
         EXPECT_EQ(+r.ancher_vyid, 14u);
         EXPECT_EQ(+r.gift_id, 15u);
         EXPECT_EQ(+r.count, 16u);
         EXPECT_EQ(+r.channel_id, 800u);
         // The bool becomes an integer field, so true is compared as 1.
         EXPECT_EQ(+r.continus_pay, 1);
         EXPECT_EQ(+r.continue_count, 17u);
         // This record has the picture id; the one made from the same body for type 2044 does not,
         // and its size check depends on that.
         EXPECT_STREQ(r.user_header_pic_id, "h");
         EXPECT_STREQ(r.action_desc, "d");
         EXPECT_EQ(+r.user_level, 18u);
       }},
      {2009,
       Body<rs::user_close>("_operator_uid: 11 _operator_nick_name: 'O' _operator_vyid: 12 _channel_id: 800 "
                            "_by_operator_uid: 13 _by_operator_nick_name: 'B' _by_operator_vyid: 14 "
                            "_close_type_: close_other_kick"),
       "OnNotifyExitChannel",
       [](const RecordedCall& call) {
         const auto& r = call.As<ExitChannelNotify_s>();
         EXPECT_EQ(+r.operator_uid, 11u);
         EXPECT_STREQ(r.operator_nick_name, "O");
         EXPECT_EQ(+r.operator_vyid, 12u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.by_operator_uid, 13u);
         EXPECT_STREQ(r.by_operator_nick_name, "B");
         EXPECT_EQ(+r.by_operator_vyid, 14u);
         // close_other_kick arrives as 4. The operator ids are 11 and 12 and the by_operator ids
         // 13 and 14, so exchanged roles would show in the checks above.
         EXPECT_EQ(+r.close_type_, 4u);
       }},
      {2010, Body<rs::live_notify_me_count>("_ancher_uid: 5 _channel_id: 800 _count: 99"), "OnNotifySubscribeLiveCount",
       [](const RecordedCall& call) {
         const auto& r = call.As<SubscribeLiveCountNotify_s>();
         EXPECT_EQ(+r.ancher_uid, 5u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.count, 99u);
       }},
      {2011, Body<rs::channel_base_info>("_uid: 11 _channel_id: 800 _channel_noitce: 'notice'"),
       "OnNotifySetChannelBaseInfo",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetChannelBaseInfoNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_STREQ(r.channel_noitce, "notice");
         // Length of 'notice' without its terminator, counted like the channel settings text of
         // type 2005.
         EXPECT_EQ(+r.channel_noitce_len, 6u);
       }},
      {2012, manager, "OnNotifySetChannelManager",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetChannelManagerNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.vip_lvl, 2u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.gender, 1u);
         // Given as the number 4 in this body, where user_info names the level manage_level_ma;
         // both arrive as 4.
         EXPECT_EQ(+r.channel_manage_level, 4u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_STREQ(r.icontail, "i");
         EXPECT_EQ(+r.set_opt, 1u);
         EXPECT_EQ(+r.operator_uid, 13u);
         EXPECT_STREQ(r.operator_calias, "O");
         EXPECT_EQ(+r.operator_vyid, 14u);
       }},
      {2013, Body<rs::channel_sys_broadcast>("_channel_id: 800 _broadcast_msg: 'sys'"), "OnNotifySetChannelBroadcast",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetChannelBroadcastNotify_s>();
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_STREQ(r.broadcast_msg, "sys");
         EXPECT_EQ(+r.broadcast_msg_len, 3u);
       }},
      {2014,
       Body<rs::hacker_user>("_uid: 11 _calias: 'A' _vyid: 12 _channel_id: 800 _hacker_u: 13 _hacker_calias: 'H' "
                             "_hacker_vyid: 14 _set_opt: 1 _why: 'spam'"),
       "OnNotifySetChannelBlackUser",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetChannelBlackUserNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.channel_id, 800u);
         // 13 and 14 belong to the hacker_ fields, 11 and 12 to the other user, so a record that
         // mixes the two fails on the numbers.
         EXPECT_EQ(+r.hacker_u, 13u);
         EXPECT_STREQ(r.hacker_calias, "H");
         EXPECT_EQ(+r.hacker_vyid, 14u);
         EXPECT_EQ(+r.set_opt, 1u);
         EXPECT_STREQ(r.why, "spam");
       }},
      {2016,
       Body<rs::expend_top_user>("_uid: 11 _channel_id: 800 _ancher_uid: 13 _expend_kb_sum: 5000 "
                                 "_noble_level: count_lvl _guard_level: 2 _calias: 'A' _vyid: 12 _header_pic_id: 'h' "
                                 "_ancher_calias: 'B' _ancher_vyid: 14 _grow_level: 99"),
       "OnNotifyExpendTopUserChange",
       [](const RecordedCall& call) {
         const auto& r = call.As<ExpendTopUserChangeNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.ancher_uid, 13u);
         // 5000 does not fit in one byte; narrowed to eight bits it would read 136.
         EXPECT_EQ(+r.expend_kb_sum, 5000u);
         EXPECT_EQ(+r.noble_level, 4u);
         EXPECT_EQ(+r.guard_level, 2u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_STREQ(r.header_pic_id, "h");
         EXPECT_STREQ(r.ancher_calias, "B");
         EXPECT_EQ(+r.ancher_vyid, 14u);
       }},
      {2017, user_info, "OnNotifySetUserInfo", check_user},
      {2018,
       Body<rs::anchor_info>(
           "_user_id: 11 _anchor_calias: 'A' _anchor_rear_light_icon: 'r' _anchor_type: anchor_star "
           "_anchor_union_id: 12 _anchor_grow_level: 13 _anchor_grow_value: 14 _anchor_header_pic_id: 'h' "
           "_anchor_rose_total: 15 _anchor_live_notify_total: 16 _anchor_contract: 17 _operate_opt: 18 _age: "
           "19 "
           "_birthday_month: 5 _birthday_day: 6 _constellation: '" +
           std::string(40, 'z') +
           "' _address1: 'a1' _address2: 'a2' _address3: 'a3' _person_explanation: 'p' _vyid: 20 "
           "_live_notify_me: 1 _current_level_begin_value: 21 _next_level_begin_value: 22"),
       "OnNotifySetAnchorInfo",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetAnchorInfoNotify_s>();
         EXPECT_EQ(+r.user_id, 11u);
         EXPECT_STREQ(r.anchor_calias, "A");
         EXPECT_STREQ(r.anchor_rear_light_icon, "r");
         EXPECT_EQ(+r.anchor_type, 2u);
         EXPECT_EQ(+r.anchor_union_id, 12u);
         EXPECT_EQ(+r.anchor_grow_level, 13u);
         EXPECT_EQ(+r.anchor_grow_value, 14u);
         EXPECT_STREQ(r.anchor_header_pic_id, "h");
         EXPECT_EQ(+r.anchor_rose_total, 15u);
         EXPECT_EQ(+r.anchor_live_notify_total, 16u);
         EXPECT_EQ(+r.anchor_contract, 17u);
         EXPECT_EQ(+r.operate_opt, 18u);
         EXPECT_EQ(+r.age, 19u);
         EXPECT_EQ(+r.birthday_month, 5u);
         EXPECT_EQ(+r.birthday_day, 6u);
         // 40 characters come back as 31, which with the terminator makes 32 bytes. The address
         // texts checked next show that the long one did not spoil the others.
         EXPECT_EQ(TextOf(r.constellation), std::string(31, 'z'));
         EXPECT_STREQ(r.address1, "a1");
         EXPECT_STREQ(r.address2, "a2");
         EXPECT_STREQ(r.address3, "a3");
         EXPECT_STREQ(r.person_explanation, "p");
         EXPECT_EQ(+r.vyid, 20u);
         EXPECT_EQ(+r.live_notify_me, 1u);
         EXPECT_EQ(+r.current_level_begin_value, 21u);
         EXPECT_EQ(+r.next_level_begin_value, 22u);
       }},
      {2019,
       Body<rs::kick_user_notify>("_uid: 11 _operator_uid: 13 _calias: 'A' _operator_calias: 'O' _vyid: 12 "
                                  "_operator_vyid: 14 _channel_id: 800 _duration: 60 _reason: 'r'"),
       "OnNotifyKickChannelUser",
       [](const RecordedCall& call) {
         const auto& r = call.As<KickChannelUserNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         // The body alternates between the two users: 11, 'A' and 12 belong to the first, 13, 'O'
         // and 14 to the operator. Each value has to stay with its owner.
         EXPECT_EQ(+r.operator_uid, 13u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_STREQ(r.operator_calias, "O");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.operator_vyid, 14u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.duration, 60u);
         EXPECT_STREQ(r.reason, "r");
       }},
      {2020,
       Body<rs::change_supporting_team>(
           "_ancher_uid: 5 _user_id: 11 _calias: 'A' _vyid: 12 _intimate_level: 3 _intimate_value: 4"),
       "OnNotifyChangeSupportingTeam",
       [](const RecordedCall& call) {
         const auto& r = call.As<ChangeSupportingTeamNotify_s>();
         EXPECT_EQ(+r.ancher_uid, 5u);
         EXPECT_EQ(+r.user_id, 11u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.intimate_level, 3u);
         EXPECT_EQ(+r.intimate_value, 4u);
       }},
      {2021,
       Body<rs::broadcast_msg>("_uid: 11 _title: 't' _content: '" + std::string(9000, 'c') +
                               "' _url: 'u' _pic: 'p' _type: 2 _addtime: 3 _pubtime: 4 _endtime: 5 _stat: 6 "
                               "_putname: 'n'"),
       "OnNotifyBroadcastMsg",
       [](const RecordedCall& call) {
         const auto& r = call.As<BroadcastMsgNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_STREQ(r.title, "t");
         // 9000 characters are cut to 8191, leaving one byte of 8192 for the terminator. The limit
         // depends on the field, as 63, 31 and 8191 in this table show.
         EXPECT_EQ(TextOf(r.content), std::string(8191, 'c'));
         EXPECT_STREQ(r.url, "u");
         EXPECT_STREQ(r.pic, "p");
         EXPECT_EQ(+r.type, 2u);
         EXPECT_EQ(+r.addtime, 3u);
         EXPECT_EQ(+r.pubtime, 4u);
         EXPECT_EQ(+r.endtime, 5u);
         EXPECT_EQ(+r.stat, 6u);
         EXPECT_STREQ(r.putname, "n");
       }},
      {2022,
       Body<rs::channel_broadcast>(
           "_channel_id: 800 _channel_manage_level: manage_level_vip _channel_manage_level: manage_level_ma "
           "_channel_manage_level: manage_level_r _font: 1 _font_size: 2 _font_colour: 3 _broadcast_msg: 'b' "
           "_uid: 11 _calias: 'A' _vyid: 12"),
       "OnNotifySetBroadcast",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetBroadcastNotify_s>();
         EXPECT_EQ(+r.channel_id, 800u);
         ASSERT_EQ(+r.channel_manage_level_count, 3u);
         // A repeated enum becomes an array of numbers in wire order: 1, 4, 2. The sequence is not
         // sorted, so a handler that reordered the levels would fail.
         EXPECT_EQ(+r.channel_manage_level[0], 1u);
         EXPECT_EQ(+r.channel_manage_level[1], 4u);
         EXPECT_EQ(+r.channel_manage_level[2], 2u);
         EXPECT_EQ(+r.font, 1u);
         EXPECT_EQ(+r.font_size, 2u);
         EXPECT_EQ(+r.font_colour, 3u);
         EXPECT_STREQ(r.broadcast_msg, "b");
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
       }},
      {2026, manager, "OnNotifyChannelManageUserInfo",
       [](const RecordedCall& call) {
         // A sample of the fields the 2012 row checks in full: the body is the same and only the
         // record type differs.
         const auto& r = call.As<ChannelManageUserInfoNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.gender, 1u);
         EXPECT_STREQ(r.icontail, "i");
         EXPECT_EQ(+r.operator_vyid, 14u);
       }},
      {2027, Body<rs::free_audio_response>("_result: 1 _channel_id: 800 _user_ids: 5 _user_ids: 6 _user_ids: 7"),
       "OnNotifyVoiceUserChanged",
       [](const RecordedCall& call) {
         const auto& r = call.As<VoiceUserChangedNotify_s>();
         EXPECT_EQ(+r.result, 1u);
         EXPECT_EQ(+r.channel_id, 800u);
         // Stops the check before the indexing below if an id was lost.
         ASSERT_EQ(+r.user_ids_count, 3u);
         EXPECT_EQ(+r.user_ids[0], 5u);
         EXPECT_EQ(+r.user_ids[1], 6u);
         EXPECT_EQ(+r.user_ids[2], 7u);
       }},
      {2028, Body<rs::shout_trumpet>("_uid: 11 _channel_id: 800 _msg: 'm' _time: 9 _calias: 'A' _vyid: 12"),
       "OnNotifyShoutTrumpet",
       [](const RecordedCall& call) {
         const auto& r = call.As<ShoutTrumpetNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_STREQ(r.msg, "m");
         EXPECT_EQ(+r.time, 9u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
       }},
      {2029, Body<rs::frozen_channel>("_channelid: 800 _operator_uid: 13 _duration: 60 _reason: 'r'"),
       "OnNotifyFrozenChannel",
       [](const RecordedCall& call) {
         const auto& r = call.As<FrozenChannelNotify_s>();
         EXPECT_EQ(+r.channelid, 800u);
         EXPECT_EQ(+r.operator_uid, 13u);
         EXPECT_STREQ(r.reason, "r");
         EXPECT_EQ(+r.duration, 60u);
       }},
      {2030,
       Body<rs::mic_anchor_info>("_user_id: 11 _anchor_calias: 'A' _anchor_rear_light_icon: 'r' _anchor_type: 2 "
                                 "_anchor_union_id: 12 _anchor_grow_level: 13 _anchor_grow_value: 14 "
                                 "_anchor_header_pic_id: 'h' _anchor_rose_total: 15 _anchor_live_notify_total: 16 "
                                 "_vyid: 17 _current_level_begin_value: 18 _next_level_begin_value: 19"),
       "OnNotifyAnchorMicStarted",
       [](const RecordedCall& call) {
         const auto& r = call.As<AnchorMicStartedNotify_s>();
         EXPECT_EQ(+r.user_id, 11u);
         EXPECT_STREQ(r.anchor_calias, "A");
         EXPECT_STREQ(r.anchor_rear_light_icon, "r");
         EXPECT_EQ(+r.anchor_type, 2u);
         EXPECT_EQ(+r.anchor_union_id, 12u);
         EXPECT_EQ(+r.anchor_grow_level, 13u);
         EXPECT_EQ(+r.anchor_grow_value, 14u);
         EXPECT_STREQ(r.anchor_header_pic_id, "h");
         EXPECT_EQ(+r.anchor_rose_total, 15u);
         EXPECT_EQ(+r.anchor_live_notify_total, 16u);
         EXPECT_EQ(+r.vyid, 17u);
         EXPECT_EQ(+r.current_level_begin_value, 18u);
         EXPECT_EQ(+r.next_level_begin_value, 19u);
       }},
      {2031, Body<rs::set_noble>(noble), "OnNotifySetNoble",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetNobleNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.noble_level, 3u);
         EXPECT_EQ(+r.anchor_id, 13u);
         EXPECT_EQ(+r.time, 14u);
       }},
      {2032, Body<rs::renew_noble>(noble), "OnNotifyRenewNoble",
       [](const RecordedCall& call) {
         // Made from the same text as the 2031 row but encoded as renew_noble. Three fields are
         // sampled, with viscount_lvl arriving as 3 in both.
         const auto& r = call.As<RenewNobleNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.noble_level, 3u);
         EXPECT_EQ(+r.time, 14u);
       }},
      {2033,
       Body<rs::live_started_notify>("_anchor_id: 11 _channel_id: 800 _anchor_calias: 'A' "
                                     "_anchor_header_pic_id: 'h' _vyid: 12 _anchor_union_id: 13 _view_type: 2"),
       "OnNotifyLiveStarted",
       [](const RecordedCall& call) {
         const auto& r = call.As<LiveStartedNotify_s>();
         EXPECT_EQ(+r.anchor_id, 11u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_STREQ(r.anchor_calias, "A");
         EXPECT_STREQ(r.anchor_header_pic_id, "h");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.anchor_union_id, 13u);
         EXPECT_EQ(+r.view_type, 2u);
       }},
      {2034,
       Body<rs::channel_limit_user>("_channelid: 800 _uid: 11 _operator_uid: 13 _calias: 'A' _vyid: 12 "
                                    "_operator_calias: 'O' _operator_vyid: 14 _operator_type: 1 _operator_opt: 2"),
       "OnNotifySetChannelLimitUser",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetChannelLimitUserNotify_s>();
         EXPECT_EQ(+r.channelid, 800u);
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.operator_uid, 13u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_STREQ(r.operator_calias, "O");
         EXPECT_EQ(+r.operator_vyid, 14u);
         // Type and option carry different values, 1 and 2, so a swap of these two similarly named
         // fields is seen.
         EXPECT_EQ(+r.operator_type, 1u);
         EXPECT_EQ(+r.operator_opt, 2u);
       }},
      {2035, Body<rs::channel_typewriting>("_channelid: 800 _uid: 11 _calias: 'A' _vyid: 12 _operator_opt: 1"),
       "OnNotifyChannelWriteLimit",
       [](const RecordedCall& call) {
         const auto& r = call.As<ChannelWriteLimitNotify_s>();
         EXPECT_EQ(+r.channelid, 800u);
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.operator_opt, 1u);
       }},
      {2036, Body<rs::user_apply_vyid>("_uid: 11 _vyid: 12"), "OnNotifyUserUpdateVyid",
       [](const RecordedCall& call) {
         EXPECT_EQ(+call.As<UserUpdateVyidNotify_s>().uid, 11u);
         EXPECT_EQ(+call.As<UserUpdateVyidNotify_s>().vyid, 12u);
       }},
      {2037, Body<rs::user_sign_vip_notify>("_uid: 11 _vip_level: 3"), "OnNotifyUserSignVip",
       [](const RecordedCall& call) {
         EXPECT_EQ(+call.As<UserSignVipNotify_s>().uid, 11u);
         EXPECT_EQ(+call.As<UserSignVipNotify_s>().vip_level, 3u);
       }},
      {2038,
       Body<rs::set_user_base_info>("_uid: 11 _calias: 'A' _gerder: man_type _header_pic_id: 'h' _cidiograph: 'c'"),
       "OnNotifyUserUpdateBaseInfo",
       [](const RecordedCall& call) {
         const auto& r = call.As<UserUpdateBaseInfoNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.gerder, 1u);
         EXPECT_STREQ(r.header_pic_id, "h");
         EXPECT_STREQ(r.cidiograph, "c");
       }},
      {2039, Body<rs::user_update_car>("_uid: 11 _car_type_id: 5"), "OnNotifyUserUpdateCar",
       [](const RecordedCall& call) {
         EXPECT_EQ(+call.As<UserUpdateCarNotify_s>().uid, 11u);
         EXPECT_EQ(+call.As<UserUpdateCarNotify_s>().car_type_id, 5u);
       }},
      {2040, Body<rs::forbid_channel_mic>("_channelid: 800 _operator_id: 13 _duration: 60 _cause: 'c'"),
       "OnNotifyForbidChannelMic",
       [](const RecordedCall& call) {
         const auto& r = call.As<ForbidChannelMicNotify_s>();
         EXPECT_EQ(+r.channelid, 800u);
         EXPECT_EQ(+r.duration, 60u);
         EXPECT_STREQ(r.cause, "c");
       }},
      {2041,
       Body<rs::forbid_anchor_mic_notify>(
           "_anchor_id: 11 _operator_id: 13 _duration: 60 _cause: 'c' _vyid: 12 _calias: 'A'"),
       "OnNotifyForbidAnchorMic",
       [](const RecordedCall& call) {
         const auto& r = call.As<ForbidAnchorMicNotify_s>();
         EXPECT_EQ(+r.anchor_id, 11u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
         EXPECT_EQ(+r.duration, 60u);
         EXPECT_STREQ(r.cause, "c");
       }},
      {2042, Body<rs::frozen_user>("_uid: 11 _operator_uid: 13 _duration: 60 _reason: 'r'"), "OnNotifyFrozenUser",
       [](const RecordedCall& call) {
         const auto& r = call.As<FrozenUserNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.operator_uid, 13u);
         EXPECT_EQ(+r.duration, 60u);
         EXPECT_STREQ(r.reason, "r");
       }},
      {2043, Body<rs::quit_union_notify>("_uid: 11 _channel_id: 800 _calias: 'A' _vyid: 12"),
       "OnNotifyQuitUnionChannel",
       [](const RecordedCall& call) {
         const auto& r = call.As<QuitUnionChannelNotify_s>();
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.vyid, 12u);
       }},
      {2044, gift, "OnNotifyGiftContinueEnd",
       [](const RecordedCall& call) {
         const auto& r = call.As<GiftContinueEndNotify_s>();
         EXPECT_EQ(call.record.size(), sizeof(GiftContinueEndNotify_s)) << "no room for the picture";
         EXPECT_EQ(+r.uid, 11u);
         EXPECT_STREQ(r.calias, "A");
         EXPECT_EQ(+r.usr_noble_level, 2u);
         EXPECT_STREQ(r.ancher_calias, "B");
         EXPECT_EQ(+r.gift_id, 15u);
         EXPECT_EQ(+r.continus_pay, 1);
         EXPECT_EQ(+r.continue_count, 17u);
       }},
      {2045, Body<rs::shortId_notify>("_channel_id: 800 _opt: 1 _short_id: 77"), "OnNotifyBindChannelShortID",
       [](const RecordedCall& call) {
         const auto& r = call.As<ShortIdNotify_s>();
         EXPECT_EQ(+r.channel_id, 800u);
         EXPECT_EQ(+r.opt, 1u);
         EXPECT_EQ(+r.short_id, 77u);
       }},
      {2097, Body<rs::global_gift_conf>("_gift_json: '{}'"), "OnNotifySetGift",
       [](const RecordedCall& call) {
         EXPECT_STREQ(call.As<SetGiftNotify_s>().gift_json, "{}");
         // Configuration texts are passed on as they are. '{}' has length 2, and the 2099 row
         // sends 'car', which is not JSON at all and is still delivered.
         EXPECT_EQ(+call.As<SetGiftNotify_s>().gift_json_len, 2u);
       }},
      {2098, Body<rs::level_control>("_json: '0123456789'"), "OnNotifySetControlGlobal",
       [](const RecordedCall& call) {
         EXPECT_STREQ(call.As<SetControlGlobalNotify_s>().json, "0123456789");
         EXPECT_EQ(+call.As<SetControlGlobalNotify_s>().json_len, 10u);
       }},
      {2099, Body<rs::global_car_config>("_json: 'car'"), "OnNotifyUpdateCarConfig",
       [](const RecordedCall& call) {
         EXPECT_STREQ(call.As<UpdateCarConfigNotify_s>().json, "car");
         EXPECT_EQ(+call.As<UpdateCarConfigNotify_s>().json_len, 3u);
       }},
      {2100, Body<rs::global_update_conf>("_update_json: '0123456789'"), "OnNotifySetUpdateConfig",
       [](const RecordedCall& call) {
         // The length counts the ten digits and not the terminator.
         EXPECT_EQ(+call.As<SetUpdateConfigNotify_s>().update_json_len, 10u);
         EXPECT_STREQ(call.As<SetUpdateConfigNotify_s>().update_json, "0123456789");
       }},
      {2201, Body<rs::mp_start_live_notify>("_channelId: 88 _anchorId: 5"), "onStartLiveNotify",
       [](const RecordedCall& call) {
         // From here on the slots begin with a lower-case 'on', so the table test checks the push
         // header and the record but not the extra arguments.
         EXPECT_EQ(+call.As<StartLiveNotify>().anchorId, 5u);
         EXPECT_EQ(+call.As<StartLiveNotify>().channelId, 88u);
       }},
      {2202, Body<rs::mp_stop_live_notify>("_channelId: 88 _anchorId: 5"), "onStopLiveNotify",
       [](const RecordedCall& call) {
         EXPECT_EQ(+call.As<StopLiveNotify>().anchorId, 5u);
         EXPECT_EQ(+call.As<StopLiveNotify>().channelId, 88u);
       }},
      {2203, Body<rs::mp_link_user_notify>(link), "onLinkUserNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<LinkUserNotify>();
         EXPECT_EQ(+r.anchorId, 5u);
         EXPECT_EQ(+r.userId, 6u);
         EXPECT_EQ(+r.user_vyid, 7u);
         EXPECT_STREQ(r.user_calias, "U");
         EXPECT_STREQ(r.user_header_id, "h");
         EXPECT_EQ(+r.channelId, 88u);
       }},
      {2204, Body<rs::mp_link_anchor_notify>(link), "onLinkAnchorNotify",
       [](const RecordedCall& call) {
         // The same field values as in 2203, decoded as another message class into another record.
         const auto& r = call.As<LinkAnchorNotify>();
         EXPECT_EQ(+r.userId, 6u);
         EXPECT_EQ(+r.user_vyid, 7u);
         EXPECT_STREQ(r.user_calias, "U");
         EXPECT_STREQ(r.user_header_id, "h");
         EXPECT_EQ(+r.anchorId, 5u);
         EXPECT_EQ(+r.channelId, 88u);
       }},
      {2206,
       Body<rs::mp_link_result_notify>("_channelId: 88 _anchorId: 5 _linkId: 6 _link_vyid: 7 _link_calias: 'L' "
                                       "_link_header_id: '" +
                                       std::string(600, 'h') + "' _operaterId: 8 _result: 1"),
       "onLinkResultNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<LinkResultNotify>();
         EXPECT_EQ(+r.result, 1u);
         EXPECT_EQ(+r.operaterId, 8u);
         EXPECT_EQ(+r.anchorId, 5u);
         EXPECT_EQ(+r.linkId, 6u);
         EXPECT_EQ(+r.link_vyid, 7u);
         EXPECT_STREQ(r.link_calias, "L");
         // 600 characters shrink to 511, leaving one byte of 512 for the terminator; the channel
         // id checked next is still intact.
         EXPECT_EQ(TextOf(r.link_header_id), std::string(511, 'h'));
         EXPECT_EQ(+r.channelId, 88u);
       }},
      {2207, Body<rs::mp_cancel_link_notify>("_channelId: 88 _anchorId: 5 _linkId: 6 _cancelUserId: 9"),
       "onCancelLinkNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<CancelLinkNotify>();
         // Anchor 5, link 6 and cancelling user 9 are different numbers, so taking one for another
         // is caught.
         EXPECT_EQ(+r.cancelUserId, 9u);
         EXPECT_EQ(+r.anchorId, 5u);
         EXPECT_EQ(+r.linkId, 6u);
         EXPECT_EQ(+r.channelId, 88u);
       }},
  };
}

// The search may match at position 0 only, which makes it a prefix test. OnNotifySendGift passes;
// onLinkUserNotify does not, since the comparison is case-sensitive.
bool IsRoomSlot(const std::string& slot) { return slot.rfind("OnNotify", 0) == 0; }

TEST(GroupPushRoomEvents, EveryEventReachesItsCallbackBehindThePushHeader) {
  for (const EventCase& c : RoomEventCases()) {
    SCOPED_TRACE(std::to_string(c.message_type) + " " + c.slot);
    // A fresh rig for each row keeps the slot list to the calls of one push; a shared one would
    // gather those of earlier rows and the comparison below would fail.
    DispatchRig rig;
    Deliver(rig, c.message_type, c.message);
    EXPECT_EQ(rig.notify.slots(), Announced(c.slot));
    EXPECT_TRUE(rig.sender.frames.empty()) << "group pushes are not acknowledged";
    const RecordedCall& call = rig.notify.Only(c.slot);
    // An empty record has neither header nor fields to read, so the row ends here instead of
    // running check on no data.
    if (call.record.empty()) continue;
    ExpectPushHeader(call);
    if (IsRoomSlot(c.slot)) {
      EXPECT_EQ(call.values, (std::vector<int64_t>{0}));
      EXPECT_TRUE(call.texts.empty()) << "room events pass no text";
    }
    c.check(call);
  }
}

// Runs the full table with one malformed body, so each room and link-mic handler must turn a
// decoding failure into the error callback and must not call its own.
TEST(GroupPushRoomEvents, EventThatDoesNotDecodeIsReportedWithItsType) {
  for (const EventCase& c : RoomEventCases()) {
    SCOPED_TRACE(c.message_type);
    DispatchRig rig;
    Deliver(rig, c.message_type, kMalformed);
    EXPECT_EQ(rig.notify.slots(), Announced("OnNotifyMessageError"));
    const RecordedCall& report = rig.notify.Only("OnNotifyMessageError");
    // The report's numbers are group, sender and message type, in that order. The first two come
    // from the push around the event, which did decode, so they are known even though the event
    // could not be read.
    EXPECT_EQ(report.values, (std::vector<int64_t>{kGroup, kSender, c.message_type}));
    EXPECT_EQ(report.texts, (std::vector<std::string>{"can not parse notify message"}));
  }
}

// An empty body is valid wire data for a message without fields; it fails here because the type
// 2009 event has required ones. Type 2203, which has none, is delivered from the same empty body.
TEST(GroupPushRoomEvents, EventMissingARequiredFieldIsReported) {
  DispatchRig rig;
  Deliver(rig, 2009, "");
  EXPECT_EQ(rig.notify.slots(), Announced("OnNotifyMessageError"));
}

// The body is a well-formed user_info, so the report is about the missing handler for 2015 and not
// about the bytes. Its text tells the host which of the two failures it is.
TEST(GroupPushRoomEvents, RoomTypeWithoutHandlerIsReported) {
  DispatchRig rig;
  Deliver(rig, 2015, Body<rs::user_info>("_uid: 1"));
  EXPECT_EQ(rig.notify.slots(), Announced("OnNotifyMessageError"));
  const RecordedCall& report = rig.notify.Only("OnNotifyMessageError");
  EXPECT_EQ(report.values, (std::vector<int64_t>{kGroup, kSender, 2015}));
  EXPECT_EQ(report.texts, (std::vector<std::string>{"do not find notify handler"}));
}

// The group push keeps 2205 as group chat; the switch itself has no handler for it.
TEST(GroupPushRoomEvents, TheSwitchReportsALinkMicTypeWithoutHandler) {
  DispatchRig rig;
  talvik::ImPacket packet;
  const std::string body = Push(2205, "");
  packet.cmd_id = 0x4224;
  packet.body = body;
  // Calls the switch directly, past the push handler, so neither announcement is recorded and the
  // error report stands alone in the list.
  talvik::DispatchRoomNotification(packet, talvik::ImContext{rig.notify, rig.sender});
  EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{"OnNotifyMessageError"}));
  EXPECT_EQ(rig.notify.Only("OnNotifyMessageError").texts, (std::vector<std::string>{"do not find notify handler"}));

  // The same type through the full path gets its announcements and ends as chat. It uses a rig of
  // its own so that the two slot lists do not mix.
  DispatchRig pushed;
  Deliver(pushed, 2205, "");
  EXPECT_EQ(pushed.notify.slots(), Announced("RecvMsg_RecvGroupMsg"));
}

// Four events with a repeated field, each sent without entries. The host then gets a null array
// pointer, so it must go by the count and leave the pointer alone when the count is 0.
TEST(GroupPushRoomEvents, ListsWithoutEntriesAreCountedZeroWithoutArray) {
  DispatchRig rig;
  Deliver(rig, 2006, Body<rs::notify_control_mic>("_uid: 11"));
  Deliver(rig, 2022, Body<rs::channel_broadcast>("_channel_id: 800"));
  Deliver(rig, 2002, Body<rs::supporting_team_list>("_ancher_uid: 5"));
  Deliver(rig, 2027, Body<rs::free_audio_response>("_result: 0 _channel_id: 800"));
  // The four pushes share one rig; each record is picked out by its slot name, so the order of
  // delivery does not matter here.
  EXPECT_EQ(+rig.notify.Only("OnNotifyControlMic").As<ControlMicNotify_s>().mic_users_count, 0u);
  EXPECT_EQ(+rig.notify.Only("OnNotifyControlMic").As<ControlMicNotify_s>().mic_users, nullptr);
  EXPECT_EQ(+rig.notify.Only("OnNotifySetBroadcast").As<SetBroadcastNotify_s>().channel_manage_level, nullptr);
  EXPECT_EQ(+rig.notify.Only("OnNotifySupportingTeam").As<SupportingTeamNotify_s>().supporting_team_list, nullptr);
  EXPECT_EQ(+rig.notify.Only("OnNotifyVoiceUserChanged").As<VoiceUserChangedNotify_s>().user_ids, nullptr);
}

// Texts passed by pointer behave unlike lists: an absent text still gives a pointer to an empty
// string, so the host can read it without a null test.
TEST(GroupPushRoomEvents, EmptyTextPointsAtAnEmptyString) {
  DispatchRig rig;
  Deliver(rig, 2005, Body<rs::channel_master_info>("_channel_id: 800"));
  const auto& r = rig.notify.Only("OnNotifySetChannelInfo").As<SetChannelInfoNotify_s>();
  ASSERT_NE(+r.channel_set_msg, nullptr);
  EXPECT_STREQ(r.channel_set_msg, "");
  EXPECT_EQ(+r.channel_set_msg_len, 0u);
}

// Nothing in this event is required, so an empty body decodes, and the record holds the push
// header plus defaults: 0 for numbers and an empty string for texts.
TEST(GroupPushRoomEvents, LinkMicEventWithNoFieldsIsDelivered) {
  DispatchRig rig;
  Deliver(rig, 2203, "");
  const RecordedCall& call = rig.notify.Only("onLinkUserNotify");
  ExpectPushHeader(call);
  EXPECT_EQ(+call.As<LinkUserNotify>().userId, 0u);
  EXPECT_STREQ(call.As<LinkUserNotify>().user_calias, "");
}

TEST(GroupPushRoomEvents, SameUserBodyMakesTheSameRecordForBothCallbacks) {
  const std::string body = Body<rs::user_info>("_uid: 11 _calias: 'Al' _vyid: 12");
  DispatchRig rig;
  Deliver(rig, 2000, body);
  Deliver(rig, 2017, body);
  // Compares the raw bytes of both records, so the space a short text leaves in its field must
  // match too, not just the visible values. The push header is part of the comparison and is equal
  // because Push fills it from constants.
  EXPECT_EQ(rig.notify.Only("OnNotifyUserOnline").record, rig.notify.Only("OnNotifySetUserInfo").record);
}

// A few bytes on the wire per queue entry of 864 bytes: beyond the budget of one callback.
TEST(GroupPushRoomEvents, EventBeyondTheMemoryBudgetIsReported) {
  // Built through the generated class and not from text, since the number of entries depends on
  // the budget constant.
  rs::notify_control_mic event;
  event.set__uid(11);
  // Smallest count whose entries exceed the budget. With a budget of 8640 bytes, for example, 8640
  // / 864 = 10 entries would just fit, and one more makes 9504. The division rounds down, so
  // adding one is enough for other budgets too.
  const size_t over = talvik::kMaxCallbackBytes / sizeof(QueueMicUser_s) + 1;
  for (size_t i = 0; i < over; ++i) event.add__mic_users()->set__uid(1);
  DispatchRig rig;
  Deliver(rig, 2006, event.SerializeAsString());
  EXPECT_EQ(rig.notify.slots(), Announced("OnNotifyMessageError"));
  // Running over the budget is reported in the same words as a decoding failure, so the host
  // cannot tell the two apart by the text.
  EXPECT_EQ(rig.notify.Only("OnNotifyMessageError").texts, (std::vector<std::string>{"can not parse notify message"}));
}

// ---------------------------------------------------------------------------------------------
// Group events, member states and pushed texts.

std::vector<EventCase> GroupEventCases() {
  // Here the push supplies the group, and for some events the sender, through ordinary record
  // fields, and the payload gives the rest. Rows 1001 and 1002 have no payload, while 3001 and
  // 3002 carry plain text instead of a serialized message.
  return {
      {1001, "", "RecvMsg_JoinGroupNotify",
       [](const RecordedCall& call) {
         // Types 1001 and 1002 share one struct, filled from the push alone: user_id is the sender
         // of the push.
         EXPECT_EQ(+call.As<GroupMemberEvent_s>().group_id, kGroup);
         EXPECT_EQ(+call.As<GroupMemberEvent_s>().user_id, kSender);
       }},
      {1002, "", "RecvMsg_QuitGroupNotify",
       [](const RecordedCall& call) {
         EXPECT_EQ(+call.As<GroupMemberEvent_s>().group_id, kGroup);
         EXPECT_EQ(+call.As<GroupMemberEvent_s>().user_id, kSender);
       }},
      {1003, Body<ums::NotifyKickoutGroupUserRequest>("admin_user_id: 4 group_user_id: 21"),
       "RecvMsg_KickoutGroupMemberNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<KickoutGroupMemberNotify_s>();
         EXPECT_EQ(+r.group_id, kGroup);
         // The payload names both users, 21 and 4, so the sender 7 must not turn up in either
         // field.
         EXPECT_EQ(+r.group_user_id, 21u);
         EXPECT_EQ(+r.admin_user_id, 4u);
       }},
      {1004, Body<ums::NotifySetGroupManagerRequest>("super_admin_user_id: 4 control_value: 65537 group_user_id: 21"),
       "RecvMsg_SetGroupManagerNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<SetGroupManagerNotify_s>();
         EXPECT_EQ(+r.group_id, kGroup);
         EXPECT_EQ(+r.group_user_id, 21u);
         EXPECT_EQ(+r.super_admin_user_id, 4u);
         // 65537 is 65536 + 1. Only the low part survives in the record, as a 16-bit field would
         // keep it, so the host reads 1.
         EXPECT_EQ(+r.control_value, 1);
       }},
      {1005, Body<ums::NotifyDeleteGroupRequest>("super_admin_user_id: 4"), "RecvMsg_DropGroupNotify",
       [](const RecordedCall& call) {
         EXPECT_EQ(+call.As<DropGroupNotify_s>().super_admin_user_id, 4u);
         EXPECT_EQ(+call.As<DropGroupNotify_s>().group_id, kGroup);
       }},
      {1006, Body<ums::NotifyUpdateGroupRemarkRequest>("admin_user_id: 4 remark: 'r' group_user_id: 21"),
       "RecvMsg_UpdateGroupUserRemarkNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<UpdateGroupUserRemarkNotify_s>();
         EXPECT_EQ(+r.admin_user_id, 4u);
         EXPECT_EQ(+r.group_user_id, 21u);
         EXPECT_EQ(+r.group_id, kGroup);
         EXPECT_STREQ(r.remark, "r");
       }},
      {1007,
       Body<ums::NotifyUpdateGroupInfoRequest>("group_name: 'Band' remark: 'r' type: 1 group_intro: 'i' "
                                               "group_notice: 'n' avatar: 'a' sub_type: 2 avatar_id: 3"),
       "RecvMsg_UpdateGroupInfoNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<UpdateGroupInfoNotify_s>();
         // The payload names no user, so user_id here is the sender of the push.
         EXPECT_EQ(+r.user_id, kSender);
         EXPECT_EQ(+r.group_id, kGroup);
         EXPECT_STREQ(r.group_name, "Band");
         EXPECT_STREQ(r.remark, "r");
         EXPECT_EQ(+r.type, 1u);
         EXPECT_STREQ(r.group_intro, "i");
         EXPECT_STREQ(r.group_notice, "n");
         EXPECT_STREQ(r.avatar, "a");
         EXPECT_EQ(+r.sub_type, 2u);
         EXPECT_EQ(+r.avatar_id, 3u);
       }},
      {1008, Body<ums::NotifyUpdateGroupOptionRequest>("verify_type: 65539 channel_id: 800"),
       "RecvMsg_UpdateGroupSettingNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<UpdateGroupSettingNotify_s>();
         EXPECT_EQ(+r.group_id, kGroup);
         EXPECT_EQ(+r.user_id, kSender);
         // Narrowed like control_value above: 65539 is 65536 + 3 and arrives as 3, while
         // channel_id keeps its 800.
         EXPECT_EQ(+r.verify_type, 3);
         EXPECT_EQ(+r.channel_id, 800u);
       }},
      {1009, Body<ums::NotifyUpdateGroupNoticeRequest>("notice: 'n'"), "RecvMsg_UpdateGroupNoticeNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<UpdateGroupNoticeNotify_s>();
         EXPECT_EQ(+r.user_id, kSender);
         EXPECT_EQ(+r.group_id, kGroup);
         EXPECT_STREQ(r.notice, "n");
       }},
      {1010,
       Body<ums::NotifyUpdateGroupCardRequest>(
           "admin_user_id: 4 group_user_id: 21 remark: 'r' nick_name: 'N' email: 'e' tel: 't'"),
       "RecvMsg_UpdateGroupCardNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<UpdateGroupCardNotify_s>();
         EXPECT_EQ(+r.group_user_id, 21u);
         EXPECT_EQ(+r.admin_user_id, 4u);
         EXPECT_EQ(+r.group_id, kGroup);
         EXPECT_STREQ(r.nick_name, "N");
         EXPECT_STREQ(r.tel, "t");
         EXPECT_STREQ(r.email, "e");
         EXPECT_STREQ(r.remark, "r");
       }},
      {3001, "12abc", "RecvMsg_GroupUserStateNotify",
       [](const RecordedCall& call) {
         const auto& r = call.As<GroupUserStateNotify_s>();
         EXPECT_EQ(+r.user_id, kSender);
         EXPECT_EQ(+r.group_id, kGroup);
         // The number ends at the first letter, so '12abc' gives 12.
         // MemberStateIsTheLeadingDecimalNumberWithinInt32 covers the finer cases.
         EXPECT_EQ(+r.state, 12);
       }},
      {3002, std::string(1100, 't'), "RecvMsg_GroupPushNotify",
       [](const RecordedCall& call) {
         EXPECT_EQ(+call.As<PushNotify_s>().user_id, kSender);
         // 1100 characters are cut to 1023, which with the terminator makes 1024 bytes.
         EXPECT_EQ(TextOf(call.As<PushNotify_s>().content), std::string(1023, 't'));
       }},
  };
}

TEST(GroupPushGroupEvents, EveryEventReachesItsCallback) {
  for (const EventCase& c : GroupEventCases()) {
    // Both commands carry the same kind of group message and must lead to the same handlers, so
    // each row runs once under each, with a rig of its own.
    for (const uint16_t cmd_id : {0x4224, 0x4411}) {
      SCOPED_TRACE(std::to_string(c.message_type) + " " + c.slot);
      DispatchRig rig;
      Deliver(rig, c.message_type, c.message, cmd_id);
      EXPECT_EQ(rig.notify.slots(), Announced(c.slot));
      EXPECT_TRUE(rig.sender.frames.empty()) << "group pushes are not acknowledged";
      const RecordedCall& call = rig.notify.Only(c.slot);
      // Guards check as the room test does. No push header is compared here, because the ids are
      // checked as fields of the individual records.
      if (!call.record.empty()) c.check(call);
    }
  }
}

// Group events fail more quietly than room events: the two announcements are made and then nothing
// follows, not even an error report.
TEST(GroupPushGroupEvents, EventWhosePayloadDoesNotDecodeIsDropped) {
  // 1001 and 1002 stay out of the range, as their rows expect delivery without a payload.
  for (uint32_t type = 1003; type <= 1010; ++type) {
    SCOPED_TRACE(type);
    DispatchRig rig;
    Deliver(rig, type, kMalformed);
    EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce, kPushed}));
  }
}

TEST(GroupPushGroupEvents, MemberStateIsTheLeadingDecimalNumberWithinInt32) {
  struct Case {
    // Passed on as raw bytes, so a NUL inside counts as one of them. The last case gives its
    // length, 3, for that reason, and the number ends at the NUL: 3, not 39.
    std::string text;
    int32_t state;
  };
  // The rule is a leading integer parse: skip white space, take one optional sign, then digits up
  // to the first other character. Without a digit at that point the state is 0, so '- 5' gives 0.
  // Values out of range stick to the nearest limit: 2147483648 becomes 2147483647. The long row of
  // nines exceeds 64 bits too, so simply adding up digits in a 64-bit integer would overflow
  // before the result could be limited.
  const Case cases[] = {
      {"12abc", 12},
      {"abc", 0},
      {"", 0},
      {" \t\n-42x", -42},
      {"+7", 7},
      {"- 5", 0},
      {"2147483647", std::numeric_limits<int32_t>::max()},
      {"2147483648", std::numeric_limits<int32_t>::max()},
      {"99999999999999999999999", std::numeric_limits<int32_t>::max()},
      {"-2147483648", std::numeric_limits<int32_t>::min()},
      {"-99999999999", std::numeric_limits<int32_t>::min()},
      {std::string("3\0"
                   "9",
                   3),
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    DispatchRig rig;
    Deliver(rig, 3001, c.text);
    EXPECT_EQ(+rig.notify.Only("RecvMsg_GroupUserStateNotify").As<GroupUserStateNotify_s>().state, c.state);
  }
}

TEST(GroupPushGroupEvents, PushedTextIsLogged) {
  // The capture is set up before the rig and the push, so it is in place when the handler logs.
  vytest::LogCapture log;
  DispatchRig rig;
  Deliver(rig, 3002, "news");
  // Exactly one match is required: a handler that logged the command twice would fail as well.
  EXPECT_EQ(log.Count(" CMD_PUSH_NOTIFY"), 1u);
  EXPECT_STREQ(rig.notify.Only("RecvMsg_GroupPushNotify").As<PushNotify_s>().content, "news");
}

// ---------------------------------------------------------------------------------------------
// Group chat and the push itself.

TEST(GroupPush, EveryPushIsAnnouncedFirst) {
  for (const uint16_t cmd_id : {0x4224, 0x4411}) {
    DispatchRig rig;
    // Type 0 has no handler of its own, so the push notice is examined here with an ordinary chat
    // behind it.
    Deliver(rig, 0, "hi", cmd_id);
    // Asserted before indexing: announcement, push notice and chat make three calls, and the
    // notice is entry 1.
    ASSERT_EQ(rig.notify.calls().size(), 3u);
    const RecordedCall& pushed = rig.notify.calls()[1];
    EXPECT_EQ(pushed.slot, kPushed);
    // The notice carries the command id, so the host can tell 0x4224 from 0x4411 although both are
    // handled alike.
    EXPECT_EQ(pushed.values, (std::vector<int64_t>{cmd_id}));
    EXPECT_EQ(pushed.texts, (std::vector<std::string>{"group notify message received"}));
  }
}

TEST(GroupPush, GroupMessageThatDoesNotDecodeEndsAfterTheAnnouncement) {
  DispatchRig rig;
  // Two ways to fail at the outer level: malformed bytes, and a body with nothing but
  // from_user_id, which lacks required fields. Without a decoded push no handler is picked, and no
  // error is reported either.
  rig.Receive(0x4224, kModeOneWay, 0, 1, kMalformed);
  rig.Receive(0x4411, kModeOneWay, 0, 2, Body<vy_mts::DownlinkGroupMessageRequest>("from_user_id: 7"));
  EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce, kPushed, kAnnounce, kPushed}));
}

// Type 17 is neither handled nor taken for chat, while other low numbers such as 1 and 100 do
// reach the chat callback.
TEST(GroupPush, TypeSeventeenEndsAfterTheAnnouncement) {
  DispatchRig rig;
  Deliver(rig, 17, "anything");
  EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce, kPushed}));
}

TEST(GroupPush, TypesOfNoOtherHandlerAreGroupChat) {
  // Includes numbers at the edges of the handled ranges: 1000 and 1011 enclose 1001 to 1010, 2046
  // and 2096 lie in the gap before 2097, 3000 and 3003 enclose the two text types, and 4000 and
  // 4003 the red packets. 2015 is not in the list because it ends in an error report.
  for (const uint32_t type : {0u,    1u,    100u,  1000u, 1011u, 2023u, 2025u, 2046u, 2050u, 2096u,
                              2101u, 2200u, 2205u, 2208u, 3000u, 3003u, 4000u, 4003u, 5001u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(type);
    DispatchRig rig;
    // The explicit length keeps the text whole: 2 + 1 + 5 = 8 bytes including the NUL, where a
    // plain literal would stop after 'hi'.
    Deliver(rig, type, std::string("hi\0there", 8));
    EXPECT_EQ(rig.notify.slots(), Announced("RecvMsg_RecvGroupMsg"));
    const auto& r = rig.notify.Only("RecvMsg_RecvGroupMsg").As<GroupChatMessage_s>();
    EXPECT_EQ(+r.group_id, kGroup);
    EXPECT_EQ(+r.from_user_id, kSender);
    // COMPERE_GROUP_TYPE, set by Push, arrives as its number 1.
    EXPECT_EQ(+r.group_type, 1u);
    EXPECT_EQ(+r.message_pts, kPts);
    EXPECT_EQ(+r.message_type, type);
    // The length counts all eight bytes while a string read ends at the NUL, so a host that wants
    // the whole text must go by message_len.
    EXPECT_EQ(+r.message_len, 8u);
    EXPECT_STREQ(r.message, "hi");
  }
}

// Chat texts are bytes: one in another code page or not UTF-8 at all reaches the host whole.
TEST(GroupPush, ChatTextReachesTheHostByteForByteInAnyEncoding) {
  for (const std::string text : {"\xC4\xE3\xBA\xC3", "\xFF\xFE\x80", "\xE4\xBD\xA0\xE5\xA5\xBD"}) {
    SCOPED_TRACE(wiretest::toHex(text));
    DispatchRig rig;
    // Written by hand, as a peer would, not by the schema's own classes.
    const std::string body = wiretest::fromHex("08 07 12 05 08 84 07 10 01 1A") + static_cast<char>(text.size()) +
                             text + wiretest::fromHex("20 03");
    // The body written above holds sender 7, the group as a nested message of 5 bytes, the text
    // and message_pts 3. The group number 84 07 is a varint: 4 + 7 * 128 = 900. The text length is
    // cast to a single byte, which is a complete length prefix only up to 127; these texts have at
    // most 6 bytes. No message type is written, and the push still ends as chat.
    rig.Receive(0x4224, kModeOneWay, 0, 1, body);
    EXPECT_EQ(rig.notify.slots(), Announced("RecvMsg_RecvGroupMsg"));
    const auto& r = rig.notify.Only("RecvMsg_RecvGroupMsg").As<GroupChatMessage_s>();
    EXPECT_EQ(+r.group_id, kGroup);
    EXPECT_EQ(+r.message_len, text.size());
    // Reads to the first NUL, which is enough because these texts contain none; their full length
    // was compared just before.
    EXPECT_EQ(std::string(r.message), text);
  }
}

// The chat record is kept from one chat to the next on a thread: a later, shorter text still
// arrives zero-filled behind it, and a chat the host dispatches from within its callback gets a
// record of its own, leaving the one the host is reading whole.
TEST(GroupPush, ChatRecordsStayWholeAndZeroFilledAcrossNestedAndLaterChats) {
  // What the host saw in one record. It has to be a copy, since the record may be used again for
  // the next chat once the callback has returned.
  struct Seen {
    std::string text;
    bool zero_behind = false;
  };
  // Plays host and network at once: it receives the chat callback, takes the frames and owns the
  // dispatcher that calls it. That lets it dispatch a second chat from within the first callback,
  // on the same thread.
  class NestingHost final : public IKorvoCallBackNotify, public talvik::FrameSender {
   public:
    void RecvMsg_RecvGroupMsg(const char* record) override {
      const auto& chat = *reinterpret_cast<const GroupChatMessage_s*>(record);
      // Recorded before the nested push, so that seen keeps the order of delivery and the size
      // test below already counts this call.
      seen.push_back(Look(chat));
      // True in the first callback only. The nested one arrives as the second entry and dispatches
      // nothing further, which ends the recursion.
      if (seen.size() == 1) {
        Push(dispatcher, "nested");
        // Reads through the same reference as before the nested chat. If both chats shared one
        // record, the text found here would be 'nested'.
        outer_after_nested = Look(chat);
      }
    }
    // The frame is dropped and its cseq handed back; the chats of this test need nothing from the
    // network side.
    uint32_t Send(talvik::FrameRoute, uint16_t, const std::string&, uint8_t, uint32_t cseq) override { return cseq; }

    static Seen Look(const GroupChatMessage_s& chat) {
      // Bounded by the field size, so a text without terminator cannot lead the search past the
      // array.
      const size_t length = strnlen(chat.message, sizeof chat.message);
      bool zero = true;
      // Starts at the terminator and walks the rest of the field, so a single byte left over from
      // an earlier, longer text makes zero false.
      for (size_t i = length; i < sizeof chat.message; ++i) zero = zero && chat.message[i] == '\0';
      return {std::string(chat.message, length), zero};
    }
    // Static and given the dispatcher, so the callback and the test body send their chats in the
    // same way.
    static void Push(ImCallback& to, const std::string& text) {
      // The leading :: is needed: inside the class the name Push means this member and hides the
      // free function that builds the body. Type 0 makes it a chat.
      const std::string body = ::Push(0, text);
      talvik::ImPacket packet;
      packet.cmd_id = 0x4224;
      packet.mode = kModeOneWay;
      packet.body = body;
      to.Dispatch(packet);
    }

    // Takes this object twice, as the callback target and as the frame sender.
    ImCallback dispatcher{*this, *this};
    std::vector<Seen> seen;
    // Second look at the first record, taken after the nested chat has come and gone.
    Seen outer_after_nested;
  };
  NestingHost host;
  NestingHost::Push(host.dispatcher, "a long first message");
  // With 5 characters against 20 in the first text, this one would leave the tail of the longer
  // text behind its terminator if the kept record were not cleared.
  NestingHost::Push(host.dispatcher, "short");
  // Three callbacks from two pushes, since the first push brings the nested chat with it. Asserted
  // because the loop below indexes the entries.
  ASSERT_EQ(host.seen.size(), 3u);
  const char* expected[] = {"a long first message", "nested", "short"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(host.seen[i].text, expected[i]);
    EXPECT_TRUE(host.seen[i].zero_behind) << expected[i];
  }
  EXPECT_EQ(host.outer_after_nested.text, "a long first message");
  EXPECT_TRUE(host.outer_after_nested.zero_behind);
}

// ---------------------------------------------------------------------------------------------
// Red packets.

const std::string kPackUser =
    "user_id: 11 user_vy: 12 nickname: 'N' avatar_id: 'a' gender: 1 cute_vy: 13 noble_level: 2 vip_level: 3 "
    "amusement_level: 7";

TEST(GroupPushRedPackets, SentRedPacketReachesItsCallback) {
  DispatchRig rig;
  Deliver(rig, 4001,
          Body<rps::SendRedPackNotify>("red_pack { sender { " + kPackUser +
                                       " } pack_id: 'P1' send_time: 100 "
                                       "wishing: '" +
                                       std::string(300, 'w') +
                                       "' status: 1 } total_money: 12.5 "
                                       "receiver_type: 2 receivers_info: '" +
                                       std::string(1000, 'r') + "'"));
  EXPECT_EQ(rig.notify.slots(), Announced("OnSendRedPackNotify"));
  EXPECT_TRUE(rig.sender.frames.empty());
  const auto& r = rig.notify.Only("OnSendRedPackNotify").As<SendRedPackNotify_t>();
  // These three fields hold the same values as PushHeader does for room records, here read as
  // named members of the record itself.
  EXPECT_EQ(+r.group_id, kGroup);
  EXPECT_EQ(+r.from_user_id, kSender);
  EXPECT_EQ(+r.message_pts, kPts);
  // The nesting of the message is kept: the sender sits inside red_pack and is not flattened as
  // the flower task is.
  const PackUser_t& sender = r.red_pack.sender;
  EXPECT_EQ(+sender.user_id, 11u);
  EXPECT_EQ(+sender.user_vy, 12u);
  EXPECT_STREQ(sender.nickname, "N");
  EXPECT_STREQ(sender.avatar_id, "a");
  EXPECT_EQ(+sender.gender, 1u);
  EXPECT_EQ(+sender.cute_vy, 13u);
  EXPECT_EQ(+sender.noble_level, 2u);
  EXPECT_EQ(+sender.vip_level, 3u);
  EXPECT_EQ(+sender.amusement_level, 7u);
  EXPECT_STREQ(r.red_pack.pack_id, "P1");
  EXPECT_EQ(+r.red_pack.send_time, 100u);
  // 300 characters are cut to 255, which with the terminator makes 256 bytes.
  EXPECT_EQ(TextOf(r.red_pack.wishing), std::string(255, 'w'));
  EXPECT_EQ(+r.red_pack.status, 1u);
  // Not set in the body, so it arrives as 0.
  EXPECT_EQ(+r.is_notify_all_channel, 0);
  // 12.5 is exact in binary, so plain equality works for this fractional amount, as it does for
  // 1.25 in the next test.
  EXPECT_EQ(+r.total_money, 12.5);
  EXPECT_EQ(+r.receiver_type, 2u);
  // Unlike wishing, this text is not cut at 255: all 1000 characters arrive, together with their
  // length.
  EXPECT_EQ(+r.receivers_info_len, 1000u);
  EXPECT_EQ(TextOf(r.receivers_info), std::string(1000, 'r'));
}

TEST(GroupPushRedPackets, OpenedRedPacketCarriesItsFortunesInOrder) {
  std::string fortunes;
  // Gives the entries user ids 21, 22 and 23 and marks only the middle one as best, so both their
  // order and their flags can be recognised afterwards.
  for (int i = 0; i < 3; ++i) {
    fortunes += "best_fortunes { receiver { user_id: " + std::to_string(21 + i) +
                " } receive_time: 5 money: 1.25 best_flag: " + (i == 1 ? "true" : "false") + " } ";
  }
  DispatchRig rig;
  Deliver(rig, 4002, Body<rps::OpenRedPackNotify>("sender { " + kPackUser + " } " + fortunes));
  EXPECT_EQ(rig.notify.slots(), Announced("OnOpenRedPackNotify"));
  const auto& r = rig.notify.Only("OnOpenRedPackNotify").As<OpenRedPackNotify_t>();
  EXPECT_EQ(+r.group_id, kGroup);
  EXPECT_EQ(+r.message_pts, kPts);
  // In this record the sender is a direct member, with no red_pack around it. The first and last
  // fields of kPackUser are sampled.
  EXPECT_EQ(+r.sender.user_id, 11u);
  EXPECT_EQ(+r.sender.amusement_level, 7u);
  // Keeps the loop below inside the array if an entry was lost.
  ASSERT_EQ(+r.best_fortunes_count, 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    // 21 + i ties each entry to its place on the wire; a reversed list would give 23 first.
    EXPECT_EQ(+r.best_fortunes[i].receiver.user_id, 21u + i);
    EXPECT_EQ(+r.best_fortunes[i].receive_time, 5u);
    EXPECT_EQ(+r.best_fortunes[i].money, 1.25);
    EXPECT_EQ(+r.best_fortunes[i].best_flag, i == 1 ? 1 : 0);
  }
}

TEST(GroupPushRedPackets, OpenedRedPacketWithoutFortunesPointsAtNoElement) {
  DispatchRig rig;
  Deliver(rig, 4002, Body<rps::OpenRedPackNotify>("sender { " + kPackUser + " }"));
  const RecordedCall& call = rig.notify.Only("OnOpenRedPackNotify");
  // The sender alone makes a complete message, as the fortunes are repeated and may be missing.
  // The count of 0 tells the host that there is no array to read.
  EXPECT_EQ(+call.As<OpenRedPackNotify_t>().best_fortunes_count, 0u);
  EXPECT_EQ(call.lists.size(), 1u) << "the fortunes pointer was null";
}

TEST(GroupPushRedPackets, RedPacketThatDoesNotDecodeIsDroppedSilently) {
  struct Case {
    uint32_t type;
    std::string message;
  };
  // Each type fails once on malformed bytes and once on a readable body that lacks a required
  // part. Unlike the room events, neither way leads to an error report, so the host sees only the
  // two announcements.
  const Case cases[] = {
      {4001, kMalformed},
      {4002, kMalformed},
      {4002, Body<rps::OpenRedPackNotify>("best_fortunes { receive_time: 5 }")},  // no sender
      {4001, Body<rps::SendRedPackNotify>("total_money: 1")},                     // no packet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    DispatchRig rig;
    Deliver(rig, c.type, c.message);
    EXPECT_EQ(rig.notify.slots(), (std::vector<std::string>{kAnnounce, kPushed}));
  }
}

}  // namespace
