// The live API's two answers read into records.
#include "harbel/answer_parsers.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <qt_test_support.h>

namespace harbel {
namespace {

// Ends with a slash, so the expected paths are made by simply adding the file name.
const QString kHall = QStringLiteral("/home/u/.cache/vy/hall/1001/");
const QString kImages = QStringLiteral("http://img.example/image");

TEST(JsonText, EveryKindReadsAsText) {
  const QJsonDocument doc =
      QJsonDocument::fromJson(R"({"s":"0200","n":200,"f":1.5,"big":12345678901,"t":true,"z":null,"a":[1],"o":{}})");
  const QJsonObject o = doc.object();
  EXPECT_EQ(jsonText(o["s"]), QStringLiteral("0200"));
  EXPECT_EQ(jsonText(o["n"]), QStringLiteral("200"));
  EXPECT_EQ(jsonText(o["f"]), QStringLiteral("1.5"));
  // Above the 32-bit range, and still written out in full without an exponent.
  EXPECT_EQ(jsonText(o["big"]), QStringLiteral("12345678901"));
  EXPECT_EQ(jsonText(o["t"]), QStringLiteral("true"));
  EXPECT_EQ(jsonText(o["z"]), QStringLiteral("null"));
  // An array has no text form and reads like a missing field, while null above gives the word
  // "null".
  EXPECT_EQ(jsonText(o["a"]), QString());
  EXPECT_EQ(jsonText(o["missing"]), QString());
  EXPECT_EQ(jsonInteger(o["s"]), 200);
  // A fraction is not rounded and true does not count as 1; both give 0, unlike the text "0200",
  // which reads as 200.
  EXPECT_EQ(jsonInteger(o["f"]), 0);
  EXPECT_EQ(jsonInteger(o["t"]), 0);
}

// No list and an empty list are different results: HttpReqRes emits its signal for an empty list
// but not for a missing one. The code may be 200 as number or text, but "0200" is refused here. Of
// the five entries in the second case only the one with a non-empty name counts; the others have
// an empty name, no name or are not objects.
TEST(CategoryAnswer, ResultCodeAndShapeDecideWhetherAListComes) {
  struct Case {
    const char* body;
    int count;  // -1: no list
  };
  const Case cases[] = {
      {R"({"resultcode":200,"result":[{"name":"A"}]})", 1},
      {R"({"resultcode":"200","result":[{"name":"A"},{"name":""},3,"x",{"url":"u"}]})", 1},
      {R"({"resultcode":"0200","result":[{"name":"A"}]})", -1},
      {R"({"resultcode":201,"result":[]})", -1},
      {R"({"resultcode":200,"result":{}})", -1},
      {R"({"resultcode":200,"result":[]})", 0},
      {R"({"resultcode":200,"result":[1,2]})", 0},
      {R"([1,2])", -1},
      {R"(not json)", -1},
  };
  for (const Case& c : cases) {
    const auto list = parseHallBtnInfo(c.body, kHall);
    EXPECT_EQ(list ? list->size() : -1, c.count) << c.body;
  }
}

TEST(CategoryAnswer, FieldsSonsAndLocalPictures) {
  const auto list = parseHallBtnInfo(
      R"({"resultcode":200,"result":[
          {"name":"Hot","url":"http://p/hot","norPicUrl":"http://img/x/hot.png","selPicUrl":"http://img/x/hot%20s.png",
           "son":[{"name":"Sub","url":"http://p/sub","norPicUrl":"n","selPicUrl":"s","son":[{"name":"deep"}]},{"name":""}]},
          {"name":"Empty","son":[]},
          {"name":"Hostile","norPicUrl":"http://img/..%2F..%2Fx","selPicUrl":""}]})",
      kHall);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 3);
  const PROGRAM_CLASS_INFO& hot = list->at(0);
  EXPECT_EQ(hot.name, QStringLiteral("Hot"));
  EXPECT_EQ(hot.url, QStringLiteral("http://p/hot"));
  EXPECT_EQ(hot.norPicPath, kHall + QStringLiteral("hot.png"));
  // The local name is percent-decoded: "hot%20s.png" becomes "hot s.png".
  EXPECT_EQ(hot.selPicPath, kHall + QStringLiteral("hot s.png"));
  EXPECT_TRUE(hot.hasSon);
  // The nameless son is left out, as it would be at the top level.
  ASSERT_EQ(hot.son.size(), 1);
  EXPECT_EQ(hot.son[0].name, QStringLiteral("Sub"));
  EXPECT_EQ(hot.son[0].norPicUrl, QStringLiteral("n"));
  // "n" stays as the picture's address, but a son gets no local path.
  EXPECT_TRUE(hot.son[0].norPicPath.isEmpty());
  // Only one level of sons is read; "deep" is dropped.
  EXPECT_TRUE(hot.son[0].son.isEmpty());
  // hasSon follows the presence of the "son" array, not its content: here it is empty, and the
  // flag is still set.
  EXPECT_TRUE(list->at(1).hasSon);
  EXPECT_TRUE(list->at(1).son.isEmpty());
  // Unusable picture names give no local path at all.
  EXPECT_TRUE(list->at(2).norPicPath.isEmpty());
  EXPECT_TRUE(list->at(2).selPicPath.isEmpty());
  EXPECT_FALSE(list->at(2).hasSon);
}

