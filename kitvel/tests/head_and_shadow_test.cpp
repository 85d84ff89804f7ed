// Pixels of the round head pictures, the shadow panel and the nine-patch composer.
#include <gtest/gtest.h>
#include <QPainter>
#include <QWheelEvent>

#include "kitvel/head_widgets.h"
#include "kitvel/nine_patch.h"
#include "kitvel/shadow_panels.h"
#include "widget_test_support.h"

using namespace widgettest;

namespace {

// Paints widgets and composed pictures into images and checks single pixels. Source pictures have
// flat, distinct colours, so the colour of a pixel tells which layer or piece landed there. The
// sample points follow from the geometry: circle radii, rim widths and the borders between
// stretched and unstretched pieces. The scroll area test checks event handling instead of pixels.
QPixmap solid(QColor colour, QSize size = QSize(10, 10)) {
  QPixmap picture(size);
  picture.fill(colour);
  return picture;
}

}  // namespace

// In a 100 x 100 button the circle is centred on (50, 50), so radius 47 puts the rim at y = 3 on
// top and x = 97 on the right. The point (3, 3) lies about 66 pixels from the centre, well
// outside.
TEST(HeadPictures, ButtonDrawsACircleOfRadius47WithAWhiteRim) {
  QHeadEllipseBtn button;
  EXPECT_FALSE(button.getHeadPixmap().isNull()) << "the default head picture";
  button.resize(100, 100);
  button.setHeadPixmap(solid(Qt::darkBlue));
  const QImage painted = paint(&button);
  EXPECT_EQ(painted.pixelColor(50, 50), QColor(Qt::darkBlue));
  EXPECT_EQ(painted.pixelColor(50, 3), QColor(Qt::white)) << "rim on the circle";
  EXPECT_EQ(painted.pixelColor(97, 50), QColor(Qt::white));
  EXPECT_NE(painted.pixelColor(3, 3), QColor(Qt::darkBlue)) << "the corner is outside";
}

TEST(HeadPictures, LabelDrawsTheEllipseWithTheCallersRim) {
  QHeadEllipseLabel label;
  label.resize(60, 40);
  const QImage bare = paint(&label);
  EXPECT_EQ(bare.pixelColor(30, 5), QColor(Qt::white)) << "white 5-pixel rim until set";
  // The radii are half the label's size less 5: 30 - 5 = 25 across and 20 - 5 = 15 down. That
  // places the rim at x = 5 and y = 5, the two points sampled below.
  label.setEillPixmap(solid(Qt::darkGreen), QColor(200, 0, 0), 5);
  const QImage painted = paint(&label);
  EXPECT_EQ(painted.pixelColor(30, 20), QColor(Qt::darkGreen));
  EXPECT_EQ(painted.pixelColor(30, 5), QColor(200, 0, 0)) << "radius 15 about (30, 20)";
  EXPECT_EQ(painted.pixelColor(5, 20), QColor(200, 0, 0)) << "radius 25";
}

TEST(ShadowPanel, StretchesTheEdgePiecesAndTheCentre) {
  CShadowEx panel;
  panel.resize(100, 50);
  QImage painted(panel.size(), QImage::Format_ARGB32);
  painted.fill(Qt::transparent);
  // DrawChildren without DrawWindowBackground keeps the widget's background out of the image, so
  // the alpha of the shadow can be read against the transparent fill.
  panel.render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_EQ(painted.pixelColor(50, 25), QColor(Qt::white)) << "centre piece";
  EXPECT_EQ(painted.pixelColor(50, 15), QColor(Qt::white)) << "inner half of the top edge";
  EXPECT_EQ(painted.pixelColor(85, 25), QColor(Qt::white)) << "inner half of the right edge";
  EXPECT_LT(qAlpha(painted.pixel(50, 1)), 60) << "the shadow fades out";
  EXPECT_LT(qAlpha(painted.pixel(1, 25)), 60);
}

TEST(ShadowPanel, ScrollAreaLeavesTheWheelToItsParent) {
  QWidget parent;
  auto* area = new CScrollArea(&parent);
  EXPECT_EQ(area->objectName(), QStringLiteral("CScrollArea"));
  // A new event starts out accepted, so the false at the end shows that the wheel was really
  // passed on.
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(area, &wheel);
  EXPECT_FALSE(wheel.isAccepted());
}

TEST(NinePatch, KeepsCornersAndFarSidesAndStretchesTheMiddleBand) {
  // A 30 x 30 source with a colour of its own in each of the nine pieces.
  QImage source(30, 30, QImage::Format_ARGB32);
  // Red tells the column and green the row, each taking 40, 120 or 200, so a misplaced piece shows
  // up as a wrong colour.
  auto colourOf = [](int column, int row) { return QColor(40 + 80 * column, 40 + 80 * row, 90); };
  // The bands are uneven: 0 to 9 is 10 pixels, 10 to 18 is 9, and 19 to 29 is 11.
  auto band = [](int at) { return at < 10 ? 0 : at < 19 ? 1 : 2; };
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) source.setPixelColor(x, y, colourOf(band(x), band(y)));
  }
  const QImage composed = kitvel::composeNinePatch(QSize(100, 50), QPixmap::fromImage(source)).toImage();
  ASSERT_EQ(composed.size(), QSize(100, 50));
  const int xs[] = {5, 50, 95};
  const int ys[] = {5, 25, 45};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      EXPECT_EQ(composed.pixelColor(xs[column], ys[row]), colourOf(column, row)) << column << "," << row;
    }
  }
  // The right column is 11 pixels wide, unscaled.
  EXPECT_EQ(composed.pixelColor(89, 25), colourOf(2, 1));
  // With 100 pixels of width the last 11 columns, 89 to 99, keep their size, and the 9-pixel
  // middle is stretched over columns 10 to 88. These two neighbours pin the border exactly.
  EXPECT_EQ(composed.pixelColor(88, 25), colourOf(1, 1));
}

// A null source still yields a picture of the requested size, so callers can paint the result
// without a check of their own.
TEST(NinePatch, AnEmptySourceGivesATransparentPicture) {
  const QImage composed = kitvel::composeNinePatch(QSize(100, 50), QPixmap()).toImage();
  ASSERT_EQ(composed.size(), QSize(100, 50));
  for (const QPoint at : {QPoint(0, 0), QPoint(50, 25), QPoint(99, 49)}) EXPECT_EQ(qAlpha(composed.pixel(at)), 0);
}
