// The main menu: the service's web pages, channel creation, the about box, password change,
// switching account and quitting. The bottom bar's copy (name "vyMenuButton") has no
// "打开Vy主窗口" entry; the tray's has. Entries dispatch on the key in their data. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/panel/vy_base_menu.h"

class FRONVEL_EXPORT VyMenu : public fronvel::VyBaseMenu {
  Q_OBJECT
 public:
  VyMenu(QWidget* parent, const QString& name);

 signals:
  void sigUpdateVy();

 private slots:
  void ActionTriggered(QAction* action);
};
