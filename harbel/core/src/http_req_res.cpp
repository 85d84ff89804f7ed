/*
 * Carries one GET to the live API from query to parsed answer. A public getter fills m_query first
 * and then calls send, which puts it into the address; the finished slot takes the body through
 * takeBody, parses it and emits a signal. An object serves a single request and deletes itself
 * once that ends. On failure nothing is emitted.
 */
#include "harbel/http_req_res.h"

#include "harbel/answer_parsers.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>

namespace harbel {

QNetworkRequest hallRequest(const QUrl& url, const HallSettings& settings) {
  QNetworkRequest request(url);
  // A redirect is not followed; it comes back with its own 3xx status, which takeBody refuses.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
  request.setTransferTimeout(settings.transferTimeoutMs);
  return request;
}

HttpReqRes::HttpReqRes(QNetworkAccessManager* manager, const HallSettings& settings, const HallCredentials& credentials,
                       const FilePathMgr* paths)
    : m_manager(manager), m_settings(settings), m_credentials(credentials), m_paths(paths) {}

void HttpReqRes::getCommonParam(const QByteArray& own) { m_query = commonParams(m_credentials, own); }

void HttpReqRes::getHallBtnInfo() {
  getCommonParam(QByteArray());
  send("/index/channelLabels", &HttpReqRes::slot_getHallBtnInfo);
}

void HttpReqRes::getRecentChannel() {
  getCommonParam(queryPair("userid", m_credentials.userId) + queryPair("rows", QStringLiteral("10")) +
                 queryPair("action", QStringLiteral("1"), true));
  send("/channel/history", &HttpReqRes::slot_getRecentChannel);
}

void HttpReqRes::send(const char* path, void (HttpReqRes::*onFinished)()) {
  Q_ASSERT(QThread::currentThread() == thread());
  QUrl url(m_settings.liveApiBase + QLatin1String(path), QUrl::TolerantMode);
  url.setQuery(QString::fromLatin1(m_query), QUrl::StrictMode);
  m_reply = m_manager->get(hallRequest(url, m_settings));
  const qint64 cap = m_settings.maxAnswerBytes;
  connect(m_reply, &QNetworkReply::downloadProgress, this, [this, cap](qint64 received, qint64) {
    if (received > cap && m_reply) {
      // Set before abort, which can emit finished on the spot: takeBody must already see the flag.
      // An answer of exactly the cap is still taken.
      m_overCap = true;
      m_reply->abort();
    }
  });
  connect(m_reply, &QNetworkReply::finished, this, onFinished);
}

std::optional<QByteArray> HttpReqRes::takeBody() {
  Q_ASSERT(QThread::currentThread() == thread());
  // Deletion is deferred for both objects, so the calling slot can go on using its members after
  // this returns, on the failing paths too.
  deleteLater();
  if (!m_reply) return std::nullopt;
  m_reply->deleteLater();
  // With no HTTP answer the attribute is empty and reads as 0, which fails the check for 200.
  const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  if (m_overCap || m_reply->error() != QNetworkReply::NoError || status != 200) return std::nullopt;
  // Checks what is really buffered, whatever progress was reported.
  if (m_reply->bytesAvailable() > m_settings.maxAnswerBytes) return std::nullopt;
  return m_reply->readAll();
}

void HttpReqRes::slot_getHallBtnInfo() {
  const auto body = takeBody();
  if (!body) return;
  if (const auto categories = parseHallBtnInfo(*body, m_paths->getHallPath())) emit sig_HallSubClass(*categories);
}

void HttpReqRes::slot_getRecentChannel() {
  const auto body = takeBody();
  if (!body) return;
  if (const auto channels = parseRecentChannel(*body, m_paths->getHallPath(), m_settings.imageBase)) {
    emit sig_RecentChannel(*channels);
  }
}

}  // namespace harbel
