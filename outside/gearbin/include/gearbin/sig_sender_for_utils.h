// Downloads whose end a downloader object hears: emitting sig_downloadFile(url, folder, downloader)
// fetches url into folder under the name that ends the URL (NetTransfer), and the downloader then
// reports exactly once with its sig_downloadHead (success, local path, its id) on its own thread:
// false for a failed transfer and for a name the download refuses, which is never fetched. A null
// downloader fetches without a report. Emit from any thread; the fetch starts at once.
#pragma once

#include <QObject>
#include <QString>

class HttpDownLoadPictureInterface;

class SigSenderForUtils : public QObject {
  Q_OBJECT
 public:
  static SigSenderForUtils* instance();

 signals:
  void sig_downloadFile(QString url, QString folder, HttpDownLoadPictureInterface* downloader);

 private:
  SigSenderForUtils();
};
