// A panel painting a soft drop shadow from nine pictures, and a scroll area that leaves the
// mouse wheel to its parent. UI thread.
#pragma once

#include <QScrollArea>
#include <QWidget>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT CShadowEx : public QWidget {
  Q_OBJECT

 public:
  explicit CShadowEx(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

class KITVEL_EXPORT CScrollArea : public QScrollArea {
  Q_OBJECT

 public:
  explicit CScrollArea(QWidget* parent = nullptr);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};
