// The screenshot tool's desktop picture on a real X server: what a window shows is what the
// tool grabs.
#include <QTest>
#include <gtest/gtest.h>

#include "kitvel/full_screen_label.h"
#include "widget_test_support.h"

TEST(ScreenGrabOnX11, TheDesktopPictureShowsAWindowsColour) {
  QWidget window;
  window.setStyleSheet(QStringLiteral("background:#c83c28;"));
  window.setGeometry(200, 150, 120, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  QTest::qWait(100);  // the window's first paint reaches the server
  fullScreenLabel* tool = fullScreenLabel::instance();
  tool->beginShotPixmap();
  ASSERT_TRUE(tool->isVisible());
  const QImage desktop = tool->pixmap(Qt::ReturnByValue).toImage();
  EXPECT_EQ(desktop.pixelColor(window.geometry().center()), QColor(200, 60, 40));
}
