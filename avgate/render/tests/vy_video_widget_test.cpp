#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <thread>
#include <vector>

#include "vy_video_widget.h"

namespace {

TEST(VyVideoWidget, ShowsAPresentedPictureScaledToTheWidget) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int argc = 1;
  char name[] = "vy_video_widget_test";
  char* argv[] = {name, nullptr};
  QApplication app(argc, argv);
  VyVideoWidget widget;
  widget.resize(320, 240);
  widget.show();
  QSignalSpy shown(&widget, &VyVideoWidget::sig_pictureShown);

  // A pure red picture (BT.601: Y 81, U 90, V 240), presented from another thread as the
  // engine's display thread does.
  const int width = 64, height = 48;
  std::vector<uint8_t> y(width * height, 81), u(width * height / 4, 90), v(width * height / 4, 240);
  std::thread display([&] {
    const uint8_t* const planes[3] = {y.data(), u.data(), v.data()};
    const int linesizes[3] = {width, width / 2, width / 2};
    widget.target()->present(widget.target()->ctx, planes, linesizes, width, height, 0);
  });
  display.join();
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_EQ(widget.currentPicture().size(), QSize(width, height));
  const QImage screen = widget.grab().toImage();
  EXPECT_EQ(screen.size(), QSize(320, 240)) << "scaled to the widget";
  const QColor centre = screen.pixelColor(160, 120);
  EXPECT_GT(centre.red(), 200);
  EXPECT_LT(centre.green(), 60);
  EXPECT_LT(centre.blue(), 60);
}

}  // namespace
