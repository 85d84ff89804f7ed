// The fading icon button and the picture viewer's tool bar, navigator and zoom overlay.
#include <gtest/gtest.h>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "gearbin/common_fun.h"
#include "kitvel/pic_preview_parts.h"
#include "kitvel/push_button_icon_ex.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

// The alpha of the panel's resting style, or -1 for the pressed or another style.
int panelAlpha(CPushButtonIconEx& button) {
  // The fade state is read back from the style sheet's text. After the fixed head, the digits up
  // to the closing bracket are the alpha: "rgba(149,142,127,85)" gives 85. The match is literal,
  // so a change of spacing or colour in the button's style yields -1 here.
  const QString sheet = button.findChild<QWidget*>(QStringLiteral("widgetBG"))->styleSheet();
  const QString head = QStringLiteral("QWidget#widgetBG{border-radius:2px;background-color:rgba(149,142,127,");
  if (!sheet.startsWith(head)) return -1;
  return sheet.mid(head.size()).section(')', 0, 0).toInt();
}

// The pressed state is recognised by its orange anywhere in the panel's style sheet.
bool pressed(CPushButtonIconEx& button) {
  return button.findChild<QWidget*>(QStringLiteral("widgetBG"))->styleSheet().contains(QStringLiteral("#ff8700"));
}

// Delivers the event directly and synchronously. Enter and leave carry the same positions, so only
// the type tells them apart.
void hover(QWidget* target, QEvent::Type type) {
  QHoverEvent event(type, QPointF(2, 2), QPointF(-1, -1));
  QApplication::sendEvent(target, &event);
}

// A shown button with its two inner widgets, looked up by object name. Both belong to the button
// and live as long as the fixture.
struct ButtonFixture {
  CPushButtonIconEx button;
  QWidget* panel;
  QPushButton* inner;
  ButtonFixture() {
    button.show();
    panel = button.findChild<QWidget*>(QStringLiteral("widgetBG"));
    inner = button.findChild<QPushButton*>(QStringLiteral("pushButton"));
  }
  // Calls the fade slot by hand and notes the alpha after each step. The event loop does not run
  // in between, so the button's own timer cannot add steps and the sequence is exact.
  QList<int> ticks(int n) {
    QList<int> alphas;
    for (int i = 0; i < n; ++i) {
      button.slot_FadeOnFadeOut();
      alphas << panelAlpha(button);
    }
    return alphas;
  }
};

}  // namespace

TEST(CPushButtonIconEx, FadesInAndOutOnTicks) {
  ButtonFixture f;
  hover(f.panel, QEvent::HoverEnter);
  // One step is 255 / 3 = 85. The first tick still shows the starting value, so full alpha comes
  // with the fourth tick and then holds.
  EXPECT_EQ(f.ticks(5), QList<int>({0, 85, 170, 255, 255}));
  // The fade in began on the panel and the fade out begins on the inner button, so both widgets
  // have to be watched for hover.
  hover(f.inner, QEvent::HoverLeave);
  EXPECT_EQ(f.ticks(5), QList<int>({255, 170, 85, 0, 0}));
  hover(f.panel, QEvent::HoverEnter);
  // Two ticks only reach 85, so the leave arrives in the middle of a fade in.
  f.ticks(2);
  hover(f.panel, QEvent::HoverLeave);
  EXPECT_EQ(f.ticks(1), QList<int>{255}) << "a leave restarts from 255";
}

TEST(CPushButtonIconEx, ClicksOnLeftReleaseInsideOnly) {
  ButtonFixture f;
  // At 94x28 the point (5, 5) lies inside the button and (500, 5) well outside.
  f.button.resize(94, 28);
  QSignalSpy clicked(&f.button, &CPushButtonIconEx::clicked);
  QSignalSpy innerClicked(f.inner, &QPushButton::clicked);
  mouse(f.inner, QEvent::MouseButtonPress, {5, 5});
  EXPECT_TRUE(pressed(f.button));
  mouse(f.inner, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked.count(), 1);
  // The release replaces the orange with the resting style at alpha 0.
  EXPECT_EQ(panelAlpha(f.button), 0);

  // Neither a complete right click nor a left press released outside may count, so the total stays
  // at the one click from above.
  mouse(f.inner, QEvent::MouseButtonPress, {5, 5}, Qt::RightButton, Qt::RightButton);
  mouse(f.inner, QEvent::MouseButtonRelease, {5, 5}, Qt::RightButton, Qt::NoButton);
  mouse(f.inner, QEvent::MouseButtonPress, {5, 5});
  mouse(f.inner, QEvent::MouseButtonRelease, {500, 5}, Qt::LeftButton, Qt::NoButton);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_TRUE(pressed(f.button)) << "orange until the next fade step";
  EXPECT_EQ(innerClicked.count(), 0) << "the inner button never sees a press";
}

