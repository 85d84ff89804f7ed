/*
 * Builds one entry per choosable state, with separators between them, and finds the clicked state
 * again by comparing the entry's text with each label, so of two states sharing a label the lower
 * one would be reported.
 */
#include "fronvel/login/user_login_state_menu.h"

#include <QIcon>

UserLoginStateMenu::UserLoginStateMenu(QWidget* parent) : QMenu(parent) {
  qRegisterMetaType<OnlineState>("OnlineState");
  for (int state = Online; state <= InGame; ++state) {
    if (state != Online) addSeparator();
    addAction(QIcon(QStringLiteral(":/loginWindow/Resources/loginWindow/") + onlinestate::iconName(state)),
              onlinestate::label(state));
  }
  connect(this, &QMenu::triggered, this, &UserLoginStateMenu::triggerMenu);
}

void UserLoginStateMenu::triggerMenu(QAction* action) {
  for (int state = Online; state <= InGame; ++state) {
    if (action->text() == onlinestate::label(state)) {
      emit sig_loginState(OnlineState(state));
      return;
    }
  }
}
