// The room's rules as data: the two documents, code conversions, the rear-light rule, flowers
// and texts cut into fixed request fields.
#include "room_rules.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace room_rules;

// Calls the room's rule functions directly with literal texts and numbers and compares what they
// return, so no agent, server or event loop takes part. The cases share no state and can run in
// any order. Two cases feed whole JSON documents to the readers, in good, mixed and broken forms,
// because a bad field must cost only its own value. The others pin down the small numeric rules
// row by row, and the cutting of UTF-8 text into fixed char arrays.
TEST(RoomRules, ChannelDocumentTakesNumbersAsTextsAndGarbageAsZero) {
  // The adjacent raw strings join into one document. The channel name carries spaces at both ends,
  // which must be trimmed off, and the odd key spellings have to match what the reader looks up.
  const ChannelInfoAndSet strings = channelDocument(QStringLiteral(
      R"({"ChannelInfo":{"ChannelId":"20001","ChannelName":"  演播厅 ","ChannelType":"2","HeaderPicId":"p.png"},)"
      R"("ChannelMicTime":"300","ChannelWelCome":"欢迎","userinitiator":"10001",)"
      R"("channelsetup":{"channellimitchatspeedisclock":"1","channellimitchatspeedeffect":"2",)"
      R"("channellimitchatspeedtime":"3","memberlimit":{"channelforbidvisitorfreemic":"1",)"
      R"("channelforbidvisitorprivatechat":"1","channellimitmambertype":"4","channelvisitorsendtextlength":"50",)"
      R"("channelforbidpower":"7"}}})"));
  EXPECT_EQ(strings.channelId, 20001u);
  EXPECT_EQ(strings.channelName, QStringLiteral("演播厅"));
  EXPECT_EQ(strings.channelType, 2);
  EXPECT_EQ(strings.micTime, 300);
  EXPECT_EQ(strings.welcome, QStringLiteral("欢迎"));
  EXPECT_EQ(strings.headerPicId, QStringLiteral("p.png"));
  EXPECT_EQ(strings.userInitiator, 10001u);
  EXPECT_EQ(strings.chatSpeedIsClock, 1);
  EXPECT_EQ(strings.chatSpeedEffect, 2);
  EXPECT_EQ(strings.chatSpeedTime, 3);
  EXPECT_EQ(strings.forbidVisitorFreeMic, 1);
  EXPECT_EQ(strings.forbidVisitorPrivateChat, 1);
  EXPECT_EQ(strings.limitMemberType, 4);
  EXPECT_EQ(strings.visitorSendTextLength, 50);
  EXPECT_EQ(strings.forbidPower, 7);

  // The same fields written as JSON numbers must give the same kind of result as texts, so the
  // reader has to accept both forms.
  const ChannelInfoAndSet numbers = channelDocument(
      QStringLiteral(R"({"ChannelInfo":{"ChannelId":20002,"ChannelType":3},"ChannelMicTime":60,"userinitiator":9})"));
  EXPECT_EQ(numbers.channelId, 20002u);
  EXPECT_EQ(numbers.channelType, 3);
  EXPECT_EQ(numbers.micTime, 60);
  EXPECT_EQ(numbers.userInitiator, 9u);

  // A text without digits and a boolean each become 0; neither makes the reader fail.
  const ChannelInfoAndSet garbage =
      channelDocument(QStringLiteral(R"({"ChannelInfo":{"ChannelId":"x"},"ChannelMicTime":true})"));
  EXPECT_EQ(garbage.channelId, 0u);
  EXPECT_EQ(garbage.micTime, 0);
  const ChannelInfoAndSet none = channelDocument(QStringLiteral("not json"));
  EXPECT_EQ(none.userInitiator, 0u);
  EXPECT_TRUE(none.channelName.isEmpty());
  EXPECT_EQ(none.spareText, QStringLiteral("not json"));  // the document is kept as received
}

TEST(RoomRules, PermissionDocumentLevelsAndLists) {
  // The names are read as UTF-8, as the document comes: one in Latin-1 was not JSON.
  const PermissionTable vip =
      permissionDocument(QStringLiteral(R"({"AllVip":{"Vip":[{"id":"1","name":"Café 骑士","functionlist":"3,5"}]}})"));
  // The outer key is the class and the inner key the level. The first Vip and Noble entries sit at
  // level 1, the first Vest and Anchor entries at level 0.
  EXPECT_EQ(vip.value(1).value(1), (QList<int>{3, 5}));
  EXPECT_FALSE(vip.value(1).contains(0));
  EXPECT_FALSE(vip.contains(0));  // a class without its array is absent

  const PermissionTable vest = permissionDocument(QStringLiteral(
      R"({"AllVest":{"Vest":[{"functionlist":"[\"7\",\"9\"]"},{"functionlist":"[7,9]"}]},)"
      R"("AllNoble":{"Noble":[{"functionlist":""}]},"AllAnchor":{"Anchor":[{"functionlist":"1,,x"}]}})"));
  // This list is a text that itself holds a JSON array, and its elements must be texts again to be
  // read as numbers.
  EXPECT_EQ(vest.value(0).value(0), (QList<int>{7, 9}));
  EXPECT_EQ(vest.value(0).value(1), (QList<int>{0, 0}));  // numbers, not texts
  EXPECT_EQ(vest.value(2).value(1), (QList<int>{0}));     // an empty list still names function 0
  // "1,,x" splits into three parts. The empty one and the "x" each count as 0 instead of being
  // skipped, so the list keeps its length.
  EXPECT_EQ(vest.value(3).value(0), (QList<int>{1, 0, 0}));

  EXPECT_TRUE(permissionDocument(QStringLiteral("{oops")).isEmpty());
  EXPECT_TRUE(permissionDocument(QStringLiteral(R"({"AllVip":{"Vip":"no array"}})")).isEmpty());
}

