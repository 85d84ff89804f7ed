// Reading the service's user card: each key into its field, the current user's own data kept,
// "null" texts, account numbers beyond 32 bits, and cards that cannot be used.
#include "user_card.h"

#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace {

// Feeds JSON cards to user_card::parse and checks the SHOW_USER_INFO that comes out. card() wraps
// the given members in a "result" object, and parsed() parses that and hands back the record for
// the field checks. Most key rules sit in one table of cases, each with its own check, while the
// tests for out-of-range numbers and unusable cards pass their text to the parser directly. The
// year is passed in as a constant, so expected ages do not depend on the clock.
constexpr int kYear = 2026;

// The record holds a picture, which needs the application object.
class UserCard : public testing::Test {
 protected:
  UserCard() { testApp(); }
};

QString card(const QJsonObject& result) {
  return QString::fromUtf8(QJsonDocument(QJsonObject{{"result", result}}).toJson());
}

// A missing record counts as a failure here but does not stop the test: an empty record is
// returned and the caller's checks still run. With the default current of 0, a card for user 42 is
// treated as somebody else's, so nothing of `own` is expected in it.
SHOW_USER_INFO parsed(const QJsonObject& result, quint64 current = 0, const SHOW_USER_INFO& own = SHOW_USER_INFO()) {
  const auto record = user_card::parse(card(result), current, own, kYear);
  EXPECT_TRUE(record.has_value());
  return record.value_or(SHOW_USER_INFO());
}

