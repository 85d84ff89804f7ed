// A web view for service pages: clicked links are only reported (linkClicked), no scroll bars,
// no drops, no context menu. Its own settings keep plug-ins off, give scripts no new windows
// and keep local pages from reaching remote ones; the process-wide settings are untouched.
// UI thread.
#pragma once

#include <QStringList>
#include <QWebView>

#include "kitvel/kitvel_export.h"

class QWebFrame;

class KITVEL_EXPORT VyWebView : public QWebView {
  Q_OBJECT

 public:
  explicit VyWebView(QWidget* parent = nullptr);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
};

namespace kitvel {

// Gives the frame's current window a read-only object `name` holding exactly `functions`, each
// calling the slot of that name on `target` with its arguments as strings. Adding `target`
// itself would also offer every QObject slot (deleteLater among them) and its properties. Call
// it on every javaScriptWindowObjectCleared of the frame; `target` stays owned by Qt.
void KITVEL_EXPORT addFrozenWindowObject(QWebFrame* frame, const QString& name, QObject* target,
                                         const QStringList& functions);

}  // namespace kitvel
