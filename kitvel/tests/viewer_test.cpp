// The picture viewer: its size rules as tables, then opening, zooming, dragging, rotating, full
// screen, lists, saving and hostile files through the viewer itself.
#include <gtest/gtest.h>
#include <zlib.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "kitvel/pic_preview_parts.h"
#include "kitvel/pic_viewer_math.h"
#include "kitvel/push_button_icon_ex.h"
#include "kitvel/scale_pic_widget.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

// The screen size SetUp hands to the viewer. The expected sizes and positions in the tests below
// are worked out from it, so changing it means recomputing them.
const QSize kScreen(1920, 1040);

// The rows show a window that leaves 20 pixels of the screen's height free and a picture 4 pixels
// smaller than that window. For 3000 x 2000 the height decides: 1040 - 20 - 4 = 1016, the scale is
// 1016 / 2000 = 0.508, the width 1524 and the percent is cut to 50. A small picture is not
// enlarged, the window does not go below 600 x 400, and an empty picture gives percent 0 instead
// of a division by zero.
TEST(PicViewerMath, FitsPicturesToTheScreen) {
  const struct {
    QSize picture, fitted, window;
    int percent;
  } cases[] = {{{3000, 2000}, {1524, 1016}, {1528, 1020}, 50},
               {{100, 80}, {100, 80}, {600, 400}, 100},
               {{1000, 3000}, {339, 1016}, {600, 1020}, 33},
               {{0, 0}, {}, {600, 400}, 0}};
  for (const auto& c : cases) {
    const kitvel::PictureFit fit = kitvel::fitPictureToScreen(c.picture, kScreen);
    EXPECT_EQ(fit.fitted, c.fitted) << c.picture;
    EXPECT_EQ(fit.window, c.window) << c.picture;
    EXPECT_EQ(fit.percent, c.percent) << c.picture;
  }
}

// The second argument true means zooming out. An uneven percent goes to the neighbouring ten, so
// 37 gives 30 or 40, while an exact ten moves a full step. The result -1 means there is no step to
// take: below 10 on the way down, above 500 on the way up.
TEST(PicViewerMath, WheelStepsLandOnTens) {
  const struct {
    int percent;
    int down, up;
  } cases[] = {{37, 30, 40}, {7, -1, 10}, {10, -1, 20}, {500, 490, -1}, {50, 40, 60}};
  for (const auto& c : cases) {
    EXPECT_EQ(kitvel::wheelZoomTarget(c.percent, true), c.down) << c.percent;
    EXPECT_EQ(kitvel::wheelZoomTarget(c.percent, false), c.up) << c.percent;
  }
}

// Growth is split evenly between opposite sides and each side is then cut at the screen by itself.
// In the fourth row 200 extra pixels would put the left edge at 50 - 100 = -50; it stops at 0
// while the right edge still moves from 650 to 750, hence a width of 750 and not 800.
TEST(PicViewerMath, ZoomedWindowGrowsAboutItsCentreWithinTheScreen) {
  const struct {
    QRect cur;
    QSize want;
    QRect result;
  } cases[] = {
      {{500, 300, 600, 400}, {800, 500}, {400, 250, 800, 500}},    // grows about the centre
      {{500, 300, 800, 500}, {600, 400}, {600, 350, 600, 400}},    // shrinks, never clamped
      {{0, 300, 600, 400}, {800, 400}, {0, 300, 600, 400}},        // touching the left: no sideways growth
      {{50, 300, 600, 400}, {800, 400}, {0, 300, 750, 400}},       // left edge stops at 0
      {{1500, 300, 400, 400}, {800, 400}, {1300, 300, 620, 400}},  // right edge stops at the screen
      {{500, 10, 600, 1000}, {600, 1100}, {500, 0, 600, 1040}},    // both vertical clamps
  };
  for (const auto& c : cases) {
    EXPECT_EQ(kitvel::zoomedWindowGeometry(c.cur, c.want, kScreen), c.result) << c.cur.x() << "," << c.cur.y();
  }
}

