#include "kitvel/vy_web_view.h"

#include <QContextMenuEvent>
#include <QWebFrame>
#include <QWebSettings>

VyWebView::VyWebView(QWidget* parent) : QWebView(parent) {
  QWebSettings* own = settings();
  own->setAttribute(QWebSettings::PluginsEnabled, false);
  own->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
  own->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
  page()->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
  page()->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
  page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
  setAcceptDrops(false);
}

void VyWebView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }
