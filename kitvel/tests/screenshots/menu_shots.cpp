// Both pop-up menus open over a backdrop, one item highlighted, one disabled, a sub-menu arrow.
#include <QAction>

#include "kitvel/custom_menu.h"
#include "kitvel/vy_base_menu.h"
#include "screenshot_main.h"

namespace {

template <typename Menu>
QWidget* openMenu() {
  auto* backdrop = new QWidget;
  backdrop->setGeometry(20, 20, 260, 220);
  backdrop->setStyleSheet(QStringLiteral("background:#c9d6e2;"));
  // The backdrop is shown here because the menu has to pop up over a window that is already on the
  // screen.
  backdrop->show();
  // Parented to the backdrop, so deleting the returned widget also removes the menu and, through
  // it, the sub-menu.
  auto* menu = new Menu(backdrop);
  menu->addAction(QStringLiteral("我在线上"));
  QAction* busy = menu->addAction(QStringLiteral("忙碌"));
  menu->addAction(QStringLiteral("离开"))->setEnabled(false);
  menu->addSeparator();
  auto* more = new Menu(menu);
  more->setTitle(QStringLiteral("更多设置"));
  more->addAction(QStringLiteral("系统设置"));
  menu->addMenu(more);
  menu->addAction(QStringLiteral("退出"));
  // popup() returns at once, where exec() would block until the menu closed and the maker could
  // never return.
  menu->popup(QPoint(50, 45));
  menu->setActiveAction(busy);
  return backdrop;
}

}  // namespace

VY_SCREENSHOT(menu_custom) { return openMenu<CCustomMenu>(); }
VY_SCREENSHOT(menu_base) { return openMenu<VyBaseMenu>(); }
