// The network thread's side of NetTransfer: owns the QNetworkAccessManager and runs each
// transfer. Every member runs on the network thread.
#pragma once

#include "gearbin/net_transfer.h"

#include <QObject>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// Carries the end of one download to its handler: connected, on the caller's thread, to
// the handler with the handler as context, so delivery is queued to the handler's thread
// and dropped once the handler is gone.
class DownloadTicket : public QObject {
  Q_OBJECT
 signals:
  void finished(bool success, QString path);
  void progress(qint64 received, qint64 total);
};

class NetWorker : public QObject {
  Q_OBJECT
 public:
  explicit NetWorker(const NetTransfer* owner) : owner_(owner) {}

  void startSend(const NetRequest& request, const NetTransfer::Done& done);
  void startDownload(DownloadTicket* ticket, const QUrl& url, const QString& target);

 private:
  QNetworkAccessManager* manager();
  QNetworkRequest prepare(const QUrl& url) const;

  const NetTransfer* owner_;
  QNetworkAccessManager* manager_ = nullptr;
};
