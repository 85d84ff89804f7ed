// The gift configuration document read as data, the effect a number of gifts plays, how the gifts
// of one notice are told in lines, and the catalogue's answers to the room agent on the view rig.
#include "gearbin/file_path_mgr.h"
#include "gift_room_test.h"
#include "src/gift_document.h"
#include "src/gift_line_runs.h"
#include "stagery/gift_table_view.h"

#include <QDir>

namespace {

using namespace gift_room_test;

const QString kFolder = QStringLiteral("/home/u/gift/");
const QString kImage = QStringLiteral("http://img.example/image/");

// A document of the gifts given as JSON objects' texts, with two tiers and two effects.
QString document(const QString& gifts) {
  // The gifts' text goes in verbatim, so a caller may pass one object, several joined by commas,
  // or something that is no object. Tiers 3 and 5 and effects 7 and 9 are the declared ids.
  return QStringLiteral(R"({"globalgifteffect":[{"id":"7","effectnum":"1","effectname":"stars"},)"
                        R"({"id":"9","effectnum":"2","effectname":"rain"}],)"
                        R"("globalgiftgroup":[{"id":"3","counts":"10","name":"ten","desc":""},)"
                        R"({"id":"5","counts":"99","name":"many","desc":""}],)"
                        R"("globalgiftconf":[)") +
         gifts + QStringLiteral("]}");
}

// id and pic are raw JSON, quotes included, so a caller chooses between the string "5" and the
// number 5, which the reader treats differently. extra must start with its own comma, since it
// follows the last field.
QString gift(const char* id, const char* pic, const char* extra = "") {
  return QStringLiteral(R"({"id":%1,"name":"Rose","pic":%2,"pic_gif":"rose.gif","selectpic":"rose_sel.png",)"
                        R"("mpicgif":"rose_m.gif","vymoney":"1.5"%3})")
      .arg(QString::fromUtf8(id), QString::fromUtf8(pic), QString::fromUtf8(extra));
}

TEST(GiftDocument, ReadsTheGiftsTheirTiersAndEffects) {
  // group and effect are strings that themselves hold a JSON list, hence the doubled escaping.
  // Rose's lists are out of order, with tier 3 twice and tier 8 undeclared; the second gift has
  // neither list.
  const gift_document::Catalogue read = gift_document::read(
      document(gift("\"1\"", "\"rose.png\"", R"(,"group":"[\"5\",\"3\",\"3\",\"8\"]","effect":"[\"9\",\"7\"]")") + "," +
               gift("\"2\"", "\"cake.png\"")),
      kFolder, kImage);
  ASSERT_TRUE(read.whole);
  // The keys are positions counted from 1, not ids. The two coincide here, but gifts sharing an id
  // still get a key each.
  ASSERT_EQ(read.gifts.keys(), (QList<int>{1, 2}));
  const GiftInfo rose = read.gifts.value(1);
  EXPECT_EQ(rose.id, 1);
  EXPECT_EQ(rose.position, 1);
  EXPECT_EQ(rose.price, QStringLiteral("1.5"));
  EXPECT_EQ(rose.picLocalPath, kFolder + "rose.png");
  EXPECT_EQ(rose.gifLocalPath, kFolder + "rose.gif");
  EXPECT_EQ(rose.selectPicLocalPath, kFolder + "rose_sel.png");
  EXPECT_EQ(rose.mpicgifLocalPath, kFolder + "rose_m.gif");
  // Tiers named twice come twice, unknown ones are skipped; both lists run by id.
  QList<int> tiers, effects;
  for (const GiftGroupInfo& tier : rose.groups) tiers << tier.id;
  for (const GiftEffectInfo& effect : rose.effects) effects << effect.id;
  EXPECT_EQ(tiers, (QList<int>{3, 3, 5}));
  EXPECT_EQ(effects, (QList<int>{7, 9}));
  EXPECT_TRUE(read.gifts.value(2).groups.isEmpty());
  // Four fetches per gift, in the gift's order of pictures.
  EXPECT_EQ(read.fetches,
            (QStringList{kImage + "rose.png", kImage + "rose.gif", kImage + "rose_sel.png", kImage + "rose_m.gif",
                         kImage + "cake.png", kImage + "rose.gif", kImage + "rose_sel.png", kImage + "rose_m.gif"}));
}

// whole turns false when one of the three top-level lists is present but not an array, and then no
// gift is read, even if the gift list itself is sound. Text that does not parse, or whose root is
// no object, counts as whole and empty. A gift whose id is not a numeric string stays in, with id
// 0.
TEST(GiftDocument, OddDocumentsReadAsTheServiceWritesThem) {
  const struct {
    const char* what;
    QString text;
    bool whole;
    QList<int> ids;  // the gifts' ids, by position
  } cases[] = {
      {"an empty object", "{}", true, {}},
      {"not JSON", "{\"globalgiftconf\":[", true, {}},
      {"not an object", "[1,2]", true, {}},
      {"an id as a JSON number", document(gift("5", "\"a.png\"")), true, {0}},
      {"an id that is no number", document(gift("\"x5\"", "\"a.png\"")), true, {0}},
      {"an element that is no object", document("7"), true, {0}},
      {"the same id twice: both kept",
       document(gift("\"4\"", "\"a.png\"") + "," + gift("\"4\"", "\"b.png\"")),
       true,
       {4, 4}},
      {"gifts not an array", R"({"globalgiftconf":{"id":"1"}})", false, {}},
      {"effects not an array", R"({"globalgifteffect":"x","globalgiftconf":[{"id":"1"}]})", false, {}},
      {"tiers not an array", R"({"globalgiftgroup":1,"globalgiftconf":[{"id":"1"}]})", false, {}},
  };
  for (const auto& c : cases) {
    const gift_document::Catalogue read = gift_document::read(c.text, kFolder, kImage);
    EXPECT_EQ(read.whole, c.whole) << c.what;
    QList<int> ids;
    for (const GiftInfo& g : read.gifts) ids << g.id;
    EXPECT_EQ(ids, c.ids) << c.what;
  }
}

TEST(GiftDocument, ALaterTierOfAnIdReplacesTheEarlierAndABlankSpoilsAListPiece) {
  // Tier 0 is declared so that a list piece spoiled to 0 finds a tier; undeclared, it would be
  // skipped as unknown and leave no trace.
  const QString text = QStringLiteral(
      R"({"globalgiftgroup":[{"id":"3","counts":"10"},{"id":"3","counts":"20"},{"id":"0","counts":"1"}],)"
      R"("globalgiftconf":[{"id":"1","group":"[\"3\", \"3\"]"}]})");
  const GiftInfo read = gift_document::read(text, kFolder, kImage).gifts.value(1);
  // Of the two pieces, the one with a leading blank reads as 0. Sorting by id puts that tier
  // first, so tier 3, with the later count of 20, is second.
  ASSERT_EQ(read.groups.size(), 2);
  EXPECT_EQ(read.groups.at(0).id, 0);  // the blank made the second piece 0
  EXPECT_EQ(read.groups.at(1).counts, 20);
  // Blanks outside the brackets do no harm, an empty piece counts as 0, and the written order
  // stays.
  EXPECT_EQ(gift_document::listText(QStringLiteral(R"( ["3","15",""] )")), (QList<int>{3, 15, 0}));
}

