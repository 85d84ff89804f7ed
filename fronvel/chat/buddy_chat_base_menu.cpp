/*
 * Rewrites two arrow picture paths in the style sheet the base constructor has already set, so the
 * rest of the look stays the base's.
 */
#include "fronvel/chat/buddy_chat_base_menu.h"

BuddyChatBaseMenu::BuddyChatBaseMenu(QWidget* parent) : fronvel::VyBaseMenu(parent) {
  QString sheet = styleSheet();
  sheet.replace(QLatin1String(":/menu/Resources/menu/icon_arrows_nor.png"),
                QLatin1String(":/MenuIcon/icon_arrows_nor"));
  sheet.replace(QLatin1String(":/menu/Resources/menu/icon_arrows_hov.png"),
                QLatin1String(":/MenuIcon/icon_arrows_hov"));
  setStyleSheet(sheet);
}
