// The menu of the five states a user chooses; the login window and the main head open it
// below their state button. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/login/online_state.h"

#include <QMenu>

class FRONVEL_EXPORT UserLoginStateMenu : public QMenu {
  Q_OBJECT
 public:
  explicit UserLoginStateMenu(QWidget* parent = nullptr);

 signals:
  void sig_loginState(OnlineState state);

 private slots:
  void triggerMenu(QAction* action);
};
