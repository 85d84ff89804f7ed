// A clickable label: pressing it is a click even when the release lands outside; in link
// mode it underlines itself in the link colour while hovered. UI thread.
#pragma once

#include <QLabel>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT VyLabel : public QLabel {
  Q_OBJECT

 public:
  explicit VyLabel(QWidget* parent = nullptr);

  void setBLinked(bool linked);

 signals:
  // At every press, of any button.
  void sigClickLabel();
  // At the release that follows a press, wherever it lands, and on the keypad Enter key.
  void customClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void enterEvent(QEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  bool linked_ = false;
  bool pressed_ = false;
};
