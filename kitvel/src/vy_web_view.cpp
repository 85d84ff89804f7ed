/*
 * Sets up a restricted web view for embedded content, and offers a helper that exposes selected
 * methods of a QObject to a page's script.
 */
#include "kitvel/vy_web_view.h"

#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebFrame>
#include <QWebSettings>

VyWebView::VyWebView(QWidget* parent) : QWebView(parent) {
  QWebSettings* own = settings();
  own->setAttribute(QWebSettings::PluginsEnabled, false);
  own->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
  own->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
  page()->mainFrame()->setScrollBarPolicy(Qt::Horizontal, Qt::ScrollBarAlwaysOff);
  page()->mainFrame()->setScrollBarPolicy(Qt::Vertical, Qt::ScrollBarAlwaysOff);
  // A clicked link is not followed but reported by linkClicked(), so it does nothing until that
  // signal is connected.
  page()->setLinkDelegationPolicy(QWebPage::DelegateAllLinks);
  setAcceptDrops(false);
}

void VyWebView::contextMenuEvent(QContextMenuEvent* event) { event->accept(); }

void kitvel::addFrozenWindowObject(QWebFrame* frame, const QString& name, QObject* target,
                                   const QStringList& functions) {
  const QString handle = QStringLiteral("__vyBridge");
  // Qt keeps ownership, so script garbage collection does not delete the target. The handle is
  // temporary: the script deletes it, while its closures keep the bridge.
  frame->addToJavaScriptWindowObject(handle, target, QWebFrame::QtOwnership);
  // The names travel as JSON texts, never as script.
  const QString names =
      QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(functions)).toJson(QJsonDocument::Compact));
  // The array is there because the document needs an array or object at its top: "app" travels as
  // ["app"], and [0] takes it out again.
  const QString object = QString::fromUtf8(QJsonDocument(QJsonArray{name}).toJson(QJsonDocument::Compact));
  // Arguments reach the target as strings. The property is read-only and its object frozen, so
  // page script cannot replace the calls.
  frame->evaluateJavaScript(
      QStringLiteral("(function (bridge, names, object) {"
                     "  var calls = {};"
                     "  names.forEach(function (call) {"
                     "    calls[call] = function () {"
                     "      return bridge[call].apply(bridge, Array.prototype.map.call(arguments, String));"
                     "    };"
                     "  });"
                     "  Object.defineProperty(window, object, { value: Object.freeze(calls) });"
                     "})(window.%1, %2, %3[0]);"
                     "delete window.%1;")
          .arg(handle, names, object));
}
