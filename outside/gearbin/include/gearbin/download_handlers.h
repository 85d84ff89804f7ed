// Download handlers: objects that hear the end of one or more HTTP downloads. The HTTP
// layer calls them on their own thread (queued), and never after they are destroyed, so a
// handler may be deleted while its download still runs. Handlers are created without
// parent and disposed of with deleteLater.
#pragma once

#include <QObject>
#include <QString>

class HttpDownLoadInterface : public QObject {
  Q_OBJECT
 public:
  explicit HttpDownLoadInterface(QObject* parent = nullptr) : QObject(parent) {}

  // A download ended: success and the full local path of the file (the path it was to
  // have when it failed; empty when the request was refused before it started).
  virtual void onDownLoadFinished(bool success, const QString& path) = 0;
  // Bytes received so far and the expected total (-1 when unknown).
  virtual void onDownLoadProgress(qint64 received, qint64 total);
};

// Reports the end of each download as a signal.
class HttpDownloadFile : public HttpDownLoadInterface {
  Q_OBJECT
 public:
  explicit HttpDownloadFile(QObject* parent = nullptr) : HttpDownLoadInterface(parent) {}
  void onDownLoadFinished(bool success, const QString& path) override;

 signals:
  void sig_downloadHead(bool success, QString path);
};

// Reports the end of a picture download with the id it was given.
class HttpDownLoadPictureInterface : public HttpDownLoadInterface {
  Q_OBJECT
 public:
  explicit HttpDownLoadPictureInterface(QObject* parent = nullptr) : HttpDownLoadInterface(parent) {}
  void setDownloadId(quint64 id) { downloadId_ = id; }
  quint64 downloadId() const { return downloadId_; }
  void onDownLoadFinished(bool success, const QString& path) override;

 signals:
  void sig_downloadHead(bool success, QString path, quint64 id);

 private:
  quint64 downloadId_ = 0;
};
