/*
 * Passes requests from any thread to one worker living on a network thread, through queued calls.
 * Sends answer through a callback, downloads through a ticket object whose signals are queued to
 * the handler. The time-out and the size cap are atomics the worker reads when it starts a
 * request, not when the request was queued.
 */
#include "gearbin/net_transfer.h"

#include "gearbin/client_end.h"
#include "gearbin/download_handlers.h"
#include "gearbin/save_name.h"
#include "net_worker.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

QString loggableUrl(const QUrl& url) {
  return url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}

NetTransfer* NetTransfer::instance() {
  // Created once even when two threads ask first at the same moment.
  static NetTransfer* transfer = new NetTransfer;
  return transfer;
}

NetTransfer::NetTransfer() : thread_(new QThread), worker_(new NetWorker(this)) {
  thread_->setObjectName(QStringLiteral("network"));
  worker_->moveToThread(thread_);
  // Deferred deletions still run as the thread finishes, so the worker is destroyed on its own
  // thread, with its child objects.
  QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
  thread_->start();
  client_end::atEnd(QStringLiteral("the network thread"), [](process_end::Progress&) { stopThread(); });
}

void NetTransfer::stopThread() {
  QThread* thread = instance()->thread_;
  thread->quit();
  // No limit of its own: the process's end bounds it, and gives it up.
  thread->wait();
}

void NetTransfer::send(const NetRequest& request, Done done) {
  NetWorker* worker = worker_;
  // Queued even when called from the network thread, so done never runs inside send.
  QMetaObject::invokeMethod(
      worker, [worker, request, done = std::move(done)] { worker->startSend(request, done); }, Qt::QueuedConnection);
}

int NetTransfer::download(const QString& url, const QString& folder, HttpDownLoadInterface* handler) {
  const QUrl parsed(url);
  const QString target = downloadTarget(url, folder);

  // Connected before it changes threads, so no report is missed; the move must happen here, on the
  // thread that made the ticket.
  auto* ticket = new DownloadTicket;
  if (handler) {
    const QPointer<HttpDownLoadInterface> guard(handler);
    QObject::connect(
        ticket, &DownloadTicket::finished, handler,
        [guard](bool success, const QString& path) {
          if (guard) guard->onDownLoadFinished(success, path);
        },
        Qt::QueuedConnection);
    QObject::connect(
        ticket, &DownloadTicket::progress, handler,
        [guard](qint64 received, qint64 total) {
          if (guard) guard->onDownLoadProgress(received, total);
        },
        Qt::QueuedConnection);
  }
  ticket->moveToThread(thread_);
  NetWorker* worker = worker_;
  QMetaObject::invokeMethod(
      worker, [worker, ticket, parsed, target] { worker->startDownload(ticket, parsed, target); },
      Qt::QueuedConnection);
  // A refusal uses up no number: after 1, a refused name gives -1 and the next download 2.
  return target.isEmpty() ? -1 : nextId_.fetch_add(1);
}

void NetTransfer::setTransferTimeout(int milliseconds) { timeoutMs_.store(milliseconds); }

void NetTransfer::setMaxDownloadBytes(qint64 bytes) { maxDownload_.store(bytes); }
