// The client's HTTP transfers: one network thread with one QNetworkAccessManager. Every
// request, from any thread, gets exactly one completion; a request that does not move
// for the transfer time-out fails; transport errors and non-2xx statuses are failures.
// Downloads go to a temporary file in the target folder, renamed when complete, and are
// capped in size. Log lines never carry a URL's query (where the session token travels).
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

class HttpDownLoadInterface;
class NetWorker;
class QThread;

struct NetRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  QUrl url;
  // Post: sent as a form, or as multipart parts when a file or bytes are uploaded.
  QList<QPair<QString, QString>> fields;
  QString uploadPath;      // a local file sent as the part "file"
  QByteArray uploadBytes;  // bytes sent as the part "file" when no path is given
  QString uploadName;      // file name announced for uploadBytes
};

struct NetReply {
  bool ok = false;  // transfer complete and status 2xx
  int status = 0;   // HTTP status, 0 when none arrived
  QByteArray body;
  QString error;  // why it failed, for the log
};

class NetTransfer {
 public:
  using Done = std::function<void(const NetReply&)>;

  static NetTransfer* instance();

  // Any thread. `done` runs once, on the network thread; it must not block.
  void send(const NetRequest& request, Done done);

  // Any thread. Fetches the URL into `folder` under the name that ends the URL and then
  // calls the handler (when given and still alive) on the handler's thread. Returns the
  // request's number, or -1 when the name is refused; the handler still hears of that.
  int download(const QString& url, const QString& folder, HttpDownLoadInterface* handler);

  void setTransferTimeout(int milliseconds);
  int transferTimeout() const { return timeoutMs_.load(); }
  void setMaxDownloadBytes(qint64 bytes);
  qint64 maxDownloadBytes() const { return maxDownload_.load(); }

 private:
  NetTransfer();
  ~NetTransfer() = delete;  // lives until the process ends; its thread stops with the application
  static void stopThread();

  QThread* thread_;
  NetWorker* worker_;
  std::atomic<int> timeoutMs_{30000};
  std::atomic<qint64> maxDownload_{256LL * 1024 * 1024};
  std::atomic<int> nextId_{1};
};

// The log form of a URL: scheme, host, port and path, without the query or user info.
QString loggableUrl(const QUrl& url);
