// Pictures asked for at every paint: one fetch per address, then memory.
#include "gearbin/common_fun.h"
#include "gearbin/download_handlers.h"
#include "gearbin/pixmap_notifier.h"
#include "http_stand_in.h"

#include "qt_test_support.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

std::string pngBytes(QColor colour) {
  QImage image(6, 6, QImage::Format_RGB32);
  image.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes.toStdString();
}

class PixmapMemoryTest : public testing::Test {
 protected:
  PixmapMemoryTest() {
    testApp();
    qputenv("XDG_DATA_HOME", QDir(home_.path()).filePath("data").toUtf8());
    CommonFun::clearPixmapMemory();
    EXPECT_GT(http_.start(), 0);
    http_.putImage("head.png", pngBytes(Qt::red), 1500000000);
    url_ = QString::fromStdString(http_.baseUrl()) + "/image/head.png";
  }
  ~PixmapMemoryTest() override { http_.stop(); }

  QTemporaryDir home_;
  devserver::HttpStandIn http_;
  QString url_;
};

TEST_F(PixmapMemoryTest, EveryPaintAsksButTheAddressIsFetchedOnce) {
  SignalRecorder ready(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady);
  EXPECT_TRUE(CommonFun::downloadPixmap(url_, 1, nullptr).isNull());  // nothing at hand yet
  for (int paint = 0; paint < 5; ++paint) CommonFun::downloadPixmap(url_, 1, nullptr);
  ASSERT_TRUE(ready.waitFor());
  EXPECT_EQ(std::get<0>(ready.last()), url_);
  const QPixmap picture = CommonFun::downloadPixmap(url_, 1, nullptr);
  EXPECT_EQ(picture.size(), QSize(6, 6));
  EXPECT_EQ(picture.toImage().pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(http_.imageServings("head.png").size(), 1u);
}

TEST_F(PixmapMemoryTest, AHandlerHearsAFetchOfItsOwn) {
  SignalRecorder ready(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady);
  CommonFun::downloadPixmap(url_, 1, nullptr);
  ASSERT_TRUE(ready.waitFor());
  auto* handler = new HttpDownloadFile();
  SignalRecorder heard(handler, &HttpDownloadFile::sig_downloadHead);
  EXPECT_FALSE(CommonFun::downloadPixmap(url_, 1, handler).isNull());
  ASSERT_TRUE(heard.waitFor());
  EXPECT_TRUE(std::get<0>(heard.last()));
  EXPECT_EQ(http_.imageServings("head.png").size(), 2u);
  handler->deleteLater();
}

TEST_F(PixmapMemoryTest, AnEmptyAddressGivesNothingAndAsksNothing) {
  const std::size_t before = http_.requests().size();
  EXPECT_TRUE(CommonFun::downloadPixmap(QString(), 1, nullptr).isNull());
  EXPECT_TRUE(CommonFun::downloadPixmap(QString(), 5, nullptr).isNull());
  QCoreApplication::processEvents();
  EXPECT_EQ(http_.requests().size(), before);
}

}  // namespace
