// Room, link-mic and red-packet requests: each record goes out as its message under its command,
// with every field the record carries present (also 0 or empty) and nothing else; a value the
// server does not accept, a missing list, a null record, send nothing and return 0.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "recording_sender.h"
#include "request_case.h"
#include "show/room_requests.h"

namespace {

using talvik::FrameSender;
using talvik::SendImRequest;
namespace requests = talvik::room_requests;
namespace rs = roomserver;
namespace rp = rpsProtocol;
using vytest::Put;
using vytest::RequestCase;
using vytest::SendFn;
using vytest::Sending;

// The fill callback sets nothing, so the request is built from the record as Sending hands it
// over. Cases built this way expect fields such as _uid: 0, which means they count on that record
// starting out zeroed, with null pointers and empty texts. They also show that a zero is sent as a
// present field and not dropped.
template <typename Record, typename Built>
SendFn SendingZeros(const talvik::ImRequest<Record, Built>& request) {
  return Sending(request, [](Record&) {});
}

// Calls SendImRequest directly, because Sending always works on an existing record and so cannot
// produce a null one. The returned function keeps a reference to the request and not a copy, so
// the request must outlive it. The namespace-level constants passed below do; a temporary would
// dangle by the time the function is called.
template <typename Record, typename Built>
SendFn SendingNull(const talvik::ImRequest<Record, Built>& request) {
  return [&request](FrameSender& sender) { return SendImRequest(sender, request, nullptr); };
}

// Fills _calias in the user record and is also joined into the expected text by UserInfoText, so
// both sides change together. Losing even the last of the 63 characters on the way out would make
// them differ.
const std::string k63 = std::string(63, 'n');
// As unsigned this prints as 4294967295. The cases that put it in a field notice a signed detour
// at once: read as a signed 32-bit number it would be -1, and sign-extended to 64 bits it would
// print as 18446744073709551615.
constexpr uint32_t kAllBits = std::numeric_limits<uint32_t>::max();
// Holds one level twice with an unaccepted one between. Sent with a count of 3, it must come out
// as 3, 3: the 9 is skipped, the scan goes on past it, and the second 3 is not merged into the
// first. The records store only a pointer to the list, so it needs static storage.
const int32_t kLevels393[] = {3, 9, 3};
// Both values lie just outside the accepted levels, 9 above the top value 8 and -1 below the
// bottom value 0. After skipping them nothing is left, which is a refusal and not a broadcast with
// an empty level list.
const int32_t kUnknownLevels[] = {9, -1};
// Deliberately in descending order, so that sorting the ids before sending them would show in the
// expected text.
const uint32_t kGiftIds[] = {70, 12};

// A user record with every enumeration at the given values and a few other fields set.
SendFn SendingUserInfo(int32_t gender, int32_t platform, int32_t noble, int32_t manage, int32_t anchor) {
  // Captures by value, since the lambda runs only when the returned function is called, after this
  // function's parameters are gone. A capture by reference would read dead variables.
  return Sending(requests::kSetUserInfo, [=](SetUserInfoRequest_s& r) {
    r.uid = 7;
    Put(r.calias, k63);
    r.gender = gender;
    r.platform_type = platform;
    r.noble_level = noble;
    r.channel_manage_level = manage;
    r.anchor_type = anchor;
    // The VIP level has no upper bound to test, unlike the five parameters, so it is fixed at the
    // largest 32-bit value. UserInfoText has the matching 4294967295 written out, and the two must
    // be changed together.
    r.vip_level = kAllBits;
    r.vyid = 900;
  });
}

// Builds the expected text for a record from SendingUserInfo. The parameters come in the same
// order in both functions, and a case must pass the same five numbers to each. Fields that
// SendingUserInfo leaves alone still appear here as '' or 0, because an unset value in the record
// is sent as a present field. The order follows the message's text form, not the order of the
// assignments.
std::string UserInfoText(int32_t gender, int32_t platform, int32_t noble, int32_t manage, int32_t anchor) {
  return "_uid: 7 _header_pic_id: '' _car_id: '' _grow_value: '' _gender: " + std::to_string(gender) +
         " _platform_type: " + std::to_string(platform) + " _vip_level: 4294967295 _anchor_level: 0" +
         " _noble_level: " + std::to_string(noble) + " _channel_manage_level: " + std::to_string(manage) +
         " _anchor_type: " + std::to_string(anchor) + " _calias: '" + k63 +
         "' _rear_light_icon: '' _cidiograph: '' _channel_id: 0 _government_level: 0 _vyid: 900 _car_type_id: 0";
}

// Each entry holds a name, the function that sends, the command number, the default instance that
// identifies the message type, and the text expected for the sent message. The expected text must
// list the unset fields too, and must leave out whatever the request does not send. Where a range
// is enforced, the entries sit on its accepted ends, and RefusedCases holds the values one step
// beyond.
std::vector<RequestCase> SentCases() {
  return {
      // Channels, users and channel management.
      {"EnterChannel at the lowest platform",
       Sending(requests::kEnterChannel,
               [](EnterChannelRequest_s& r) {
                 r.channel_id = 5;
                 r.uid = 7;
                 // The lowest accepted platform. The next entry uses the highest, 7, while 0 and 8
                 // are refused. The expected text shows the enumerator's name and not the number,
                 // so it also pins which name belongs to 1.
                 r.cmd = 1;
                 // All eight bytes differ, so a value cut to 32 bits or with its halves swapped
                 // cannot pass for the right one. In decimal it is 1234605616436508552, as in the
                 // expected text.
                 r.vyid = 0x1122334455667788ull;
               }),
       0x3008, rs::enter_info::default_instance(),
       "_uid: 7 _channel_id: 5 _cmd: platform_web _vyid: 1234605616436508552"},
      {"EnterChannel at the highest platform",
       Sending(requests::kEnterChannel, [](EnterChannelRequest_s& r) { r.cmd = 7; }), 0x3008,
       rs::enter_info::default_instance(), "_uid: 0 _channel_id: 0 _cmd: platform_mac _vyid: 0"},
      {"SetChannelInfo sends exactly its bytes, zeros included",
       Sending(requests::kSetChannelInfo,
               [](SetChannelInfoRequest_s& r) {
                 r.channel_id = 5;
                 // The zero bytes inside make the explicit length matter: treating this as a C
                 // string would stop after the first character and send only "a". Each \0 is
                 // followed by a letter on purpose, since an octal digit there would become part
                 // of the escape. The expected text is a raw string, so its \000 reaches the text
                 // form as an escape and is not turned into a byte by the C++ compiler.
                 r.channel_set_msg = "a\0b\0c";
                 // Counts a, zero, b, zero, c and leaves out the literal's own terminator; 6 would
                 // send an extra zero byte. With length 0 and no pointer the request still goes
                 // out with an empty text, as the next entry shows, but a length of 5 without a
                 // pointer is refused.
                 r.channel_set_msg_len = 5;
               }),
       0x3001, rs::channel_master_info::default_instance(), R"(_channel_id: 5 _channel_set_msg: "a\000b\000c")"},
      {"SetChannelInfo with no bytes sends a present, empty text",
       Sending(requests::kSetChannelInfo, [](SetChannelInfoRequest_s& r) { r.channel_id = 5; }), 0x3001,
       rs::channel_master_info::default_instance(), "_channel_id: 5 _channel_set_msg: ''"},
      {"SetUserInfo at the lower bounds", SendingUserInfo(0, 1, 0, 0, 0), 0x3002, rs::user_info::default_instance(),
       UserInfoText(0, 1, 0, 0, 0)},
      {"SetUserInfo at the upper bounds", SendingUserInfo(1, 7, 7, 6, 3), 0x3002, rs::user_info::default_instance(),
       UserInfoText(1, 7, 7, 6, 3)},
      {"SetChannelBlackList widens set_opt",
       Sending(requests::kSetChannelBlackList,
               [](SetChannelBlackListRequest_s& r) {
                 // The ids run from 1 to 5 with no repeats, so if two of them were swapped between
                 // the user, the channel and the listed user, the text would no longer match.
                 r.uid = 1;
                 Put(r.calias, "op");
                 r.vyid = 2;
                 r.channel_id = 3;
                 r.hacker_u = 4;
                 Put(r.hacker_calias, "bad");
                 r.hacker_vyid = 5;
                 // Must arrive as 4294967295. The message field is wider than the record's, so the
                 // value has to be extended as unsigned.
                 r.set_opt = kAllBits;
                 Put(r.why, "spam");
               }),
       0x3004, rs::hacker_user::default_instance(),
       "_uid: 1 _calias: 'op' _vyid: 2 _channel_id: 3 _hacker_u: 4 _hacker_calias: 'bad' _hacker_vyid: 5 "
       "_set_opt: 4294967295 _why: 'spam'"},
      {"SetAmusementTaskFlower leaves the unfilled fields out",
       Sending(requests::kSetAmusementTaskFlower,
               [](SetAmusementTaskFlowerRequest_s& r) {
                 // Neither the two names nor the two _vyid values are set, yet the text expects
                 // them as '' and 0. Dropping a field because its value is zero would fail here.
                 r.channel_id = 5;
                 r.uid = 7;
                 r.operator_uid = 8;
                 r.flower_count = 3;
                 r.flower_type = 1;
                 r.time = 99;
               }),
       0x3007, rs::amusement_task_flower::default_instance(),
       "_channel_id: 5 _uid: 7 _calias: '' _vyid: 0 _operator_uid: 8 _operator_calias: '' _operator_vyid: 0 "
       "_flower_count: 3 _flower_type: 1 _time: 99"},
      {"GetChannelManager",
       Sending(requests::kGetChannelManager, [](GetChannelManagerRequest_s& r) { r.channel_id = 5; }), 0x3101,
       rs::channel_manage_req::default_instance(), "_channel_id: 5"},
      {"SetChannelNotice",
       Sending(requests::kSetChannelNotice,
               [](SetChannelNoticeRequest_s& r) {
                 // The member is spelled channel_noitce, and so is the message field in the
                 // expected text. Both spellings are part of the interface and have to stay as
                 // they are for this to compile and match.
                 r.uid = 7;
                 r.channel_id = 5;
                 Put(r.channel_noitce, "welcome");
               }),
       0x3009, rs::channel_base_info::default_instance(), "_uid: 7 _channel_id: 5 _channel_noitce: 'welcome'"},
      {"GetUserBlackList pages with 64-bit fields",
       Sending(requests::kGetUserBlackList,
               [](GetUserBlackListRequest_s& r) {
                 r.uid = 7;
                 // Equals 1099511627776, and its low 32 bits are all zero. If the index passed
                 // through a 32-bit variable it would arrive as 0, not as some other large number.
                 r.index = 1ull << 40;
                 r.singlepack_count = 200;
               }),
       0x300A, rs::cmd_req::default_instance(), "_uid: 7 _index: 1099511627776 _singlepack_count: 200"},
      {"SetLiveNotifyMe",
       Sending(requests::kSetLiveNotifyMe,
               [](SetLiveNotifyMeRequest_s& r) {
                 r.uid = 7;
                 r.channel_id = 5;
                 r.ancher_uid = 8;
                 r.check_opt = 1;
               }),
       0x300E, rs::live_notify_me::default_instance(), "_uid: 7 _channel_id: 5 _ancher_uid: 8 _check_opt: 1"},
      {"ExitChannel at the lowest close type",
       Sending(requests::kExitChannel,
               [](ExitChannelRequest_s& r) {
                 // The close type is left at 0, which is an accepted value and is sent as
                 // close_default. The next entry covers the top value 6; -1 and 7 are refused.
                 r.operator_uid = 7;
                 Put(r.operator_nick_name, "me");
                 r.channel_id = 5;
               }),
       0x3108, rs::user_close::default_instance(),
       "_operator_uid: 7 _operator_nick_name: 'me' _operator_vyid: 0 _channel_id: 5 _by_operator_uid: 0 "
       "_by_operator_nick_name: '' _by_operator_vyid: 0 _close_type_: close_default"},
      {"ExitChannel at the highest close type",
       Sending(requests::kExitChannel, [](ExitChannelRequest_s& r) { r.close_type_ = 6; }), 0x3108,
       rs::user_close::default_instance(),
       "_operator_uid: 0 _operator_nick_name: '' _operator_vyid: 0 _channel_id: 0 _by_operator_uid: 0 "
       "_by_operator_nick_name: '' _by_operator_vyid: 0 _close_type_: close_system_other_kick"},
      {"GetChannelInfo", Sending(requests::kGetChannelInfo, [](GetChannelInfoRequest_s& r) { r.channel_id = 5; }),
       0x3103, rs::channel_master_req::default_instance(), "_channel_id: 5"},
      {"GetChannelBlackList",
       Sending(requests::kGetChannelBlackList,
               [](GetChannelBlackListRequest_s& r) {
                 r.uid = 7;
                 r.channel_id = 5;
                 r.index = 200;
                 r.singlepack_count = 200;
               }),
       0x3104, rs::cmd_req::default_instance(), "_uid: 7 _channel_id: 5 _index: 200 _singlepack_count: 200"},
      {"GetAmusementTask", Sending(requests::kGetAmusementTask, [](GetAmusementTaskRequest_s& r) { r.uid = 7; }),
       0x3107, rs::cmd_req::default_instance(), "_uid: 7"},
      {"GetChannelNotice",
       Sending(requests::kGetChannelNotice,
               [](GetChannelNoticeRequest_s& r) {
                 r.uid = 7;
                 r.channel_id = 5;
               }),
       0x3109, rs::cmd_req::default_instance(), "_uid: 7 _channel_id: 5"},
      {"GetMicStateInfo sends the channel alone",
       Sending(requests::kGetMicStateInfo,
               [](GetMicStateInfoRequest_s& r) {
                 // Set only to prove that it is not sent. The message for this command carries the
                 // channel alone, so a 7 anywhere in the output would be a failure.
                 r.uid = 7;
                 r.channel_id = 5;
               }),
       0x310C, rs::cmd_req_by_channel::default_instance(), "_channel_id: 5"},
      {"GetGift", Sending(requests::kGetGift, [](GetGiftRequest_s& r) { r.uid = 7; }), 0x310D,
       rs::cmd_req::default_instance(), "_uid: 7"},
      {"GetSupportTeams",
       Sending(requests::kGetSupportTeams,
               [](GetSupportTeamsRequest_s& r) {
                 // All three ids differ, which pins _uid and _uid2 to the right members. The
                 // following entries for GetIntimate and GetAnchorInfo use the same message with
                 // zeros and expect all three fields to be present as well.
                 r.uid = 7;
                 r.channel_id = 5;
                 r.uid2 = 8;
               }),
       0x3110, rs::cmd_req::default_instance(), "_uid: 7 _channel_id: 5 _uid2: 8"},
      {"GetIntimate", SendingZeros(requests::kGetIntimate), 0x311F, rs::cmd_req::default_instance(),
       "_uid: 0 _channel_id: 0 _uid2: 0"},
      {"GetAnchorInfo", SendingZeros(requests::kGetAnchorInfo), 0x3112, rs::cmd_req::default_instance(),
       "_uid: 0 _channel_id: 0 _uid2: 0"},
      {"GetUserInfo2", SendingZeros(requests::kGetUserInfo2), 0x3102, rs::cmd_req::default_instance(),
       "_uid: 0 _channel_id: 0"},
      {"SetChannelManageUserInfo at the owner's level, reserved fields unread",
       Sending(requests::kSetChannelManageUserInfo,
               [](SetChannelManageUserInfoRequest_s& r) {
                 r.operator_uid = 1;
                 r.uid = 2;
                 r.channel_id = 3;
                 // The three reserved members get values other than zero so that reading them
                 // would leave a trace. None of 99, 99 and 'x' may appear in the expected text,
                 // nor may they affect whether the record is accepted.
                 r.reserved1 = 99;
                 // The highest level this request accepts. The same enumeration goes on to 7 and
                 // 8, which other requests do send, but here 7 is refused.
                 r.channel_manage_level = 6;
                 r.reserved2 = 99;
                 Put(r.reserved3, "x");
                 r.set_opt = 1;
                 Put(r.calias, "u");
                 r.vyid = 4;
                 Put(r.operator_calias, "o");
                 r.operator_vyid = 5;
               }),
       0x3017, rs::channel_manage_user_info::default_instance(),
       "_uid: 2 _channel_id: 3 _channel_manage_level: 6 _calias: 'u' _vyid: 4 _set_opt: 1 _operator_uid: 1 "
       "_operator_calias: 'o' _operator_vyid: 5"},
      {"SetChannelManageUserInfo at level 0", SendingZeros(requests::kSetChannelManageUserInfo), 0x3017,
       rs::channel_manage_user_info::default_instance(),
       "_uid: 0 _channel_id: 0 _channel_manage_level: 0 _calias: '' _vyid: 0 _set_opt: 0 _operator_uid: 0 "
       "_operator_calias: '' _operator_vyid: 0"},
      {"GetControlGlobal", SendingZeros(requests::kGetControlGlobal), 0x3119, rs::cmd_req::default_instance(),
       "_uid: 0"},
      {"GetExpendTopUser", SendingZeros(requests::kGetExpendTopUser), 0x311B, rs::cmd_req::default_instance(),
       "_uid: 0 _channel_id: 0 _uid2: 0"},
      {"GetVisitRecord", SendingZeros(requests::kGetVisitRecord), 0x311C, rs::cmd_req::default_instance(), "_uid: 0"},
      {"SetCollectionUserChannel sends one channel",
       Sending(requests::kSetCollectionUserChannel,
               [](SetCollectionUserChannelRequest_s& r) {
                 // The record describes a single channel, and the message gets exactly one set of
                 // these fields for it.
                 r.uid = 7;
                 r.channel_id = 5;
                 r.set_opt = 1;
                 Put(r.remarks, "fav");
               }),
       0x301E, rs::user_collection_channel::default_instance(), "_uid: 7 _channel_id: 5 _set_opt: 1 _remarks: 'fav'"},
      {"SetAmusementTaskHeart leaves the unfilled fields out",
       Sending(requests::kSetAmusementTaskHeart,
               [](SetAmusementTaskHeartRequest_s& r) {
                 // Only these four fields are expected. Compare the flower request above, whose
                 // text also lists names and _vyid values that were never set: which fields are
                 // sent depends on the request, not on whether a value was filled in.
                 r.uid = 7;
                 r.operator_uid = 8;
                 r.channel_id = 5;
                 r.heart_type = 2;
               }),
       0x3016, rs::amusement_task_heart::default_instance(), "_uid: 7 _operator_uid: 8 _channel_id: 5 _heart_type: 2"},
      {"GetChannelUnionList", SendingZeros(requests::kGetChannelUnionList), 0x3120, rs::cmd_req::default_instance(),
       "_uid: 0"},
      {"SetUserBlackList: bit 0 wins, voice list only",
       Sending(requests::kSetUserBlackList,
               [](SetUserBlackListRequest_s& r) {
                 r.uid = 7;
                 r.hacker_uid = 66;
                 // Has both bit 0 (0x01) and bit 4 (0x10) set. Bit 0 is decisive, so hacker_uid 66
                 // goes out as _hacker_voice_u and _hacker_msg_u stays absent; the request never
                 // fills both lists.
                 r.flags = 0x11;
                 r.operator_opt = kAllBits;
               }),
       0x3121, rs::user_hacker_user_list::default_instance(), "_uid: 7 _hacker_voice_u: 66 _operator_opt: 4294967295"},
      {"SetUserBlackList: bit 4 alone, message list only",
       Sending(requests::kSetUserBlackList,
               [](SetUserBlackListRequest_s& r) {
                 r.uid = 7;
                 r.hacker_uid = 66;
                 // With bit 0 clear and bit 4 set, the same 66 goes out as _hacker_msg_u instead.
                 // The operator option was not set and is still sent as 0.
                 r.flags = 0x10;
               }),
       0x3121, rs::user_hacker_user_list::default_instance(), "_uid: 7 _hacker_msg_u: 66 _operator_opt: 0"},
      {"SetUserBlackList: other bits, neither list",
       Sending(requests::kSetUserBlackList,
               [](SetUserBlackListRequest_s& r) {
                 r.uid = 7;
                 r.hacker_uid = 66;
                 // Bit 8 selects neither list. The record is not refused for that: the message
                 // goes out with the user and the option, and the id 66 is left out altogether.
                 r.flags = 0x100;
               }),
       0x3121, rs::user_hacker_user_list::default_instance(), "_uid: 7 _operator_opt: 0"},
      {"GetCollectionUserChannel widens the page fields",
       Sending(requests::kGetCollectionUserChannel,
               [](GetCollectionUserChannelRequest_s& r) {
                 r.uid = 7;
                 // The page fields are wider in the message than in the record. The largest 32-bit
                 // index must keep its value of 4294967295 when it is extended.
                 r.index = kAllBits;
                 r.singlepack_count = 20;
               }),
       0x3022, rs::cmd_req::default_instance(), "_uid: 7 _index: 4294967295 _singlepack_count: 20"},
      {"GetOnlineUserInfo",
       Sending(requests::kGetOnlineUserInfo,
               [](GetOnlineUserInfoRequest_s& r) {
                 r.uid = 7;
                 r.channel_id = 5;
                 r.index = 40;
                 r.singlepack_count = kAllBits;
               }),
       0x3023, rs::cmd_req::default_instance(), "_uid: 7 _channel_id: 5 _index: 40 _singlepack_count: 4294967295"},
      {"GetOnlineRobotInfo differs only in its command",
       Sending(requests::kGetOnlineRobotInfo,
               [](GetOnlineRobotInfoRequest_s& r) {
                 // The same values as for GetOnlineUserInfo just above, and the same expected
                 // text. Only the command, 0x3024 against 0x3023, tells the two requests apart, so
                 // sending one under the other's number is the mistake this entry catches.
                 r.uid = 7;
                 r.channel_id = 5;
                 r.index = 40;
                 r.singlepack_count = kAllBits;
               }),
       0x3024, rs::cmd_req::default_instance(), "_uid: 7 _channel_id: 5 _index: 40 _singlepack_count: 4294967295"},
      {"SendGift sends any currency",
       Sending(requests::kSendGift,
               [](SendGiftRequest_s& r) {
                 r.uid = 7;
                 r.ancher_uid = 8;
                 r.channel_id = 5;
                 r.gift_id = 12;
                 r.count = 99;
                 // An arbitrary number that must pass through unchanged. The currency has no range
                 // check on this side, unlike the platform or the close type.
                 r.currency = 77;
               }),
       0x300D, rs::gift_expand_req::default_instance(),
       "_uid: 7 _channel_id: 5 _ancher_uid: 8 _gift_id: 12 _count: 99 _currency: 77"},

      // The microphone, gifts, money, moderation, levels and anchors.
      {"ControlMenuMic",
       Sending(requests::kControlMenuMic,
               [](ControlMenuMicRequest_s& r) {
                 // The record is filled operator first while the message text begins with _to_uid.
                 // Numbering the values 1 to 4 shows that each member reaches the field of its own
                 // name and is not copied by position.
                 r.operator_id = 1;
                 r.to_uid = 2;
                 r.channel_id = 3;
                 r.action_ = 4;
               }),
       0x3501, rs::mic_control_menu::default_instance(), "_to_uid: 2 _channel_id: 3 _operator_id: 1 _action_: 4"},
      {"GetMicUserList sends the channel alone",
       Sending(requests::kGetMicUserList,
               [](GetMicUserListRequest_s& r) {
                 r.uid = 7;
                 r.channel_id = 5;
               }),
       0x3502, rs::cmd_req_by_channel::default_instance(), "_channel_id: 5"},
      {"ControlMicQueue at type 0, action widened",
       Sending(requests::kControlMicQueue,
               [](ControlMicQueueRequest_s& r) {
                 r.uid = 7;
                 r.channel_id = 5;
                 // The type is left at 0, its lowest accepted value, and is sent as video_mode.
                 // The action is not range-checked; it only has to be extended as unsigned to
                 // 4294967295. The next entry covers the highest type, 5, and a type of 6 is
                 // refused.
                 r.action = kAllBits;
                 r.serial_num = 3;
               }),
       0x3503, rs::control_mic::default_instance(),
       "_uid: 7 _channel_id: 5 _type: video_mode _action: 4294967295 _serial_num: 3"},
      {"ControlMicQueue at type 5",
       Sending(requests::kControlMicQueue, [](ControlMicQueueRequest_s& r) { r.type = 5; }), 0x3503,
       rs::control_mic::default_instance(), "_uid: 0 _channel_id: 0 _type: forbid_mic_mode _action: 0 _serial_num: 0"},
      {"QueryAccountBalance",
       Sending(requests::kQueryAccountBalance,
               [](QueryAccountBalanceRequest_s& r) {
                 r.uid = 7;
                 r.currency = 2;
               }),
       0x303F, rs::usr_account_query_req::default_instance(), "_uid: 7 _currency: 2"},
      {"GetVipUsers", SendingZeros(requests::kGetVipUsers), 0x303E, rs::cmd_req::default_instance(),
       "_uid: 0 _channel_id: 0"},
      {"GetCarConfig", SendingZeros(requests::kGetCarConfig), 0x3041, rs::request_car_config::default_instance(),
       "_uid: 0"},
      {"KickChannelUser",
       Sending(requests::kKickChannelUser,
               [](KickChannelUserRequest_s& r) {
                 r.uid = 7;
                 r.operator_uid = 8;
                 r.channel_id = 5;
                 r.time = 1000;
                 r.duration = 60;
                 Put(r.reason, "rude");
               }),
       0x3040, rs::kick_channel_user::default_instance(),
       "_uid: 7 _operator_uid: 8 _channel_id: 5 _time: 1000 _duration: 60 _reason: 'rude'"},
      {"SetBroadcast skips unknown levels and keeps duplicates",
       Sending(requests::kSetBroadcast,
               [](SetBroadcastRequest_s& r) {
                 r.channel_id = 5;
                 // Counts the entries to read, not the ones that will be sent. All three of
                 // kLevels393 are read, 9 is skipped, and _channel_manage_level appears twice.
                 // With a count of 2 the second 3 would not be reached.
                 r.level_count = 3;
                 r.levels = kLevels393;
                 r.font = 1;
                 r.font_size = 12;
                 // Sent as a plain number, so the text shows 16711680, the decimal form of
                 // 0xFF0000.
                 r.font_colour = 0xFF0000;
                 Put(r.broadcast_msg, "hello");
                 r.uid = 7;
                 Put(r.calias, "me");
                 r.vyid = 9;
               }),
       0x3020, rs::channel_broadcast::default_instance(),
       "_channel_id: 5 _channel_manage_level: 3 _channel_manage_level: 3 _font: 1 _font_size: 12 "
       "_font_colour: 16711680 _broadcast_msg: 'hello' _uid: 7 _calias: 'me' _vyid: 9"},
      {"SetBroadcast at both ends of the levels",
       Sending(requests::kSetBroadcast,
               [](SetBroadcastRequest_s& r) {
                 // Must be static: the record keeps just the pointer, and the request is built
                 // after this lambda has returned, when an ordinary local array would no longer
                 // exist. The values are the lowest and highest accepted levels, and the 0 has to
                 // be kept as a level and not taken for an empty slot.
                 static const int32_t kEnds[] = {0, 8};
                 r.level_count = 2;
                 r.levels = kEnds;
               }),
       0x3020, rs::channel_broadcast::default_instance(),
       "_channel_id: 0 _channel_manage_level: 0 _channel_manage_level: 8 _font: 0 _font_size: 0 _font_colour: 0 "
       "_broadcast_msg: '' _uid: 0 _calias: '' _vyid: 0"},
      {"GetFreeVoiceUserList", SendingZeros(requests::kGetFreeVoiceUserList), 0x3043,
       rs::request_free_audio_users::default_instance(), "_user_id: 0 _channel_id: 0"},
      {"RequestFreeVoice",
       Sending(requests::kRequestFreeVoice,
               [](RequestFreeVoiceRequest_s& r) {
                 r.user_id = 7;
                 r.channel_id = 5;
                 // Equals 8589934592, a single bit above the 32-bit range, so a narrower copy on
                 // the way would turn it into 0.
                 r.action = 1ull << 33;
               }),
       0x3044, rs::request_free_audio::default_instance(), "_user_id: 7 _channel_id: 5 _action: 8589934592"},
      {"ShoutTrumpet with an empty text still sends it",
       Sending(requests::kShoutTrumpet,
               [](ShoutTrumpetRequest_s& r) {
                 // Neither the text nor the name is filled in. An empty shout is not refused, and
                 // both fields are present in the message as ''.
                 r.uid = 7;
                 r.channel_id = 5;
                 r.time = 3;
                 r.vyid = 9;
               }),
       0x3051, rs::shout_trumpet::default_instance(), "_uid: 7 _channel_id: 5 _msg: '' _time: 3 _calias: '' _vyid: 9"},
      {"NotifyLiveStart", SendingZeros(requests::kNotifyLiveStart), 0x3050, rs::notify_live_start::default_instance(),
       "_anchor_id: 0 _channel_id: 0"},
      {"GetChannelLimitUserList", SendingZeros(requests::kGetChannelLimitUserList), 0x3052,
       rs::cmd_req::default_instance(), "_uid: 0 _channel_id: 0"},
      {"SetChannelLimitUser",
       Sending(requests::kSetChannelLimitUser,
               [](SetChannelLimitUserRequest_s& r) {
                 r.channelid = 5;
                 r.uid = 7;
                 r.operator_uid = 8;
                 Put(r.calias, "u");
                 r.vyid = 1;
                 Put(r.operator_calias, "o");
                 r.operator_vyid = 2;
                 r.operator_type = 3;
                 r.operator_opt = 4;
               }),
       0x3053, rs::channel_limit_user::default_instance(),
       "_channelid: 5 _uid: 7 _operator_uid: 8 _calias: 'u' _vyid: 1 _operator_calias: 'o' _operator_vyid: 2 "
       "_operator_type: 3 _operator_opt: 4"},
      {"GetChannelWriteLimit", SendingZeros(requests::kGetChannelWriteLimit), 0x3054, rs::cmd_req::default_instance(),
       "_uid: 0 _channel_id: 0"},
      {"SetChannelWriteLimit",
       Sending(requests::kSetChannelWriteLimit,
               [](SetChannelWriteLimitRequest_s& r) {
                 r.uid = 7;
                 r.channelid = 5;
                 Put(r.calias, "u");
                 r.vyid = 1;
                 r.operator_opt = 2;
               }),
       0x3055, rs::channel_typewriting::default_instance(),
       "_channelid: 5 _uid: 7 _calias: 'u' _vyid: 1 _operator_opt: 2"},
      {"GetGlobalGiftConf", SendingZeros(requests::kGetGlobalGiftConf), 0x3056,
       rs::global_gift_conf_request::default_instance(), "_uid: 0 _channel_id: 0"},
      {"GetGlobalGiftInfo keeps the ids in order",
       Sending(requests::kGetGlobalGiftInfo,
               [](GetGlobalGiftInfoRequest_s& r) {
                 r.uid = 7;
                 r.channel_id = 5;
                 // Matches the two entries of kGiftIds. The message repeats _gift_id once for each
                 // entry, 70 first and then 12.
                 r.gift_count = 2;
                 r.gift_ids = kGiftIds;
               }),
       0x3057, rs::global_gift_info_request::default_instance(), "_uid: 7 _channel_id: 5 _gift_id: 70 _gift_id: 12"},
      {"GetGlobalGiftInfo with a negative count sends no ids",
       Sending(requests::kGetGlobalGiftInfo,
               [](GetGlobalGiftInfoRequest_s& r) {
                 r.uid = 7;
                 // A negative count is accepted here and yields a message without any _gift_id,
                 // even though the list pointer is null. This differs from a count of 0 and from a
                 // positive count without a list, both of which are refused, and from
                 // SetBroadcast, which refuses a negative count. Folding these checks into one
                 // would change behaviour.
                 r.gift_count = -1;
               }),
       0x3057, rs::global_gift_info_request::default_instance(), "_uid: 7 _channel_id: 0"},
      {"GetLevelControlVest at 0", SendingZeros(requests::kGetLevelControlVest), 0x3058,
       rs::level_control_vest_request::default_instance(), "_uid: 0 _manage_level: manage_level_null"},
      {"GetLevelControlVest at 8",
       Sending(requests::kGetLevelControlVest, [](GetLevelControlVestRequest_s& r) { r.manage_level = 8; }), 0x3058,
       rs::level_control_vest_request::default_instance(), "_uid: 0 _manage_level: government_supervisor"},
      {"GetLevelControlVip sends any level",
       Sending(requests::kGetLevelControlVip, [](GetLevelControlVipRequest_s& r) { r.vip_level = kAllBits; }), 0x3059,
       rs::level_control_vip_request::default_instance(), "_uid: 0 _vip_level: 4294967295"},
      {"GetLevelControlNoble at 7",
       Sending(requests::kGetLevelControlNoble, [](GetLevelControlNobleRequest_s& r) { r.noble_level = 7; }), 0x3062,
       rs::level_control_noble_request::default_instance(), "_uid: 0 _noble_level: kingliness_lvl"},
      {"GetLevelControlNoble asks for 0 above the range",
       Sending(requests::kGetLevelControlNoble, [](GetLevelControlNobleRequest_s& r) { r.noble_level = 8; }), 0x3062,
       rs::level_control_noble_request::default_instance(), "_uid: 0 _noble_level: null_lvl"},
      {"GetLevelControlNoble asks for 0 below the range",
       Sending(requests::kGetLevelControlNoble, [](GetLevelControlNobleRequest_s& r) { r.noble_level = -1; }), 0x3062,
       rs::level_control_noble_request::default_instance(), "_uid: 0 _noble_level: null_lvl"},
      {"GetLevelControlAnchor at 3",
       Sending(requests::kGetLevelControlAnchor, [](GetLevelControlAnchorRequest_s& r) { r.anchor_type = 3; }), 0x3063,
       rs::level_control_anchor_request::default_instance(), "_uid: 0 _anchor_type: anchor_gold_star"},
      {"GetLevelControlAnchor asks for 0 below the range",
       Sending(requests::kGetLevelControlAnchor, [](GetLevelControlAnchorRequest_s& r) { r.anchor_type = -1; }), 0x3063,
       rs::level_control_anchor_request::default_instance(), "_uid: 0 _anchor_type: anchor_null"},
      {"GetLevelControlAnchor asks for 0 above the range",
       Sending(requests::kGetLevelControlAnchor, [](GetLevelControlAnchorRequest_s& r) { r.anchor_type = 4; }), 0x3063,
       rs::level_control_anchor_request::default_instance(), "_uid: 0 _anchor_type: anchor_null"},
      {"GetLiveAnchorList", SendingZeros(requests::kGetLiveAnchorList), 0x3069, rs::live_anchor_req::default_instance(),
       "_uid: 0"},
      {"UserQuitUnion", SendingZeros(requests::kUserQuitUnion), 0x3070, rs::quit_union_channel::default_instance(),
       "_uid: 0 _channel_id: 0"},
      {"AnchorHeartbeat",
       Sending(requests::kAnchorHeartbeat,
               [](AnchorHeartbeatRequest_s& r) {
                 r.channelId = 5;
                 r.anchorId = 8;
                 r.beginTime = 1000;
                 r.duration = 30;
               }),
       0x3300, rs::anchor_heartbeat::default_instance(), "_channelId: 5 _anchorId: 8 _beginTime: 1000 _duration: 30"},

      // Link-mic.
      {"MpStartLiveReq with zero ids sends both", SendingZeros(requests::kStartLive), 0x3201,
       rs::mp_start_live_req::default_instance(), "_channelId: 0 _anchorId: 0"},
      {"MpStopLiveReq",
       Sending(requests::kStopLive,
               [](StopLiveReq& r) {
                 r.anchorId = 8;
                 r.channelId = 5;
               }),
       0x3202, rs::mp_stop_live_req::default_instance(), "_channelId: 5 _anchorId: 8"},
      {"MpLinkUserReq: the anchor comes first in the record",
       Sending(requests::kLinkUser,
               [](LinkUserReq& r) {
                 // In this record the anchor is declared before the user, and in LinkAnchorReq
                 // below it is the other way round. Both entries use 1 for the user and 2 for the
                 // anchor and expect the same text, so code that handled the two records as if
                 // they had one layout would swap the ids in one of them.
                 r.anchorId = 2;
                 r.userId = 1;
                 r.channelId = 3;
               }),
       0x3203, rs::mp_link_user_req::default_instance(), "_channelId: 3 _anchorId: 2 _userId: 1"},
      {"MpLinkAnchorReq: the user comes first in the record",
       Sending(requests::kLinkAnchor,
               [](LinkAnchorReq& r) {
                 r.userId = 1;
                 r.anchorId = 2;
                 r.channelId = 3;
               }),
       0x3204, rs::mp_link_anchor_req::default_instance(), "_channelId: 3 _anchorId: 2 _userId: 1"},
      {"MpRejectLinkReq",
       Sending(requests::kRejectLink,
               [](RejectLinkReq& r) {
                 // The rejecting side is 1 and the link is 2. The accept request below uses the
                 // same numbers under _acceptId, so the two messages differ in that field's name
                 // and in the command.
                 r.rejectId = 1;
                 r.linkId = 2;
                 r.channelId = 3;
               }),
       0x3205, rs::mp_reject_link_req::default_instance(), "_channelId: 3 _rejectId: 1 _linkId: 2"},
      {"MpAcceptLinkReq",
       Sending(requests::kAcceptLink,
               [](AcceptLinkReq& r) {
                 r.acceptId = 1;
                 r.linkId = 2;
                 r.channelId = 3;
               }),
       0x3206, rs::mp_accept_link_req::default_instance(), "_channelId: 3 _acceptId: 1 _linkId: 2"},
      {"MpCancelLinkReq",
       Sending(requests::kCancelLink,
               [](CancelLinkReq& r) {
                 r.userId = 1;
                 r.channelId = 3;
               }),
       0x3207, rs::mp_cancel_link_req::default_instance(), "_channelId: 3 _userId: 1"},
      {"MpLiveStateReq", SendingZeros(requests::kLiveState), 0x3208, rs::mp_live_state_req::default_instance(),
       "_channelId: 0 _userId: 0"},
      {"MpLiveStatisticsInfoReq", SendingZeros(requests::kLiveStatisticsInfo), 0x3209,
       rs::mp_live_statistics_info_req::default_instance(), "_channelId: 0 _userId: 0"},

      // Red packets.
      {"GetRulesConfig", Sending(requests::kGetRulesConfig, [](GetRulesConfigRequest_t& r) { r.user_id = 7; }), 0x4400,
       rp::GetRulesConfigRequest::default_instance(), "user_id: 7"},
      {"SendRedPack keeps the double bit for bit, an empty greeting present",
       Sending(requests::kSendRedPack,
               [](SendRedPackRequest_t& r) {
                 r.sender = 7;
                 r.sender_vy = 900;
                 Put(r.receivers, "1,2");
                 r.receiver_type = 1;
                 r.rule_id = 2;
                 // 0.1 has no exact binary form, which makes it a sharp test: squeezed through a
                 // float it would come back as about 0.100000001 and no longer equal the double
                 // parsed from the expected text. The greeting is left unset and must still be
                 // present as ''.
                 r.total_money = 0.1;
                 r.total_num = 5;
                 r.source = 3;
               }),
       0x4401, rp::SendRedPackRequest::default_instance(),
       "sender: 7 sender_vy: 900 receivers: '1,2' receiver_type: 1 rule_id: 2 total_money: 0.1 total_num: 5 "
       "source: 3 wishing: ''"},
      {"GrabRedPack sends a full-width pack id whole",
       Sending(requests::kGrabRedPack,
               [](GrabRedPackRequest_t& r) {
                 r.user_id = 7;
                 // The expected text is built from the same 127-character string, so a pack id
                 // that lost its last character would be noticed. The message type has Snatch in
                 // its name where the record has Grab.
                 Put(r.pack_id, std::string(127, 'p'));
               }),
       0x4402, rp::SnatchRedPackRequest::default_instance(), "user_id: 7 pack_id: '" + std::string(127, 'p') + "'"},
      {"OpenRedPack",
       Sending(requests::kOpenRedPack,
               [](OpenRedPackRequest_t& r) {
                 r.user_id = 7;
                 r.user_vy = 900;
                 Put(r.pack_id, "rp1");
                 r.source = 2;
               }),
       0x4403, rp::OpenRedPackRequest::default_instance(), "user_id: 7 user_vy: 900 pack_id: 'rp1' source: 2"},
      {"GetRedPackLuckyList",
       Sending(requests::kGetRedPackLuckyList,
               [](GetLuckyListRequest_t& r) {
                 // The record, the request constant and the message type all have different names
                 // here. The command 0x4404 and the four field values are what ties them together.
                 r.user_id = 7;
                 Put(r.pack_id, "rp1");
                 r.from_position = 10;
                 r.count = 20;
               }),
       0x4404, rp::GetRedPackFortuneListRequest::default_instance(),
       "user_id: 7 pack_id: 'rp1' from_position: 10 count: 20"},
      {"GetRedPackList",
       Sending(requests::kGetRedPackList,
               [](GetRedPackListRequest_t& r) {
                 r.user_id = 7;
                 r.channel_id = 5;
                 r.from_position = 10;
                 r.count = 20;
               }),
       0x4405, rp::GetChannelRedPackListRequest::default_instance(),
       "user_id: 7 channel_id: 5 from_position: 10 count: 20"},
  };
}

// The table lives for the whole loop, because a range-based for keeps the temporary vector alive.
// A new request is covered by adding an entry to SentCases; nothing here needs to change.
TEST(RoomRequests, EachRecordGoesOutAsItsMessageUnderItsCommand) {
  for (const RequestCase& c : SentCases()) vytest::ExpectSent(c);
}

// Has no command, message type or text, unlike RequestCase, because a refused record produces
// nothing to compare them with.
struct RefusedCase {
  const char* name;
  SendFn send;
};

// Each case breaks one rule and keeps everything else acceptable, so that a refusal can have only
// one cause. This is why the SetUserInfo cases pass platform 1 and not 0 unless the platform is
// what they test: 0 would be refused by itself and would hide a missing check on another field.
std::vector<RefusedCase> RefusedCases() {
  // The inner lambda copies the platform, since it runs long after this helper has returned. The
  // same holds for the helpers below.
  const auto enter = [](int32_t platform) {
    return Sending(requests::kEnterChannel, [=](EnterChannelRequest_s& r) { r.cmd = platform; });
  };
  const auto exit = [](int32_t close_type) {
    return Sending(requests::kExitChannel, [=](ExitChannelRequest_s& r) { r.close_type_ = close_type; });
  };
  // Tried with -1 and 7, one step outside the accepted 0 to 6. Level 7 is a real value of the
  // enumeration and not garbage, so a check for mere membership in the enumeration would let it
  // through.
  const auto manage = [](int32_t level) {
    return Sending(requests::kSetChannelManageUserInfo,
                   [=](SetChannelManageUserInfoRequest_s& r) { r.channel_manage_level = level; });
  };
  const auto mic_queue = [](int32_t type) {
    return Sending(requests::kControlMicQueue, [=](ControlMicQueueRequest_s& r) { r.type = type; });
  };
  // An out-of-range vest level is refused. The noble and anchor requests treat the same situation
  // differently: they replace a level such as 8 or -1 by 0 and still send, which is why they have
  // entries in SentCases and none here.
  const auto vest = [](int32_t level) {
    return Sending(requests::kGetLevelControlVest, [=](GetLevelControlVestRequest_s& r) { r.manage_level = level; });
  };
  return {
      {"EnterChannel below the platforms", enter(0)},
      {"EnterChannel above the platforms", enter(8)},
      {"ExitChannel below the close types", exit(-1)},
      {"ExitChannel above the close types", exit(7)},
      {"SetUserInfo gender below", SendingUserInfo(-1, 1, 0, 0, 0)},
      {"SetUserInfo gender above", SendingUserInfo(2, 1, 0, 0, 0)},
      {"SetUserInfo platform below", SendingUserInfo(0, 0, 0, 0, 0)},
      {"SetUserInfo platform above", SendingUserInfo(0, 8, 0, 0, 0)},
      {"SetUserInfo noble level below", SendingUserInfo(0, 1, -1, 0, 0)},
      {"SetUserInfo noble level above", SendingUserInfo(0, 1, 8, 0, 0)},
      {"SetUserInfo manage level below", SendingUserInfo(0, 1, 0, -1, 0)},
      {"SetUserInfo government inspector", SendingUserInfo(0, 1, 0, 7, 0)},
      {"SetUserInfo government supervisor", SendingUserInfo(0, 1, 0, 8, 0)},
      {"SetUserInfo anchor type below", SendingUserInfo(0, 1, 0, 0, -1)},
      {"SetUserInfo anchor type above", SendingUserInfo(0, 1, 0, 0, 4)},
      {"SetChannelManageUserInfo below", manage(-1)},
      {"SetChannelManageUserInfo government inspector", manage(7)},
      {"ControlMicQueue below the types", mic_queue(-1)},
      {"ControlMicQueue above the types", mic_queue(6)},
      {"GetLevelControlVest below", vest(-1)},
      {"GetLevelControlVest above", vest(9)},
      {"SetBroadcast with no known level", Sending(requests::kSetBroadcast,
                                                   [](SetBroadcastRequest_s& r) {
                                                     // Both entries are read and both are skipped,
                                                     // leaving no level to broadcast to. A single
                                                     // acceptable level among them would be enough to
                                                     // send, as the 3, 9, 3 case shows.
                                                     r.level_count = 2;
                                                     r.levels = kUnknownLevels;
                                                   })},
      {"SetBroadcast with no levels", SendingZeros(requests::kSetBroadcast)},
      {"SetBroadcast with a negative count", Sending(requests::kSetBroadcast,
                                                     [](SetBroadcastRequest_s& r) {
                                                       // The list itself is good and holds three levels, so
                                                       // the refusal can come only from the negative count.
                                                       // Code that took the count's magnitude, or converted
                                                       // it to unsigned, would go on to read the list.
                                                       r.level_count = -3;
                                                       r.levels = kLevels393;
                                                     })},
      {"SetBroadcast with a count and no list",
       Sending(requests::kSetBroadcast, [](SetBroadcastRequest_s& r) { r.level_count = 1; })},
      {"GetGlobalGiftInfo with no gift", SendingZeros(requests::kGetGlobalGiftInfo)},
      {"GetGlobalGiftInfo with a count and no list",
       Sending(requests::kGetGlobalGiftInfo, [](GetGlobalGiftInfoRequest_s& r) { r.gift_count = 2; })},
      {"SetChannelInfo with a length and no bytes",
       Sending(requests::kSetChannelInfo, [](SetChannelInfoRequest_s& r) { r.channel_set_msg_len = 5; })},
  };
}

// Checks all visible effects of a refusal: the return value 0, no output on stdout, no frame, and
// an untouched sequence counter. A request that was refused too late, after part of the work was
// done, fails at least one of them.
TEST(RoomRequests, RefusedRecordSendsAndWritesNothing) {
  for (const RefusedCase& c : RefusedCases()) {
    // Adds the case name to every failure message from this iteration; without it the checks would
    // report the same source line for all cases.
    SCOPED_TRACE(c.name);
    // A new sender for each case, so that its empty frame list and its counter of 1 do not depend
    // on what an earlier case did.
    RecordingSender sender;
    // Google Test allows one stdout capture at a time, so this has to be paired with
    // GetCapturedStdout before the next iteration. The check in between is an EXPECT, which
    // carries on after a failure; an ASSERT would leave the function with the capture still open.
    testing::internal::CaptureStdout();
    EXPECT_EQ(c.send(sender), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_TRUE(sender.frames.empty());
    // The counter starts at 1 and must stay there. Drawing a number for a record that is then
    // refused would leave a gap in the sequence of the frames sent later.
    EXPECT_EQ(sender.next_cseq, 1u) << "no sequence number is drawn";
  }
}

// The list takes in requests of different kinds: plain ids, a byte block, lists of levels and
// gifts, link-mic and red packets. Those with extra checks matter most, since they have to test
// the record for null before looking at its count or pointer.
TEST(RoomRequests, NullRecordSendsNothing) {
  const std::vector<SendFn> nulls = {
      SendingNull(requests::kEnterChannel),    SendingNull(requests::kSetChannelInfo),
      SendingNull(requests::kSetBroadcast),    SendingNull(requests::kGetGlobalGiftInfo),
      SendingNull(requests::kGetMicStateInfo), SendingNull(requests::kGetOnlineRobotInfo),
      SendingNull(requests::kAnchorHeartbeat), SendingNull(requests::kLinkAnchor),
      SendingNull(requests::kSendRedPack),     SendingNull(requests::kGetRedPackList),
  };
  // One sender serves all the calls, so the check for no frames after the loop covers every one of
  // them together.
  RecordingSender sender;
  // The capture spans the whole loop and is read once afterwards, so a line printed by any of the
  // calls makes the comparison with "" fail.
  testing::internal::CaptureStdout();
  for (const SendFn& send : nulls) EXPECT_EQ(send(sender), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(sender.frames.empty());
}

}  // namespace
