// The room hub's own records made from the signalling client's callback records: lists and
// texts are copied whole and outlive the callback's memory, texts stop at their field, and the
// records travel in QVariants under their own names.
#include "room_record_conversions.h"
#include "shared_types.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QVariant>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Copies at most N - 1 bytes and zero-fills what is left of them, but leaves the last byte of the
// field alone. The terminator of a long text therefore comes from the record having been
// zero-initialised, so call it only on fields that start as zeros.
template <std::size_t N>
void put(char (&field)[N], const char* text) {
  std::strncpy(field, text, N - 1);
}

TEST(RoomRecordConversions, ListsAreCopiedWholeAndOutliveTheCallbacksMemory) {
  // The list lives on the heap so that reset() below really releases it. A conversion that kept
  // the pointer instead of the entries would then be reading freed memory.
  auto supporters = std::make_unique<SupportingTeam_s[]>(3);
  for (int i = 0; i < 3; ++i) {
    supporters[i] = SupportingTeam_s{};
    // Ids run 100, 101, 102 and only the middle name is not ASCII, so a lost, repeated or
    // reordered entry shows up, and so does a name not decoded as UTF-8.
    supporters[i].user_id = 100 + i;
    put(supporters[i].calias, i == 1 ? "第二" : "x");
  }
  SupportingTeamNotify_s push{};
  push.group_id = 7;
  push.ancher_uid = 9;
  push.supporting_team_list_count = 3;
  push.supporting_team_list = supporters.get();
  const SupportingTeamNotify copy = convert::from(push);
  supporters.reset();  // the signalling client frees its list when the callback returns
  ASSERT_EQ(copy.count, 3);
  ASSERT_EQ(copy.supporting_team_list.size(), 3);
  EXPECT_EQ(copy.supporting_team_list[2]._user_id, 102u);
  EXPECT_EQ(copy.supporting_team_list[1]._calias, QStringLiteral("第二"));
  EXPECT_EQ(copy.group_id, 7u);

  push.supporting_team_list_count = 0;
  push.supporting_team_list = nullptr;
  EXPECT_TRUE(convert::from(push).supporting_team_list.isEmpty());

  // A count the pointer does not back reads nothing.
  GetChannelBlackListResponse_s none{};
  none.channel_id = 5;
  // The list pointer is still null from the zero-initialisation, so the count of 4 must not be
  // followed on its own.
  none.count = 4;
  EXPECT_TRUE(convert::from(none).hacker_user.isEmpty());

  std::vector<AccountInfo_s> accounts(2);
  accounts[0] = {12.5, 1};
  accounts[1] = {3, 2};
  QueryAccountBalanceResponse_s balance{};
  balance.count = 2;
  balance.info = accounts.data();
  const QueryAccountBalanceResponse b = convert::from(balance);
  EXPECT_EQ(b.count, 2);
  EXPECT_DOUBLE_EQ(b.info[0]._remain, 12.5);
  EXPECT_EQ(b.info[1]._currency, 2u);
}

TEST(RoomRecordConversions, BlackListEntriesCarryTheirNames) {
  HackerUser_s entries[2]{};
  entries[0].hacker_u = 11;
  // The two names of one entry differ, so swapping calias with hacker_calias on the way would
  // fail. The second entry sets nothing but its channel, which shows that entries are read one by
  // one.
  put(entries[0].calias, "管理");
  put(entries[0].hacker_calias, "carol");
  entries[1].channel_id = 8;
  GetChannelBlackListResponse_s answer{};
  answer.channel_id = 8;
  answer.count = 2;
  answer.hacker_u = entries;
  const GetChannelBlackListResponse list = convert::from(answer);
  ASSERT_EQ(list.hacker_user.size(), 2);
  EXPECT_EQ(list.hacker_user[0]._hacker_u, 11u);
  EXPECT_EQ(list.hacker_user[0]._calias, QStringLiteral("管理"));
  EXPECT_EQ(list.hacker_user[0]._hacker_calias, QStringLiteral("carol"));
  EXPECT_EQ(list.hacker_user[1]._channel_id, 8u);
}

