// The login window's tray menu: open the window, the account-security and help pages, the
// about box, a hidden upgrade entry and quit. Entries dispatch on the key in their data.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/panel/vy_base_menu.h"

class FRONVEL_EXPORT VyLoginMenu : public fronvel::VyBaseMenu {
  Q_OBJECT
 public:
  explicit VyLoginMenu(QWidget* parent = nullptr);

 signals:
  void sigUpdateVy();

 public slots:
  void ActionTriggered(QAction* a);
};
