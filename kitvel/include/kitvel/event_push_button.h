// A push button that reports losing the keyboard focus, so that a window can close the
// drop-down list the button opened. UI thread.
#pragma once

#include <QPushButton>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT EventPushButton : public QPushButton {
  Q_OBJECT

 public:
  explicit EventPushButton(QWidget* parent = nullptr);

 signals:
  // The button lost the keyboard focus, for any reason.
  void sigFocusOut();

 protected:
  void focusOutEvent(QFocusEvent* event) override;
};