// A PNG of any size, written row by row so that even a huge one costs little to make: black,
// one bit a pixel.
bool writeBlankPng(const QString& path, quint32 width, quint32 height) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Writes one PNG chunk: the length of the data, the four-letter kind, the data and a checksum.
  // The length counts the data alone, but the checksum covers the kind as well, which is why the
  // two are joined in body first. Both numbers go out with the highest byte first.
  auto chunk = [&file](const char* kind, const QByteArray& data) {
    QByteArray body(kind, 4);
    body += data;
    QByteArray out;
    const quint32 length = data.size();
    out.append(char(length >> 24)).append(char(length >> 16)).append(char(length >> 8)).append(char(length));
    out += body;
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(body.constData()), body.size());
    out.append(char(crc >> 24)).append(char(crc >> 16)).append(char(crc >> 8)).append(char(crc));
    file.write(out);
  };
  file.write("\x89PNG\r\n\x1a\n", 8);
  QByteArray header;
  for (quint32 v : {width, height})
    header.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
  // One bit a pixel, greyscale, then the standard compression and filter methods and no
  // interlacing. With one grey bit a zero is black, so rows of zero bytes are a complete picture.
  header.append(char(1)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
  chunk("IHDR", header);
  z_stream z{};
  deflateInit(&z, 1);
  // One filter byte, then the pixels packed eight to a byte and rounded up. A width of 60000 gives
  // 1 + 7500 = 7501 bytes, and this single row is fed to the compressor again for every line of
  // the picture.
  QByteArray row(1 + (width + 7) / 8, '\0');
  QByteArray out(1 << 16, '\0');
  QByteArray compressed;
  // Runs one pass more than there are rows. The extra pass supplies no input and only asks deflate
  // to finish, which flushes what it still holds and ends the stream.
  for (quint32 y = 0; y <= height; ++y) {
    const bool last = y == height;
    z.next_in = reinterpret_cast<Bytef*>(row.data());
    z.avail_in = last ? 0 : row.size();
    // A completely filled output buffer may mean that more output is waiting, so deflate is called
    // again until it leaves room. Stopping earlier would lose compressed bytes.
    do {
      z.next_out = reinterpret_cast<Bytef*>(out.data());
      z.avail_out = out.size();
      deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
      compressed.append(out.constData(), out.size() - z.avail_out);
    } while (z.avail_out == 0);
  }
  deflateEnd(&z);
  chunk("IDAT", compressed);
  chunk("IEND", QByteArray());
  return true;
}

// Drives the real viewer with a fixed screen, a clock the test moves by hand and a temporary
// folder. The screen, clock, folder and save dialog are static settings of ScalePicWidget, shared
// by every viewer, so TearDown has to put them back or they would leak into the next test.
class ScalePicWidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScalePicWidget::setScreenSizeSource([] { return kScreen; });
    // The lambda reads the fixture's clock at each call, so moving that field forward is enough to
    // let time pass for the viewer.
    ScalePicWidget::setClock([this] { return clock; });
    ScalePicWidget::setReceivedPicturesFolder(dir.path() + "/received/");
    QDir(dir.path()).mkpath(QStringLiteral("received"));
  }
  void TearDown() override {
    // The viewer goes first, while the hooks it may call are still in place. The hooks are cleared
    // next because they capture this fixture or a test's local variables, which are about to
    // disappear. Deleting is harmless when the viewer has already closed, since the QPointer is
    // then null.
    delete viewer.data();
    ScalePicWidget::setScreenSizeSource({});
    ScalePicWidget::setClock({});
    ScalePicWidget::setSaveNameAsker({});
    ScalePicWidget::setReceivedPicturesFolder(QString());
  }

  QString picture(const QString& name, QSize size, const char* format = "PNG") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    for (int x = 0; x < size.width() / 4; ++x) image.setPixelColor(x, 0, Qt::yellow);  // tells turns apart
    const QString path = dir.filePath(name);
    // A fatal assertion would not compile here, because it returns without a value and this
    // function has to return the path.
    EXPECT_TRUE(image.save(path, format));
    return path;
  }

  // Takes the viewer from instance() each time, so it also works after an earlier viewer was
  // deleted. The QPointer kept in the fixture turns null by itself when the viewer is destroyed.
  ScalePicWidget* open(const QString& path) {
    viewer = ScalePicWidget::instance();
    viewer->setPic(path);
    return viewer;
  }

  // The picture is shown by the label inside the scroll area, so this label's size is the zoomed
  // size of the picture, not the part in view.
  QLabel* label() { return qobject_cast<QLabel*>(viewer->findChild<QScrollArea*>()->widget()); }
  QString overlayText() { return viewer->findChild<QLabel*>(QStringLiteral("percentlabel"))->text(); }
  bool overlayShown() { return viewer->findChild<CPercentWidget*>()->isVisible(); }
  QWidget* navigator() { return viewer->findChild<PicPreviewWidget*>(); }
  CPushButtonIconEx* toolButton(const char* name) {
    return viewer->findChild<CPushButtonIconEx*>(QString::fromLatin1(name));
  }
  // Sends one wheel event straight to the viewer, handled before this returns. A delta of 120 is
  // one notch of an ordinary mouse wheel, and a positive one zooms in.
  void wheel(int delta) {
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewer, &event);
  }
  // Calls a slot by its name, so the tests can reach slots that are not public. A misspelt or
  // renamed slot shows up only at run time, as a failed assertion, and that assertion leaves this
  // helper but not the test that called it.
  void invoke(const char* slot) { ASSERT_TRUE(QMetaObject::invokeMethod(viewer, slot)); }
  void rotate() {
    // Moves past the 200 ms during which a second turn is ignored, so each call of this helper
    // counts as a turn of its own.
    clock = clock.addMSecs(250);
    invoke("slot_rotate");
  }
  // Runs the event loop until the viewer is destroyed, for at most ten seconds. It watches the
  // viewer's own signal, so call it while the viewer still exists: closing destroys it later, from
  // the event loop, not inside the call that asks for it.
  bool closes() {
    QSignalSpy destroyed(viewer.data(), &QObject::destroyed);
    return destroyed.wait(10000);
  }

  QTemporaryDir dir;
  // A fixed starting time, which makes the file name proposed for saving predictable.
  QDateTime clock = QDateTime(QDate(2026, 5, 1), QTime(12, 0));
  QPointer<ScalePicWidget> viewer;
};

