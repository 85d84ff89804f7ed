// Both pop-up menus: transparent corners, highlighted and disabled items, the once-per-
// process shadow step, and keyboard use.
#include <gtest/gtest.h>
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "kitvel/custom_menu.h"
#include "kitvel/vy_base_menu.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

// Pops up real menus and reads pixels from their painted items, comparing the highlight colour
// with plain white. fill gives each menu the same layout, an enabled item, a separator and a
// disabled item, and waits until the window is exposed. One test also depends on state shared by
// the whole process, the shadow step flag.
const QColor kHighlight(143, 219, 253);

// A menu popped up with two items, the second disabled.
template <typename Menu>
void fill(Menu& menu) {
  menu.addAction(QStringLiteral("修改备注"));
  menu.addSeparator();
  menu.addAction(QStringLiteral("删除好友"))->setEnabled(false);
  menu.popup(QPoint(100, 100));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
}

// The separator is an action too, so the disabled item has index 2, not 1.
QPoint middleOf(QMenu& menu, int index) {
  return menu.actionGeometry(menu.actions().at(index)).center() - QPoint(40, 0);
}

}  // namespace

TEST(VyBaseMenu, IsWhiteAndRoundWithTransparentCorners) {
  VyBaseMenu menu;
  fill(menu);
  const QImage painted = paint(&menu);
  EXPECT_EQ(qAlpha(painted.pixel(0, 0)), 0);
  EXPECT_EQ(qAlpha(painted.pixel(painted.width() - 1, painted.height() - 1)), 0);
  EXPECT_EQ(painted.pixelColor(middleOf(menu, 0)), QColor(Qt::white));
}

TEST(VyBaseMenu, HighlightsEnabledItemsOnly) {
  VyBaseMenu menu;
  fill(menu);
  menu.setActiveAction(menu.actions().at(0));
  EXPECT_EQ(pixel(&menu, middleOf(menu, 0)), kHighlight);
  // Making a disabled item active is allowed, but it must stay white.
  menu.setActiveAction(menu.actions().at(2));
  EXPECT_EQ(pixel(&menu, middleOf(menu, 2)), QColor(Qt::white));
}

TEST(CCustomMenu, TakesTheShadowStepOnceAndHighlightsLikeTheStyledMenu) {
  // The flag is static and never seen to go back, so this test has to run before any other in the
  // process pops up a CCustomMenu.
  EXPECT_FALSE(CCustomMenu::shadowStepDone());
  CCustomMenu first;
  EXPECT_EQ(first.objectName(), QStringLiteral("CustomMenu"));
  fill(first);
  EXPECT_TRUE(CCustomMenu::shadowStepDone());
  CCustomMenu second;
  fill(second);
  // The second menu, made after the step was taken, must still have both window flags.
  for (CCustomMenu* menu : {&first, &second}) {
    EXPECT_TRUE(menu->windowFlags() & Qt::NoDropShadowWindowHint);
    EXPECT_TRUE(menu->windowFlags() & Qt::FramelessWindowHint);
  }
  second.setActiveAction(second.actions().at(0));
  EXPECT_EQ(pixel(&second, middleOf(second, 0)), kHighlight);
}

TEST(CCustomMenu, ArrowKeysAndReturnTriggerAnItem) {
  CCustomMenu menu;
  fill(menu);
  QSignalSpy triggered(&menu, &QMenu::triggered);
  // No item is active at first, so one Down reaches the first item and Return triggers it.
  QTest::keyClick(&menu, Qt::Key_Down);
  QTest::keyClick(&menu, Qt::Key_Return);
  ASSERT_EQ(triggered.count(), 1);
  EXPECT_EQ(triggered.first().first().value<QAction*>()->text(), QStringLiteral("修改备注"));
}
