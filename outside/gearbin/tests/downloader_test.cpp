// Downloads started through SigSenderForUtils: each downloader reports exactly once, with its id,
// whether the picture came, a missing one did not or its name was refused (and nothing fetched).
#include "gearbin/download_handlers.h"
#include "gearbin/sig_sender_for_utils.h"
#include "http_stand_in.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

TEST(SigSenderForUtils, EachDownloaderReportsOnceWhateverBecameOfItsPicture) {
  testApp();
  devserver::HttpStandIn http;
  ASSERT_GT(http.start(), 0);
  http.putImage("anchor.png", pngOf(4, 4, Qt::blue).toStdString(), 1500000000);
  QTemporaryDir home;
  const QString folder = QDir(home.path()).filePath("share") + '/';
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString image = QString::fromStdString(http.baseUrl()) + "/image/";
  const struct {
    QString url;
    bool success;
    QString path;  // where the picture lands; empty: nowhere
  } cases[] = {
      {image + "anchor.png", true, folder + "anchor.png"},
      {image + "missing.png", false, folder + "missing.png"},
      {image + "..%2Fescaped.png", false, QString()},
      {QStringLiteral("file:///etc/hostname"), false, QString()},
  };
  quint64 id = 7;
  for (const auto& c : cases) {
    auto downloader = std::make_unique<HttpDownLoadPictureInterface>();
    downloader->setDownloadId(++id);
    SignalRecorder reports(downloader.get(), &HttpDownLoadPictureInterface::sig_downloadHead);
    emit SigSenderForUtils::instance()->sig_downloadFile(c.url, folder, downloader.get());
    ASSERT_TRUE(reports.waitFor()) << c.url.toStdString();
    EXPECT_EQ(reports.last(), std::make_tuple(c.success, c.path, id)) << c.url.toStdString();
    waitUntil([] { return false; }, 100);  // a second report would come by now
    EXPECT_EQ(reports.count(), 1u) << c.url.toStdString();
  }
  EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList{"anchor.png"});
  EXPECT_FALSE(QFile::exists(QDir(home.path()).filePath("escaped.png")));
  http.stop();
}

}  // namespace