TEST_F(ScalePicWidgetTest, OpensALargePictureFittedAndCentred) {
  open(picture(QStringLiteral("big.png"), {3000, 2000}));
  EXPECT_EQ(viewer->size(), QSize(1528, 1020));
  // Centred on the screen: (1920 - 1528) / 2 = 196 and (1040 - 1020) / 2 = 10.
  EXPECT_EQ(viewer->pos(), QPoint(196, 10));
  EXPECT_EQ(label()->size(), QSize(1524, 1016));
  EXPECT_EQ(overlayText(), QStringLiteral("50%"));
  wheel(120);
  // The zoom steps from the shown 50 to 60, and the new size comes from the original picture: 60%
  // of 3000 x 2000 is 1800 x 1200. That is taller than the screen, so it cannot fit in the window.
  EXPECT_EQ(overlayText(), QStringLiteral("60%"));
  EXPECT_EQ(label()->size(), QSize(1800, 1200));
  EXPECT_TRUE(navigator()->isVisible()) << "the picture overflows";
  invoke("slot_oneToOne");
  EXPECT_EQ(label()->size(), QSize(3000, 2000));
}

TEST_F(ScalePicWidgetTest, SmallPictureStaysCentredAtFullSize) {
  open(picture(QStringLiteral("small.png"), {100, 80}));
  EXPECT_EQ(viewer->size(), QSize(600, 400));
  EXPECT_EQ(overlayText(), QStringLiteral("100%"));
  // The scroll area shrinks to the picture and sits in the middle of the window: (600 - 100) / 2 =
  // 250 and (400 - 80) / 2 = 160.
  EXPECT_EQ(viewer->findChild<QScrollArea*>()->geometry(), QRect(250, 160, 100, 80));
  wheel(120);
  wheel(120);
  EXPECT_EQ(overlayText(), QStringLiteral("120%"));
  // At 120% the picture is 120 x 96, still well inside the window, so there is nothing to
  // navigate.
  EXPECT_FALSE(navigator()->isVisible());
}

