// The screenshot tool on an injected desktop: corner ordering, the selection and its tool bar,
// drawing and finishing into the asking window's file, and who is told when.
#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "gearbin/logger.h"
#include "kitvel/full_screen_label.h"
#include "kitvel/vy_draw_label.h"
#include "widget_test_support.h"

using namespace widgettest;

// Checks the corner ordering on its own, then runs the whole tool by pressing its child widgets,
// found by object name. A shot goes from beginShotPixmap, which fetches the desktop picture, to a
// drag on the tool that makes the selection, to drags on the inner surface that add shapes, and
// ends with one of the buttons. The tool is a single shared instance, so what a test sets on it
// stays; SetUp puts back only the desktop grabber. An asking window has to be named before the
// shot is finished.
TEST(CalPoint, OrdersTheCornersOfADragByQuadrant) {
  struct Case {
    const char* where;
    QPoint now;
    QPoint a;
    QPoint b;
  };
  const QPoint start(100, 100);
  // Off the axes the result is the top left and bottom right corner: from (100, 100) to (50, 160)
  // gives (50, 100) and (100, 160). A drag straight left or up keeps its points in drag order.
  const Case cases[] = {
      {"up and left", {50, 60}, {50, 60}, {100, 100}},
      {"down and left", {50, 160}, {50, 100}, {100, 160}},
      {"up and right", {150, 60}, {100, 60}, {150, 100}},
      {"down and right", {150, 160}, {100, 100}, {150, 160}},
      {"left along the row", {50, 100}, {100, 100}, {50, 100}},
      {"up along the column", {100, 60}, {100, 100}, {100, 60}},
  };
  for (const Case& c : cases) {
    // calPoint rewrites both arguments in place, so each case works on fresh copies.
    QPoint a = start;
    QPoint b = c.now;
    kitvel::calPoint(a, b);
    EXPECT_EQ(a, c.a) << c.where;
    EXPECT_EQ(b, c.b) << c.where;
  }
}

namespace {

const QColor kDesktop(30, 160, 90);

// A new fixture object is made for each test, so the folder and the window are fresh while the
// tool pointer leads to the same instance every time.
class ScreenshotTool : public ::testing::Test {
 protected:
  void SetUp() override {
    QPixmap desktop(QGuiApplication::primaryScreen()->size());
    desktop.fill(kDesktop);
    // The lambda holds its own copy of the pixmap, because the grabber is called after SetUp has
    // returned. Setting it here also undoes a grabber replaced by an earlier test.
    tool->setDesktopGrabber([desktop] { return desktop; });
  }

  template <typename Widget>
  Widget* child(const char* name) {
    auto* found = tool->findChild<Widget*>(QString::fromLatin1(name));
    // A wrong name is recorded as a failure with the name, but the null pointer is still returned
    // to the caller.
    EXPECT_NE(found, nullptr) << name;
    return found;
  }
  VyDrawLabel* surface() { return child<VyDrawLabel>("lbl_cut"); }

