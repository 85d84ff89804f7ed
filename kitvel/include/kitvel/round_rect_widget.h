// Base of frameless windows: clipped to a rectangle with 4-pixel rounded corners and edged
// with a thin outline in the widget's foreground colour. UI thread.
#pragma once

#include <QWidget>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT RoundRectWidget : public QWidget {
  Q_OBJECT

 public:
  explicit RoundRectWidget(QWidget* parent = nullptr);

  // No rounded mask for later sizes and no outline; a mask already set stays.
  void removeOutline();

 protected:
  void paintEvent(QPaintEvent* event) override;
  // The mask follows the size here rather than at every paint; the look is the same.
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool outline_ = true;
};
