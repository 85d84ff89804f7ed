/*
 * Downloads one address into a folder and resumes an interrupted transfer when the server's file
 * is unchanged. Bytes go to the target's ".tmp" file, with the expected size and stamp beside it
 * in ".cfg". A HEAD request checks those values, a GET fetches the bytes, and completeDownload
 * renames the result into place. Each handler takes the reply out of m_reply before the next
 * request starts. The folder and address are set before startDownload; once that has returned 0,
 * the outcome arrives through finish and its signal.
 */
#include "harbel/http_download.h"

#include "harbel/plain_file_name.h"
#include "owner_files/owner_file.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace harbel {

namespace {

bool isWebScheme(const QUrl& url) {
  return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
         !url.host().isEmpty();
}

// 0 stands for an unknown length.
qint64 sizeOf(QNetworkReply* reply) {
  const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
  return length.isValid() ? length.toLongLong() : 0;
}

// A missing date, one before 1970 or one too large becomes kNoStamp, so stamps can be compared as
// plain numbers.
qint64 stampOf(QNetworkReply* reply) {
  const QDateTime modified = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
  if (!modified.isValid()) return HttpDownLoad::kNoStamp;
  const qint64 seconds = modified.toSecsSinceEpoch();
  return seconds >= 0 && seconds < HttpDownLoad::kNoStamp ? seconds : HttpDownLoad::kNoStamp;
}

int statusOf(QNetworkReply* reply) { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

// The C locale keeps day and month names English, as HTTP requires: 0 gives "Thu, 01 Jan 1970
// 00:00:00 GMT".
QByteArray httpDate(qint64 seconds) {
  return QLocale::c()
      .toString(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC), QStringLiteral("ddd, dd MMM yyyy hh:mm:ss 'GMT'"))
      .toLatin1();
}

// "bytes A-B/T" -> A and T; false when the header is not of that form.
bool parseContentRange(const QByteArray& header, qint64* first, qint64* total) {
  static const QRegularExpression form(QStringLiteral("^bytes (\\d+)-(\\d+)/(\\d+)$"));
  const auto match = form.match(QString::fromLatin1(header.trimmed()));
  if (!match.hasMatch()) return false;
  *first = match.captured(1).toLongLong();
  *total = match.captured(3).toLongLong();
  // The range has to reach the end of the file: "bytes 400-999/1000" passes, "bytes 400-599/1000"
  // does not.
  return match.captured(2).toLongLong() + 1 == *total;
}

}  // namespace

HttpDownLoad::HttpDownLoad(QNetworkAccessManager* manager, Limits limits, QObject* parent)
    : QObject(parent), m_manager(manager), m_limits(limits) {}

HttpDownLoad::~HttpDownLoad() {
  // takeReply disconnects first, so the finished signal from abort cannot reach an object being
  // destroyed.
  if (QNetworkReply* reply = takeReply()) reply->abort();
}

void HttpDownLoad::setUrl(const QUrl& url) {
  m_url = url;
  // Both setters work out the target again, so they can be called in either order.
  m_targetPath = localPathFor(m_saveDir, m_url);
}

void HttpDownLoad::setSaveDir(const QString& folder) {
  if (!QDir(folder).exists()) QDir().mkdir(folder);
  m_saveDir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
  m_targetPath = localPathFor(m_saveDir, m_url);
}

