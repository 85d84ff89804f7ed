// The pages' small parts offscreen: the one-line dialogs, the local channel index, the
// recommendation strips, and the rows' picture memory.
#include "fronvel/pages/input_info_widget.h"
#include "fronvel/pages/local_channel_list.h"
#include "fronvel/pages/recommend_list_view.h"
#include "fronvel/pages/row_pictures.h"
#include "gearbin/common_fun.h"
#include "gearbin/pixmap_notifier.h"
#include "glimra/top_tittle.h"
#include "http_stand_in.h"
#include "page_test_support.h"
#include "poolrix/shared_view_sig_sender.h"
#include "qt_test_support.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// --- The one-line dialogs ---------------------------------------------------------------------

TEST(InputDialogs, EachSaysWhatItAsksFor) {
  // The table owns its dialogs through raw pointers, and each one is deleted at the end of its
  // turn in the loop. The checks use EXPECT rather than ASSERT, because an early return would skip
  // that delete and the dialogs still to come.
  const struct {
    InputInfoWidget* dialog;
    const char* title;
    const char* hint;
  } cases[] = {
      {new AddCrowNameWidget, "添加分组", "请输入分组名:"},
      {new RenameCrowNameWidget, "修改分组名", "请输入分组名:"},
      {new RenameFriendNameWidget, "修改备注", "请输入好友备注名："},
      {new ModifyChannelRemarkWidget, "修改频道备注", "请输入频道备注名"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.dialog->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(c.dialog->findChild<TopTittle*>()->title(), QString::fromUtf8(c.title));
    EXPECT_EQ(c.dialog->findChild<QLabel*>("hintLabel")->text(), QString::fromUtf8(c.hint));
    EXPECT_FALSE(c.dialog->isVisible());
    delete c.dialog;
  }
}

// The limit holds for both ways in: typing 26 letters leaves the first 20, "a" to "t", and setting
// a text from code is cut in the same way.
TEST(InputDialogs, TheLineHoldsTwentyCharactersAndOkSendsItAsItStands) {
  RenameFriendNameWidget dialog;
  dialog.showNormal();
  auto* line = dialog.findChild<QLineEdit*>("inputEdit");
  QTest::keyClicks(line, QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
  EXPECT_EQ(dialog.inputText(), QStringLiteral("abcdefghijklmnopqrst"));
  // Twenty-one characters are set and the last one, 廿, is dropped. The limit therefore counts
  // characters, not UTF-8 bytes, of which each of these takes three.
  dialog.setInputText(QStringLiteral("一二三四五六七八九十一二三四五六七八九十廿"));
  EXPECT_EQ(dialog.inputText(), QStringLiteral("一二三四五六七八九十一二三四五六七八九十"));

  // The spies start after the typing, so the counts below belong to the button clicks alone.
  QSignalSpy confirmed(&dialog, &InputInfoWidget::sig_confirm);
  QSignalSpy closed(&dialog, &InputInfoWidget::sig_close);
  // An empty line is a valid answer: OK still sends sig_confirm, with an empty string, and hides
  // the dialog.
  dialog.setInputText(QString());
  dialog.findChild<QPushButton*>("confirmButton")->click();
  ASSERT_EQ(confirmed.count(), 1);
  EXPECT_EQ(confirmed.at(0).at(0).toString(), QString());
  EXPECT_FALSE(dialog.isVisible());

  // Cancel and the title bar's close: sig_close, no value; the line stays for the next showing.
  dialog.setInputText("kept");
  // Each click hides the dialog, so it has to be shown again before the next button is tried. One
  // sig_close per button makes the two counted below, while the confirm count stays at the one
  // from OK.
  for (const char* name : {"cancelButton", "closeButton"}) {
    dialog.showNormal();
    dialog.findChild<QPushButton*>(QLatin1String(name))->click();
    EXPECT_FALSE(dialog.isVisible()) << name;
  }
  EXPECT_EQ(closed.count(), 2);
  EXPECT_EQ(confirmed.count(), 1);
  EXPECT_EQ(dialog.inputText(), "kept");
}

// --- The local channel index ------------------------------------------------------------------

CHANLLISTCELLINFO channel(quint64 id, int shortId, const QString& name, const QString& remark = QString()) {
  CHANLLISTCELLINFO row;
  row.channelId = id;
  row.shortId = shortId;
  row.channelName = name;
  row.remark = remark;
  // A fixed icon number gives each test channel a built-in picture, which KeysAndLines relies on
  // when it checks the search result's picture.
  row.iconId = 3;
  return row;
}

QStringList found(const QString& text) {
  // A fresh list for each call, since search() appends to what it is given.
  QList<SearchInfo> rows;
  LocalChannelList::instance()->search(text, rows);
  QStringList texts;
  for (const SearchInfo& row : rows) texts << row.text;
  return texts;
}

TEST(LocalChannelIndex, KeysAndLines) {
  // The key is id#short id#name#remark, and the line is the remark, or else the name, with a
  // number in brackets. That number is the short id when positive, otherwise the channel id: short
  // ids 0 and -1 give 80002 and 80003. A remark of "null" counts as none. A line break stays in
  // the key but leaves the line, and "%1 %2" in a name must come through untouched. The last id,
  // 2^40 + 5, does not fit in 32 bits.
  const struct {
    CHANLLISTCELLINFO row;
    const char* key;
    const char* text;
  } cases[] = {
      {channel(80001, 801, "Alice's stage"), "80001#801#Alice's stage#", "Alice's stage(801)"},
      {channel(80002, 0, "无号", "我的"), "80002#0#无号#我的", "我的(80002)"},
      {channel(80003, -1, "空备注", "null"), "80003#-1#空备注#", "空备注(80003)"},
      {channel(80004, 7, "two\nlines"), "80004#7#two\nlines#", "twolines(7)"},
      {channel((quint64(1) << 40) + 5, 9, "%1 %2"), "1099511627781#9#%1 %2#", "%1 %2(9)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LocalChannelList::makeKey(c.row.channelId, c.row.shortId, c.row.channelName, c.row.remark),
              QString::fromUtf8(c.key));
    EXPECT_EQ(LocalChannelList::makeText(c.row), QString::fromUtf8(c.text));
    LocalChannelList::instance()->addChannel(c.row);
  }
  QList<SearchInfo> rows;
  LocalChannelList::instance()->search("80001", rows);
  ASSERT_EQ(rows.size(), 1);
  EXPECT_EQ(rows[0].id, 80001u);
  EXPECT_EQ(rows[0].kind, int(e_searchChannel));
  EXPECT_FALSE(rows[0].picture.isNull()) << "the built-in picture of icon 3";
}

TEST(LocalChannelIndex, SearchFindsPiecesOfTheKeyInKeyOrder) {
  // The index is one shared instance and the lists below name its whole content, so this test
  // needs it to hold no other channels when it starts.
  LocalChannelList* index = LocalChannelList::instance();
  index->addChannelList({channel(9, 0, "Nine"), channel(10, 0, "Ten", "Remarked"), channel(80001, 801, "Stage")});
  // The keys here are "10#0#Ten#Remarked", "80001#801#Stage#" and "9#0#Nine#". Every key contains
  // "#", so searching for it lists the whole index, as an empty text does. "Ten" finds a channel
  // whose line shows its remark, because the key also carries the name.
  const struct {
    const char* text;
    QStringList texts;
  } cases[] = {
      {"#", {"Remarked(10)", "Stage(801)", "Nine(9)"}},  // "10#" sorts before "9#"
      {"", {"Remarked(10)", "Stage(801)", "Nine(9)"}},
      {"801", {"Stage(801)"}},
      {"Remark", {"Remarked(10)"}},
      {"stage", {}},  // case counts
      {"Ten", {"Remarked(10)"}},
  };
  for (const auto& c : cases) EXPECT_EQ(found(QString::fromUtf8(c.text)), c.texts) << c.text;
  // The list starts with one blank entry, so the single match for "Nine" must bring it to two.
  QList<SearchInfo> appended{SearchInfo{}};
  index->search("Nine", appended);
  EXPECT_EQ(appended.size(), 2) << "the list is not cleared first";
}

TEST(LocalChannelIndex, AChannelKeepsOneEntryUnderItsNewestKey) {
  LocalChannelList* index = LocalChannelList::instance();
  // The key starts as "5#50#Old name#Mine". Each later add changes the key for the same channel
  // id, so the entry under the former key has to go, or the old name would still be found and the
  // size would grow.
  index->addChannel(channel(5, 50, "Old name", "Mine"));
  // Renamed behind its remark: the line is the same, the key is not.
  index->addChannel(channel(5, 50, "New name", "Mine"));
  EXPECT_EQ(found("New name"), QStringList({"Mine(50)"}));
  EXPECT_TRUE(found("Old name").isEmpty());
  index->addChannel(channel(5, 50, "New name", "Ours"));
  EXPECT_EQ(found("#"), QStringList({"Ours(50)"}));
  EXPECT_EQ(index->size(), 1);
}

// --- The recommendation strips ----------------------------------------------------------------

// Catches the links the strip opens instead of a browser or another program.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  UrlCatcher() {
    // The handler is called by slot name, so open() must remain a slot of a Q_OBJECT class. The
    // schemes that should not open are registered too: if the strip did pass one on, it would be
    // recorded here and counted instead of starting a program.
    for (const char* scheme : kSchemes) QDesktopServices::setUrlHandler(QLatin1String(scheme), this, "open");
  }
  ~UrlCatcher() override {
    // URL handlers are set for the whole process, so they are taken back when the catcher goes.
    for (const char* scheme : kSchemes) QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
  }
  QStringList urls;

 public slots:
  void open(const QUrl& url) { urls << url.toString(); }

 private:
  static constexpr const char* kSchemes[] = {"http", "https", "file", "vyapp"};
};

