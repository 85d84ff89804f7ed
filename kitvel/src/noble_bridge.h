// What the dialog's pages may call: exactly three slots, each checking what it is handed.
// Lives on the UI thread; called by the page's script there.
#pragma once

#include <QObject>
#include <QString>

class NobleAndWardWidget;
class VyWebView;

namespace kitvel {

class NobleBridge : public QObject {
  Q_OBJECT

 public:
  NobleBridge(NobleAndWardWidget* dialog, VyWebView* view);

 public slots:
  void closeWidget();
  // Loads an http or https page in the dialog's view; other addresses are refused. The
  // owner's origin stays: a page elsewhere gets no window object.
  void slot_click(const QString& url);
  void recharge(const QString& url);

 private:
  NobleAndWardWidget* dialog_;
  VyWebView* view_;
};

// Whether a page-supplied address may be loaded in the dialog, or opened in the browser.
bool isWebAddress(const QUrl& url);
bool isSecureWebAddress(const QUrl& url);
// Scheme, host and port of an address.
QUrl originOf(const QUrl& url);

}  // namespace kitvel