TEST(RoomRecordConversions, TextsStopAtTheirFieldAndNoticesAreReadable) {
  KickChannelUserNotify_s kick{};
  // Every byte of the field is 'r', so the size of the field is the only bound. The text must come
  // out 128 characters long, where a read up to the first zero would run on into the memory behind
  // it.
  std::memset(kick.reason, 'r', sizeof kick.reason);  // no terminator at all
  put(kick.calias, "bob");
  const KickChannelUserNotify k = convert::from(kick);
  EXPECT_EQ(k._reason.size(), 128);
  EXPECT_EQ(k._calias, QStringLiteral("bob"));

  GetChannelNoticeResponse_s notice{};
  put(notice.channel_noitce, "欢迎来到直播间");
  EXPECT_EQ(convert::from(notice)._channel_noitce, QStringLiteral("欢迎来到直播间"));

  ShoutTrumpetNotify_s trumpet{};
  put(trumpet.msg, "喇叭");
  put(trumpet.calias, "爱丽丝");
  const ShoutTrumpetNotify t = convert::from(trumpet);
  EXPECT_EQ(t._msg, QStringLiteral("喇叭"));
  EXPECT_EQ(t._calias, QStringLiteral("爱丽丝"));

  const std::string text = "公告";
  SetChannelBaseInfoNotify_s base{};
  base.channel_noitce = text.c_str();
  // This text is a pointer with a length in bytes, not a field inside the record: two characters
  // of three UTF-8 bytes each make 6, without the terminator.
  base.channel_noitce_len = static_cast<uint32_t>(text.size());
  EXPECT_EQ(convert::from(base)._channel_noitce, QStringLiteral("公告"));
  // The length still says 6 here, so a null pointer has to win over it and give an empty text.
  base.channel_noitce = nullptr;
  EXPECT_TRUE(convert::from(base)._channel_noitce.isEmpty());
}

TEST(RoomRecordConversions, PushesKeepTheirHeaderAndTwinPushesMatch) {
  ChannelWriteLimitNotify_s limit{};
  limit.message_pts = 1234;
  limit.vyid = 55;
  limit.operator_opt = 2;
  const ChannelWriteLimitNotify l = convert::from(limit);
  EXPECT_EQ(l.message_pts, 1234u);
  EXPECT_EQ(l._vyid, 55u);
  EXPECT_EQ(l._operator_opt, 2u);

  SetChannelManagerNotify_s manager{};
  manager.uid = 3;
  manager.channel_manage_level = 4;
  put(manager.operator_calias, "alice");
  ChannelManageUserInfoNotify_s twin{};
  static_assert(sizeof twin == sizeof manager, "the two pushes share one layout");
  // Equal sizes keep this byte copy in bounds, but they say nothing about the order of the fields.
  // The comparisons below cover that for the uid, the level and the operator's name.
  std::memcpy(&twin, &manager, sizeof twin);
  const SetChannelManagerNotify a = convert::from(manager);
  const ChannelManageUserInfoNotify b = convert::from(twin);
  EXPECT_EQ(b._uid, a._uid);
  EXPECT_EQ(b._channel_manage_level, a._channel_manage_level);
  EXPECT_EQ(b._operator_calias, QStringLiteral("alice"));
}

