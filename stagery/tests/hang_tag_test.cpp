// The activity badge: its layout file read as data, its picture names resolved inside the package
// folder, and the badge view on the view rig: activity records completed from the gift catalogue,
// and the layout read at once when the package is on disk, else after the agent unpacked it.
#include "dorvant/agents/util_agent.h"
#include "dorvant/records/activity_records.h"
#include "gearbin/file_path_mgr.h"
#include "gift_room_test.h"
#include "src/hang_tag_layout.h"
#include "stagery/gift_table_view.h"
#include "stagery/tag_info_view.h"
#include "webmule/webmule.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <quazip5/JlCompress.h>

namespace {

using namespace gift_room_test;

// An activity package holding one layout file, as the service packs it.
QByteArray package(const QByteArray& hangtag) {
  QTemporaryDir folder;
  // The folder to pack sits beside the archive, so the archive being written is not inside the
  // folder being compressed.
  QDir(folder.path()).mkdir("pack");
  QFile file(folder.filePath("pack/hangtag.json"));
  if (!file.open(QIODevice::WriteOnly)) return {};
  file.write(hangtag);
  // Closing flushes the buffered bytes; compressed earlier, the file could be read short or empty.
  file.close();
  if (!JlCompress::compressDir(folder.filePath("pack.zip"), folder.filePath("pack"))) return {};
  QFile zip(folder.filePath("pack.zip"));
  return zip.open(QIODevice::ReadOnly) ? zip.readAll() : QByteArray();
}

ChnlActivityPositionInfo layout(const QByteArray& hangtag) {
  return hang_tag_layout::read(R"({"hangtag":)" + hangtag + "}");
}

TEST(HangTagLayout, ValuesReadByKindAndOddOnesTakeTheirDefaults) {
  // Fractions are cut towards zero, 320.9 to 320 and -3.7 to -3, and values beyond int stop at its
  // limits. A string is trimmed and read as a number; other text, nan, null, lists and objects
  // give 0.
  const struct {
    const char* value;
    int integer;
  } integers[] = {{"320.9", 320},
                  {"-3.7", -3},
                  {"\"240\"", 240},
                  {"\" 12.5 \"", 12},
                  {"true", 1},
                  {"false", 0},
                  {"1e20", 2147483647},
                  {"-1e20", -2147483648LL},
                  {"\"1e20\"", 2147483647},
                  {"null", 0},
                  {"\"x\"", 0},
                  {"[1]", 0},
                  {"{}", 0},
                  {"\"nan\"", 0}};
  for (const auto& c : integers)
    EXPECT_EQ(layout(QByteArray(R"({"width":)") + c.value + "}").width, c.integer) << c.value;

  // A text field takes a number or boolean in its written form, 12.5 as "12.5", while null and a
  // list give an empty text.
  const struct {
    const char* value;
    const char* text;
  } texts[] = {{"14", "14"}, {"\"14\"", "14"}, {"12.5", "12.5"}, {"true", "true"}, {"null", ""}, {"[\"a\"]", ""}};
  for (const auto& c : texts) {
    const QByteArray tag = QByteArray(R"({"barriers":[{"barrierName":"a","score":{"fontsize":)") + c.value + "}}]}";
    EXPECT_EQ(layout(tag).barriers.value("a").score.fontsize, QString::fromUtf8(c.text)) << c.value;
  }

  // Flags follow JavaScript's idea of truth: 0, null and an empty string are false, while the
  // string "0", an empty object and an empty array are true. A missing key, checked after the
  // table, is false.
  const struct {
    const char* value;
    bool flag;
  } flags[] = {{"1", true},  {"0", false},    {"\"\"", false}, {"\"0\"", true}, {"true", true},
               {"{}", true}, {"null", false}, {"[]", true},    {"-0.5", true}};
  for (const auto& c : flags) {
    const QByteArray tag = QByteArray(R"({"barriers":[{"barrierName":"a","rank":{"show":)") + c.value + "}}]}";
    EXPECT_EQ(layout(tag).barriers.value("a").rank.show, c.flag) << c.value;
  }
  EXPECT_FALSE(layout(R"({"barriers":[{"barrierName":"a","rank":{}}]})").barriers.value("a").rank.show);
}

TEST(HangTagLayout, ReadsTheBadgeAndItsBarriersByName) {
  const ChnlActivityPositionInfo read = hang_tag_layout::read(R"({"activityId":9,"hangtag":{
      "activityId":"31","width":200,"height":120,
      "closeBtn":{"area":{"left":1,"top":2,"right":3,"bottom":4},"image":"close.png"},
      "openBtn":{"area":{"left":5},"image":"open.png"},
      "barriers":[
        {"barrierName":"zeta","background":"z.png","score":{"show":1,"area":{"left":10,"top":11},"color":"#fff",
         "fontname":"Sans","fontsize":14},
         "progressBar":{"show":true,"progressBg":"bg.png","progress":"p.png","bar":"b.png"},
         "guildGift":{"show":1,"giftId":"7","giftImg":{"area":{"right":40}},"giftName":{"show":1,"color":"red"},
                      "giftScore":{"fontsize":"9"}}},
        {"barrierName":"alpha","background":"first.png"},
        {"barrierName":"alpha","background":"second.png"},
        {"barrierName":""}, {"background":"nameless.png"}, 5, "text", null]}})");
  EXPECT_EQ(read.activityId, 31);  // the one inside "hangtag"
  EXPECT_EQ(read.width, 200);
  EXPECT_EQ(read.height, 120);
  EXPECT_EQ(read.closeBtn.area.bottom, 4);
  EXPECT_EQ(read.closeBtn.image, QStringLiteral("close.png"));
  EXPECT_EQ(read.openBtn.area.left, 5);
  // Barriers are kept by name in sorted order, so alpha comes first though zeta is written first.
  // Entries without a name, with an empty one, or that are no objects leave no key, and the later
  // alpha replaces the earlier.
  EXPECT_EQ(read.barriers.keys(), (QStringList{"alpha", "zeta"}));
  EXPECT_EQ(read.barriers.value("alpha").background, QStringLiteral("second.png"));
  const ChnlActivityBarrierInfo zeta = read.barriers.value("zeta");
  EXPECT_TRUE(zeta.score.show);
  EXPECT_EQ(zeta.score.area.top, 11);
  EXPECT_EQ(zeta.score.fontsize, QStringLiteral("14"));
  EXPECT_TRUE(zeta.progressBar.show);
  EXPECT_EQ(zeta.progressBar.bar, QStringLiteral("b.png"));
  EXPECT_EQ(zeta.guildGift.giftId, 7);
  // The record's giftImg is the area itself: the layout's giftImg.area.right lands in
  // giftImg.right, one level up.
  EXPECT_EQ(zeta.guildGift.giftImg.right, 40);
  EXPECT_EQ(zeta.guildGift.giftName.color, QStringLiteral("red"));
  EXPECT_EQ(zeta.guildGift.giftScore.fontsize, QStringLiteral("9"));
  // A barrier without a block has the block's defaults.
  EXPECT_FALSE(zeta.anchorGift.show);
  EXPECT_EQ(zeta.anchorGift.giftId, 0);
  EXPECT_EQ(zeta.anchorGift.giftName.color, QString());
}

