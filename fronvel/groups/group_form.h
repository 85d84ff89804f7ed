// Building the group dialogs' forms: a control under the object name the dialogs and their tests
// find it by, at its fixed place on its parent or left to a layout, and the look the dialogs'
// framed buttons share. UI thread.
#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

template <typename W>
W* named(QWidget* parent, const char* objectName) {
  auto* widget = new W(parent);
  widget->setObjectName(QLatin1String(objectName));
  return widget;
}

template <typename W>
W* placed(QWidget* parent, const char* objectName, QRect geometry) {
  W* widget = named<W>(parent, objectName);
  widget->setGeometry(geometry);
  return widget;
}

// A thin grey edge and black text; under the pointer a blue edge on light grey.
inline QString framedButtonLook() {
  return QStringLiteral(
      "QPushButton{border:1px solid rgb(220,220,220);color:black;}"
      "QPushButton:hover{border:1px solid rgb(36,184,225);background-color:rgb(240,240,240);}");
}
