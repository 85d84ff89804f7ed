/*
 * Filters what the transcript's web page can load and do. Each request of the Page reaches
 * PageNetwork::createRequest(), which either passes it to Qt's own manager or answers with a
 * RefusedReply that fails by itself. A local picture has to be given to allowFile() before the
 * page asks for it, or its request is refused. Page adds its own limits on top: navigation, new
 * windows, plugins and script dialogs are turned down in the overrides.
 */
#include "chat_page_guard.h"

#include "gearbin/logger.h"

#include <QNetworkReply>
#include <QTimer>
#include <QWebFrame>
#include <QWebSettings>

namespace chat_page {

namespace {

const QString kPageFolder = QStringLiteral("/html/Resources/chathtml/");
const QString kEmoticonFolder = QStringLiteral("/exp/Resources/exp/");

// A request that was never made: it fails at once with "access denied".
class RefusedReply : public QNetworkReply {
 public:
  RefusedReply(QNetworkAccessManager::Operation operation, const QNetworkRequest& request, QObject* parent)
      : QNetworkReply(parent) {
    setRequest(request);
    setUrl(request.url());
    setOperation(operation);
    open(QIODevice::ReadOnly);
    setError(ContentAccessDenied, QStringLiteral("the chat page loads only its own resources"));
    setFinished(true);
    // The signals wait for the event loop, because the caller can connect to the reply only after
    // the constructor has returned. With the reply as context, the timer does nothing if the reply
    // is deleted first.
    QTimer::singleShot(0, this, [this] {
      emit errorOccurred(ContentAccessDenied);
      emit finished();
    });
  }
  void abort() override {}
  qint64 bytesAvailable() const override { return 0; }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
};

}  // namespace

const QUrl& pageUrl() {
  static const QUrl url(QStringLiteral("qrc:/html/Resources/chathtml/test.html"));
  return url;
}

PageNetwork::PageNetwork(QObject* parent) : QNetworkAccessManager(parent) {}

void PageNetwork::allowFile(const QUrl& file) { files_.insert(file.adjusted(QUrl::NormalizePathSegments)); }

bool PageNetwork::allowed(Operation operation, const QUrl& url) const {
  if (operation != GetOperation) return false;
  const QUrl normal = url.adjusted(QUrl::NormalizePathSegments);
  if (normal.scheme() == QLatin1String("qrc") && normal.host().isEmpty() && !normal.hasQuery()) {
    const QString path = normal.path();
    // path() decodes percent escapes after the normalising, so a "..%2F" that was still part of a
    // name turns up here as "../". Without this test such a path would pass by its folder prefix
    // alone.
    return !path.contains(QLatin1String("/../")) && (path.startsWith(kPageFolder) || path.startsWith(kEmoticonFolder));
  }
  // Local files match by whole URL, not by folder: allowing one picture does not open its
  // neighbours.
  return normal.isLocalFile() && files_.contains(normal);
}

QNetworkReply* PageNetwork::createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) {
  if (allowed(operation, request.url())) return QNetworkAccessManager::createRequest(operation, request, data);
  // Kept with repeats, one entry per refusal; the log line gets the scheme only, not the address.
  refused_ << request.url();
  Logger::instance()->LogError(
      QStringLiteral("chat page: a request for a %1 address was refused").arg(request.url().scheme()));
  return new RefusedReply(operation, request, this);
}

Page::Page(QObject* parent) : QWebPage(parent), network_(new PageNetwork(this)) {
  // Set before anything loads, so the very first request already goes through allowed(). The
  // manager is a child of the page and is deleted with it.
  setNetworkAccessManager(network_);
  // A clicked link is reported through linkClicked() instead of being followed.
  setLinkDelegationPolicy(DelegateAllLinks);
  // This page's own settings; the process-wide ones stay as they are.
  QWebSettings* own = settings();
  own->setAttribute(QWebSettings::JavascriptEnabled, true);
  own->setAttribute(QWebSettings::PluginsEnabled, false);
  own->setAttribute(QWebSettings::JavaEnabled, false);
  own->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
  own->setAttribute(QWebSettings::JavascriptCanCloseWindows, false);
  own->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
  own->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
  own->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
  own->setAttribute(QWebSettings::LocalStorageEnabled, false);
  own->setAttribute(QWebSettings::OfflineStorageDatabaseEnabled, false);
  own->setAttribute(QWebSettings::OfflineWebApplicationCacheEnabled, false);
  own->setAttribute(QWebSettings::DeveloperExtrasEnabled, false);
  own->setAttribute(QWebSettings::DnsPrefetchEnabled, false);
  own->setAttribute(QWebSettings::XSSAuditingEnabled, true);
}

bool Page::acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType) {
  // The frame is null when the navigation asks for a new window. The URL must be equal as a whole,
  // so the page's address with "#x" added is refused too.
  return frame && frame == mainFrame() && request.url() == pageUrl();
}

QWebPage* Page::createWindow(WebWindowType) { return nullptr; }

QObject* Page::createPlugin(const QString&, const QUrl&, const QStringList&, const QStringList&) { return nullptr; }

void Page::javaScriptAlert(QWebFrame*, const QString&) {}

bool Page::javaScriptConfirm(QWebFrame*, const QString&) { return false; }

bool Page::javaScriptPrompt(QWebFrame*, const QString&, const QString&, QString*) { return false; }

void Page::javaScriptConsoleMessage(const QString& message, int line, const QString&) {
  Logger::instance()->LogDebug(QStringLiteral("chat page script, line %1: %2").arg(line).arg(message.left(200)));
}

}  // namespace chat_page
