// The transcript's page keeps to itself: its network access manager serves only the chat page's
// own resources, the client's emoticon pictures and the local picture files the transcript put
// in, and refuses every other request; the page never navigates away, opens no window and shows
// no script dialog. UI thread.
#pragma once

#include <QList>
#include <QNetworkAccessManager>
#include <QSet>
#include <QUrl>
#include <QWebPage>

namespace chat_page {

// The chat page: "qrc:/html/Resources/chathtml/test.html".
const QUrl& pageUrl();

class PageNetwork : public QNetworkAccessManager {
  Q_OBJECT

 public:
  explicit PageNetwork(QObject* parent = nullptr);

  // A local picture file the transcript shows from now on.
  void allowFile(const QUrl& file);
  // Every address asked so far that was refused (tests and the log).
  const QList<QUrl>& refused() const { return refused_; }

 protected:
  QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice* data) override;

 private:
  bool allowed(Operation operation, const QUrl& url) const;

  QSet<QUrl> files_;
  QList<QUrl> refused_;
};

class Page : public QWebPage {
  Q_OBJECT

 public:
  explicit Page(QObject* parent = nullptr);

  PageNetwork* network() const { return network_; }

 protected:
  // Only the chat page itself, in the main frame.
  bool acceptNavigationRequest(QWebFrame* frame, const QNetworkRequest& request, NavigationType type) override;
  QWebPage* createWindow(WebWindowType type) override;
  QObject* createPlugin(const QString& classid, const QUrl& url, const QStringList& names,
                        const QStringList& values) override;
  void javaScriptAlert(QWebFrame* frame, const QString& message) override;
  bool javaScriptConfirm(QWebFrame* frame, const QString& message) override;
  bool javaScriptPrompt(QWebFrame* frame, const QString& message, const QString& defaultValue,
                        QString* result) override;
  void javaScriptConsoleMessage(const QString& message, int line, const QString& source) override;

 private:
  PageNetwork* network_;
};

}  // namespace chat_page
