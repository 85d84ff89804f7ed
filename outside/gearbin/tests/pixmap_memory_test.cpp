// Pictures asked for at every paint: one fetch per address, then memory.
#include "gearbin/common_fun.h"
#include "gearbin/download_handlers.h"
#include "gearbin/logger.h"
#include "gearbin/pixmap_notifier.h"
#include "http_stand_in.h"

#include "qt_test_support.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

namespace {

// Six by six pixels, the size the first test expects back; the colour tells one served picture
// from another.
std::string pngBytes(QColor colour) { return pngOf(6, 6, colour).toStdString(); }

// Gives each test its own image server with one red picture on it, and url_ as that picture's full
// address.
class PixmapMemoryTest : public testing::Test {
 protected:
  PixmapMemoryTest() {
    testApp();
    // Qt takes its data folder on Linux from this variable, so it is turned to the temporary
    // folder before anything is asked for.
    qputenv("XDG_DATA_HOME", QDir(home_.path()).filePath("data").toUtf8());
    // The memory is reached through static calls and outlives a test. A picture left there by an
    // earlier one could answer a first call that is expected to give nothing.
    CommonFun::clearPixmapMemory();
    // A constructor cannot use gtest's ASSERT macros, as they return from the function, so a
    // failed start is only noted here.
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
  // Connected before the first ask, so the signal cannot be missed.
  SignalRecorder ready(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady);
  EXPECT_TRUE(CommonFun::downloadPixmap(url_, 1, nullptr).isNull());  // nothing at hand yet
  // These come before the test waits for anything. With the ask before and the one after the wait
  // that makes seven asks, for which the server must count one serving.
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
  // The picture is in memory by now and is returned at once, yet the handler still has to get its
  // own signal from a real fetch.
  EXPECT_FALSE(CommonFun::downloadPixmap(url_, 1, handler).isNull());
  ASSERT_TRUE(heard.waitFor());
  EXPECT_TRUE(std::get<0>(heard.last()));
  // One serving for the call without a handler, one for the call with it.
  EXPECT_EQ(http_.imageServings("head.png").size(), 2u);
  handler->deleteLater();
}

TEST_F(PixmapMemoryTest, BareNamesAndNumbersComeFromTheImageServer) {
  // The base ends in a slash and the name is put behind it, so head.png leads to the picture the
  // fixture serves.
  CommonFun::setImageServerBase(QString::fromStdString(http_.baseUrl()) + "/image/");
  http_.putImage("12", pngBytes(Qt::blue), 1500000000);
  SignalRecorder ready(PixmapNotifier::instance(), &PixmapNotifier::pixmapReady);
  EXPECT_TRUE(CommonFun::downloadPixmap("head.png", 1, nullptr).isNull());
  ASSERT_TRUE(ready.waitFor());
  // The signal names the picture as the caller asked for it, not by its full address, so a view
  // can compare it with its own text.
  EXPECT_EQ(std::get<0>(ready.last()), "head.png");
  EXPECT_EQ(CommonFun::downloadPixmap("head.png", 1, nullptr).toImage().pixelColor(2, 2), QColor(Qt::red));
  CommonFun::downloadPixmap("12", 5, nullptr);
  // The recorder already holds the signal for head.png, so the one for 12 is the second.
  ASSERT_TRUE(ready.waitFor(2));
  EXPECT_EQ(CommonFun::downloadPixmap("12", 5, nullptr).toImage().pixelColor(2, 2), QColor(Qt::blue));
  EXPECT_EQ(http_.imageServings("head.png").size(), 1u);
  EXPECT_EQ(http_.imageServings("12").size(), 1u);
}

TEST_F(PixmapMemoryTest, AnythingElseIsRefusedWithALogLine) {
  CommonFun::setImageServerBase(QString::fromStdString(http_.baseUrl()) + "/image/");
  QStringList lines;
  Logger::instance()->setSink([&lines](Logger::Level, const QString& line) { lines << line; });
  const std::size_t before = http_.requests().size();
  // With a base set, these fail by their own form: a step out of the folder, a subfolder, a hidden
  // name, a query, a blank, an escape, another scheme, no scheme or no host.
  const QString refused[] = {"../head.png",
                             "a/head.png",
                             ".hidden",
                             "..",
                             "head.png?x=1",
                             "head png",
                             "%2e%2e",
                             "ftp://127.0.0.1/head.png",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "//127.0.0.1/image/head.png",
                             "http:///head.png"};
  for (const QString& address : refused) {
    EXPECT_TRUE(CommonFun::downloadPixmap(address, 1, nullptr).isNull()) << address.toStdString();
    EXPECT_TRUE(CommonFun::pictureAddress(address).isEmpty()) << address.toStdString();
  }
  // Without a base even a plain name has no address; this is the one refusal beyond the table.
  CommonFun::setImageServerBase(QString());
  EXPECT_TRUE(CommonFun::downloadPixmap("head.png", 1, nullptr).isNull());
  // Lets a request that was wrongly queued go out before the requests are counted.
  QCoreApplication::processEvents();
  // The sink holds a reference to the local `lines`, so it must be gone before the test ends.
  Logger::instance()->setSink(nullptr);
  EXPECT_EQ(http_.requests().size(), before);
  // Twelve table rows and the name without a base make thirteen. It is a lower bound because each
  // row is put to two functions.
  EXPECT_GE(lines.size(), static_cast<int>(std::size(refused)) + 1);
  for (const QString& line : lines) EXPECT_TRUE(line.contains("picture address refused")) << line.toStdString();
}

TEST_F(PixmapMemoryTest, AnEmptyAddressGivesNothingAndAsksNothing) {
  const std::size_t before = http_.requests().size();
  EXPECT_TRUE(CommonFun::downloadPixmap(QString(), 1, nullptr).isNull());
  EXPECT_TRUE(CommonFun::downloadPixmap(QString(), 5, nullptr).isNull());
  QCoreApplication::processEvents();
  EXPECT_EQ(http_.requests().size(), before);
}

}  // namespace
