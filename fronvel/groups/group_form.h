// Building the group dialogs' forms: a control at its fixed place on its parent, under the
// object name the dialogs and their tests find it by. UI thread.
#pragma once

#include <QRect>
#include <QWidget>

template <typename W>
W* placed(QWidget* parent, const char* objectName, QRect geometry) {
  auto* widget = new W(parent);
  widget->setObjectName(QLatin1String(objectName));
  widget->setGeometry(geometry);
  return widget;
}