TEST(RoomRecordConversions, RedPacketListsAreValuesAndLuckyTimesAreLocalText) {
  FortuneInfo_t fortunes[1]{};
  // Second 0 reads differently in each time zone, for example 01:00:00 on 1970-01-01 at one hour
  // east of UTC. The expected text is therefore built through Qt's local time and not written out.
  fortunes[0].receive_time = 0;
  fortunes[0].money = 1.5;
  fortunes[0].best_flag = 1;
  put(fortunes[0].receiver.nickname, "bob");
  GetLuckyListResponse_t lucky{};
  lucky.count = 1;
  lucky.pack_fortunes = fortunes;
  const GetRPLuckyListResponse l = convert::from(lucky);
  ASSERT_EQ(l.pack_fortunes.size(), 1);
  EXPECT_EQ(l.pack_fortunes[0].receive_time_text,
            QDateTime::fromSecsSinceEpoch(0, Qt::LocalTime).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  EXPECT_TRUE(l.pack_fortunes[0].best_flag);
  EXPECT_EQ(l.pack_fortunes[0].nickname, QStringLiteral("bob"));

  OpenRedPackNotify_t opened{};
  opened.best_fortunes_count = 1;
  opened.best_fortunes = fortunes;
  // The same fortune that got a time text in the lucky list gets none here, so the text depends on
  // which record carries the fortune.
  EXPECT_TRUE(convert::from(opened).best_fortunes[0].receive_time_text.isEmpty());
}

TEST(RoomRecordConversions, AllChannelNoticeNamesTheChannelOfTheReceivers) {
  struct Case {
    const char* receivers;
    const char* channelId;
    const char* channelName;
  };
  // The channel id may be a JSON number or a JSON string and becomes text either way. A missing
  // name gives an empty one, and receivers that do not parse empty both fields while the rest of
  // the notice is still filled.
  const Case cases[] = {
      {R"({"channelId":12345,"channelName":"演播厅"})", "12345", "演播厅"},
      {R"({"channelId":"678"})", "678", ""},
      {"not json", "", ""},
  };
  for (const Case& c : cases) {
    SendRedPackNotify_t push{};
    push.is_notify_all_channel = 1;
    push.total_money = 8.8;
    push.red_pack.sender.cute_vy = 77;
    put(push.red_pack.sender.nickname, "alice");
    push.receivers_info = c.receivers;
    push.receivers_info_len = static_cast<uint32_t>(std::strlen(c.receivers));
    // Two steps: the callback's record becomes the hub's own value, and the notice is made from
    // that value alone.
    const ChannelNotifyInfo info = convert::channelNotice(convert::from(push));
    EXPECT_EQ(info.channelIdText, QString::fromUtf8(c.channelId)) << c.receivers;
    EXPECT_EQ(info.channelName, QString::fromUtf8(c.channelName)) << c.receivers;
    EXPECT_EQ(info.cmd, QStringLiteral("RedPacket"));
    EXPECT_EQ(info.notifyType, 3);
    // The notice's user number is the sender's cute_vy.
    EXPECT_EQ(info.userId, 77u);
    EXPECT_EQ(info.nickName, QStringLiteral("alice"));
    EXPECT_DOUBLE_EQ(info.total_money, 8.8);
  }
}

TEST(RoomRecordConversions, RecordsTravelUnderTheirOwnNames) {
  // Must come before the look-ups: QMetaType::type finds a type by its text name only once it has
  // been registered, and answers UnknownType otherwise.
  registerSharedTypes();
  for (const char* name : {"UserInfo", "UserOnlineNotify", "GetChannelBlackListResponse", "SendRedPackNotify",
                           "ChannelNotifyInfo", "GetRPLuckyListResponse", "SetChannelLimitUserResponse"})
    EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType)) << name;
  UserInfo_s user{};
  user.uid = 42;
  put(user.rear_light_icon, R"({"noblelevel":"3"})");
  const QVariant carried = QVariant::fromValue(convert::from(user));
  EXPECT_STREQ(carried.typeName(), "UserInfo");
  // value() gives a default-made record when the types do not match, so the conversion is asserted
  // before any field is read.
  ASSERT_TRUE(carried.canConvert<UserInfo>());
  EXPECT_EQ(carried.value<UserInfo>()._uid, 42u);
  EXPECT_EQ(carried.value<UserInfo>()._rear_light_icon, QStringLiteral(R"({"noblelevel":"3"})"));
}

}  // namespace
