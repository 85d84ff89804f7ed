// Frameless window bases: the border codes, dragging, resizing by hand where no window
// manager resizes, and the rounded mask and title band.
#include <gtest/gtest.h>

#include "kitvel/base_widget.h"
#include "kitvel/hit_test.h"
#include "kitvel/move_and_zoom_widget.h"
#include "widget_test_support.h"

using namespace widgettest;

// The probes sit on both sides of each limit: x = 2 is border and 3 is not, while 398 is border
// and 397 is not. With the last pixel at 399, that makes three columns on the left and two on the
// right. Corners win over the sides they touch.
TEST(HitTest, AnswersTheBorderCodesOfA400By300Window) {
  struct Case {
    QPoint point;
    int code;
  };
  const Case cases[] = {
      {{0, 0}, kitvel::HitTopLeft},         {{399, 0}, kitvel::HitTopRight},  {{0, 299}, kitvel::HitBottomLeft},
      {{399, 299}, kitvel::HitBottomRight}, {{2, 150}, kitvel::HitLeft},      {{398, 150}, kitvel::HitRight},
      {{200, 2}, kitvel::HitTop},           {{200, 298}, kitvel::HitBottom},  {{3, 150}, kitvel::HitNowhere},
      {{397, 150}, kitvel::HitNowhere},     {{200, 297}, kitvel::HitNowhere}, {{200, 150}, kitvel::HitNowhere},
  };
  for (const Case& c : cases) EXPECT_EQ(kitvel::hitTest(c.point, QSize(400, 300)), c.code) << c.point;
}

namespace {

// A shown window at (100, 100); the drag grabs it at (50, 30) and moves the cursor by (30, 40).
template <typename Window>
QPoint dragged(Window& window, Qt::MouseButton button, Qt::MouseButtons held) {
  window.setGeometry(100, 100, 200, 150);
  window.show();
  // Global positions are used because the window moves during the drag, which would shift any
  // position given relative to it. A followed drag ends at (100 + 30, 100 + 40) = (130, 140).
  mouseAtGlobal(&window, QEvent::MouseButtonPress, {150, 130}, button, held);
  mouseAtGlobal(&window, QEvent::MouseMove, {180, 170}, Qt::NoButton, held);
  mouseAtGlobal(&window, QEvent::MouseButtonRelease, {180, 170}, button, Qt::NoButton);
  return window.pos();
}

}  // namespace

TEST(Dragging, FollowsTheCursorOnlyForTheLeftButtonWhileMovingIsOn) {
  struct Case {
    const char* what;
    Qt::MouseButton button;
    bool moveEnabled;
    QPoint expected;
  };
  const Case cases[] = {
      {"left button", Qt::LeftButton, true, {130, 140}},
      {"right button", Qt::RightButton, true, {100, 100}},
      {"moving switched off", Qt::LeftButton, false, {100, 100}},
  };
  for (const Case& c : cases) {
    VyMoveWidget window;
    window.setMoveEnable(c.moveEnabled);
    EXPECT_EQ(dragged(window, c.button, c.button), c.expected) << c.what;
  }
}

TEST(Dragging, BaseWidgetDragsOnlyWithExactlyTheLeftButtonHeld) {
  BaseWidget left;
  EXPECT_EQ(dragged(left, Qt::LeftButton, Qt::LeftButton), QPoint(130, 140));
  BaseWidget both;
  // The press still names the left button, but the right one is held too, and that alone must keep
  // the window in place.
  EXPECT_EQ(dragged(both, Qt::LeftButton, Qt::LeftButton | Qt::RightButton), QPoint(100, 100));
}

