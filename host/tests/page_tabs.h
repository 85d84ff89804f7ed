// The signed-in window holds the main panel's pages as tabs, and only the tab shown is laid out:
// a driver's command on a page brings its tab to the front first, as a person would click it.
// UI thread.
#pragma once

#include <QTabWidget>
#include <QWidget>

namespace page_tabs {

// Shows the tab that holds the widget; nothing when no tab holds it.
inline void bringToFront(QWidget* widget) {
  for (QWidget* outer = widget; outer != nullptr; outer = outer->parentWidget()) {
    auto* tabs = qobject_cast<QTabWidget*>(outer);
    if (tabs == nullptr) continue;
    for (int index = 0; index < tabs->count(); ++index)
      if (tabs->widget(index) == widget || tabs->widget(index)->isAncestorOf(widget))
        return tabs->setCurrentIndex(index);
  }
}

}  // namespace page_tabs
