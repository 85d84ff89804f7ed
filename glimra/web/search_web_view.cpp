// The search window's page view on the web engine (the glimra_web module).
#include "search_view.h"

#include <QNetworkRequest>
#include <QWebFrame>
#include <QWebPage>
#include <QWebSettings>
#include <QWebView>

namespace {

// The search page may go where it is let and nowhere else, and opens no window.
class GuardedPage : public QWebPage {
 public:
  GuardedPage(QObject* parent, SearchView::Follows follows, SearchView::Refused refused)
      : QWebPage(parent), follows_(std::move(follows)), refused_(std::move(refused)) {}

 protected:
  bool acceptNavigationRequest(QWebFrame*, const QNetworkRequest& request, NavigationType) override {
    if (follows_(request.url())) return true;
    refused_(request.url());
    return false;
  }
  QWebPage* createWindow(WebWindowType) override { return nullptr; }

 private:
  SearchView::Follows follows_;
  SearchView::Refused refused_;
};

class WebSearchView : public QWebView, public SearchView {
 public:
  WebSearchView(QWidget* parent, const Follows& follows, const Refused& refused) : QWebView(parent) {
    setPage(new GuardedPage(this, follows, refused));
    settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    settings()->setAttribute(QWebSettings::LocalContentCanAccessFileUrls, false);
    settings()->setAttribute(QWebSettings::PluginsEnabled, false);
  }

  QWidget* widget() override { return this; }
  void load(const QUrl& page) override { QWebView::load(page); }
  void clear() override { setHtml(QString()); }
};

}  // namespace

extern "C" __attribute__((visibility("default"))) SearchView* vy_make_search_view(QWidget* parent,
                                                                                  const SearchView::Follows& follows,
                                                                                  const SearchView::Refused& refused) {
  return new WebSearchView(parent, follows, refused);
}