TEST(Resizing, ResizesByHandFromTheBorderWhenNoWindowManagerDoes) {
  struct Case {
    const char* what;
    QPoint press;  // in the window
    QPoint delta;
    QRect expected;
  };
  // The edge opposite the grabbed one stays put. Pulling the left edge by -30 moves x to 70 and
  // widens 400 to 430; pushing the top down by 40 moves y to 140 and cuts 300 to 260. The bottom
  // right corner changes only the size.
  const Case cases[] = {
      {"bottom right", {399, 299}, {50, 20}, {100, 100, 450, 320}},
      {"left", {1, 150}, {-30, 0}, {70, 100, 430, 300}},
      {"top", {200, 0}, {0, 40}, {100, 140, 400, 260}},
  };
  for (const Case& c : cases) {
    MoveAndZoomWidget window;
    window.setGeometry(100, 100, 400, 300);
    window.show();
    // Computed once before the press, since a left or top resize moves the window and would change
    // the mapping.
    const QPoint start = window.mapToGlobal(c.press);
    mouseAtGlobal(&window, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    mouseAtGlobal(&window, QEvent::MouseMove, start + c.delta, Qt::NoButton, Qt::LeftButton);
    mouseAtGlobal(&window, QEvent::MouseButtonRelease, start + c.delta, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(window.geometry(), c.expected) << c.what;
  }
}

TEST(Resizing, ShowsResizeCursorsOnTheBorderAndDragsWithZoomOff) {
  MoveAndZoomWidget window;
  window.setGeometry(100, 100, 400, 300);
  window.show();
  // These moves hold no button, so the cursor shape must follow plain hovering, and return to the
  // arrow inside the window.
  mouse(&window, QEvent::MouseMove, {0, 150}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window.cursor().shape(), Qt::SizeHorCursor);
  mouse(&window, QEvent::MouseMove, {399, 299}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window.cursor().shape(), Qt::SizeFDiagCursor);
  mouse(&window, QEvent::MouseMove, {200, 150}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);

  window.setZoomEnable(false);
  EXPECT_EQ(dragged(window, Qt::LeftButton, Qt::LeftButton), QPoint(130, 140));
  // The drag above left the window 200 by 150, so (0, 75) is the middle of its left border; with
  // zoom off it no longer shows a resize cursor.
  mouse(&window, QEvent::MouseMove, {0, 75}, Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
}

TEST(RoundedMask, FollowsTheSizeUntilTheOutlineIsRemoved) {
  RoundRectWidget window;
  window.resize(200, 100);
  window.show();
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
  EXPECT_TRUE(window.mask().contains(QPoint(199, 50)));
  window.resize(300, 120);
  // Column 299 exists only at the new width, so the mask must have been rebuilt by the resize; the
  // bottom right corner is still cut off.
  EXPECT_TRUE(window.mask().contains(QPoint(299, 60)));
  EXPECT_FALSE(window.mask().contains(QPoint(299, 119)));

  window.removeOutline();
  window.resize(320, 130);
  // The mask was last built for a width of 300, so column 319 falls outside it although the window
  // now reaches there.
  EXPECT_FALSE(window.mask().contains(QPoint(319, 60))) << "the last mask stays";

  RoundRectWidget square;
  square.removeOutline();
  square.resize(200, 100);
  square.show();
  // Removing the outline before the first resize and show means no mask is ever set, and an empty
  // mask leaves the window a full rectangle.
  EXPECT_TRUE(square.mask().isEmpty());
}

TEST(BaseWidgetLook, PaintsTheTopBandInTheTopColourFromTheNextPaint) {
  BaseWidget window;
  window.resize(200, 100);
  window.show();
  // The point at y = 20 lies in the band and the one at y = 60 below it; the first colour is the
  // default, before setTopColor().
  EXPECT_EQ(pixel(&window, {100, 20}), QColor(183, 96, 142));
  EXPECT_NE(pixel(&window, {100, 60}), QColor(183, 96, 142));
  window.setTopColor(QColor(10, 120, 200));
  EXPECT_EQ(pixel(&window, {100, 20}), QColor(10, 120, 200));
  EXPECT_FALSE(window.mask().contains(QPoint(0, 0)));
  EXPECT_EQ(window.windowFlags() & Qt::FramelessWindowHint, Qt::FramelessWindowHint);
}