  void drag(QWidget* on, QPoint from, QPoint to) {
    mouse(on, QEvent::MouseButtonPress, from);
    // A move has no button that changed, only the left one held; the release is the reverse.
    mouse(on, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(on, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  // Starts a shot and selects 100 x 50 pixels at (100, 100).
  void select() {
    tool->beginShotPixmap();
    // Both corners belong to the selection: 100 to 199 is 100 pixels and 100 to 149 is 50.
    drag(tool, {100, 100}, {199, 149});
  }

  void finishFor(QWidget* asking, const QString& path) {
    tool->setShotPixmap(asking, path);
    select();
    child<QPushButton>("pBtn_ok")->click();
  }

  fullScreenLabel* tool = fullScreenLabel::instance();
  QTemporaryDir folder;
  QWidget window;
};

}  // namespace

TEST_F(ScreenshotTool, SelectionIsOnePixelLargerThanTheSizeTipWithTheToolBarBelowIt) {
  select();
  EXPECT_TRUE(tool->isVisible());
  // The tip shows the differences of the corners, 199 - 100 and 149 - 100, hence one less than the
  // surface each way.
  EXPECT_EQ(child<QLabel>("lbl_info")->text(), QStringLiteral("99*49"));
  EXPECT_TRUE(surface()->isVisible());
  EXPECT_EQ(surface()->geometry(), QRect(100, 100, 100, 50));
  QWidget* bar = child<QWidget>("wdg_action");
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->pos(), QPoint(199 - bar->width(), 154)) << "right-aligned, 5 pixels below";
  EXPECT_FALSE(child<QWidget>("widget_2")->isVisible());
  QWidget* sizeBox = child<QWidget>("wdg_info");
  // QRect's bottom is the last row inside, here 94, which leaves rows 95 to 99 free above the
  // selection.
  EXPECT_EQ(sizeBox->geometry().bottom(), 100 - 5 - 1);

  tool->beginShotPixmap();
  EXPECT_FALSE(surface()->isVisible()) << "a new shot discards the selection";
  drag(tool, {300, 200}, {300, 200});
  EXPECT_EQ(surface()->size(), QSize(1, 1));
  EXPECT_EQ(child<QLabel>("lbl_info")->text(), QStringLiteral("0*0"));
}

TEST_F(ScreenshotTool, FinishWritesThePictureWithItsShapesAndTellsTheAskingWindowOnce) {
  QSignalSpy told(tool, &fullScreenLabel::sigShotPixmapToWindow);
  const QString path = folder.filePath(QStringLiteral("shot.jpg"));
  tool->setShotPixmap(&window, path);
  select();
  child<QPushButton>("pBtn_rectange")->click();
  EXPECT_TRUE(child<QWidget>("widget_2")->isVisible());
  child<QRadioButton>("radioBtn_3")->click();
  // A press on this swatch picks blue for the shapes drawn next.
  mouse(child<QLabel>("label_18"), QEvent::MouseButtonPress, {5, 5});
  drag(surface(), {10, 10}, {80, 40});
  child<QPushButton>("pBtn_font")->click();
  // With the font tool on, a press on the surface opens the input box; Return then turns its text
  // into a shape.
  mouse(surface(), QEvent::MouseButtonPress, {20, 30});
  auto* box = child<QLineEdit>("lnEdt_inPut");
  box->insert(QStringLiteral("好"));  // typed through the input method
  QTest::keyClick(box, Qt::Key_Return);
  ASSERT_EQ(surface()->shapes().size(), 2);
  EXPECT_EQ(surface()->shapes()[1].text, QStringLiteral("好"));

  child<QPushButton>("pBtn_ok")->click();
  ASSERT_EQ(told.count(), 1);
  EXPECT_EQ(told.first()[0].value<QWidget*>(), &window);
  EXPECT_EQ(told.first()[1].toString(), path);
  EXPECT_FALSE(tool->isVisible());

  const QImage written(path);
  ASSERT_EQ(written.size(), QSize(100, 50));
  // In Qt's permission flags the last two hex digits are group and others, so the mask 0x0077 must
  // find nothing set.
  EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0) << "the user's alone";
  // The point lies inside the drawn rectangle, which is not filled. The tolerance of 30 allows for
  // JPEG loss.
  const QColor inside = written.pixelColor(50, 25);
  EXPECT_NEAR(inside.green(), kDesktop.green(), 30) << "the desktop under the selection";
  // Halfway along the top edge, which runs from (10, 10) to (80, 10). The desktop has blue 90 and
  // green 160, so it could pass neither limit.
  const QColor line = written.pixelColor(45, 10);
  EXPECT_GT(line.blue(), 150) << "the rectangle's colour";
  EXPECT_LT(line.green(), 120);

