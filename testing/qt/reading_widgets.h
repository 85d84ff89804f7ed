// Windows as a person reads and uses them, for tests and test drivers: what a window shows, and
// the right-click menu of a list. Needs QtWidgets; UI thread.
#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace reading_widgets {

// The texts of the window's labels and text boxes, top to bottom and left to right, each with its
// blanks simplified; the widgets named `skip` (a frame's title, say) left out.
inline QString shownTexts(QWidget* window, const QStringList& skip = {QStringLiteral("label_title")}) {
  QList<QPair<QPoint, QString>> shown;
  for (QWidget* child : window->findChildren<QWidget*>()) {
    if (skip.contains(child->objectName()) || !child->isVisibleTo(window)) continue;
    QString text;
    if (auto* label = qobject_cast<QLabel*>(child)) text = label->text();
    if (auto* box = qobject_cast<QTextEdit*>(child)) text = box->toPlainText();
    if (!text.simplified().isEmpty()) shown.append({child->mapTo(window, QPoint(0, 0)), text.simplified()});
  }
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
    return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
  });
  QStringList texts;
  for (const auto& entry : shown) texts << entry.second;
  return texts.join(QLatin1Char(' '));
}

// Right-clicks the view at the point (in its viewport) as a person does, reads the captions of
// the menu that opens and chooses the one given, if any. Empty when no menu opens.
inline QStringList rightClick(QAbstractItemView* view, QPoint at, const QString& choose = QString()) {
  QStringList captions;
  QTimer::singleShot(0, view, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    for (QAction* action : menu->actions()) captions << action->text();
    for (QAction* action : menu->actions())
      if (action->text() == choose) action->trigger();
    menu->close();
  });
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &event);
  QCoreApplication::processEvents();
  return captions;
}

}  // namespace reading_widgets
