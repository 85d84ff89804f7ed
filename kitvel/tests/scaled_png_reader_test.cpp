// The row-by-row PNG reader: every pixel layout libpng can hand out reduced to block colours,
// the averaging inside a box, and files it must refuse.
#include <gtest/gtest.h>
#include <png.h>
#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>

#include "kitvel/scaled_png_reader.h"

namespace {

// 400 x 200 in four 100-pixel columns of colour, the top half unlike the bottom half.
const QColor kBlocks[2][4] = {{Qt::red, Qt::green, Qt::blue, Qt::white},
                              {Qt::black, Qt::yellow, Qt::cyan, QColor(128, 64, 32)}};

QImage blocks(QImage::Format format) {
  if (format == QImage::Format_Indexed8) {
    // Qt's own reduction to a palette dithers; this one holds the eight colours exactly.
    QImage picture(400, 200, format);
    QVector<QRgb> colours;
    for (const auto& row : kBlocks) {
      for (const QColor& colour : row) colours << colour.rgb();
    }
    picture.setColorTable(colours);
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 400; ++x) picture.setPixel(x, y, uint(y / 100 * 4 + x / 100));
    }
    return picture;
  }
  QImage picture(400, 200, QImage::Format_ARGB32);
  QPainter painter(&picture);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 4; ++column)
      painter.fillRect(column * 100, row * 100, 100, 100, kBlocks[row][column]);
  }
  painter.end();
  return picture.convertToFormat(format);
}

QByteArray pngOf(const QImage& picture) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  return data;
}

// Qt writes no interlaced PNG; libpng does.
QByteArray interlacedPngOf(const QImage& picture) {
  const QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
  QByteArray data;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &data,
      [](png_structp p, png_bytep bytes, size_t length) {
        static_cast<QByteArray*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(bytes), int(length));
      },
      nullptr);
  png_set_IHDR(png, info, rgba.width(), rgba.height(), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_ADAM7,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < rgba.height(); ++y) png_write_row(png, rgba.constScanLine(y));
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return data;
}

QImage readScaled(QByteArray data, QSize size) {
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  return kitvel::readScaledPng(buffer, size).convertToFormat(QImage::Format_ARGB32);
}

TEST(ScaledPngReader, EveryPixelLayoutGivesTheBlockColours) {
  const struct {
    const char* name;
    QByteArray png;
    QSize size;  // what 100 x 50 is read as
  } cases[] = {
      {"rgb", pngOf(blocks(QImage::Format_RGB32)), {100, 50}},
      {"rgba", pngOf(blocks(QImage::Format_ARGB32)), {100, 50}},
      {"16-bit rgba", pngOf(blocks(QImage::Format_RGBA64)), {100, 50}},
      {"palette", pngOf(blocks(QImage::Format_Indexed8)), {100, 50}},
      {"gray", pngOf(blocks(QImage::Format_Grayscale8)), {100, 50}},
      {"16-bit gray", pngOf(blocks(QImage::Format_Grayscale16)), {100, 50}},
      // Its first pass is 50 x 25, every eighth pixel each way.
      {"interlaced", interlacedPngOf(blocks(QImage::Format_ARGB32)), {50, 25}},
  };
  for (const auto& c : cases) {
    // The colours as the layout holds them (gray ones for a gray picture).
    const QImage full = QImage::fromData(c.png).convertToFormat(QImage::Format_ARGB32);
    const QImage scaled = readScaled(c.png, QSize(100, 50));
    ASSERT_EQ(scaled.size(), c.size) << c.name;
    // Every pixel whose box lies within one block has that block's colour, up to rounding.
    const int boxWidth = 400 / c.size.width();
    const int boxHeight = 200 / c.size.height();
    for (int y = 0; y < scaled.height(); ++y) {
      for (int x = 0; x < scaled.width(); ++x) {
        const QPoint first(x * boxWidth, y * boxHeight);
        const QPoint last = first + QPoint(boxWidth - 1, boxHeight - 1);
        if (first.x() / 100 != last.x() / 100 || first.y() / 100 != last.y() / 100) continue;
        const QRgb expected = full.pixel(first.x() / 100 * 100 + 50, first.y() / 100 * 100 + 50);
        const QRgb got = scaled.pixel(x, y);
        ASSERT_NEAR(qRed(got), qRed(expected), 1) << c.name << " at " << x << "," << y;
        ASSERT_NEAR(qGreen(got), qGreen(expected), 1) << c.name << " at " << x << "," << y;
        ASSERT_NEAR(qBlue(got), qBlue(expected), 1) << c.name << " at " << x << "," << y;
        ASSERT_EQ(qAlpha(got), 255) << c.name << " at " << x << "," << y;
      }
    }
  }
}

TEST(ScaledPngReader, AveragesEachBoxWeightedByAlpha) {
  QImage checker(4, 4, QImage::Format_ARGB32);
  QImage halfClear(4, 4, QImage::Format_ARGB32);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      checker.setPixel(x, y, (x + y) % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
      halfClear.setPixel(x, y, x < 2 ? qRgba(255, 0, 0, 0) : qRgba(0, 0, 255, 255));
    }
  }
  const QRgb gray = readScaled(pngOf(checker), QSize(1, 1)).pixel(0, 0);
  EXPECT_NEAR(qRed(gray), 128, 1);
  EXPECT_NEAR(qGreen(gray), 128, 1);
  EXPECT_NEAR(qBlue(gray), 128, 1);
  EXPECT_EQ(qAlpha(gray), 255);
  // The clear half adds no red; the blue half shows at half cover.
  const QRgb blue = readScaled(pngOf(halfClear), QSize(1, 1)).pixel(0, 0);
  EXPECT_EQ(qRed(blue), 0);
  EXPECT_NEAR(qBlue(blue), 255, 2);
  EXPECT_NEAR(qAlpha(blue), 128, 1);
}

TEST(ScaledPngReader, NeverEnlargesAndRefusesWhatIsNoWholePng) {
  const QByteArray png = pngOf(blocks(QImage::Format_RGB32));
  EXPECT_EQ(readScaled(png, QSize(800, 400)).size(), QSize(400, 200));
  EXPECT_TRUE(readScaled(png.left(png.size() / 2), QSize(100, 50)).isNull());
  EXPECT_TRUE(readScaled(QByteArray("not a picture at all"), QSize(100, 50)).isNull());
  EXPECT_TRUE(readScaled(QByteArray(), QSize(100, 50)).isNull());
}

}  // namespace
