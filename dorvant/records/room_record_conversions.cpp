/*
 * Turns the signalling client's C-style callback records into the room hub's own Qt records, one
 * overload of from per record type, so the argument's type picks the conversion. An overload
 * copies plain numbers directly and sends texts and arrays through the helpers in the unnamed
 * namespace. Records that carry the same fields share a fill template, and pushes also take their
 * common header through headerOf. channelNotice is a second stage: it works on an already
 * converted red packet push and parses the JSON text kept there. No state is shared between calls,
 * so the conversions may run in any order.
 */
#include "room_record_conversions.h"

#include "fixed_text/fixed_text.h"

#include "json_values/json_document.h"
#include "json_values/json_values.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <cstring>

namespace convert {
namespace {

using fixed_text::utf8;

// For fixed fields whose text is in the local 8-bit encoding rather than UTF-8. The array
// reference lets the compiler deduce N, so the field's size travels with it; a plain pointer would
// not match this overload.
template <std::size_t N>
QString local8Bit(const char (&field)[N]) {
  // The qualification matters: an unqualified call would find this very template and recurse
  // without end.
  return fixed_text::local8Bit(field);
}

// For texts that come as a pointer with a byte count. The length is tested while still signed,
// because a negative one cast to size_t would become a huge size.
QString local8Bit(const char* bytes, qint64 length) {
  return length <= 0 ? QString() : fixed_text::local8Bit(bytes, static_cast<std::size_t>(length));
}

// Each of `count` entries at `first`, made into a list element by `make`.
template <typename Entry, typename Make>
auto listOf(const Entry* first, qint64 count, Make make) -> QList<decltype(make(*first))> {
  // The element type is whatever make returns, so a caller fixes the list's type through its
  // function or lambda. decltype only inspects the expression, so a null first is not dereferenced
  // here.
  QList<decltype(make(*first))> list;
  if (first == nullptr) return list;
  // A zero or negative count never enters the loop. Entries are read in place through a reference,
  // so unlike in numbers they must be properly aligned.
  for (qint64 i = 0; i < count; ++i) list.append(make(first[i]));
  return list;
}

// Plain numbers of an array that need not be aligned.
template <typename Stored, typename Number>
QList<Stored> numbers(const Number* first, qint64 count) {
  // Stored comes first among the template parameters so that callers name only it, as in
  // numbers<quint64>(...), while Number is deduced from the pointer.
  QList<Stored> list;
  if (first == nullptr) return list;
  for (qint64 i = 0; i < count; ++i) {
    Number value;
    // Copying byte by byte avoids dereferencing a misaligned Number pointer, which is undefined
    // behaviour. The offset is in bytes: with 8-byte numbers, entry 2 is read from bytes 16 to 23.
    std::memcpy(&value, reinterpret_cast<const char*>(first) + i * sizeof(Number), sizeof(Number));
    // The conversion happens after the copy, so the width read from the record and the width kept
    // in the list may differ.
    list.append(Stored(value));
  }
  return list;
}

// Works for every record that has these three members under these names; a record lacking one
// fails to compile rather than leaving the field unset.
template <typename Record>
PushHeader headerOf(const Record& r) {
  PushHeader h;
  h.group_id = r.group_id;
  h.from_user_id = r.from_user_id;
  h.message_pts = r.message_pts;
  return h;
}

// The user fields shared by the user answer and the user pushes.
template <typename Record>
void fillUser(UserInfo& u, const Record& r) {
  u._uid = r.uid;
  u._header_pic_id = utf8(r.header_pic_id);
  u._car_id = utf8(r.car_id);
  u._grow_value = utf8(r.grow_value);
  u._gender = static_cast<qint32>(r.gender);
  u._platform_type = static_cast<qint32>(r.platform_type);
  u._vip_level = r.vip_level;
  u._anchor_level = r.anchor_level;
  u._noble_level = static_cast<qint32>(r.noble_level);
  u._channel_manage_level = static_cast<qint32>(r.channel_manage_level);
  u._anchor_type = static_cast<qint32>(r.anchor_type);
  u._calias = utf8(r.calias);
  u._rear_light_icon = utf8(r.rear_light_icon);
  u._cidiograph = utf8(r.cidiograph);
  u._channel_id = r.channel_id;
  u._government_level = r.government_level;
  u._vyid = r.vyid;
  u._car_type_id = r.car_type_id;
}

// Shared by the anchor answer and the anchor push. The push's converted type passes as a
// GetAnchorInfoResponse, so a field added here reaches both.
template <typename Record>
void fillAnchor(GetAnchorInfoResponse& a, const Record& r) {
  a._user_id = r.user_id;
  a._anchor_calias = utf8(r.anchor_calias);
  a._anchor_rear_light_icon = utf8(r.anchor_rear_light_icon);
  a._anchor_type = static_cast<qint32>(r.anchor_type);
  a._anchor_union_id = r.anchor_union_id;
  a._anchor_grow_level = r.anchor_grow_level;
  a._anchor_grow_value = r.anchor_grow_value;
  a._anchor_header_pic_id = utf8(r.anchor_header_pic_id);
  a._anchor_rose_total = r.anchor_rose_total;
  a._anchor_live_notify_total = r.anchor_live_notify_total;
  a._anchor_contract = r.anchor_contract;
  a._operate_opt = r.operate_opt;
  a._age = r.age;
  a._birthday_month = r.birthday_month;
  a._birthday_day = r.birthday_day;
  a._constellation = utf8(r.constellation);
  a._address1 = utf8(r.address1);
  a._address2 = utf8(r.address2);
  a._address3 = utf8(r.address3);
  a._person_explanation = utf8(r.person_explanation);
  a._vyid = r.vyid;
  a._live_notify_me = r.live_notify_me;
  a._current_level_begin_value = r.current_level_begin_value;
  a._next_level_begin_value = r.next_level_begin_value;
}

// Serves two pushes, the setting of a manager and the manager's user info. Unlike fillUser and
// fillAnchor it also fills the header, so its callers must not need a separate header step.
template <typename Record>
void fillManager(SetChannelManagerNotify& m, const Record& r) {
  // The cast selects the PushHeader part of the push, so the assignment replaces the header fields
  // and leaves the rest of the record alone. The other pushes use the same form.
  static_cast<PushHeader&>(m) = headerOf(r);
  m._uid = r.uid;
  m._vip_lvl = r.vip_lvl;
  m._channel_id = r.channel_id;
  m._gender = r.gender;
  m._channel_manage_level = r.channel_manage_level;
  m._calias = utf8(r.calias);
  m._vyid = r.vyid;
  m._icontail = utf8(r.icontail);
  m._set_opt = r.set_opt;
  m._operator_uid = r.operator_uid;
  m._operator_calias = utf8(r.operator_calias);
  m._operator_vyid = r.operator_vyid;
}

// Shared by the gift push and the push that ends a run of gifts; header included.
template <typename Record>
void fillGift(SendGiftNotify& g, const Record& r) {
  static_cast<PushHeader&>(g) = headerOf(r);
  g._uid = r.uid;
  g._calias = utf8(r.calias);
  g._vyid = r.vyid;
  g._usr_noble_level = r.usr_noble_level;
  g._ancher_uid = r.ancher_uid;
  g._ancher_calias = utf8(r.ancher_calias);
  g._ancher_vyid = r.ancher_vyid;
  g._gift_id = r.gift_id;
  g._count = r.count;
  g._channel_id = r.channel_id;
  // The record holds this flag as a number; any non-zero value counts as true.
  g._continus_pay = r.continus_pay != 0;
  g._continue_count = r.continue_count;
}

// Shared by the pushes for a newly set and a renewed noble level; header included.
template <typename Record>
void fillNoble(SetNobleNotify& n, const Record& r) {
  static_cast<PushHeader&>(n) = headerOf(r);
  n._uid = r.uid;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  n._channel_id = r.channel_id;
  n._noble_level = r.noble_level;
  n._anchor_id = r.anchor_id;
  n._time = r.time;
}

// Fills both an entry of the top user answer and the change push. It leaves the header alone
// because list entries have none; the push sets its own.
template <typename Record>
void fillTopUser(ExpendTopUser& t, const Record& r) {
  t._uid = r.uid;
  t._channel_id = r.channel_id;
  t._ancher_uid = r.ancher_uid;
  t._expend_kb_sum = r.expend_kb_sum;
  t._noble_level = static_cast<qint32>(r.noble_level);
  t._guard_level = r.guard_level;
  t._calias = utf8(r.calias);
  t._vyid = r.vyid;
  t._header_pic_id = utf8(r.header_pic_id);
  t._ancher_calias = utf8(r.ancher_calias);
  t._ancher_vyid = r.ancher_vyid;
}

// Passed by name to listOf by both the answer and the push with supporting teams. Keep the name
// without overloads, or listOf can no longer deduce which function is meant.
SupportingTeamUser supporter(const SupportingTeam_s& s) {
  SupportingTeamUser u;
  u._user_id = s.user_id;
  u._calias = utf8(s.calias);
  u._vyid = s.vyid;
  u._intimate_level = s.intimate_level;
  u._intimate_value = s.intimate_value;
  return u;
}

// Fills the user part that a packet's sender, a fortune's receiver and the sender of an opened
// packet have in common. Both item types below are passed in directly as a PackUserInfo.
void fillPackUser(PackUserInfo& u, const PackUser_t& p) {
  u.user_id = p.user_id;
  u.user_vy = p.user_vy;
  u.nickname = utf8(p.nickname);
  u.avatar_id = utf8(p.avatar_id);
  u.gender = p.gender;
  u.cute_vy = p.cute_vy;
  u.noble_level = p.noble_level;
  u.vip_level = p.vip_level;
}

// The sender's fields land in the item itself, not in a nested member, which is why channelNotice
// can read nickname straight from red_pack.
PackInfoItem packItem(const PackInfo_t& p) {
  PackInfoItem item;
  fillPackUser(item, p.sender);
  item.pack_id = utf8(p.pack_id);
  item.send_time = p.send_time;
  item.wishing = utf8(p.wishing);
  item.status = p.status;
  return item;
}

// Leaves receive_time_text unset; only the lucky list conversion adds that text, on top of what
// this returns.
FortuneInfoItem fortune(const FortuneInfo_t& f) {
  FortuneInfoItem item;
  fillPackUser(item, f.receiver);
  item.receive_time = f.receive_time;
  item.money = f.money;
  item.best_flag = f.best_flag != 0;
  return item;
}

// Used for the task answer itself and for the task nested in the flower and heart answers, so all
// three report the task state alike.
GetAmusementTaskResponse task(const GetAmusementTaskResponse_s& r) {
  GetAmusementTaskResponse t;
  t._uid = r.uid;
  t._time = r.time;
  t._amusement_level = r.amusement_level;
  t._amusement_value = r.amusement_value;
  t._amusement_task_level = r.amusement_task_level;
  t._amusement_current_task_step = r.amusement_current_task_step;
  t._amusement_current_task_number = r.amusement_current_task_number;
  t._flower = r.flower;
  t._heart = r.heart;
  t._current_level_start_value = r.current_level_start_value;
  t._next_level_start_value = r.next_level_start_value;
  return t;
}

// A member of a JSON object as text: a string as it stands, a number in decimal.
QString memberText(const QJsonObject& object, const char* key) {
  return json_values::textOf(object.value(QLatin1String(key)));
}

}  // namespace

// For texts stored outside the record with a byte count. As in the counted local8Bit, the sign is
// checked before the cast to size_t; zero or less gives a null QString, for which isEmpty() is
// true.
QString text(const char* bytes, qint64 length) {
  return length <= 0 ? QString() : fixed_text::utf8(bytes, static_cast<std::size_t>(length));
}

// Without a length, the text must end in a zero byte, since that is the only thing that stops the
// read.
QString text(const char* zeroTerminated) {
  return zeroTerminated == nullptr ? QString() : QString::fromUtf8(zeroTerminated);
}

// --- Answers -----------------------------------------------------------------------------

GetChannelInfoResponse from(const GetChannelInfoResponse_s& r) {
  GetChannelInfoResponse a;
  a._channel_id = r.channel_id;
  a._short_id = static_cast<qint32>(r.short_id);
  a._channel_set_msg = text(r.channel_set_msg, r.channel_set_msg_len);
  // This is the record's length in bytes, not the length of the QString. A text of three Chinese
  // characters takes 9 bytes in UTF-8, so this field says 9 while the string's size() is 3. It is
  // passed on even when it is zero or negative and the text came out empty.
  a._channel_set_msg_len = static_cast<qint32>(r.channel_set_msg_len);
  return a;
}

UserInfo from(const UserInfo_s& r) {
  UserInfo u;
  fillUser(u, r);
  return u;
}

GetAnchorInfoResponse from(const GetAnchorInfoResponse_s& r) {
  GetAnchorInfoResponse a;
  fillAnchor(a, r);
  return a;
}

GetChannelManagerResponse from(const GetChannelManagerResponse_s& r) {
  GetChannelManagerResponse a;
  a._channel_id = r.channel_id;
  a.manage_list = listOf(r.manage_list, r.count, [](const ChannelManageUserInfo_s& m) {
    ChannelManageUserInfo e;
    e._uid = m.uid;
    e._vip_lvl = m.vip_lvl;
    e._channel_id = m.channel_id;
    e._gender = m.gender;
    e._channel_manage_level = m.channel_manage_level;
    e._calias = utf8(m.calias);
    e._icontail = utf8(m.icontail);
    e._set_opt = m.set_opt;
    e._operator_uid = m.operator_uid;
    return e;
  });
  // Counts what was actually converted instead of repeating the record's figure, so that count and
  // list cannot disagree: a record claiming 5 entries with a null pointer yields 0. The other
  // counted lists below follow the same rule.
  a.count = a.manage_list.size();
  return a;
}

GetChannelNoticeResponse from(const GetChannelNoticeResponse_s& r) {
  GetChannelNoticeResponse a;
  a._uid = r.uid;
  a._channel_id = r.channel_id;
  // The notice is in the local 8-bit encoding, unlike the names in these records; decoding it as
  // UTF-8 would garble text that is not ASCII.
  a._channel_noitce = local8Bit(r.channel_noitce);
  return a;
}

GetUserBlackListResponse from(const GetUserBlackListResponse_s& r) {
  GetUserBlackListResponse a;
  a._uid = r.uid;
  // The two lists are independent, each with its own pointer and count, so one may be empty while
  // the other is filled.
  a.hacker_msg_u = numbers<quint64>(r.hacker_msg_u, r.hacker_msg_count);
  a.hacker_voice_u = numbers<quint64>(r.hacker_voice_u, r.hacker_voice_count);
  a._operator_opt = r.operator_opt;
  return a;
}

GetChannelBlackListResponse from(const GetChannelBlackListResponse_s& r) {
  GetChannelBlackListResponse a;
  a._channel_id = r.channel_id;
  // Each entry names two users: the _uid, _calias and _vyid group, and the _hacker_ group. Keep
  // the two apart when adding fields.
  a.hacker_user = listOf(r.hacker_u, r.count, [](const HackerUser_s& h) {
    HackerUser e;
    e._uid = h.uid;
    e._calias = utf8(h.calias);
    e._vyid = h.vyid;
    e._channel_id = h.channel_id;
    e._hacker_u = h.hacker_u;
    e._hacker_calias = utf8(h.hacker_calias);
    e._hacker_vyid = h.hacker_vyid;
    e._set_opt = h.set_opt;
    return e;
  });
  return a;
}

GetAmusementTaskResponse from(const GetAmusementTaskResponse_s& r) { return task(r); }

SetAmusementTaskFlowerResponse from(const SetAmusementTaskFlowerResponse_s& r) {
  SetAmusementTaskFlowerResponse a;
  a._user_id = r.user_id;
  a._anchor_id = r.anchor_id;
  a._amusement_inc_value = r.amusement_inc_value;
  // The nested task is copied by value, so the answer carries a full task state along with the
  // increase.
  a._task = task(r.task);
  return a;
}

SetAmusementTaskHeartResponse from(const SetAmusementTaskHeartResponse_s& r) {
  SetAmusementTaskHeartResponse a;
  a._user_id = r.user_id;
  a._anchor_id = r.anchor_id;
  a._intimate_level = r.intimate_level;
  a._intimate_value = r.intimate_value;
  a._rank = r.rank;
  a._intimate_inc_value = r.intimate_inc_value;
  a._amusement_inc_value = r.amusement_inc_value;
  a._anchor_grow_inc_value = r.anchor_grow_inc_value;
  a._task = task(r.task);
  return a;
}

NotifyLiveStartResponse from(const NotifyLiveStartResponse_s& r) {
  NotifyLiveStartResponse a;
  a._result = static_cast<qint32>(r.result);
  a._anchor_id = r.anchor_id;
  a._channel_id = r.channel_id;
  return a;
}

GetSupportTeamsResponse from(const GetSupportTeamsResponse_s& r) {
  GetSupportTeamsResponse a;
  a._ancher_uid = r.ancher_uid;
  // The element type, SupportingTeamUser, follows from what supporter returns.
  a.supporting_team_list = listOf(r.supporting_team_list, r.count, supporter);
  a.count = a.supporting_team_list.size();
  return a;
}

GetIntimateResponse from(const GetIntimateResponse_s& r) {
  GetIntimateResponse a;
  a._user_id = r.user_id;
  a._ancher_uid = r.ancher_uid;
  a._intimate_level = r.intimate_level;
  a._intimate_value = r.intimate_value;
  a._rank = r.rank;
  return a;
}

GetExpendTopUserResponse from(const GetExpendTopUserResponse_s& r) {
  GetExpendTopUserResponse a;
  a.users = listOf(r.users, r.count, [](const ExpendTopUser_s& u) {
    ExpendTopUser e;
    fillTopUser(e, u);
    return e;
  });
  a.count = a.users.size();
  return a;
}

GetChannelUnionListResponse from(const GetChannelUnionListResponse_s& r) {
  GetChannelUnionListResponse a;
  a._uid = r.uid;
  a.union_channel_list = listOf(r.union_channel_list, r.count, [](const UnionChannel_s& c) {
    UnionChannel e;
    e._channel_id = c.channel_id;
    e._channel_integral = c.channel_integral;
    e._channel_manage_level = c.channel_manage_level;
    e._channel_name = utf8(c.channel_name);
    return e;
  });
  a.count = a.union_channel_list.size();
  return a;
}

GetOnlineUserInfoResponse from(const GetOnlineUserInfoResponse_s& r) {
  GetOnlineUserInfoResponse a;
  a._channel_id = r.channel_id;
  a._index = r.index;
  // The names shift here: the record's online_count becomes _singlepack_count, and its
  // all_online_count becomes _online_count. Matching them by name would swap the meaning for
  // readers of the answer.
  a._singlepack_count = r.online_count;
  a._online_count = r.all_online_count;
  // The lambda is needed because from is overloaded: passed by name, listOf could not deduce which
  // one is meant. Inside, the type of u selects the UserInfo conversion.
  a.online_user_info = listOf(r.online_user_info, r.count, [](const UserInfo_s& u) { return from(u); });
  a.count = a.online_user_info.size();
  return a;
}

QueryAccountBalanceResponse from(const QueryAccountBalanceResponse_s& r) {
  QueryAccountBalanceResponse a;
  a._uid = r.uid;
  a.info = listOf(r.info, r.count, [](const AccountInfo_s& i) {
    AccountInfo e;
    e._remain = i.remain;
    e._currency = i.currency;
    return e;
  });
  a.count = a.info.size();
  return a;
}

GetVipUsersResponse from(const GetVipUsersResponse_s& r) {
  GetVipUsersResponse a;
  a._channel_id = r.channel_id;
  a.vip_user = listOf(r.vip_user, r.count, [](const VipTopUser_s& v) {
    VipTopUser e;
    e._uid = v.uid;
    e._channel_id = v.channel_id;
    e._ancher_uid = v.ancher_uid;
    e._noble_level = v.noble_level;
    e._guard_level = v.guard_level;
    e._calias = utf8(v.calias);
    e._vyid = v.vyid;
    return e;
  });
  a.count = a.vip_user.size();
  return a;
}

GetChannelLimitUserListResponse from(const GetChannelLimitUserListResponse_s& r) {
  GetChannelLimitUserListResponse a;
  a._channelid = r.channelid;
  // The message and voice limits are separate arrays; each count is taken from its own list after
  // conversion.
  a.limit_msg_u = numbers<quint64>(r.limit_msg_u, r.limit_msg_count);
  a.limit_msg_count = a.limit_msg_u.size();
  a.limit_voice_u = numbers<quint64>(r.limit_voice_u, r.limit_voice_count);
  a.limit_voice_count = a.limit_voice_u.size();
  return a;
}

// Copies the same four fields that the acknowledgement template in the header copies from
// cmd_resp. A change to these fields has to be made in both places.
SetChannelLimitUserResponse from(const SetChannelLimitUserResponse_s& r) {
  SetChannelLimitUserResponse a;
  a._uid = r.uid;
  a._channel_id = r.channel_id;
  a._ancher_uid = r.ancher_uid;
  a._process_flag = r.process_flag;
  return a;
}

// --- Pushes ------------------------------------------------------------------------------

UserOnlineNotify from(const UserOnlineNotify_s& r) {
  UserOnlineNotify n;
  // This push is both a PushHeader and a UserInfo; the header and the user fields are filled in
  // two steps that do not overlap.
  static_cast<PushHeader&>(n) = headerOf(r);
  fillUser(n, r);
  return n;
}

ExitChannelNotify from(const ExitChannelNotify_s& r) {
  ExitChannelNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._operator_uid = r.operator_uid;
  n._operator_nick_name = utf8(r.operator_nick_name);
  n._operator_vyid = r.operator_vyid;
  n._channel_id = r.channel_id;
  n._by_operator_uid = r.by_operator_uid;
  n._by_operator_nick_name = utf8(r.by_operator_nick_name);
  n._by_operator_vyid = r.by_operator_vyid;
  n._close_type_ = r.close_type_;
  return n;
}

SupportingTeamNotify from(const SupportingTeamNotify_s& r) {
  SupportingTeamNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._ancher_uid = r.ancher_uid;
  // The array's length has a longer name in this push than in the matching answer,
  // supporting_team_list_count instead of count.
  n.supporting_team_list = listOf(r.supporting_team_list, r.supporting_team_list_count, supporter);
  n.count = n.supporting_team_list.size();
  return n;
}

ChangeSupportingTeamNotify from(const ChangeSupportingTeamNotify_s& r) {
  ChangeSupportingTeamNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._ancher_uid = r.ancher_uid;
  n._user_id = r.user_id;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  n._intimate_level = r.intimate_level;
  n._intimate_value = r.intimate_value;
  return n;
}

SendFlowerNotify from(const SendFlowerNotify_s& r) {
  SendFlowerNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._uid = r.uid;
  n._channel_id = r.channel_id;
  n._operator_uid = r.operator_uid;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  n._operator_calias = utf8(r.operator_calias);
  n._operator_vyid = r.operator_vyid;
  // Two fields here differ only by the leading underscore: _flower_count takes task_flower_count,
  // while flower_count below takes the record's flower_count. Mixing them up compiles without
  // complaint.
  n._flower_count = r.task_flower_count;
  n._time = r.time;
  n._vip_level = r.vip_level;
  n.flower_count = r.flower_count;
  return n;
}

ClickHeartNotify from(const ClickHeartNotify_s& r) {
  ClickHeartNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._uid = r.uid;
  n._channel_id = r.channel_id;
  n._operator_uid = r.operator_uid;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  n._operator_calias = utf8(r.operator_calias);
  n._operator_vyid = r.operator_vyid;
  n._time = r.time;
  n._anchor_grow_level = r.anchor_grow_level;
  n._anchor_grow_value = r.anchor_grow_value;
  n._current_level_begin_value = r.current_level_begin_value;
  n._next_level_begin_value = r.next_level_begin_value;
  return n;
}

SendGiftNotify from(const SendGiftNotify_s& r) {
  SendGiftNotify n;
  fillGift(n, r);
  return n;
}

GiftContinueEndNotify from(const GiftContinueEndNotify_s& r) {
  GiftContinueEndNotify n;
  // Passing n to fillGift works because this type can be used as a SendGiftNotify; the ending push
  // therefore carries the same fields as the gift push.
  fillGift(n, r);
  return n;
}

SetGiftNotify from(const SetGiftNotify_s& r) {
  SetGiftNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  // The JSON is kept as text and not parsed here, so malformed JSON passes through unnoticed at
  // this point.
  n.gift_json = text(r.gift_json, r.gift_json_len);
  return n;
}

SetChannelInfoNotify from(const SetChannelInfoNotify_s& r) {
  SetChannelInfoNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._channel_id = r.channel_id;
  n._channel_set_msg = text(r.channel_set_msg, r.channel_set_msg_len);
  n._channel_set_msg_len = static_cast<qint32>(r.channel_set_msg_len);
  return n;
}

SetChannelBaseInfoNotify from(const SetChannelBaseInfoNotify_s& r) {
  SetChannelBaseInfoNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._uid = r.uid;
  n._channel_id = r.channel_id;
  // Here the notice arrives as pointer and length, so the counted overload is chosen; the notice
  // answer has it in a fixed field. Both use the local 8-bit encoding and must stay alike.
  n._channel_noitce = local8Bit(r.channel_noitce, r.channel_noitce_len);
  // Again the byte count of the encoded text, which can exceed the number of characters in the
  // QString.
  n._channel_noitce_len = static_cast<qint32>(r.channel_noitce_len);
  return n;
}

SetChannelManagerNotify from(const SetChannelManagerNotify_s& r) {
  SetChannelManagerNotify n;
  fillManager(n, r);
  return n;
}

ChannelManageUserInfoNotify from(const ChannelManageUserInfoNotify_s& r) {
  ChannelManageUserInfoNotify n;
  // fillManager sets the header as well, so nothing else is left to do for this push.
  fillManager(n, r);
  return n;
}

SetChannelBlackUserNotify from(const SetChannelBlackUserNotify_s& r) {
  SetChannelBlackUserNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._uid = r.uid;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  n._channel_id = r.channel_id;
  n._hacker_u = r.hacker_u;
  n._hacker_calias = utf8(r.hacker_calias);
  n._hacker_vyid = r.hacker_vyid;
  n._set_opt = r.set_opt;
  n._why = utf8(r.why);
  return n;
}

SetChannelLimitUserNotify from(const SetChannelLimitUserNotify_s& r) {
  SetChannelLimitUserNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._channelid = r.channelid;
  n._uid = r.uid;
  n._operator_uid = r.operator_uid;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  n._operator_calias = utf8(r.operator_calias);
  n._operator_vyid = r.operator_vyid;
  n._operator_type = r.operator_type;
  n._operator_opt = r.operator_opt;
  return n;
}

ChannelWriteLimitNotify from(const ChannelWriteLimitNotify_s& r) {
  ChannelWriteLimitNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._channelid = r.channelid;
  n._uid = r.uid;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  n._operator_opt = r.operator_opt;
  return n;
}

SetAnchorInfoNotify from(const SetAnchorInfoNotify_s& r) {
  SetAnchorInfoNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  // fillAnchor knows nothing of the header, hence the separate assignment before it.
  fillAnchor(n, r);
  return n;
}

ExpendTopUserChangeNotify from(const ExpendTopUserChangeNotify_s& r) {
  ExpendTopUserChangeNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  fillTopUser(n, r);
  return n;
}

KickChannelUserNotify from(const KickChannelUserNotify_s& r) {
  KickChannelUserNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._uid = r.uid;
  n._operator_uid = r.operator_uid;
  n._calias = utf8(r.calias);
  n._operator_calias = utf8(r.operator_calias);
  n._vyid = r.vyid;
  n._operator_vyid = r.operator_vyid;
  n._channel_id = r.channel_id;
  n._duration = r.duration;
  n._reason = utf8(r.reason);
  return n;
}

ShoutTrumpetNotify from(const ShoutTrumpetNotify_s& r) {
  ShoutTrumpetNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._uid = r.uid;
  n._channel_id = r.channel_id;
  // Only the message is in the local 8-bit encoding; the sender's name in the same record is
  // UTF-8.
  n._msg = local8Bit(r.msg);
  n._time = r.time;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  return n;
}

FrozenChannelNotify from(const FrozenChannelNotify_s& r) {
  FrozenChannelNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._channelid = r.channelid;
  n._operator_uid = r.operator_uid;
  n._reason = utf8(r.reason);
  n._duration = r.duration;
  return n;
}

FrozenUserNotify from(const FrozenUserNotify_s& r) {
  FrozenUserNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._uid = r.uid;
  n._operator_uid = r.operator_uid;
  n._reason = utf8(r.reason);
  return n;
}

SetNobleNotify from(const SetNobleNotify_s& r) {
  SetNobleNotify n;
  fillNoble(n, r);
  return n;
}

RenewNobleNotify from(const RenewNobleNotify_s& r) {
  RenewNobleNotify n;
  fillNoble(n, r);
  return n;
}

LiveStartedNotify from(const LiveStartedNotify_s& r) {
  LiveStartedNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._anchor_id = r.anchor_id;
  n._channel_id = r.channel_id;
  n._anchor_calias = utf8(r.anchor_calias);
  n._anchor_header_pic_id = utf8(r.anchor_header_pic_id);
  n._vyid = r.vyid;
  n._anchor_union_id = r.anchor_union_id;
  n._view_type = r.view_type;
  return n;
}

SubscribeLiveCountNotify from(const SubscribeLiveCountNotify_s& r) {
  SubscribeLiveCountNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._ancher_uid = r.ancher_uid;
  n._channel_id = r.channel_id;
  n._count = r.count;
  return n;
}

QuitUnionChannelNotify from(const QuitUnionChannelNotify_s& r) {
  QuitUnionChannelNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._uid = r.uid;
  n._channel_id = r.channel_id;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  return n;
}

UpdateCarConfigNotify from(const UpdateCarConfigNotify_s& r) {
  UpdateCarConfigNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n.json = text(r.json, r.json_len);
  return n;
}

SetBroadcastNotify from(const SetBroadcastNotify_s& r) {
  SetBroadcastNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n._channel_id = r.channel_id;
  // The levels are stored as quint32 whatever number type the record's array has, and are copied
  // out without relying on its alignment.
  n._channel_manage_level = numbers<quint32>(r.channel_manage_level, r.channel_manage_level_count);
  n.channel_manage_level_count = n._channel_manage_level.size();
  n._font = r.font;
  n._font_size = r.font_size;
  n._font_colour = r.font_colour;
  n._broadcast_msg = utf8(r.broadcast_msg);
  n._uid = r.uid;
  n._calias = utf8(r.calias);
  n._vyid = r.vyid;
  return n;
}

// --- Red packets -------------------------------------------------------------------------

GrabRedPackResponse from(const GrabRedPackResponse_t& r) {
  GrabRedPackResponse a;
  // The outcome sits in a nested result in the client's record and is flattened into code and msg;
  // the other red packet answers do the same.
  a.code = r.result.code;
  a.msg = utf8(r.result.text);
  a.user_id = r.user_id;
  a.pack_id = utf8(r.pack_id);
  return a;
}

OpenRedPackResponse from(const OpenRedPackResponse_t& r) {
  OpenRedPackResponse a;
  a.code = r.result.code;
  a.msg = utf8(r.result.text);
  a.user_id = r.user_id;
  a.pack_id = utf8(r.pack_id);
  a.money = r.money;
  a.time = r.time;
  return a;
}

GetRedPackListResponse from(const GetRedPackListResponse_t& r) {
  GetRedPackListResponse a;
  a.code = r.result.code;
  a.msg = utf8(r.result.text);
  a.red_packs = listOf(r.red_packs, r.count, packItem);
  a.user_id = r.user_id;
  a.channel_id = r.channel_id;
  a.from_position = r.from_position;
  // The number of packets in this answer, which starts at from_position; not a total over all
  // answers.
  a.count = a.red_packs.size();
  return a;
}

GetRPLuckyListResponse from(const GetLuckyListResponse_t& r) {
  GetRPLuckyListResponse a;
  a.code = r.result.code;
  a.msg = utf8(r.result.text);
  a.user_id = r.user_id;
  a.pack_id = utf8(r.pack_id);
  // The totals are copied as the server gave them and are not checked against the number of
  // fortunes listed, which count reports separately.
  a.total_money = r.total_money;
  a.total_num = r.total_num;
  a.receive_number = r.receive_number;
  a.spend_time = r.spend_time;
  a.from_position = r.from_position;
  a.pack_fortunes = listOf(r.pack_fortunes, r.count, [](const FortuneInfo_t& f) {
    FortuneInfoItem item = fortune(f);
    // Adds the readable time that fortune leaves out. receive_time is in seconds since 1970 UTC
    // and is shown in the machine's time zone: 0 becomes 1970-01-01 08:00:00 on a machine set to
    // UTC+8.
    item.receive_time_text =
        QDateTime::fromSecsSinceEpoch(f.receive_time, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return item;
  });
  a.count = a.pack_fortunes.size();
  return a;
}

OpenRedPackNotify from(const OpenRedPackNotify_t& r) {
  OpenRedPackNotify n;
  // Only these two header fields are copied, so headerOf, which also reads from_user_id, is not
  // used; the user is described by sender instead.
  n.group_id = r.group_id;
  n.message_pts = r.message_pts;
  fillPackUser(n.sender, r.sender);
  // These fortunes carry receive_time but no receive_time_text, since fortune is used as it is.
  n.best_fortunes = listOf(r.best_fortunes, r.best_fortunes_count, fortune);
  n.best_fortunes_count = n.best_fortunes.size();
  return n;
}

SendRedPackNotify from(const SendRedPackNotify_t& r) {
  SendRedPackNotify n;
  static_cast<PushHeader&>(n) = headerOf(r);
  n.red_pack = packItem(r.red_pack);
  n.is_notify_all_channel = r.is_notify_all_channel != 0;
  n.total_money = r.total_money;
  n.receiver_type = r.receiver_type;
  // Kept as raw JSON text; channelNotice parses it later, when the notice is built.
  n.receivers_info = text(r.receivers_info, r.receivers_info_len);
  n.receivers_info_len = static_cast<qint32>(r.receivers_info_len);
  return n;
}

ChannelNotifyInfo channelNotice(const SendRedPackNotify& notify) {
  ChannelNotifyInfo info;
  info.cmd = QStringLiteral("RedPacket");
  info.notifyType = 3;
  // The notice's userId is the sender's cute_vy, not user_id, although the packet holds both.
  info.userId = notify.red_pack.cute_vy;
  info.nickName = notify.red_pack.nickname;
  info.total_money = notify.total_money;
  // The text is encoded to UTF-8 again because the JSON reader takes bytes. A document that is not
  // an object gives an empty one here, so the lookups below still work.
  const QJsonObject receivers = json_values::documentOf(notify.receivers_info.toUtf8()).object();
  // A missing key yields an empty text. With {"channelId": 1024, "channelName": "Hall"} the notice
  // gets "1024" and "Hall"; "channelId": "1024" gives the same.
  info.channelIdText = memberText(receivers, "channelId");
  info.channelName = memberText(receivers, "channelName");
  return info;
}

}  // namespace convert