TEST(GiftDocument, PictureNamesThatWouldLeaveTheGiftFolderAreNeitherPathsNorFetched) {
  const struct {
    const char* name;
    bool plain;
  } names[] = {{R"("../../x.png")", false}, {R"("/x.png")", false}, {R"("a\\b.png")", false},   {R"("")", false},
               {R"(".x")", false},          {"7", false},           {R"("玫瑰 %2F.png")", true}};
  for (const auto& n : names) {
    const QString text = QStringLiteral(R"({"globalgiftconf":[{"id":"1","pic":%1}]})").arg(QString::fromUtf8(n.name));
    const gift_document::Catalogue read = gift_document::read(text, kFolder, kImage);
    const GiftInfo g = read.gifts.value(1);
    EXPECT_EQ(g.picLocalPath.isEmpty(), !n.plain) << n.name;
    EXPECT_EQ(read.fetches.size(), n.plain ? 1 : 0) << n.name;
  }
  // A plain name is fetched percent-encoded: it cannot turn into a path or another host there.
  const QString text = QStringLiteral(R"({"globalgiftconf":[{"id":"1","pic":"玫瑰 %2F?.png"}]})");
  // The percent sign is itself encoded, so %2F in the name becomes %252F and does not decode to a
  // slash, and ? becomes %3F and cannot start a query. The base has no closing slash here, and one
  // is put in.
  EXPECT_EQ(gift_document::read(text, kFolder, QStringLiteral("http://img/image")).fetches,
            QStringList{"http://img/image/%E7%8E%AB%E7%91%B0%20%252F%3F.png"});
}