TEST(RoomRules, ConversionsAndSmallRules) {
  // Raw codes 4, 5 and 7 have a platform but no anchor type, and 0, 6 and -1 give 0 for both. Raw
  // 1 becomes platform 4 while raw 7 becomes platform 1, so the raw code cannot be passed through.
  const struct {
    qint64 raw;
    int anchor;
    int platform;
  } codes[] = {{0, 0, 0}, {1, 1, 4}, {2, 2, 2}, {3, 3, 3}, {4, 0, 6}, {5, 0, 5}, {6, 0, 0}, {7, 0, 1}, {-1, 0, 0}};
  for (const auto& c : codes) {
    EXPECT_EQ(anchorType(c.raw), c.anchor) << c.raw;
    EXPECT_EQ(platformCode(c.raw), c.platform) << c.raw;
  }
  // At level 3 only write limit 1 gives status 4, while at level 0 limits 1 and 2 both do. Limit 0
  // at level 0, and limit 1 at level 4, give 0.
  const struct {
    int writeLimit, level, status;
  } lights[] = {{1, 3, 4}, {2, 3, 0}, {1, 0, 4}, {2, 0, 4}, {0, 0, 0}, {1, 4, 0}};
  for (const auto& l : lights)
    EXPECT_EQ(rearLightStatus(l.writeLimit, l.level), l.status) << l.writeLimit << "/" << l.level;
  EXPECT_EQ(flowerCount(0), 0u);
  EXPECT_EQ(flowerCount(3), 3u);
  // Counts are capped at 5, and a negative count gives the cap too, not 0.
  EXPECT_EQ(flowerCount(9), 5u);
  EXPECT_EQ(flowerCount(-1), 5u);
  EXPECT_EQ(remainingHearts(2, 4), 1);
  // The number needs more than 32 bits. A negative text, or one beyond the unsigned 64-bit range,
  // gives 0 and not a wrapped value.
  EXPECT_EQ(serialNumber(QStringLiteral("100011765000000")), 100011765000000u);
  EXPECT_EQ(serialNumber(QStringLiteral("-5")), 0u);
  EXPECT_EQ(serialNumber(QStringLiteral("99999999999999999999")), 0u);

  const QJsonObject light = rearLightObject(QStringLiteral(R"({"viplevel":"5","noblelevel":5,"anchortype":null})"));
  EXPECT_EQ(rearLightLevel(light, "viplevel"), 5);
  EXPECT_EQ(rearLightLevel(light, "noblelevel"), 0);  // a number is no text
  // An explicit null gives no value at all, which callers can tell from the 0 of a wrong type or
  // an unreadable document.
  EXPECT_FALSE(rearLightLevel(light, "anchortype").has_value());
  EXPECT_EQ(rearLightLevel(rearLightObject(QStringLiteral("not json")), "viplevel"), 0);
}

TEST(RoomRules, TextsAreCutAtACharacterBoundaryAndStayTerminated) {
  // 254 one-byte characters then a three-byte one: the notice field holds 255 bytes, so the
  // three-byte character would be split and is left out whole.
  const QByteArray notice = QByteArray(254, 'a') + QStringLiteral("公").toUtf8();
  char field[256];
  // Filled with 'x', the array holds no zero byte, so strlen can stop at 254 only if copyText
  // writes the terminator itself.
  std::memset(field, 'x', sizeof field);
  copyText(field, notice);
  EXPECT_EQ(std::strlen(field), 254u);
  EXPECT_EQ(QByteArray(field), QByteArray(254, 'a'));

  // 252 + 3 = 255 bytes fill the array exactly up to its terminator, so the last character must be
  // kept whole.
  const QByteArray fits = QByteArray(252, 'a') + QStringLiteral("公").toUtf8();  // 255 bytes
  copyText(field, fits);
  EXPECT_EQ(QByteArray(field), fits);

  char pack[128];
  // No size is passed: the limit follows from the array's type, here 128 - 1 = 127 bytes.
  copyText(pack, QByteArray(200, 'p'));
  EXPECT_EQ(std::strlen(pack), 127u);
}

}  // namespace