// Broken text, a root of the wrong kind, and a hangtag or barriers block of the wrong kind end in
// the same record: width 0, no open image and no barriers.
TEST(HangTagLayout, ATextThatIsNoLayoutGivesTheDefaults) {
  for (const char* file : {"", "not json", "[1]", "{}", R"({"hangtag":[]})", R"({"hangtag":{"barriers":{}}})"}) {
    const ChnlActivityPositionInfo read = hang_tag_layout::read(file);
    EXPECT_EQ(read.width, 0) << file;
    EXPECT_EQ(read.openBtn.image, QString()) << file;
    EXPECT_TRUE(read.barriers.isEmpty()) << file;
  }
}

TEST(HangTagPicture, NamesThatWouldLeaveThePackageFolderResolveToNothing) {
  const QString folder = QStringLiteral("/home/u/activity/pack1");
  const struct {
    // Subfolders are allowed, but img/../../x.png is refused: its first .. returns to the package
    // folder and the second climbs out of it. An absolute name, a backslash and a tab are refused
    // as well.
    const char* name;
    const char* path;
  } cases[] = {{"bg.png", "/home/u/activity/pack1/bg.png"},
               {"img/bg.png", "/home/u/activity/pack1/img/bg.png"},
               {"", ""},
               {"/etc/passwd", ""},
               {"../other/bg.png", ""},
               {"img/../../x.png", ""},
               {"img\\bg.png", ""},
               {"a\tb.png", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(hangTagPicture(folder, QString::fromUtf8(c.name)), QString::fromUtf8(c.path)) << c.name;
  // Without a package folder even a plain name gives nothing, so it cannot turn into a path
  // relative to somewhere else.
  EXPECT_EQ(hangTagPicture(QString(), QStringLiteral("bg.png")), QString());
}

// The badge view over the utility agent, which reads the service's activity answers and fetches
// and unpacks the package from the HTTP stand-in's image host.
class TagInfoViewTest : public GiftRoomTest {
 protected:
  // The catalogue is filled before an activity is asked for, because the view completes the
  // records from it by gift id. Gift 9 is left out of it.
  TagInfoViewTest() { catalogue(R"({"globalgiftconf":[{"id":"7","name":"Rose","pic":"rose.png"}]})"); }

  // The service's activity from now on, with gifts 7 (known) and 9 (not), and its package.
  void activity(const QByteArray& hangtag) {
    // The name given here must match document.package below, since the package is fetched by that
    // name.
    rig_.http().putImage("act/pack1.zip", package(hangtag).toStdString(), 1500000000);
    devserver::ActivityDocument document;
    document.onOff = 1;
    document.package = "act/pack1.zip";
    document.score = "88";
    // A gift is its id, the number reached and the number wanted: 2 and 5 come back as the
    // progress text 2/5.
    document.gifts = {{"7", 2, 5}, {"9", 1, 3}};
    rig_.http().setActivity(document);
  }
  void askForTheActivity() { Webmule::instance()->getChnlActivityInfo(kRoom, kAnchor); }

  TagInfoView view_;
  SignalRecorder<QVariant> records_{&view_, &TagInfoView::sig_httpTagInfo};
  SignalRecorder<QVariant> layouts_{&view_, &TagInfoView::sig_activityPositionInfo};
};

TEST_F(TagInfoViewTest, GiftsAreCompletedAndTheLayoutFollowsTheUnpackedPackage) {
  activity(R"({"hangtag":{"width":210}})");
  askForTheActivity();
  ASSERT_TRUE(records_.waitFor());
  // First visit: the package is still on its way, so the record comes without a layout.
  EXPECT_EQ(layouts_.count(), 0u);
  const ChnlActivityInfo info = std::get<0>(records_.last()).value<ChnlActivityInfo>();
  EXPECT_EQ(info.score, QStringLiteral("88"));
  const ActivityGiftInfo known = info.gifts.value(7);
  EXPECT_EQ(known.giftName, QStringLiteral("Rose"));
  EXPECT_EQ(known.pictureLocalPath, FilePathMgr::instance()->getUserGiftPath() + "rose.png");
  EXPECT_EQ(known.progressText, QStringLiteral("2/5"));
  // The service sent 1 of 3 for gift 9, yet none of it reaches the record. value() gives a default
  // for a missing key, so these checks hold whether the gift is left out or kept blank.
  const ActivityGiftInfo unknown = info.gifts.value(9);
  EXPECT_EQ(unknown.giftName, QString());
  EXPECT_EQ(unknown.count, 0);
  EXPECT_EQ(unknown.total, 0);
  EXPECT_EQ(unknown.progressText, QString());
  ASSERT_TRUE(layouts_.waitFor());
  EXPECT_EQ(std::get<0>(layouts_.last()).value<ChnlActivityPositionInfo>().width, 210);
  // The next answer finds the package on disk: its record, then the layout at once.
  askForTheActivity();
  // The 2 is the total of records since the start, not two more. The layout count is then read
  // without waiting: one from the unpacking and one sent with this answer make 2.
  ASSERT_TRUE(records_.waitFor(2));
  EXPECT_EQ(layouts_.count(), 2u);
}

TEST_F(TagInfoViewTest, AHideOrderIsRelayedAndAMissingLayoutGivesNone) {
  SignalRecorder<> hidden(&view_, &TagInfoView::sig_hideTag);
  devserver::ActivityDocument off;
  off.onOff = 0;
  rig_.http().setActivity(off);
  askForTheActivity();
  ASSERT_TRUE(hidden.waitFor());
  // This path does not exist, so no layout is announced. The file written next opens but does not
  // parse, and it is announced with default values.
  view_.analysisConfigJson(QDir(rig_.home()).filePath("nowhere/hangtag.json"));
  QTemporaryDir folder;
  QFile broken(folder.filePath("hangtag.json"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  broken.write("{not json");
  broken.close();
  view_.analysisConfigJson(broken.fileName());
  ASSERT_TRUE(layouts_.waitFor());
  // A late signal from the first call gets its chance here; without settling, the count of 1 would
  // prove little.
  rig_.settle();
  EXPECT_EQ(layouts_.count(), 1u);
  EXPECT_EQ(std::get<0>(layouts_.last()).value<ChnlActivityPositionInfo>().width, 0);
}

}  // namespace
