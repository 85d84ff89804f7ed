#include "kitvel/custom_menu.h"

#include <QEvent>

#include "menu_style.h"

namespace {
// Set once, the first time a menu of the process gets its native window; UI thread only.
bool shadowCleared = false;
}  // namespace

CCustomMenu::CCustomMenu(QWidget* parent) : QMenu(parent) {
  _Init();
  setStyleSheet(kitvel::menuStyleSheet(QStringLiteral(":/image/icon_arrows_nor.png"),
                                       QStringLiteral(":/image/icon_arrows_hov.png")));
}

void CCustomMenu::_Init() {
  // Every menu asks for no shadow at creation; the desktop has no per-class shadow to clear.
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
  setObjectName(QStringLiteral("CustomMenu"));
}

bool CCustomMenu::shadowStepDone() { return shadowCleared; }

bool CCustomMenu::event(QEvent* event) {
  if (event->type() == QEvent::WinIdChange && !shadowCleared) shadowCleared = true;
  return QMenu::event(event);
}