class RecommendStrip : public testing::Test {
 protected:
  RecommendStrip() {
    // Wide enough that one 92-pixel tile leaves blank space at the right, where a click on no tile
    // can be tried.
    strip_.resize(400, 70);
    strip_.show();
  }

  // visualRect() is in viewport coordinates, which is why release() sends its events to the
  // viewport and not to the strip.
  QPoint tileCentre(int tile) { return strip_.visualRect(strip_.itemModel()->index(tile, 0)).center(); }
  void release(const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    page_test::mouse(strip_.viewport(), QEvent::MouseButtonPress, at, button, button);
    // On release the button is named as the cause but is no longer among those held, as in a real
    // mouse event.
    page_test::mouse(strip_.viewport(), QEvent::MouseButtonRelease, at, button, Qt::NoButton);
  }

  RecommendListView strip_;
};

MovieDemandInfo movie(int id, const QString& title, const QString& url) {
  MovieDemandInfo info;
  info.id = id;
  info.title = title;
  info.url = url;
  return info;
}

LiveRecommendInfo live(quint64 channelId, const QString& title) {
  LiveRecommendInfo info;
  info.channelId = channelId;
  info.title = title;
  return info;
}

TEST_F(RecommendStrip, OneTilePerIdHoldingTheLaterRecord) {
  // Five adds make three tiles. A repeated id replaces the record in its existing tile, so movie 1
  // stays at row 0 with the title "again" and channel 80001 stays at row 1.
  strip_.addMovieDemand(movie(1, "first", "http://a"));
  strip_.addLiveRecommend(live(80001, "stage"));
  strip_.addMovieDemand(movie(1, "again", "http://b"));
  strip_.addLiveRecommend(live(80001, "stage again"));
  strip_.addMovieDemand(movie(2, "second", "http://c"));
  QStandardItemModel* model = strip_.itemModel();
  ASSERT_EQ(model->rowCount(), 3);
  EXPECT_EQ(model->item(0)->data(RecommendListView::kMovieRole).value<MovieDemandInfo>().title, "again");
  EXPECT_EQ(model->item(1)->data(RecommendListView::kLiveRole).value<LiveRecommendInfo>().title, "stage again");
  EXPECT_EQ(model->item(0)->sizeHint(), QSize(92, 68));
  strip_.clearList();
  EXPECT_EQ(model->rowCount(), 0);
  // Movie 1 was known before clearList(). Had its id been remembered, this add would look for a
  // tile that no longer exists.
  strip_.addMovieDemand(movie(1, "fresh", "http://d"));
  EXPECT_EQ(model->rowCount(), 1) << "the ids were forgotten with the tiles";
  EXPECT_EQ(strip_.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(RecommendStrip, OnlyWebLinksOpenAndALiveTileEntersItsChannel) {
  UrlCatcher catcher;
  const struct {
    const char* link;
    bool opens;
  } cases[] = {
      {"http://video.example.test/v/1", true},
      {"https://video.example.test/v/2?x=1", true},
      {"file:///etc/passwd", false},
      {"vyapp://run?cmd=rm", false},
      {"http://", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // The strip is emptied for each case so that tile 0 carries that case's link, and the catcher
    // is emptied so that its count is for this click.
    strip_.clearList();
    strip_.addMovieDemand(movie(1, "v", QString::fromUtf8(c.link)));
    catcher.urls.clear();
    release(tileCentre(0));
    EXPECT_EQ(catcher.urls.size(), c.opens ? 1 : 0) << c.link;
  }

  strip_.clearList();
  // The id is 2^33 + 7. Passed through 32 bits it would arrive as 7, so the check below also
  // covers its full width.
  strip_.addLiveRecommend(live((quint64(1) << 33) + 7, "stage"));
  QSignalSpy entered(SharedViewSigSender::instance(), &SharedViewSigSender::sig_openChannel);
  // The clicks that must do nothing come first, while the spy's count is still zero; the left
  // click on the tile then accounts for the one signal.
  release(tileCentre(0), Qt::RightButton);
  release(QPoint(390, 60));  // no tile there
  EXPECT_EQ(entered.count(), 0);
  release(tileCentre(0));
  ASSERT_EQ(entered.count(), 1);
  EXPECT_EQ(entered.at(0).at(0).toULongLong(), (quint64(1) << 33) + 7);
  EXPECT_TRUE(catcher.urls.isEmpty());
}

// What the delegate paints for the first tile on white, hovered or not.
QImage paintedTile(RecommendListView& strip, bool hovered) {
  // The delegate is called directly with a made-up option, so the hovered look needs no real
  // pointer over the strip.
  QStyleOptionViewItem option;
  option.rect = QRect(0, 0, 92, 68);
  option.state = hovered ? QStyle::State_MouseOver : QStyle::State_None;
  QImage image(92, 68, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  strip.itemDelegate()->paint(&painter, option, strip.itemModel()->index(0, 0));
  return image;
}

// Pixels of a row of the image that are nearly white.
int whiteIn(const QImage& image, int y) {
  int count = 0;
  // Lightness runs from 0 to 255, so 235 leaves room for smoothed edges of letters and slight
  // tints.
  for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).lightness() > 235 ? 1 : 0;
  return count;
}

// A tile names its room from the start, on one line at its foot; hovering darkens it; its tip
// holds the whole title as text.
TEST_F(RecommendStrip, ATileShowsItsTitleAtItsFootAndTheWholeTitleInItsTip) {
  // The title has a line break and is too long for the tile, so drawing it on one line takes both
  // joining and shortening.
  strip_.addLiveRecommend(live(1, QStringLiteral("A very long title\nthat does not fit on the tile at all")));
  const QImage plain = paintedTile(strip_, false);
  const QImage hovered = paintedTile(strip_, true);
  // Row 34 is half way down the 68-pixel tile, and a count of 92 means its full width is still
  // white.
  EXPECT_EQ(whiteIn(plain, 34), 92) << "above the title only the picture (none here)";
  EXPECT_LT(hovered.pixelColor(2, 2).lightness(), 235) << "darkened";
  for (const QImage& tile : {plain, hovered}) {
    int titleRows = 0;
    // A row counts when it has some white but fewer than 80 of its 92 pixels, meaning letters on
    // the band. Band rows without letters have none and untouched rows have 92, so neither counts.
    // Of the 18 rows from 50 to 67, between 5 and 17 must count.
    for (int y = 50; y < 68; ++y) titleRows += whiteIn(tile, y) > 0 && whiteIn(tile, y) < 80 ? 1 : 0;
    EXPECT_GT(titleRows, 4) << "the title's letters on the dark band";
    EXPECT_LT(titleRows, 18) << "one line";
    EXPECT_LT(tile.pixelColor(1, 66).lightness(), 150) << "the band";
  }

  const QString title = QStringLiteral("Carol 的<b>下午茶</b>\n<img src=x>");
  strip_.clearList();
  strip_.addLiveRecommend(live(2, title));
  const QString tip = strip_.itemModel()->item(0)->data(Qt::ToolTipRole).toString();
  EXPECT_TRUE(Qt::mightBeRichText(tip)) << "so that its markup is the tip's own";
  // Turning the tip back into plain text must return the title's tags as visible characters, with
  // the line break gone. If they were read as markup, the <b> and <img> would be missing here.
  EXPECT_EQ(QTextDocumentFragment::fromHtml(tip).toPlainText(), QStringLiteral("Carol 的<b>下午茶</b><img src=x>"));
  EXPECT_LE(QFontMetrics(RecommendListDelegate::captionFont(strip_.font()))
                .horizontalAdvance(QStringLiteral("Carol 的下午茶")),
            RecommendListDelegate::captionWidth())
      << "a room's usual name is shown whole";
}

// --- The rows' pictures ------------------------------------------------------------------------

TEST(RowPictures, APictureIsScaledOnceAndRenewedWhenItArrives) {
  QTemporaryDir home;
  // Set before anything is fetched, so that data kept under the user's data directory goes to the
  // temporary one and no picture from an earlier run can answer the first request.
  qputenv("XDG_DATA_HOME", QDir(home.path()).filePath("data").toUtf8());
  devserver::HttpStandIn http;
  ASSERT_GT(http.start(), 0);
  http.putImage("head.png", pngOf(80, 40, Qt::red).toStdString(), 1500000000);
  const QString url = QString::fromStdString(http.baseUrl()) + "/image/head.png";
  RowPictures pictures;
  QSignalSpy changed(&pictures, &RowPictures::changed);
  RowPictures::Look grey;
  grey.size = QSize(50, 50);
  grey.grey = true;
  // The first request has nothing to return yet: it gives a null pixmap and starts the fetch, and
  // changed() tells when to ask again.
  EXPECT_TRUE(pictures.picture(url, CommonFun::HeadPicture, grey).isNull());
  ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
  const QPixmap first = pictures.picture(url, CommonFun::HeadPicture, grey);
  // Covering takes the larger of 50/80 and 50/40, which is 1.25, so 80 x 40 becomes 100 x 50 and
  // the excess width is kept.
  EXPECT_EQ(first.size(), QSize(100, 50)) << "scaled to cover 50 x 50";
  const QColor pixel = first.toImage().pixelColor(10, 10);
  EXPECT_TRUE(pixel.red() == pixel.green() && pixel.green() == pixel.blue());
  // Equal cache keys mean the very same pixmap, not merely an equal image.
  EXPECT_EQ(pictures.picture(url, CommonFun::HeadPicture, grey).cacheKey(), first.cacheKey()) << "kept, not made again";
  // The same address and size in another look is a separate entry: it comes back in full red
  // although the grey one was made first.
  RowPictures::Look plain = grey;
  plain.grey = false;
  EXPECT_EQ(pictures.picture(url, CommonFun::HeadPicture, plain).toImage().pixelColor(10, 10), QColor(Qt::red));
  // A newer picture for the address: what was kept goes, the view is told.
  emit PixmapNotifier::instance()->pixmapReady(url);
  // The count is read straight after the emit with no waiting, so changed() has to be sent
  // directly from pixmapReady.
  EXPECT_EQ(changed.count(), 2);
  EXPECT_NE(pictures.picture(url, CommonFun::HeadPicture, grey).cacheKey(), first.cacheKey());
  // One serving for the whole test: neither the second look nor the renewal after pixmapReady
  // asked the server again.
  EXPECT_EQ(http.imageServings("head.png").size(), 1u);
  http.stop();
}

TEST(RowPictures, ChannelIconNumbersAreDrawnHereAndNeverFetched) {
  // A text that is a number names a built-in icon, returned at once. The equal cache key below
  // shows it is the pixmap GetChannelSysIcon(12) gives.
  const QPixmap icon = CommonFun::downloadPixmap("12", CommonFun::ChannelPicture, nullptr);
  EXPECT_FALSE(icon.isNull());
  EXPECT_EQ(icon.cacheKey(), CommonFun::GetChannelSysIcon(12).cacheKey());
  // States of zero and below have no picture, and the path is empty. For state 6 the path must
  // load as a picture and differ with the gender.
  EXPECT_TRUE(CommonFun::GetMaJiaState(0, GenderMale).isEmpty());
  EXPECT_TRUE(CommonFun::GetMaJiaState(-1, GenderMale).isEmpty());
  EXPECT_FALSE(QPixmap(CommonFun::GetMaJiaState(6, GenderMale)).isNull());
  EXPECT_NE(CommonFun::GetMaJiaState(6, GenderMale), CommonFun::GetMaJiaState(6, GenderOther));
}

}  // namespace

#include "page_parts_test.moc"
