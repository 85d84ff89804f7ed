#include "gearbin/common_fun.h"

#include "qt_test_support.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(CommonFun, SuitablePixmapLoadsByContentWhateverTheName) {
  testApp();
  QTemporaryDir dir;
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString misnamed = dir.filePath(QStringLiteral("picture.jpg"));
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
