/*
 * Fills the tray menu once, at construction, and on a click hands the entry's key to
 * fronvel::runSharedKey, together with a callback that emits the update signal.
 */
#include "fronvel/login/vy_login_menu.h"

#include "fronvel/panel/menu_entries.h"

using fronvel::addEntry;
using fronvel::addSubmenu;

VyLoginMenu::VyLoginMenu(QWidget* parent) : fronvel::VyBaseMenu(parent) {
  resize(148, 165);
  addEntry(this, "action_Vy", "打开Vy主窗口", "icon_onLine.png");
  QMenu* safety = addSubmenu(this, "menu_safeCenter", "安全中心", "icon_safe_nor.png");
  addEntry(safety, "action_safeCenterHomePage", "安全中心首页", nullptr);
  addEntry(safety, "action_applyForAccountProtection", "申请账号保护", nullptr);
  QMenu* help = addSubmenu(this, "menu_help", "帮助", "icon_help_nor.png");
  addEntry(help, "action_helpCenter", "帮助中心", nullptr);
  addEntry(help, "action_aboutVy", "关于Vy", nullptr);
  QAction* upgrade = addEntry(this, "action_onLineUpgrade", "软件升级", "icon_update_nor.png");
  addEntry(this, "action_quit", "退出", "icon_exit_nor.png");
  // Submenu entries reach the menu's own triggered signal through QMenu's forwarding.
  connect(this, &QMenu::triggered, this, &VyLoginMenu::ActionTriggered);
  // A hidden action stays in the menu but takes no room and cannot be clicked; it needs
  // setVisible(true) before a user can reach it.
  upgrade->setVisible(false);
}

void VyLoginMenu::ActionTriggered(QAction* a) {
  fronvel::runSharedKey(a->data().toString(), [this] { emit sigUpdateVy(); });
}
