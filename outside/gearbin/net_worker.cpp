/*
 * Carries out the transfers on the network thread, sharing one access manager and one way of
 * preparing requests. A send collects its reply in memory and ends in the caller's callback; a
 * download gets a job object that streams into a save file and ends in its ticket's finished
 * signal. Both stop a transfer that outgrows the size cap by aborting the reply, which emits
 * finished at once, so the reason has to be recorded before the abort.
 */
#include "net_worker.h"

#include "gearbin/file_path_mgr.h"
#include "gearbin/logger.h"

#include "owner_files/owner_file.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>
#include <QUuid>

#include <memory>

namespace {

bool isSuccessStatus(int status) { return status >= 200 && status < 300; }

// Without a status line the attribute is an invalid variant, which toInt turns into 0.
int statusOf(const QNetworkReply* reply) { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

// Why a finished reply failed, or empty when it succeeded.
QString failureOf(const QNetworkReply* reply) {
  const int status = statusOf(reply);
  if (reply->error() != QNetworkReply::NoError && status == 0) return reply->errorString();
  if (!isSuccessStatus(status)) return QStringLiteral("HTTP status %1").arg(status);
  return {};
}

// A quote or line break would end the quoted parameter or the header line early, so a"b is sent as
// a_b.
QString headerSafe(QString text) {
  for (QChar& c : text)
    if (c == QLatin1Char('"') || c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char('_');
  return text;
}

// The body of a POST: a URL-encoded form, or multipart when something is uploaded.
bool buildBody(const NetRequest& request, qint64 maxBytes, QByteArray* body, QByteArray* type, QString* error) {
  QByteArray fileBytes = request.uploadBytes;
  QString fileName = request.uploadName;
  // A path wins over bytes given with it, and its own file name replaces uploadName. The size is
  // checked before reading, since the whole file is held in memory.
  if (!request.uploadPath.isEmpty()) {
    QFile file(request.uploadPath);
    if (!file.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("cannot read the file to upload");
      return false;
    }
    if (file.size() > maxBytes) {
      *error = QStringLiteral("file to upload is too large");
      return false;
    }
    fileBytes = file.readAll();
    fileName = QFileInfo(request.uploadPath).fileName();
  }
  // Tests the path, not the bytes read, so an empty file is still sent as a multipart upload.
  if (request.uploadPath.isEmpty() && request.uploadBytes.isEmpty()) {
    // Names and values are encoded beforehand because QUrlQuery leaves a plus sign as it is, which
    // a form reader takes for a space: a+b&c goes out as a%2Bb%26c.
    QUrlQuery form;
    for (const auto& field : request.fields)
      form.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(field.first)),
                        QString::fromLatin1(QUrl::toPercentEncoding(field.second)));
    *body = form.query(QUrl::FullyEncoded).toUtf8();
    *type = "application/x-www-form-urlencoded";
    return true;
  }
  // The parts are not searched for the boundary; its random UUID is what keeps it from turning up
  // inside them.
  const QByteArray boundary = "vy-" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
  QByteArray out;
  for (const auto& field : request.fields) {
    out += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + headerSafe(field.first).toUtf8() +
           "\"\r\n\r\n" + field.second.toUtf8() + "\r\n";
  }
  out += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
         headerSafe(fileName).toUtf8() + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + fileBytes + "\r\n--" +
         boundary + "--\r\n";
  *body = out;
  *type = "multipart/form-data; boundary=" + boundary;
  return true;
}

// One download on the network thread: streams into a temporary file beside the target,
// renamed over it only when the whole body arrived.
class DownloadJob : public QObject {
 public:
  DownloadJob(QObject* parent, DownloadTicket* ticket, const QString& target, qint64 maxBytes)
      : QObject(parent), ticket_(ticket), target_(target), maxBytes_(maxBytes), file_(target) {
    // The ticket now lives and dies with the job. Qt allows this only because the ticket was moved
    // to the network thread first.
    ticket_->setParent(this);
  }

  bool openFile() {
    makePrivateFolder(QFileInfo(target_).absolutePath());
    return file_.open();
  }

  void start(QNetworkReply* reply) {
    reply_ = reply;
    reply_->setParent(this);
    connect(reply_, &QNetworkReply::readyRead, this, [this] { onData(); });
    connect(reply_, &QNetworkReply::downloadProgress, ticket_, &DownloadTicket::progress);
    connect(reply_, &QNetworkReply::finished, this, [this] { onFinished(); });
  }

  // Every outcome of the job comes through here, and done_ lets only the first one count. Without
  // a reply, when the file could not be opened, the log names the target instead of the address.
  // The job is deleted later, not at once, because this can run inside a signal of its own child,
  // the reply.
  void finish(bool success, const QString& why) {
    if (done_) return;
    done_ = true;
    if (!success) {
      file_.cancelWriting();
      Logger::instance()->LogNetErr(
          QStringLiteral("download of %1 failed: %2").arg(reply_ ? loggableUrl(reply_->url()) : target_, why));
    }
    // Nothing of the request reaches the handler after its completion: a progress queued
    // behind it would wait in the handler's thread for as long as it lives.
    if (reply_) disconnect(reply_, nullptr, ticket_, nullptr);
    emit ticket_->finished(success, target_);
    deleteLater();
  }