// Unlike the category answer, this one accepts the code "0200". The action must be there and equal
// 1, as number or text; otherwise no list comes. Entries without a usable id are skipped, which
// leaves an empty list in the last case.
TEST(RecentAnswer, ResultCodeActionAndShape) {
  struct Case {
    const char* body;
    int count;
  };
  const Case cases[] = {
      {R"({"resultcode":"0200","action":"1","result":[{"roomiD":"5"}]})", 1},
      {R"({"resultcode":200,"action":2,"result":[{"roomiD":"5"}]})", -1},
      {R"({"resultcode":200,"result":[{"roomiD":"5"}]})", -1},
      {R"({"resultcode":500,"action":1,"result":[]})", -1},
      {R"({"resultcode":200,"action":1,"result":"x"})", -1},
      {R"({"resultcode":200,"action":1,"result":[{}, 7]})", 0},
  };
  for (const Case& c : cases) {
    const auto list = parseRecentChannel(c.body, kHall, kImages);
    EXPECT_EQ(list ? list->size() : -1, c.count) << c.body;
  }
}

// The limit counts characters of the text, so "12345678" passes and "123456789" does not. The text
// is read as a decimal number and its fraction cut: 42.9 gives 42, and "7e3" gives 7000. Text that
// is no number leaves the entry out, as zero and negative ids do.
TEST(RecentAnswer, IdsUpToEightCharactersAndAboveZero) {
  struct Case {
    const char* id;
    qint64 listed;  // 0: left out
  };
  const Case cases[] = {
      {R"("12345678")", 12345678},
      {R"("123456789")", 0},
      {R"("-12345678")", 0},
      {R"("-5")", 0},
      {R"("abc")", 0},
      {R"(42.9)", 42},
      {R"("7e3")", 7000},
      {R"("0")", 0},
      {R"(null)", 0},
  };
  for (const Case& c : cases) {
    // The id is pasted in as raw JSON, so the table's texts carry their own quotes while 42.9 and
    // null arrive as a number and a null.
    const QByteArray body = QByteArray(R"({"resultcode":200,"action":1,"result":[{"roomiD":)") + c.id + "}]}";
    const auto list = parseRecentChannel(body, kHall, kImages);
    // A bad id removes its entry, never the whole list.
    ASSERT_TRUE(list) << c.id;
    if (c.listed == 0) {
      EXPECT_TRUE(list->isEmpty()) << c.id;
    } else {
      ASSERT_EQ(list->size(), 1) << c.id;
      EXPECT_EQ(list->at(0).channelId, c.listed) << c.id;
    }
  }
}

TEST(RecentAnswer, FieldsAndPictures) {
  const auto list = parseRecentChannel(
      R"({"resultcode":200,"action":1,"result":[
          {"roomiD":"801","number":"4294967297.9","roomname":"Room","online":"12","islive":"1","iconid":-1,
           "vestlevel":3,"pic":"2016/a%20b.png"},
          {"roomiD":"802","number":true,"islive":2,"pic":null},
          {"roomiD":"803","number":-1,"pic":"null"},
          {"roomiD":"804","pic":"NULL"},
          {"roomiD":"805","pic":"..%2F..%2Fescape"}]})",
      kHall, kImages);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 5);
  const CHANNEL_INFO& room = list->at(0);
  EXPECT_EQ(room.channelId, 801);
  // The fraction is cut and the rest kept to 32 bits: 4294967297 is 2^32 + 1, which leaves 1.
  EXPECT_EQ(room.number, 1);
  EXPECT_EQ(room.channelName, QStringLiteral("Room"));
  EXPECT_EQ(room.onlineCount, 12);
  EXPECT_TRUE(room.isLive);
  EXPECT_EQ(room.iconId, -1);
  EXPECT_EQ(room.vestLevel, 3);
  EXPECT_EQ(room.picName, QStringLiteral("2016/a%20b.png"));
  // Only the last segment names the local file; the "2016/" part stays in picName, which the
  // download address needs.
  EXPECT_EQ(room.picPath, kHall + QStringLiteral("a b.png"));
  // true counts as 1 here, though jsonInteger gives 0 for it.
  EXPECT_EQ(list->at(1).number, 1);
  // Only 1 means live; 2 does not.
  EXPECT_FALSE(list->at(1).isLive);
  EXPECT_TRUE(list->at(1).picName.isEmpty());
  EXPECT_EQ(list->at(2).number, -1);
  // The text "null" gives no path, just like a real null; the next check shows that "NULL" is an
  // ordinary name.
  EXPECT_TRUE(list->at(2).picPath.isEmpty());
  EXPECT_EQ(list->at(3).picPath, kHall + QStringLiteral("NULL"));
  // The name is kept as it came even when it can't become a local file; the empty picPath is what
  // tells.
  EXPECT_EQ(list->at(4).picName, QStringLiteral("..%2F..%2Fescape"));
  EXPECT_TRUE(list->at(4).picPath.isEmpty());

  // A record not filled in starts at zero, so its iconId of 0 differs from the -1 an answer can
  // carry.
  const CHANNEL_INFO blank;
  EXPECT_EQ(blank.channelId, 0);
  EXPECT_EQ(blank.iconId, 0);
  EXPECT_FALSE(blank.isLive);
}

}  // namespace
}  // namespace harbel