  finishFor(&window, QString());
  EXPECT_EQ(told.count(), 1) << "the finish cleared the target";
}

TEST_F(ScreenshotTool, AFileThatCannotBeWrittenIsNotAnnounced) {
  QSignalSpy told(tool, &fullScreenLabel::sigShotPixmapToWindow);
  finishFor(&window, QStringLiteral("/nonexistent-folder/shot.jpg"));
  EXPECT_EQ(told.count(), 0);
  EXPECT_FALSE(tool->isVisible());
}

TEST_F(ScreenshotTool, EveryWayOfClosingWithoutFinishingForgetsTheAskingWindow) {
  QSignalSpy told(tool, &fullScreenLabel::sigShotPixmapToWindow);
  const QString saved = folder.filePath(QStringLiteral("saved.png"));
  // Answers the save button with a fixed path in place of a dialog.
  tool->setSaveNameAsker([saved](QWidget*) { return saved; });
  const std::function<void()> closings[] = {
      [&] { child<QPushButton>("pBtn_exit")->click(); },
      [&] {
        mouse(tool, QEvent::MouseButtonRelease, {400, 400}, Qt::RightButton, Qt::NoButton);
      },
      [&] { child<QPushButton>("pBtn_save")->click(); },
  };
  for (const auto& close : closings) {
    tool->setShotPixmap(&window, folder.filePath(QStringLiteral("chat.jpg")));
    select();
    close();
    EXPECT_FALSE(tool->isVisible());
    // This second shot names no asking window. Had the closed one left its target behind, pressing
    // OK below would announce it.
    tool->beginShotPixmap();  // a hot-key shot
    drag(tool, {10, 10}, {50, 50});
    child<QPushButton>("pBtn_ok")->click();
  }
  EXPECT_EQ(told.count(), 0);
  // The save took the 100 x 50 selection, not the later 41 x 41 one.
  EXPECT_EQ(QImage(saved).size(), QSize(100, 50));
}

TEST_F(ScreenshotTool, AClosedChatWindowIsNeverNamed) {
  QSignalSpy told(tool, &fullScreenLabel::sigShotPixmapToWindow);
  auto* chat = new QWidget;
  tool->setShotPixmap(chat, folder.filePath(QStringLiteral("chat.jpg")));
  // The path is still set, so silence depends on the tool noticing that the window is gone.
  delete chat;
  select();
  child<QPushButton>("pBtn_ok")->click();
  EXPECT_EQ(told.count(), 0);
}

TEST_F(ScreenshotTool, UndoClearsTheShapesAndReturnsToSelecting) {
  select();
  child<QPushButton>("pBtn_ellipse")->click();
  drag(surface(), {5, 5}, {50, 30});
  ASSERT_EQ(surface()->shapes().size(), 1);
  child<QPushButton>("pBtn_revocation")->click();
  EXPECT_TRUE(surface()->shapes().isEmpty());
  EXPECT_FALSE(surface()->isVisible());
  EXPECT_EQ(child<QLabel>("lbl_info")->text(), QStringLiteral("0*0"));
  drag(tool, {20, 20}, {40, 30});
  // Dragging on the tool selects again: 20 to 40 and 20 to 30, both ends included, give 21 x 11.
  EXPECT_EQ(surface()->size(), QSize(21, 11));
}

TEST_F(ScreenshotTool, SwatchesKeepPaintingAndTakeOnlyInput) {
  QLabel* blue = child<QLabel>("label_18");
  EXPECT_EQ(pixel(blue, {10, 10}), QColor(0, 0, 255));
  select();
  child<QPushButton>("pBtn_rectange")->click();
  mouse(blue, QEvent::MouseButtonPress, {5, 5});
  drag(surface(), {10, 10}, {20, 20});
  EXPECT_EQ(surface()->shapes()[0].color, QColor(0, 0, 255));
  // The current-colour label takes over the style sheet of the chosen swatch.
  EXPECT_EQ(child<QLabel>("label_3")->styleSheet(), blue->styleSheet());
}

TEST_F(ScreenshotTool, WithoutADesktopPictureNothingOpensAndALineIsLogged) {
  QStringList lines;
  Logger::instance()->setSink([&lines](Logger::Level, const QString& line) { lines << line; });
  tool->setDesktopGrabber([] { return QPixmap(); });
  tool->beginShotPixmap();
  // The sink refers to the local list, so it is removed before that list goes out of scope.
  Logger::instance()->setSink(nullptr);
  EXPECT_FALSE(tool->isVisible());
  EXPECT_EQ(lines.size(), 1);
}