TEST(GiftEffects, ACountPlaysTheEffectOfItsTier) {
  GiftInfo rose;
  // Tiers and effects pair by place in their lists, not by id: the counts 1, 10 and 99 go with
  // effects 11, 12 and 13.
  for (const auto& [id, counts] : {std::pair{1, 1}, {2, 10}, {3, 99}}) rose.groups << GiftGroupInfo{id, counts, {}, {}};
  for (const int id : {11, 12, 13}) rose.effects << GiftEffectInfo{id, 0, {}};
  const struct {
    // A count takes the last tier it reaches: 9 is still in the first, 10 opens the second and 98
    // ends it. The top tier matches its own count alone, so 99 plays 13 while 100 plays none.
    // Counts below the first tier, negative ones included, play none.
    qint64 count;
    qint64 effect;
  } cases[] = {{0, 0}, {1, 11}, {9, 11}, {10, 12}, {98, 12}, {99, 13}, {100, 0}, {-1, 0}, {qint64(1) << 40, 0}};
  for (const auto& c : cases) EXPECT_EQ(gift_document::effectOf(rose, c.count), c.effect) << c.count;

  GiftInfo oneTier;
  oneTier.groups << GiftGroupInfo{1, 5, {}, {}};
  oneTier.effects << GiftEffectInfo{11, 0, {}};
  // A lone tier plays nothing, even at exactly its own count and with an effect present.
  EXPECT_EQ(gift_document::effectOf(oneTier, 5), 0);
  EXPECT_EQ(gift_document::effectOf(GiftInfo(), 5), 0);
  // More tiers than effects: a tier past the effects plays none.
  GiftInfo fewEffects = rose;
  fewEffects.effects.removeLast();
  EXPECT_EQ(gift_document::effectOf(fewEffects, 99), 0);
}

