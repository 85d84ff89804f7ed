/*
 * Gives pop-up menus one shared look by setting window flags, transparency and a style sheet in
 * the constructor.
 */
#include "fronvel/panel/vy_base_menu.h"

namespace fronvel {

VyBaseMenu::VyBaseMenu(QWidget* parent) : QMenu(parent) {
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  // The style sheet rounds the corners by 5 pixels; without a translucent window the area outside
  // the curve would not show what lies behind the menu.
  setAttribute(Qt::WA_TranslucentBackground);
  setStyleSheet(
      QStringLiteral("QMenu{background:white;border:1px solid lightgray;border-radius:5px;}\n"
                     "QMenu::item{padding:3px 28px 3px 28px;margin:1px 2px 1px 2px;}\n"
                     "QMenu::item:selected:enabled{background:rgb(143,219,253);color: white;}\n"
                     "QMenu::item:selected:!enabled{background:transparent;}\n"
                     "QMenu::separator{height:1px;background-color:rgb(230,238,243);margin:2px 0px 2px 0px;}\n"
                     "QMenu::icon{padding:6px 6px 6px;}\n"
                     "QMenu::right-arrow{image: url(:/menu/Resources/menu/icon_arrows_nor.png);}\n"
                     "QMenu::right-arrow:selected:enabled{image: url(:/menu/Resources/menu/icon_arrows_hov.png);}"));
}

}  // namespace fronvel
