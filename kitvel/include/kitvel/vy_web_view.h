// A web view for service pages: clicked links are only reported (linkClicked), no scroll bars,
// no drops, no context menu. Its own settings keep plug-ins off, give scripts no new windows
// and keep local pages from reaching remote ones; the process-wide settings are untouched.
// UI thread.
#pragma once

#include <QWebView>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT VyWebView : public QWebView {
  Q_OBJECT

 public:
  explicit VyWebView(QWidget* parent = nullptr);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};
