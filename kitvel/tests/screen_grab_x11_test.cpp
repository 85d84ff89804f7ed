// The screenshot tool's desktop picture on a real X server: what a window shows is what the
// tool grabs.
#include <gtest/gtest.h>
#include <QScreen>
#include <QTest>

#include "kitvel/full_screen_label.h"
#include "widget_test_support.h"

TEST(ScreenGrabOnX11, TheDesktopPictureShowsAWindowsColour) {
  QWidget window;
  window.setStyleSheet(QStringLiteral("background:#c83c28;"));
  window.setGeometry(200, 150, 120, 80);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  const QColor red(200, 60, 40);
  const QPoint centre = window.geometry().center();
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return screen->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage().pixelColor(0, 0) == red; }, 10000))
      << "the window's first paint reaches the server";
  fullScreenLabel* tool = fullScreenLabel::instance();
  tool->beginShotPixmap();
  ASSERT_TRUE(tool->isVisible());
  const QImage desktop = tool->pixmap(Qt::ReturnByValue).toImage();
  EXPECT_EQ(desktop.pixelColor(centre), red);
}
