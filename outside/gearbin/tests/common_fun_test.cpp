/*
 * Exercises the picture, save-filter and icon-font helpers of CommonFun on small files made on the
 * spot. The content tests write a real image or plain words under a misleading suffix into a
 * QTemporaryDir, so a helper that trusted the name would fail. Tests that touch pixmaps or fonts
 * call testApp() first, because Qt needs a GUI application object for both; the save-filter test
 * handles only strings and does without.
 */
#include "gearbin/common_fun.h"

#include "qt_test_support.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>

namespace {

TEST(CommonFun, SuitablePixmapLoadsByContentWhateverTheName) {
  testApp();
  QTemporaryDir dir;
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString misnamed = dir.filePath(QStringLiteral("picture.jpg"));
  // The explicit "PNG" overrides the suffix, so the .jpg name holds PNG bytes; left to choose by
  // name, save() would write a JPEG and the test would prove nothing.
  ASSERT_TRUE(image.save(misnamed, "PNG"));

  const QPixmap loaded = CommonFun::getSuitablePixmap(misnamed);
  EXPECT_EQ(loaded.size(), QSize(4, 3));

  const QString notPicture = dir.filePath(QStringLiteral("text.png"));
  QFile file(notPicture);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("not a picture");
  file.close();
  EXPECT_TRUE(CommonFun::getSuitablePixmap(notPicture).isNull());
  EXPECT_TRUE(CommonFun::getSuitablePixmap(dir.filePath(QStringLiteral("missing"))).isNull());
}

}  // namespace

namespace {

TEST(CommonFun, GreyPicturesKeepTheirShapeAndAlpha) {
  testApp();
  QImage image(2, 1, QImage::Format_ARGB32);
  // The opaque pixel shows that colour goes (three equal channels), the transparent one that alpha
  // 0 stays 0.
  image.setPixelColor(0, 0, QColor(200, 40, 40, 255));
  image.setPixelColor(1, 0, QColor(0, 0, 255, 0));
  QPixmap picture = QPixmap::fromImage(image);
  CommonFun::setImageGray(picture);
  const QImage grey = picture.toImage();
  const QColor red = grey.pixelColor(0, 0);
  EXPECT_EQ(red.red(), red.green());
  EXPECT_EQ(red.green(), red.blue());
  EXPECT_EQ(red.alpha(), 255);
  EXPECT_EQ(grey.pixelColor(1, 0).alpha(), 0);
  QPixmap none;
  CommonFun::setImageGray(none);
  EXPECT_TRUE(none.isNull());
}

TEST(CommonFun, ImageTypeComesFromTheContent) {
  testApp();
  QTemporaryDir dir;
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::blue);
  const QString jpegNamedPng = dir.filePath(QStringLiteral("a.png"));
  ASSERT_TRUE(image.save(jpegNamedPng, "JPEG"));
  EXPECT_EQ(CommonFun::getImageType(jpegNamedPng), QStringLiteral("jpeg"));
  QFile text(dir.filePath(QStringLiteral("b.gif")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  text.write("plain words");
  text.close();
  EXPECT_EQ(CommonFun::getImageType(text.fileName()), QString());
  EXPECT_EQ(CommonFun::getImageType(dir.filePath(QStringLiteral("missing"))), QString());
}

// The label is the suffix in upper case without its dot, so ".gif" gives "GIF (*.gif)"; jpg and
// jpeg share their patterns, and an empty suffix leaves only the all-files entry.
TEST(CommonFun, SaveFilterNamesTheSuffix) {
  const struct {
    const char* suffix;
    const char* filter;
  } cases[] = {{"png", "PNG (*.png);;所有文件 (*)"},
               {"jpg", "JPG (*.jpg *.jpeg);;所有文件 (*)"},
               {"JPEG", "JPEG (*.jpg *.jpeg);;所有文件 (*)"},
               {".gif", "GIF (*.gif);;所有文件 (*)"},
               {"", "所有文件 (*)"}};
  for (const auto& c : cases) {
    EXPECT_EQ(CommonFun::getPicSaveSuffixes(QString::fromUtf8(c.suffix)), QString::fromUtf8(c.filter)) << c.suffix;
  }
}

TEST(CommonFun, IconFontHoldsTheViewerSymbols) {
  testApp();
  const QFont font = CommonFun::getIconFont();
  EXPECT_FALSE(font.family().isEmpty());
  const QFontMetrics metrics(font);
  // These codes lie in Unicode's private use area (U+E000 to U+F8FF), which ordinary text fonts
  // rarely fill.
  for (char16_t code : {0xE6AD, 0xE65B, 0xE612, 0xE602, 0xE6A5, 0xE6D9}) {
    EXPECT_TRUE(metrics.inFont(QChar(code))) << std::hex << int(code);
  }
  EXPECT_EQ(CommonFun::getIconFont().family(), font.family()) << "loaded once";
}

}  // namespace
