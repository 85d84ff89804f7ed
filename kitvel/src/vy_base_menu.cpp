/*
 * A frameless popup menu with a translucent window, drawn by a style sheet over a composed
 * background.
 */
#include "kitvel/vy_base_menu.h"

#include <QPainter>

#include "kitvel/nine_patch.h"
#include "menu_style.h"

VyBaseMenu::VyBaseMenu(QWidget* parent) : QMenu(parent) {
  // Replaces all window flags, so Popup has to be named again beside the frameless hint.
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  setAttribute(Qt::WA_TranslucentBackground, true);
  setStyleSheet(kitvel::menuStyleSheet(QStringLiteral("://Resources/icon_arrows_nor.png"),
                                       QStringLiteral("://Resources/icon_arrows_hov.png")));
}

void VyBaseMenu::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before the base class opens its own on the same widget.
    QPainter painter(this);
    // No frame picture: the composed background is transparent and the style sheet draws the look.
    painter.drawPixmap(rect(), _DrawNinePatch(size(), QPixmap()));
  }
  QMenu::paintEvent(event);
}

const QPixmap VyBaseMenu::_DrawNinePatch(QSize size, const QPixmap& source) {
  return kitvel::composeNinePatch(size, source);
}