 private:
  void onData() {
    if (done_) return;
    // Read before the status is looked at, so an error page is drained and dropped instead of
    // piling up in the reply.
    const QByteArray chunk = reply_->readAll();
    if (!isSuccessStatus(statusOf(reply_))) return;  // an error page is not the file
    // 0 when the server announces no length; the running count then enforces the cap alone. With a
    // cap of 100 bytes, an announced 150 fails at the first chunk, before anything is written.
    const qint64 announced = reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    written_ += chunk.size();
    if (announced > maxBytes_ || written_ > maxBytes_) {
      fail(QStringLiteral("larger than %1 bytes").arg(maxBytes_));
      return;
    }
    if (file_.write(chunk) != chunk.size()) fail(QStringLiteral("cannot write ") + target_);
  }

  void onFinished() {
    if (done_) return;
    const QString why = failureOf(reply_);
    if (!why.isEmpty()) return finish(false, why);
    // Takes what is still buffered in the reply. This last chunk can itself break the cap or fail
    // to be written, so done_ is tested again before the commit.
    onData();
    if (done_) return;
    if (!file_.commit()) return finish(false, QStringLiteral("cannot save ") + target_);
    finish(true, {});
  }

  void fail(const QString& why) {
    // finish must come first: abort emits finished, and onFinished would otherwise report the
    // abort instead of this reason.
    finish(false, why);
    reply_->abort();
  }

  DownloadTicket* ticket_;
  QString target_;
  qint64 maxBytes_;
  vy::OwnerOnlySaveFile file_;
  QNetworkReply* reply_ = nullptr;
  qint64 written_ = 0;
  bool done_ = false;
};

}  // namespace

QNetworkAccessManager* NetWorker::manager() {
  // Made at first use, which happens on the network thread, where the manager has to live.
  if (!manager_) manager_ = new QNetworkAccessManager(this);
  return manager_;
}

QNetworkRequest NetWorker::prepare(const QUrl& url) const {
  QNetworkRequest request(url);
  request.setTransferTimeout(owner_->transferTimeout());
  // Redirects are not followed: a 302 arrives as the final reply and fails as a status outside 200
  // to 299.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  return request;
}

void NetWorker::startSend(const NetRequest& request, const NetTransfer::Done& done) {
  const bool get = request.method == NetRequest::Method::Get;
  const QString what =
      QStringLiteral("%1 %2").arg(get ? QStringLiteral("GET") : QStringLiteral("POST"), loggableUrl(request.url));
  const auto fail = [&](const QString& why) {
    Logger::instance()->LogNetErr(what + QStringLiteral(" failed: ") + why);
    NetReply reply;
    reply.error = why;
    done(reply);
  };
  // The access manager would also serve other schemes, such as file: from the local disk. QUrl
  // lowercases the scheme, so HTTP: passes.
  if (request.url.scheme() != QLatin1String("http") && request.url.scheme() != QLatin1String("https"))
    return fail(QStringLiteral("not a web address"));

  QNetworkRequest prepared = prepare(request.url);
  QNetworkReply* reply = nullptr;
  if (get) {
    reply = manager()->get(prepared);
  } else {
    QByteArray body;
    QByteArray type;
    QString error;
    // The download cap limits uploads too.
    if (!buildBody(request, owner_->maxDownloadBytes(), &body, &type, &error)) return fail(error);
    prepared.setHeader(QNetworkRequest::ContentTypeHeader, type);
    reply = manager()->post(prepared, body);
  }
  Logger::instance()->LogDebug(what);

  const qint64 maxBytes = owner_->maxDownloadBytes();
  // Shared between the two handlers, which run after this function has returned.
  auto received = std::make_shared<QByteArray>();
  auto tooLarge = std::make_shared<bool>(false);
  connect(reply, &QNetworkReply::readyRead, reply, [reply, received, tooLarge, maxBytes] {
    received->append(reply->readAll());
    // The flag is set before abort because the finished handler runs inside that call and reads it
    // to choose the error text.
    if (received->size() > maxBytes && !*tooLarge) {
      *tooLarge = true;
      reply->abort();
    }
  });
  connect(reply, &QNetworkReply::finished, this, [reply, received, tooLarge, done, what] {
    reply->deleteLater();
    NetReply out;
    out.status = statusOf(reply);
    out.error = *tooLarge ? QStringLiteral("reply too large") : failureOf(reply);
    out.ok = out.error.isEmpty();
    // Adds the bytes that came after the last readyRead; a failed reply leaves the body empty.
    if (out.ok) out.body = *received + reply->readAll();
    if (!out.ok) Logger::instance()->LogNetErr(what + QStringLiteral(" failed: ") + out.error);
    done(out);
  });
}

void NetWorker::startDownload(DownloadTicket* ticket, const QUrl& url, const QString& target) {
  if (target.isEmpty()) {
    Logger::instance()->LogNetErr(QStringLiteral("download refused: %1 names no plain file").arg(loggableUrl(url)));
    // A queued call to the handler is already in its thread's event queue when the ticket is
    // deleted. No job owns this ticket, so it is freed here.
    emit ticket->finished(false, QString());
    delete ticket;
    return;
  }
  auto* job = new DownloadJob(this, ticket, target, owner_->maxDownloadBytes());
  // Opened before the request is made, so an unwritable folder costs no traffic; finish then
  // disposes of job and ticket.
  if (!job->openFile()) return job->finish(false, QStringLiteral("cannot write into the folder"));
  Logger::instance()->LogDebug(QStringLiteral("GET %1").arg(loggableUrl(url)));
  job->start(manager()->get(prepare(url)));
}