int HttpDownLoad::startDownload() {
  Q_ASSERT(QThread::currentThread() == thread());
  // A repeated call starts nothing and returns the result held so far.
  if (m_started) return m_result;
  m_started = true;
  // Failures found within this call are reported by the return value 1 alone, without the signal.
  if (!isWebScheme(m_url) || m_targetPath.isEmpty()) {
    m_result = 1;
    return 1;
  }
  m_tmpPath = m_targetPath + QStringLiteral(".tmp");
  m_cfgPath = m_targetPath + QStringLiteral(".cfg");
  m_file.setFileName(m_tmpPath);

  // What an earlier run left is taken up only when it is a file of ours alone (opened without
  // following a link, a regular file with no other link, 0600); anything else under the name,
  // planted or not, is dropped with the ".cfg" and the download starts over.
  if (QFileInfo::exists(m_cfgPath) && vy::OpenOwnerOnly(m_file, QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
    const QSettings cfg(m_cfgPath, QSettings::IniFormat);
    m_storedSize = cfg.value(QStringLiteral("cfg/size"), 0).toLongLong();
    m_storedStamp = cfg.value(QStringLiteral("cfg/stamp"), 0).toLongLong();
    const qint64 held = m_file.size();
    // With a stored size of 1000, 1000 held bytes complete at once, 400 lead to a resume check,
    // and 1200 start over, as does a stored size of 0. Completion goes through the event loop so
    // that its signal comes after this call has returned.
    if (m_storedSize > 0 && held == m_storedSize) {
      // Complete but never renamed (the program ended first): no request needed.
      QTimer::singleShot(0, this, &HttpDownLoad::completeDownload);
      return 0;
    }
    if (m_storedSize > 0 && held < m_storedSize) {
      getResumeStatus();
      return 0;
    }
  }
  if (!startOverFiles()) {
    m_result = 1;
    return 1;
  }
  getHttpHead();
  return 0;
}

bool HttpDownLoad::startOverFiles() {
  removeFiles();
  m_file.setFileName(m_tmpPath);  // an open of ours leaves the file without its name
  return vy::OpenOwnerOnly(m_file, QIODevice::WriteOnly | QIODevice::Truncate);
}

void HttpDownLoad::removeFiles() {
  m_file.close();
  QFile::remove(m_tmpPath);
  QFile::remove(m_cfgPath);
}

void HttpDownLoad::getHttpHead() { sendHead(&HttpDownLoad::slot_getHttpHead); }

void HttpDownLoad::getResumeStatus() { sendHead(&HttpDownLoad::slot_getResumeStatus); }

void HttpDownLoad::sendHead(void (HttpDownLoad::*onFinished)()) {
  QNetworkRequest request(m_url);
  // Redirects are left to redirectOf, which checks each hop.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(m_limits.transferTimeoutMs);
  m_reply = m_manager->head(request);
  connect(m_reply, &QNetworkReply::finished, this, onFinished);
}

QNetworkReply* HttpDownLoad::takeReply() {
  QNetworkReply* reply = m_reply;
  m_reply = nullptr;
  if (reply) {
    // The reply is cut off from this object but deleted later, so the calling handler can still
    // read its headers and error. Null means another handler has already taken it.
    reply->disconnect(this);
    reply->deleteLater();
  }
  return reply;
}

HttpDownLoad::Redirect HttpDownLoad::redirectOf(QNetworkReply* reply) {
  const int status = statusOf(reply);
  const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
  if (status < 300 || status > 399 || !target.isValid()) return Redirect::None;
  const QUrl next = m_url.resolved(target);
  const bool downgrade = m_url.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https");
  // The count runs over the whole download, HEAD and GET together: with a limit of 5 the sixth
  // redirect is refused. A step from https down to http is refused too.
  if (++m_redirects > m_limits.maxRedirects || !isWebScheme(next) || downgrade) return Redirect::Refused;
  // Assigned directly and not through setUrl, so the file keeps the name taken from the address
  // first asked for.
  m_url = next;
  return Redirect::Followed;
}

bool HttpDownLoad::writeCfg(qint64 size, qint64 stamp) {
  // In the INI form QSettings reads back, written by the owner-only writer: QSettings writes
  // through a link planted at the name.
  const QByteArray record = QStringLiteral("[cfg]\nsize=%1\nstamp=%2\n").arg(size).arg(stamp).toLatin1();
  // decideSink and completeDownload compare against these members, so they have to match the
  // record on disk.
  m_storedSize = size;
  m_storedStamp = stamp;
  return vy::WriteOwnerOnly(m_cfgPath, [&record](QIODevice& out) { return out.write(record) == record.size(); });
}

void HttpDownLoad::beginFromZero(QNetworkReply* head) {
  const qint64 size = sizeOf(head);
  // An unknown length counts as 0 and passes here; httpReadyRead then applies the cap to the bytes
  // received.
  if (size > m_limits.maxBytes || !writeCfg(size, stampOf(head))) {
    removeFiles();
    finish(1);
    return;
  }
  startRequest(0);
}

void HttpDownLoad::slot_getHttpHead() {
  Q_ASSERT(QThread::currentThread() == thread());
  QNetworkReply* head = takeReply();
  if (!head) return;
  switch (redirectOf(head)) {
    case Redirect::Followed: getHttpHead(); return;
    case Redirect::Refused:
      removeFiles();
      finish(1);
      return;
    case Redirect::None: break;
  }
  if (head->error() != QNetworkReply::NoError || statusOf(head) != 200) {
    removeFiles();
    finish(1);
    return;
  }
  beginFromZero(head);
}

void HttpDownLoad::slot_getResumeStatus() {
  Q_ASSERT(QThread::currentThread() == thread());
  QNetworkReply* head = takeReply();
  if (!head) return;
  switch (redirectOf(head)) {
    case Redirect::Followed: getResumeStatus(); return;
    case Redirect::Refused: finish(1); return;
    case Redirect::None: break;
  }
  // A failed check keeps what was received for a later attempt.
  if (head->error() != QNetworkReply::NoError || statusOf(head) != 200) {
    finish(1);
    return;
  }
  const qint64 size = sizeOf(head);
  // An unknown size cannot confirm the held bytes, and a changed size or stamp means they belong
  // to another version. The answer just received then serves as the HEAD for starting over.
  if (size == 0 || size != m_storedSize || stampOf(head) != m_storedStamp) {
    if (!startOverFiles()) {
      finish(1);
      return;
    }
    beginFromZero(head);
    return;
  }
  // The file was opened at position 0, so without this the new bytes would overwrite the
  // beginning.
  if (!m_file.seek(m_file.size())) {
    finish(1);
    return;
  }
  startRequest(m_file.size());
}

void HttpDownLoad::startRequest(qint64 firstByte) {
  m_firstByte = firstByte;
  m_sink = Sink::Undecided;
  QNetworkRequest request(m_url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(m_limits.transferTimeoutMs);
  // With 400 bytes held this asks for "bytes=400-". If-Range makes the server send the whole file
  // with status 200 when it has changed since the stamp.
  if (firstByte != 0) {
    request.setRawHeader("Range", QStringLiteral("bytes=%1-").arg(firstByte).toLatin1());
    if (m_storedStamp != kNoStamp) request.setRawHeader("If-Range", httpDate(m_storedStamp));
  }
  m_reply = m_manager->get(request);
  connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpDownLoad::decideSink);
  connect(m_reply, &QNetworkReply::readyRead, this, &HttpDownLoad::httpReadyRead);
  connect(m_reply, &QNetworkReply::finished, this, &HttpDownLoad::httpFinished);
}

void HttpDownLoad::decideSink() {
  // Reached from all three reply signals; the first call that sees a status decides, and later
  // ones change nothing.
  if (!m_reply || m_sink != Sink::Undecided) return;
  const int status = statusOf(m_reply);
  if (status == 0) return;  // no headers yet
  if (status == 206 && m_firstByte > 0) {
    qint64 first = 0;
    qint64 total = 0;
    // Resuming at 400 of 1000 requires "bytes 400-999/1000"; with another start or total the bytes
    // would not join up with those held.
    const bool resumes = parseContentRange(m_reply->rawHeader("Content-Range"), &first, &total) &&
                         first == m_firstByte && total == m_storedSize;
    m_sink = resumes ? Sink::Write : Sink::Refused;
    // The sink is set before abort because abort emits finished, and httpFinished reads the sink
    // to choose what to do with the files.
    if (!resumes) m_reply->abort();
    return;
  }
  if (status != 200) {
    // The body of a redirect or an error page must not reach the ".tmp" file.
    m_sink = Sink::Discard;
    return;
  }
  // The whole file from byte 0: the range was ignored, or the file changed since the stamp.
  m_sink = Sink::Write;
  // Held bytes are dropped, since the whole file would otherwise be written after them.
  if (m_firstByte > 0 || m_file.size() > 0) {
    m_file.resize(0);
    m_file.seek(0);
  }
  const qint64 size = sizeOf(m_reply);
  const qint64 stamp = stampOf(m_reply);
  // The GET's own headers replace the HEAD's when they differ, because completeDownload checks the
  // final length against this record.
  if ((size != m_storedSize || stamp != m_storedStamp) && !writeCfg(size, stamp)) {
    m_writeFailed = true;
    m_reply->abort();
  }
}

void HttpDownLoad::httpReadyRead() {
  Q_ASSERT(QThread::currentThread() == thread());
  decideSink();
  // decideSink may have aborted the transfer, and httpFinished has then already taken the reply.
  if (!m_reply) return;
  // Read even when the data is not wanted, so that it does not pile up in the reply.
  const QByteArray data = m_reply->readAll();
  if (m_sink != Sink::Write) return;
  // Held bytes count towards the cap: with a cap of 1000 and 900 held, a block of 200 ends the
  // transfer and none of it is written.
  if (m_file.size() + data.size() > m_limits.maxBytes) {
    m_overCap = true;
    m_reply->abort();
    return;
  }
  if (m_file.write(data) != data.size()) {
    m_writeFailed = true;
    m_reply->abort();
  }
}

void HttpDownLoad::httpFinished() {
  Q_ASSERT(QThread::currentThread() == thread());
  // The transfer can end before any other signal has chosen a sink, and bytes may still be
  // waiting, so both steps are repeated here. The failure flags are read afterwards because this
  // last read can set them.
  decideSink();
  if (m_reply && m_sink == Sink::Write) httpReadyRead();
  QNetworkReply* reply = takeReply();
  if (!reply) return;
  // These failures make the received bytes useless, so both files go, unlike after a network error
  // further down.
  if (m_overCap || m_writeFailed || m_sink == Sink::Refused) {
    removeFiles();
    finish(1);
    return;
  }
  switch (redirectOf(reply)) {
    case Redirect::Followed:
      // The new address is fetched from byte 0, so nothing already held may remain.
      m_file.resize(0);
      m_file.seek(0);
      startRequest(0);
      return;
    case Redirect::Refused:
      removeFiles();
      finish(1);
      return;
    case Redirect::None: break;
  }
  if (reply->error() != QNetworkReply::NoError || m_sink != Sink::Write) {
    // What arrived stays in ".tmp" for the next attempt.
    m_file.flush();
    m_file.close();
    finish(1);
    return;
  }
  completeDownload();
}

void HttpDownLoad::completeDownload() {
  // The file written is the one renamed: still ours alone under the ".tmp" name, as opened.
  if (!m_file.flush() || !vy::IsOwnerOnlyAt(m_file, m_tmpPath)) {
    removeFiles();
    finish(1);
    return;
  }
  const qint64 held = m_file.size();
  // A stored size of 0 means the length was unknown, and whatever arrived is accepted. With 1000
  // stored, 700 bytes are kept for a resume and 1300 are removed; both end with result 1.
  if (m_storedSize > 0 && held != m_storedSize) {
    // A short file is a transfer cut off without an error (some servers close early): it
    // stays for the next attempt. A longer one cannot be the stored file.
    if (held > m_storedSize) removeFiles();
    finish(1);
    return;
  }
  // rename replaces an existing target in one step on POSIX systems, where QFile::rename would
  // refuse to.
  if (std::rename(QFile::encodeName(m_tmpPath).constData(), QFile::encodeName(m_targetPath).constData()) != 0) {
    finish(1);
    return;
  }
  // Removed after the rename: if the program ended between the two in the other order, the
  // complete ".tmp" would lack its record and be fetched again.
  QFile::remove(m_cfgPath);
  finish(0);
}

void HttpDownLoad::finish(int result) {
  // The file is closed and the result stored before the signal, so a receiver finds both settled.
  m_file.close();
  m_result = result;
  m_finished = true;
  emit signal_downFinished(m_id);
}

}  // namespace harbel
