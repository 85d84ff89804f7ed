/*
 * Carries calls from page script to the dialog and its view, and holds the address tests both
 * classes use. Addresses arrive as text and are parsed before they are judged.
 */
#include "noble_bridge.h"

#include <QUrl>

#include "gearbin/logger.h"
#include "kitvel/noble_and_ward_widget.h"
#include "kitvel/vy_web_view.h"

namespace kitvel {

bool isWebAddress(const QUrl& url) {
  return url.isValid() && (url.scheme() == QStringLiteral("http") || url.scheme() == QStringLiteral("https")) &&
         !url.host().isEmpty();
}

bool isSecureWebAddress(const QUrl& url) { return isWebAddress(url) && url.scheme() == QStringLiteral("https"); }

QUrl originOf(const QUrl& url) {
  QUrl origin;
  origin.setScheme(url.scheme());
  origin.setHost(url.host());
  origin.setPort(url.port());
  return origin;
}

NobleBridge::NobleBridge(NobleAndWardWidget* dialog, VyWebView* view) : QObject(dialog), dialog_(dialog), view_(view) {}

void NobleBridge::closeWidget() { dialog_->closeWidget(); }

void NobleBridge::slot_click(const QString& url) {
  const QUrl address(url, QUrl::TolerantMode);
  if (!isWebAddress(address)) {
    Logger::instance()->LogError(QStringLiteral("nobles dialog: the page asked to load a non-web address; refused"));
    return;
  }
  // Loads through the view because the dialog's slot_click would also change the owner's origin.
  view_->load(address);
}

void NobleBridge::recharge(const QString& url) { dialog_->recharge(url); }

}  // namespace kitvel