TEST_F(ScalePicWidgetTest, ClickWithoutMovingClosesAndAMoveDragsTheWindow) {
  open(picture(QStringLiteral("small.png"), {100, 80}));
  const QPoint start = viewer->pos();
  const QPoint at = viewer->mapToGlobal(QPoint(20, 20));
  mouseAtGlobal(viewer, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  mouseAtGlobal(viewer, QEvent::MouseMove, at + QPoint(30, 15), Qt::NoButton, Qt::LeftButton);
  mouseAtGlobal(viewer, QEvent::MouseButtonRelease, at + QPoint(30, 15), Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(viewer->pos(), start + QPoint(30, 15));
  ASSERT_FALSE(viewer.isNull());

  // The window has moved, so the same spot inside it has a new position on the screen. Press and
  // release at one unchanged point count as a click.
  const QPoint again = viewer->mapToGlobal(QPoint(20, 20));
  mouseAtGlobal(viewer, QEvent::MouseButtonPress, again, Qt::LeftButton, Qt::LeftButton);
  mouseAtGlobal(viewer, QEvent::MouseButtonRelease, again, Qt::LeftButton, Qt::NoButton);
  EXPECT_TRUE(closes());
}

TEST_F(ScalePicWidgetTest, RotationIsDebouncedAndWrapsAfterAFullTurn) {
  open(picture(QStringLiteral("wide.png"), {300, 200}));
  rotate();
  EXPECT_EQ(viewer->rotation(), 90);
  EXPECT_EQ(label()->size(), QSize(200, 300));
  // Only 100 ms after the accepted turn, so the angle has to stay at 90. The next rotate() adds
  // 250 ms more and is accepted again.
  clock = clock.addMSecs(100);
  invoke("slot_rotate");
  EXPECT_EQ(viewer->rotation(), 90) << "within 200 ms of the last turn";
  rotate();
  rotate();
  rotate();
  // A full turn is reported as 360 and not as 0; the turn after it starts again at 90. Code that
  // compares the angle has to allow for both ends.
  EXPECT_EQ(viewer->rotation(), 360);
  EXPECT_EQ(label()->size(), QSize(300, 200));
  rotate();
  EXPECT_EQ(viewer->rotation(), 90);
}

TEST_F(ScalePicWidgetTest, FullScreenRestoresTheWindowUnlessTurnedMeanwhile) {
  open(picture(QStringLiteral("wide.png"), {300, 200}));
  const QRect normal = viewer->geometry();
  invoke("slot_fullScreen");
  // Full screen reaches past the screen on each side: 2 pixels at the left and top, and -2 + 1926
  // = 1924, so 4 at the right. The bottom, at 1044, is 4 beyond as well.
  EXPECT_EQ(viewer->geometry(), QRect(-2, -2, 1926, 1046));
  invoke("slot_fullScreen");
  EXPECT_EQ(viewer->geometry(), normal);

  invoke("slot_fullScreen");
  rotate();
  invoke("slot_fullScreen");
  // A turn swaps the picture's sides, so the geometry saved before full screen no longer suits it.
  // Leaving full screen then shows the picture at 100%, here 200 x 300.
  EXPECT_NE(viewer->geometry(), normal) << "one-to-one instead of the saved geometry";
  EXPECT_EQ(label()->size(), QSize(200, 300));
  EXPECT_EQ(overlayText(), QStringLiteral("100%"));
}

TEST_F(ScalePicWidgetTest, BurntPicturesCannotBeSavedAndGifsNeitherZoomNorTurn) {
  // Apart from its name this picture is made just like the one the save test copies, yet it cannot
  // be saved. Turning it stays possible.
  open(picture(QStringLiteral("burn_secret.png"), {100, 80}));
  EXPECT_FALSE(toolButton("saveBtn")->isEnabled());
  EXPECT_TRUE(toolButton("rotateBtn")->isEnabled());

  viewer->setPic(QStringLiteral(":/exp/Resources/exp/05.gif"));  // not a file: ignored
  // Copied out of the resources first, because the viewer takes only real files. Opening it also
  // enables the save button again, so that state follows the current picture.
  QFile::copy(QStringLiteral(":/exp/Resources/exp/05.gif"), dir.filePath(QStringLiteral("smile.gif")));
  viewer->setPic(dir.filePath(QStringLiteral("smile.gif")));
  ASSERT_NE(label()->movie(), nullptr);
  EXPECT_EQ(label()->movie()->state(), QMovie::Running);
  EXPECT_TRUE(toolButton("saveBtn")->isEnabled());
  EXPECT_FALSE(toolButton("rotateBtn")->isEnabled());
  const QSize before = label()->size();
  wheel(120);
  EXPECT_EQ(label()->size(), before);
}

TEST_F(ScalePicWidgetTest, ListStepsWithTipsAtBothEnds) {
  const QStringList list = {picture(QStringLiteral("a.png"), {100, 80}), picture(QStringLiteral("b.png"), {120, 90}),
                            picture(QStringLiteral("c.png"), {140, 100})};
  viewer = ScalePicWidget::instance();
  // The current picture may be given as a file URL; the viewer drops the prefix and finds it in
  // the list of plain paths.
  viewer->setPicPathList(list, QStringLiteral("file://") + list[0]);
  EXPECT_EQ(viewer->getCurrentPicPath(), list[0]);
  // The text of the first visible label that is a direct child of the viewer, or an empty string.
  // The picture's own label is deeper, inside the scroll area, so it is not picked up.
  auto tip = [this] {
    for (QLabel* l : viewer->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
      if (l->isVisible()) return l->text();
    }
    return QString();
  };
  QTest::keyClick(viewer, Qt::Key_Left);
  EXPECT_EQ(tip(), QStringLiteral("已经是第一张"));
  QTest::keyClick(viewer, Qt::Key_Right);
  QTest::keyClick(viewer, Qt::Key_Right);
  EXPECT_EQ(viewer->getCurrentPicName(), QStringLiteral("c.png"));
  QTest::keyClick(viewer, Qt::Key_Right);
  EXPECT_EQ(tip(), QStringLiteral("已经是最后一张"));
  EXPECT_EQ(viewer->getCurrentPicName(), QStringLiteral("c.png"));

  const QString outside = picture(QStringLiteral("elsewhere.png"), {100, 80});
  // A picture that is not in the list is still shown, with no place in the list. Stepping forward
  // from there lands on the first entry.
  viewer->setPicPathList(list, outside);
  EXPECT_EQ(viewer->getCurrentPicPath(), outside);
  invoke("slot_nextPic");
  EXPECT_EQ(viewer->getCurrentPicPath(), list[0]) << "from index -1 the next is the first";
}

TEST_F(ScalePicWidgetTest, SideArrowsShowNearTheEdgesOfAListOnly) {
  const QStringList list = {picture(QStringLiteral("a.png"), {100, 80}), picture(QStringLiteral("b.png"), {120, 90}),
                            picture(QStringLiteral("c.png"), {140, 100})};
  viewer = ScalePicWidget::instance();
  // Starts at the middle picture, which has a neighbour on both sides, so only the pointer's
  // position decides which arrow shows.
  viewer->setPicPathList(list, list[1]);
  auto* left = viewer->findChild<QWidget*>(QStringLiteral("leftWidget"));
  auto* right = viewer->findChild<QWidget*>(QStringLiteral("rightWidget"));
  // The zone is 50 pixels deep at either side with its limit included: 50 shows the left arrow and
  // 51 does not, and the right side mirrors this at width - 50 and width - 51.
  const struct {
    int x;
    bool left, right;
  } cases[] = {{10, true, false},
               {50, true, false},
               {51, false, false},
               {300, false, false},
               {viewer->width() - 51, false, false},
               {viewer->width() - 50, false, true},
               {viewer->width() - 1, false, true}};
  for (const auto& c : cases) {
    mouse(viewer, QEvent::MouseMove, {c.x, 200}, Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(left->isVisible(), c.left) << c.x;
    EXPECT_EQ(right->isVisible(), c.right) << c.x;
  }
  // The last row left the right arrow showing, so this proves that leaving the window hides it.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewer, &leave);
  EXPECT_FALSE(right->isVisible());

  viewer->setPicPathList({list[0]}, list[0]);
  mouse(viewer, QEvent::MouseMove, {10, 200}, Qt::NoButton, Qt::NoButton);
  EXPECT_FALSE(left->isVisible()) << "one picture has no arrows";
}

TEST_F(ScalePicWidgetTest, DraggingAnOverflowingPictureScrollsItAndMovesTheNavigator) {
  open(picture(QStringLiteral("big.png"), {3000, 2000}));
  invoke("slot_oneToOne");
  auto* area = viewer->findChild<QScrollArea*>();
  const QPoint window = viewer->pos();
  const int startX = area->horizontalScrollBar()->value();
  const QPoint at = viewer->mapToGlobal(area->geometry().center());
  mouseAtGlobal(viewer, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
  mouseAtGlobal(viewer, QEvent::MouseMove, at - QPoint(100, 0), Qt::NoButton, Qt::LeftButton);
  mouseAtGlobal(viewer, QEvent::MouseButtonRelease, at - QPoint(100, 0), Qt::LeftButton, Qt::NoButton);
  // Pulling the picture 100 pixels to the left reveals what lies to its right, so the scroll
  // position grows by 100. The starting value is read first because the zoom, not the test, sets
  // it.
  EXPECT_EQ(area->horizontalScrollBar()->value(), startX + 100);
  EXPECT_EQ(viewer->pos(), window) << "the picture moved, not the window";
  EXPECT_TRUE(navigator()->isVisible());
}

TEST_F(ScalePicWidgetTest, ToolBarComesWithThePointerUnlessLoading) {
  open(picture(QStringLiteral("small.png"), {100, 80}));
  auto* bar = viewer->findChild<PicPreviewFunWidget*>();
  QEvent enter(QEvent::Enter);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(viewer, &enter);
  EXPECT_TRUE(bar->isVisible());
  QApplication::sendEvent(viewer, &leave);
  EXPECT_FALSE(bar->isVisible());
  invoke("slot_fullScreen");
  QApplication::sendEvent(viewer, &enter);
  QApplication::sendEvent(viewer, &leave);
  EXPECT_TRUE(bar->isVisible()) << "full screen keeps it";
  invoke("slot_fullScreen");
  // Hides the bar again after full screen kept it. Without this the last check could not tell a
  // bar that stayed from one that the pointer brought back during loading.
  QApplication::sendEvent(viewer, &leave);
  viewer->downLoadPic(QString(), QString(), QString());
  QApplication::sendEvent(viewer, &enter);
  EXPECT_FALSE(bar->isVisible());
}

TEST_F(ScalePicWidgetTest, SavesACopyUnderTheChosenName) {
  const QString source = picture(QStringLiteral("keep.png"), {100, 80});
  const QString target = dir.filePath(QStringLiteral("copy.png"));
  // The chosen file already exists, so the save has to replace it. QFile::copy alone refuses to
  // write over an existing file.
  QFile stale(target);
  ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
  stale.write("old");
  stale.close();
  QString caption;
  QString filter;
  ScalePicWidget::setSaveNameAsker([&](const QString& c, const QString& proposed, const QString& f) {
    caption = c;
    filter = f;
    EXPECT_TRUE(proposed.endsWith(QStringLiteral("Vy图片20260501120000000.png"))) << proposed;
    viewer->closeImageWindow();  // ignored while the dialog is open
    return target;
  });
  open(source);
  invoke("slot_save");
  EXPECT_EQ(caption, QStringLiteral("另存为"));
  EXPECT_TRUE(filter.startsWith(QStringLiteral("PNG")));
  QFile copy(target);
  ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
  QFile original(source);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  // The copy matches byte for byte: the file itself is copied, not the shown picture encoded anew.
  EXPECT_EQ(copy.readAll(), original.readAll());
  viewer->closeImageWindow();
  EXPECT_TRUE(closes());
}

TEST_F(ScalePicWidgetTest, ClosingOrReplacingTheViewerDuringTheDialogStopsTheSave) {
  const QString target = dir.filePath(QStringLiteral("never.png"));
  // The viewer is destroyed inside the dialog, while slot_save is still running. In the second
  // round a new viewer already stands in its place, so a check that some viewer exists is not
  // enough: the save has to stop unless the very one that asked is still there.
  for (bool reopen : {false, true}) {
    ScalePicWidget::setSaveNameAsker([&](const QString&, const QString&, const QString&) {
      delete viewer.data();
      if (reopen) viewer = ScalePicWidget::instance();
      return target;
    });
    open(picture(QStringLiteral("gone.png"), {100, 80}));
    invoke("slot_save");
    EXPECT_FALSE(QFile::exists(target)) << reopen;
    EXPECT_EQ(viewer.isNull(), !reopen);
  }
}

TEST_F(ScalePicWidgetTest, ReceivedPicturesStayInTheirFolder) {
  picture(QStringLiteral("received/arrived.png"), {100, 80});
  const QString secret = picture(QStringLiteral("secret.png"), {100, 80});
  viewer = ScalePicWidget::instance();
  // A path that climbs out, an absolute path, an empty name and the parent folder. The first two
  // lead to a picture that exists and can be read, so a refusal cannot come from a missing file.
  for (const QString& name : {QStringLiteral("../secret.png"), secret, QString(), QStringLiteral("..")}) {
    ASSERT_TRUE(QMetaObject::invokeMethod(viewer, "slot_downPicSucced", Q_ARG(QString, name)));
    EXPECT_TRUE(viewer->getCurrentPicPath().isEmpty()) << name;
  }
  ASSERT_TRUE(QMetaObject::invokeMethod(viewer, "slot_downPicSucced", Q_ARG(QString, QStringLiteral("arrived.png"))));
  EXPECT_EQ(viewer->getCurrentPicName(), QStringLiteral("arrived.png"));
}

TEST_F(ScalePicWidgetTest, DownloadShowsTheLoadingAnimationUntilThePictureArrives) {
  picture(QStringLiteral("received/late.png"), {100, 80});
  viewer = ScalePicWidget::instance();
  // Loading starts with no picture to measure, so the window takes its smallest size and the label
  // plays an animation. The file is already in the folder, but it is shown only when the slot
  // announces its name.
  viewer->downLoadPic(QString(), QString(), QString());
  EXPECT_TRUE(viewer->isVisible());
  EXPECT_EQ(viewer->size(), QSize(600, 400));
  ASSERT_NE(label()->movie(), nullptr);
  ASSERT_TRUE(QMetaObject::invokeMethod(viewer, "slot_downPicSucced", Q_ARG(QString, QStringLiteral("late.png"))));
  EXPECT_EQ(label()->size(), QSize(100, 80));
}

TEST_F(ScalePicWidgetTest, AHugePictureOpensScaledDown) {
  const QString bomb = dir.filePath(QStringLiteral("bomb.png"));
  // 3.6 billion pixels: 450 MB at one bit each, but more than 14 GB at the usual four bytes. The
  // viewer therefore has to have it scaled while it is being read.
  ASSERT_TRUE(writeBlankPng(bomb, 60000, 60000));
  open(bomb);
  EXPECT_FALSE(label()->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_LE(label()->width(), kScreen.width());
  EXPECT_LE(label()->height(), kScreen.height());
}

// A kind of picture that cannot be read at a smaller size is refused above the limit, before
// anything of its size is allocated: here a bitmap header that claims 20000 x 20000 pixels.
TEST_F(ScalePicWidgetTest, AHugePictureOfAKindNotReadableScaledIsRefused) {
  QByteArray header("BM", 2);
  const auto le32 = [&header](quint32 v) {
    for (int shift = 0; shift < 32; shift += 8) header.append(char(v >> shift));
  };
  const auto le16 = [&header](quint16 v) { header.append(char(v)).append(char(v >> 8)); };
  // The claimed file size, 54 + 1,200,000,000, fits in 32 bits. The 54 bytes of header written
  // here are the whole file, so the size is only a claim and no pixels follow.
  le32(54 + 20000u * 20000u * 3);
  le32(0);
  le32(54);
  le32(40);
  le32(20000);
  le32(20000);
  le16(1);
  le16(24);
  for (int i = 0; i < 6; ++i) le32(0);
  QFile bomb(dir.filePath(QStringLiteral("bomb.bmp")));
  ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
  bomb.write(header);
  bomb.close();
  open(bomb.fileName());
  EXPECT_TRUE(label()->pixmap(Qt::ReturnByValue).isNull());
  EXPECT_FALSE(overlayShown());
}

TEST_F(ScalePicWidgetTest, AnUnreadableFileShowsNoOverlayAndDoesNotZoom) {
  QFile junk(dir.filePath(QStringLiteral("junk.png")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("not a picture at all");
  junk.close();
  open(junk.fileName());
  EXPECT_FALSE(overlayShown());
  // With no picture loaded, zooming, one-to-one and turning all have to do nothing, so the percent
  // overlay stays hidden after them.
  wheel(120);
  invoke("slot_oneToOne");
  rotate();
  EXPECT_FALSE(overlayShown());
}

}  // namespace
