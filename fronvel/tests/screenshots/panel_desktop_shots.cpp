// The main panel on a desktop with a tray (the fluxbox window manager): the whole screen, the
// panel beside the tray that holds its icon; the panel just after the sign-in with the prompt of a
// password no secret store kept.
#include "dorvant/vy_client.h"
#include "fronvel/login/login_window.h"
#include "fronvel/panel/main_head.h"
#include "fronvel/panel/vy_main_panel.h"
#include "glimra/prompt_widget.h"
#include "screenshot_main.h"

#include <QDeadlineTimer>
#include <QSystemTrayIcon>
#include <QTest>

VY_SCREENSHOT(panel_desktop_tray) {
  // The window manager takes the tray's selection in its own time.
  QDeadlineTimer deadline(60000);
  while (!QSystemTrayIcon::isSystemTrayAvailable() && !deadline.hasExpired()) QTest::qWait(50);
  VyClient::instance()->initConnect();
  auto* panel = new VyMainPanel();
  SHOW_USER_INFO me;
  me.userId = 10002;
  me.nickName = QStringLiteral("Bob");
  me.sign = QStringLiteral("今天也要开心");
  panel->head()->slot_onGetSelfVcard(me);
  panel->head()->slot_loginState(Busy);
  panel->move(900, 60);
  panel->setProperty(screenshots::kWholeScreen, true);
  panel->show();
  // Until the icon is docked and drawn in the tray.
  deadline.setRemainingTime(20000);
  while (panel->trayIcon() != nullptr && panel->trayIcon()->geometry().isEmpty() && !deadline.hasExpired())
    QTest::qWait(50);
  QTest::qWait(300);
  return panel;
}

// As the client does after the sign-in: the panel shown where the window manager puts it and the
// prompt raised at once, before the panel is placed; then the user drags the panel to the right of
// the screen, and the prompt goes with it.
VY_SCREENSHOT(panel_desktop_password_not_kept) {
  VyClient::instance()->initConnect();
  auto* panel = new VyMainPanel();
  SHOW_USER_INFO me;
  me.userId = 10001;
  me.nickName = QStringLiteral("Alice");
  me.sign = QStringLiteral("你好，我是 Alice");
  panel->head()->slot_onGetSelfVcard(me);
  panel->setProperty(screenshots::kWholeScreen, true);
  panel->show();
  PromptWidget::showPrompt(LoginWindow::passwordNotRememberedText(), panel);
  QTest::qWait(500);
  panel->move(880, 80);
  QTest::qWait(500);
  return panel;
}
