// The main panel holds its pages in the body's stack, and only the page shown is laid out: a
// driver's command on a page brings its tab to the front first, as a person would click it.
// UI thread.
#pragma once

#include "fronvel/panel/main_body.h"

#include <QWidget>

namespace page_tabs {

// Shows the tab that holds the widget; nothing when no tab holds it.
inline void bringToFront(QWidget* widget) {
  for (QWidget* outer = widget; outer != nullptr; outer = outer->parentWidget())
    if (auto* body = qobject_cast<MainBody*>(outer)) return body->bringToFront(widget);
}

}  // namespace page_tabs
