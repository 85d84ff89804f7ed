#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <atomic>
#include <thread>
#include <vector>

#include "avgate/render/held_target.h"
#include "vy_video_widget.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;

// A plain picture of the given Y, U and V presented to a target, as the engine's display thread
// does.
void presentTo(VyRenderTarget* target, uint8_t luma, uint8_t blue, uint8_t red) {
  std::vector<uint8_t> y(kWidth * kHeight, luma), u(kWidth * kHeight / 4, blue), v(kWidth * kHeight / 4, red);
  const uint8_t* const planes[3] = {y.data(), u.data(), v.data()};
  const int linesizes[3] = {kWidth, kWidth / 2, kWidth / 2};
  target->present(target->ctx, planes, linesizes, kWidth, kHeight, 0);
}

class VyVideoWidgetTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  VyVideoWidgetTest() {
    widget_.resize(320, 240);
    widget_.show();
  }

  // A plain picture of the given Y, U and V, presented from another thread as the engine's
  // display thread does.
  void present(uint8_t luma, uint8_t blue, uint8_t red) {
    std::thread display([&] { presentTo(widget_.target(), luma, blue, red); });
    display.join();
  }
  void presentRed() { present(81, 90, 240); }  // BT.601 red

  QColor centre() { return widget_.grab().toImage().pixelColor(160, 120); }

  int argc_ = 1;
  char name_[21] = "vy_video_widget_test";
  char* argv_[2] = {name_, nullptr};
  QApplication app_{argc_, argv_};
  VyVideoWidget widget_;
};

TEST_F(VyVideoWidgetTest, ShowsAPresentedPictureScaledToTheWidget) {
  QSignalSpy shown(&widget_, &VyVideoWidget::sig_pictureShown);
  presentRed();
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_EQ(widget_.currentPicture().size(), QSize(kWidth, kHeight));
  EXPECT_EQ(widget_.grab().size(), QSize(320, 240)) << "scaled to the widget";
  const QColor red = centre();
  EXPECT_GT(red.red(), 200);
  EXPECT_LT(red.green(), 60);
  EXPECT_LT(red.blue(), 60);
}

// A stopped video leaves no picture behind, even one the engine presented just before it
// stopped, and shows again once it is on.
TEST_F(VyVideoWidgetTest, AVideoTurnedOffDropsItsPictureAndThoseStillOnTheirWay) {
  QSignalSpy shown(&widget_, &VyVideoWidget::sig_pictureShown);
  presentRed();
  ASSERT_TRUE(shown.wait(10000));
  presentRed();  // on its way to the UI thread
  widget_.setVideoOn(false);
  QCoreApplication::processEvents();
  EXPECT_TRUE(widget_.currentPicture().isNull());
  EXPECT_EQ(centre(), QColor(Qt::black));
  EXPECT_EQ(shown.count(), 1);

  widget_.setVideoOn(true);
  presentRed();
  ASSERT_TRUE(shown.wait(10000));
  EXPECT_EQ(widget_.currentPicture().size(), QSize(kWidth, kHeight));
  EXPECT_GT(centre().red(), 200);
}

// The room window deletes its videos whenever it closes, while a player may still be drawing into
// them: pictures presented into a gone widget, and those it had queued, reach nothing.
TEST_F(VyVideoWidgetTest, AWidgetDeletedWhileAPlayerPresentsIntoItIsLetGo) {
  auto* widget = new VyVideoWidget;
  widget->resize(320, 240);
  widget->show();
  std::atomic<bool> stop{false};
  std::atomic<int> presented{0};
  std::thread display([&, target = widget->target()] {
    const avgate::HeldTarget player(target);  // as the player holds its window
    while (!stop) {
      presentTo(target, 81, 90, 240);
      ++presented;
    }
  });
  QSignalSpy shown(widget, &VyVideoWidget::sig_pictureShown);
  ASSERT_TRUE(shown.wait(10000));
  delete widget;
  const int before = presented;
  while (presented < before + 20) QCoreApplication::processEvents();  // queued pictures come now
  stop = true;
  display.join();
  QCoreApplication::processEvents();
}

}  // namespace