// Each check looks only at the fields its row is about. A new key needs a new row and no change to
// the loop at the end.
TEST_F(UserCard, EachKeyFillsItsField) {
  const struct {
    const char* name;
    QJsonObject members;
    std::function<void(const SHOW_USER_INFO&)> check;
  } cases[] = {
      {"texts",
       {{"email", "a@b.c"},
        {"userName", "alice"},
        {"emotion", "calm"},
        {"provinceName", "P"},
        {"cityName", "C"},
        {"address", "A"},
        {"education", "E"},
        {"profession", "Pr"},
        {"industry", "I"},
        {"preferred", "music"},
        {"openbuss", "vip"},
        {"smalllogo", "s.png"},
        {"biglogo", "b.png"}},
       [](const SHOW_USER_INFO& r) {
         EXPECT_EQ(r.email, "a@b.c");
         EXPECT_EQ(r.userName, "alice");
         EXPECT_EQ(r.emotion, "calm");
         // Joining fields whose values differ checks several at once: two swapped values would
         // give "CPA" instead of "PCA".
         EXPECT_EQ(r.provinceName + r.cityName + r.address, "PCA");
         EXPECT_EQ(r.education + r.profession + r.industry, "EPrI");
         EXPECT_EQ(r.preferred, "music");
         EXPECT_EQ(r.openBuss, "vip");
         EXPECT_EQ(r.smallLogo + r.bigLogo, "s.pngb.png");
       }},
      {"nick name trimmed", {{"nickName", "  Al  "}}, [](const SHOW_USER_INFO& r) { EXPECT_EQ(r.nickName, "Al"); }},
      {"male with spaces", {{"sex", " 男 "}}, [](const SHOW_USER_INFO& r) { EXPECT_EQ(r.gender, GenderMale); }},
      {"any other sex", {{"sex", "女"}}, [](const SHOW_USER_INFO& r) { EXPECT_EQ(r.gender, GenderOther); }},
      {"http logo",
       {{"logo", "http://img/x"}},
       [](const SHOW_USER_INFO& r) { EXPECT_EQ(r.logo, "http://img/x/42.png"); }},
      {"plain logo", {{"logo", "x.png"}}, [](const SHOW_USER_INFO& r) { EXPECT_EQ(r.logo, "x.png"); }},
      {"birthday",
       {{"birthday", "1990-05-17"}},
       [](const SHOW_USER_INFO& r) {
         // Age is the passed year less the birth year, 2026 - 1990 = 36. Month and day play no
         // part, as the parser is given no full date to compare with.
         EXPECT_EQ(r.age, 36);
         EXPECT_EQ(r.birthday, "05-17");
       }},
      {"null birthday",
       {{"birthday", "null"}},
       [](const SHOW_USER_INFO& r) {
         EXPECT_EQ(r.age, 0);
         EXPECT_EQ(r.birthday, "");
       }},
      {"birthday without a year", {{"birthday", "05-17"}}, [](const SHOW_USER_INFO& r) { EXPECT_EQ(r.age, 0); }},
      {"null texts",
       {{"sign", "null"}, {"telephone", "null"}, {"qq", "null"}, {"explain", "null"}},
       [](const SHOW_USER_INFO& r) { EXPECT_EQ(r.sign + r.telephone + r.qq + r.explain, ""); }},
      {"json null and numbers as text",
       {{"sign", QJsonValue::Null},
        {"province", 44},
        {"city", "4401"},
        {"constellation", "x"},
        {"zodiac", 3.0},
        {"income", "2"},
        {"viplevel", "7"}},
       [](const SHOW_USER_INFO& r) {
         EXPECT_EQ(r.sign, "");
         // Numeric fields accept a JSON number (44) as well as digits in a string ("4401"). Text
         // that is no number, like the "x" sent for constellation, reads as 0.
         EXPECT_EQ(r.province, 44);
         EXPECT_EQ(r.city, 4401);
         EXPECT_EQ(r.constellation, 0);
         EXPECT_EQ(r.zodiac, 3);
         EXPECT_EQ(r.income, 2);
         EXPECT_EQ(r.vipLevel, 7);
       }},
      {"numbers beyond 32 bits",
       {{"Vynum", "4294967297"}, {"goodVynum", "8589934593"}},
       [](const SHOW_USER_INFO& r) {
         // 4294967297 is 2^32 + 1 and 8589934593 is 2^33 + 1. Cut to 32 bits, both would come out
         // as 1.
         EXPECT_EQ(r.vyNum, 4294967297ull);
         EXPECT_EQ(r.goodVyNum, 8589934593ll);
       }},
      {"user level",
       {{"userLevel", 5}, {"exp", "1500"}, {"UserNLevelExp", "2000"}, {"lackexp", "9"}},
       [](const SHOW_USER_INFO& r) {
         EXPECT_EQ(r.userLevel, 5);
         EXPECT_EQ(r.exp, 1500);
         // Worked out as 2000 - 1500 = 500 from the next level's figure. The card's own "lackexp"
         // of 9 is not what ends up here.
         EXPECT_EQ(r.lackExp, 500);
       }},
      {"experience beyond the next level",
       {{"exp", "2500"}, {"UserNLevelExp", "2000"}},
       [](const SHOW_USER_INFO& r) { EXPECT_EQ(r.lackExp, 0); }},
      {"anchor level",
       {{"announcerLevel", "3"},
        {"announcerExp", "700"},
        {"announcerBLevelExp", "500"},
        {"announcerNLevelExp", "1000"}},
       [](const SHOW_USER_INFO& r) {
         EXPECT_EQ(r.anchorLevel, 3);
         EXPECT_EQ(r.anchorExp, 700);
         // Still missing to the next level: 1000 - 700 = 300. The span below is the distance
         // between the two level bounds, 1000 - 500 = 500.
         EXPECT_EQ(r.anchorLackExp, 300);
         EXPECT_EQ(r.anchorLevelSpan, 500);
       }},
      {"anchor figures out of order",
       {{"announcerExp", "900"}, {"announcerBLevelExp", "950"}, {"announcerNLevelExp", "800"}},
       [](const SHOW_USER_INFO& r) {
         // The plain differences would be 800 - 900 = -100 and 800 - 950 = -150. Both are held at
         // 0.
         EXPECT_EQ(r.anchorLackExp, 0);
         EXPECT_EQ(r.anchorLevelSpan, 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QJsonObject members = c.members;
    // Every row needs a numeric userID, since a card without one gives no record. The "http logo"
    // row also relies on 42, which becomes the file name in its expected address.
    members.insert("userID", "42");
    c.check(parsed(members));
  }
}

TEST_F(UserCard, TheCurrentUsersCardKeepsWhatItDoesNotCarry) {
  SHOW_USER_INFO own;
  own.userId = 42;
  own.token = "tok";
  own.headerPicId = "7";
  own.heartCount = 4;
  own.nickName = "Old";
  own.cityName = "Old city";

  // The card's userID equals the current user, so the result starts from `own`, and fields that no
  // card key fills, such as the token, survive.
  const SHOW_USER_INFO mine = parsed({{"userID", "42"}, {"nickName", "New"}}, 42, own);
  EXPECT_EQ(mine.token, "tok");
  EXPECT_EQ(mine.headerPicId, "7");
  EXPECT_EQ(mine.heartCount, 4);
  EXPECT_EQ(mine.nickName, "New");
  EXPECT_EQ(mine.cityName, "");  // every key of the card is overwritten, absent ones too

  // 43 is not the current user, so the token in `own` must not end up in this record.
  const SHOW_USER_INFO theirs = parsed({{"userID", "43"}}, 42, own);
  EXPECT_EQ(theirs.userId, 43u);
  EXPECT_EQ(theirs.token, "");
}

// Found with hostile cards: a number beyond 64 bits was converted unchecked, and a nickname sent as
// 1e19 showed as "-9223372036854775808".
TEST_F(UserCard, NumbersBeyondSixtyFourBitsReadAsTheirTextOrAsZero) {
  const auto record = user_card::parse(
      QStringLiteral(R"({"result":{"userID":"42","nickName":1e19,"sign":-1e19,"province":1e19,"userLevel":1e19,)"
                     R"("Vynum":1e19,"exp":1e300,"UserNLevelExp":-1e300}})"),
      0, SHOW_USER_INFO(), kYear);
  ASSERT_TRUE(record);
  // 1e19 is above the signed 64-bit limit of about 9.22e18, so a text field takes the number's
  // exponent form instead of a converted integer.
  EXPECT_EQ(record->nickName, "1e+19");
  EXPECT_EQ(record->sign, "-1e+19");
  EXPECT_EQ(record->province, 0);
  EXPECT_EQ(record->userLevel, 0);
  // 1e19 would still fit an unsigned 64-bit number, whose limit is about 1.84e19, yet this
  // unsigned field reads as 0 like the others.
  EXPECT_EQ(record->vyNum, 0u);
  EXPECT_EQ(record->exp, 0);
  EXPECT_EQ(record->lackExp, 0);
}

TEST_F(UserCard, UnusableCardsGiveNothing) {
  // In order: empty text, no JSON, an array at the top, a "result" that is no object, a missing
  // userID and a userID that is no number.
  const QString cases[] = {
      QString(),
      QStringLiteral("not json"),
      QStringLiteral("[1,2]"),
      QStringLiteral("{\"result\":\"x\"}"),
      QStringLiteral("{\"result\":{}}"),
      QStringLiteral("{\"result\":{\"userID\":\"abc\"}}"),
  };
  for (const QString& json : cases) EXPECT_FALSE(user_card::parse(json, 0, SHOW_USER_INFO(), kYear)) << json;
}

}  // namespace
