// A frameless white pop-up menu with 5-pixel rounded corners and no drop shadow. UI thread.
#pragma once

#include <QMenu>

#include "kitvel/kitvel_export.h"

class KITVEL_EXPORT CCustomMenu : public QMenu {
  Q_OBJECT

 public:
  explicit CCustomMenu(QWidget* parent = nullptr);

  // Whether the process-wide shadow step has run: it runs once, when the first menu gets its
  // native window, and is never undone.
  static bool shadowStepDone();

 protected:
  bool event(QEvent* event) override;

 private:
  void _Init();
};