// Up to 200 gifts get a line each. Above that the step widens: 3 at 201, 5 at 501, 10 at 1000, and
// for the largest int 10737419, which is 2147483647 / 200 rounded up. The remainder shapes the
// last line: 202 = 67 * 3 + 1 adds the odd gift to it, making 4, while 500 = 166 * 3 + 2 gives the
// two a line of their own.
TEST(GiftLineRuns, EveryCountIsCoveredInAtMost200Lines) {
  const struct {
    qint64 count;
    int lines;
    // A run is its first gift's number, its step and its rest. With steps above 1 the last line
    // carries a rest even where it equals the step; 0 stands for a full step.
    GiftLineRun first, last;
  } cases[] = {
      {0, 0, {}, {}},
      {1, 1, {1, 1, 0}, {1, 1, 0}},
      {200, 200, {1, 1, 0}, {200, 1, 0}},
      {201, 67, {1, 3, 0}, {199, 3, 3}},
      {202, 67, {1, 3, 0}, {199, 3, 4}},
      {500, 167, {1, 3, 0}, {499, 3, 2}},
      {501, 100, {1, 5, 0}, {496, 5, 6}},
      {999, 200, {1, 5, 0}, {996, 5, 4}},
      {1000, 100, {1, 10, 0}, {991, 10, 10}},
      {2000, 200, {1, 10, 0}, {1991, 10, 10}},
      {1000000, 200, {1, 5000, 0}, {995001, 5000, 5000}},
      {2147483647, 200, {1, 10737419, 0}, {2136746382, 10737419, 10737266}},
  };
  for (const auto& c : cases) {
    const QList<GiftLineRun> runs = giftLineRuns(c.count);
    ASSERT_EQ(runs.size(), c.lines) << c.count;
    // first() and last() need a non-empty list, and count 0 gives no lines.
    if (runs.isEmpty()) continue;
    EXPECT_EQ(runs.first(), c.first) << c.count;
    EXPECT_EQ(runs.last(), c.last) << c.count;
    // The lines follow each other without a gap and end at the count.
    qint64 next = 1;
    for (const GiftLineRun& run : runs) {
      ASSERT_EQ(run.first, next) << c.count;
      // For 202 the last run starts at 199 with rest 4, so next ends at 203, one past the count.
      next += run.rest != 0 ? run.rest : run.step;
    }
    EXPECT_EQ(next, c.count + 1) << c.count;
  }
  EXPECT_TRUE(giftLineRuns(-5).isEmpty());
}

// The catalogue on the view rig: the room agent's answers to its gift configuration requests.
class GiftTableViewTest : public GiftRoomTest {
 protected:
  QList<int> ids() {
    QMap<int, GiftInfo> gifts;
    view_->getGiftInfoMap(gifts);
    QList<int> out;
    for (const GiftInfo& g : gifts) out << g.id;
    return out;
  }

  GiftTableView* view_ = GiftTableView::instance();
  SignalRecorder<> updates_{view_, &GiftTableView::sig_updateGiftInfo};
};

TEST_F(GiftTableViewTest, AnswersRebuildTheCatalogueAndRefusalsKeepIt) {
  catalogue(R"({"globalgiftconf":[{"id":"1","name":"Rose","pic":"rose.png"},{"id":"1","name":"Other"}]})");
  EXPECT_EQ(updates_.count(), 1u);
  EXPECT_EQ(ids(), (QList<int>{1, 1}));
  EXPECT_EQ(view_->getGiftName(1), QStringLiteral("Rose"));  // the earlier of an id answers
  EXPECT_EQ(view_->getGiftPngLocalPath(1), FilePathMgr::instance()->getUserGiftPath() + "rose.png");
  // 2^32 + 1 cut to 32 bits would be 1 and would find Rose.
  EXPECT_EQ(view_->getGiftName((qint64(1) << 32) + 1), QString());  // all 64 bits compared
  EXPECT_EQ(view_->getGiftGifLocalPath(2), QString());

  // Error 5 makes this a refusal, so its well-formed document is not taken: no update, and the old
  // gifts stay.
  catalogue(R"({"globalgiftconf":[{"id":"9"}]})", 5);
  EXPECT_EQ(updates_.count(), 1u);
  EXPECT_EQ(ids(), (QList<int>{1, 1}));

  // This document is not whole: the catalogue is emptied without the update signal, so the count
  // stays 1. Text that is no JSON counts as whole and empty, so the next answer does signal.
  catalogue(R"({"globalgiftconf":"none"})");
  EXPECT_EQ(updates_.count(), 1u);
  EXPECT_TRUE(ids().isEmpty());

  catalogue("not json");
  EXPECT_EQ(updates_.count(), 2u);
  EXPECT_TRUE(ids().isEmpty());
}

}  // namespace