TEST(CPushButtonIconEx, DisabledShowsHalfGreyAndIgnoresEverything) {
  ButtonFixture f;
  QSignalSpy clicked(&f.button, &CPushButtonIconEx::clicked);
  f.button.setEnabled(false);
  EXPECT_FALSE(f.button.isEnabled());
  // QWidget's own disabling would spread to the children. The inner button staying enabled shows
  // that the outer one keeps a disabled state of its own.
  EXPECT_TRUE(f.inner->isEnabled());
  EXPECT_EQ(panelAlpha(f.button), 127);
  mouse(f.inner, QEvent::MouseButtonPress, {5, 5});
  EXPECT_FALSE(pressed(f.button));
  mouse(f.inner, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
  hover(f.panel, QEvent::HoverEnter);
  // 127 is half of 255 rounded down. The hover before it and the ticks themselves must leave it
  // alone.
  EXPECT_EQ(f.ticks(2), QList<int>({127, 127}));
  EXPECT_EQ(clicked.count(), 0);
  f.button.setEnabled(true);
  // Enabling returns to the resting alpha; the hover received while disabled is not made up for.
  EXPECT_EQ(panelAlpha(f.button), 0);
}

TEST(CPushButtonIconEx, CheckedButtonKeepsItsBackgroundOnHover) {
  ButtonFixture f;
  f.button.setCheckable(true);
  f.button.setChecked(true);
  // The timer itself is checked here because calling the slot by hand would not show whether a
  // hover had started the fade.
  auto* fadeTimer = f.button.findChild<QTimer*>();
  hover(f.panel, QEvent::HoverEnter);
  EXPECT_FALSE(fadeTimer->isActive());
  hover(f.panel, QEvent::HoverLeave);
  EXPECT_FALSE(fadeTimer->isActive());
  EXPECT_EQ(panelAlpha(f.button), 0);
}

TEST(CPushButtonIconEx, TextIsTheGlyphASpaceAndTheLabelInTheIconFont) {
  ButtonFixture f;
  f.button.setText(QString(QChar(0xE602)), QStringLiteral("保存"));
  EXPECT_EQ(f.inner->text(), QString(QChar(0xE602)) + QStringLiteral(" 保存"));
  // The icon font at 16 px, with the style sheet's 14 px on top.
  EXPECT_EQ(f.inner->font().family(), CommonFun::getIconFont().family());
  EXPECT_EQ(f.inner->font().pixelSize(), 14);
  // A matching family name does not prove that the font in use has the glyph, so this asks for the
  // character itself.
  EXPECT_TRUE(QFontMetrics(f.inner->font()).inFont(QChar(0xE602)));
  // The overload with one argument leaves both the glyph and the label as they were.
  f.button.setText(QStringLiteral("ignored"));
  EXPECT_EQ(f.inner->text(), QString(QChar(0xE602)) + QStringLiteral(" 保存"));
}

TEST(PicPreviewFunWidget, FullScreenButtonBecomesRestoreAndSendIsHidden) {
  PicPreviewFunWidget bar;
  bar.show();
  // Looks up the text in two steps because the inner button of each CPushButtonIconEx has the same
  // object name; a search for it straight from the bar could find the wrong one.
  auto text = [&bar](const char* name) {
    return bar.findChild<CPushButtonIconEx*>(QString::fromLatin1(name))
        ->findChild<QPushButton*>(QStringLiteral("pushButton"))
        ->text();
  };
  EXPECT_EQ(text("fullScreenBtn"), QString(QChar(0xE65B)) + QStringLiteral(" 全屏"));
  bar.setFullSreen(true);
  EXPECT_EQ(text("fullScreenBtn"), QString(QChar(0xE612)) + QStringLiteral(" 还原"));
  bar.setFullSreen(false);
  EXPECT_EQ(text("fullScreenBtn"), QString(QChar(0xE65B)) + QStringLiteral(" 全屏"));
  // The bar has been shown, so being invisible means that the send button itself is hidden, not
  // merely that its parent is.
  EXPECT_FALSE(bar.findChild<CPushButtonIconEx*>(QStringLiteral("btnSend"))->isVisible());
  QSignalSpy rotate(&bar, &PicPreviewFunWidget::signal_rotate);
  auto* rotateInner = bar.findChild<CPushButtonIconEx*>(QStringLiteral("rotateBtn"))
                          ->findChild<QPushButton*>(QStringLiteral("pushButton"));
  // The click goes to the inner button, where the user's mouse would land, and has to come out as
  // the bar's signal.
  click(rotateInner, {3, 3});
  EXPECT_EQ(rotate.count(), 1);
}

TEST(PicPreviewWidget, ThumbnailFitsTheBoxAndTheRectangleFollows) {
  PicPreviewWidget navigator;
  navigator.show();
  QPixmap source(300, 200);
  source.fill(Qt::darkCyan);
  navigator.setPixMap(source);
  auto* thumbnail = navigator.findChild<QLabel*>(QStringLiteral("piclabel"));
  auto* area = navigator.findChild<QLabel*>(QStringLiteral("visibleAreaLabel"));
  // The height is the limit: 118 * 300 / 200 = 177, which keeps the 3:2 shape.
  EXPECT_EQ(thumbnail->geometry(), QRect(6, 1, 177, 118));
  // The fractions are width, left offset, height and top offset. At full size there is no room to
  // move, so the offsets 0.7 and 0.3 have no effect.
  navigator.showVisibleArea(true, 1.0f, 0.7f, 1.0f, 0.3f);
  EXPECT_EQ(area->geometry(), thumbnail->geometry());
  navigator.showVisibleArea(true, 0.5f, 0.0f, 0.5f, 1.0f);
  // Half of 177 is rounded up to 89 and half of 118 is 59. Offsets are fractions of the free room,
  // so a top offset of 1.0 gives 1 + (118 - 59) = 60.
  EXPECT_EQ(area->geometry(), QRect(6, 60, 89, 59));
  navigator.moveVisibleArea(1.0f, 0.0f);
  // The right end of the travel: 6 + (177 - 89) = 94.
  EXPECT_EQ(area->pos(), QPoint(94, 1));

  QWidget viewer;
  auto* tall = new PicPreviewWidget(&viewer);
  tall->setHorizontalShow(false);
  tall->setGeometryEx(600, 400);
  // The upright box of 120x190 sits 2 pixels from the right and bottom edges of the 600x400 area:
  // 600 - 120 - 2 = 478 and 400 - 190 - 2 = 208.
  EXPECT_EQ(tall->geometry(), QRect(478, 208, 120, 190));
}

TEST(PicPreviewWidget, DraggingStopsAtTheThumbnailEdge) {
  PicPreviewWidget navigator;
  navigator.show();
  QPixmap source(300, 200);
  source.fill(Qt::darkCyan);
  navigator.setPixMap(source);
  navigator.showVisibleArea(true, 0.5f, 0.0f, 0.5f, 0.0f);
  QSignalSpy moved(&navigator, &PicPreviewWidget::signal_movePicLable);
  // Lies inside the visible area, which starts at (6, 1) and measures 89x59, so the press takes
  // hold of it.
  const QPoint start(10, 5);
  mouse(&navigator, QEvent::MouseButtonPress, start);
  // Far more than the 88 pixels free to the right, so the horizontal fraction stops at 1.0;
  // downwards 10 of the 59 free pixels are used.
  mouse(&navigator, QEvent::MouseMove, start + QPoint(500, 10));
  mouse(&navigator, QEvent::MouseButtonRelease, start + QPoint(500, 10), Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(moved.count(), 1);
  EXPECT_FLOAT_EQ(moved.at(0).at(0).toFloat(), 1.0f);
  EXPECT_NEAR(moved.at(0).at(1).toFloat(), 10 / 59.0f, 1e-4);
  // QRect::right() is the last pixel inside: 6 + 177 - 1 = 182, the thumbnail's own edge.
  EXPECT_EQ(navigator.findChild<QLabel*>(QStringLiteral("visibleAreaLabel"))->geometry().right(), 182);

  // Full width leaves 177 - 177 = 0 pixels of travel, so no fraction can be worked out from it; a
  // drag to the left must still report 1.0.
  navigator.showVisibleArea(true, 1.0f, 0.0f, 0.5f, 0.0f);
  mouse(&navigator, QEvent::MouseButtonPress, start);
  mouse(&navigator, QEvent::MouseMove, start - QPoint(30, 0));
  EXPECT_FLOAT_EQ(moved.last().at(0).toFloat(), 1.0f) << "as wide as the thumbnail";
}

TEST(CPercentWidget, HidesItselfWhenItsTimerRunsOut) {
  QWidget parent;
  // A child counts as visible only while its parent is shown, so the checks below depend on this.
  parent.show();
  auto* overlay = new CPercentWidget(&parent);
  overlay->setText(QStringLiteral("50%"));
  overlay->showWidget();
  EXPECT_TRUE(overlay->isVisible());
  auto* timer = overlay->findChild<QTimer*>();
  ASSERT_NE(timer, nullptr);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 1000);
  // Connecting after showWidget is early enough: the timer can only fire once wait() runs the
  // event loop. The 10 seconds are a generous limit for a one-second timer on a slow machine.
  QSignalSpy ranOut(timer, &QTimer::timeout);
  ASSERT_TRUE(ranOut.wait(10000));
  EXPECT_FALSE(overlay->isVisible());
}
