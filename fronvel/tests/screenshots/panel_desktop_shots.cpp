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

namespace {

// The panel of a signed-in user, photographed with the whole screen; not shown yet.
VyMainPanel* panelOf(quint64 userId, const QString& name, const QString& sign) {
  VyClient::instance()->initConnect();
  auto* panel = new VyMainPanel();
  SHOW_USER_INFO me;
  me.userId = userId;
  me.nickName = name;
  me.sign = sign;
  panel->head()->slot_onGetSelfVcard(me);
  panel->setProperty(screenshots::kWholeScreen, true);
  return panel;
}

}  // namespace

VY_SCREENSHOT(panel_desktop_tray) {
  // The window manager takes the tray's selection in its own time.
  QDeadlineTimer deadline(60000);
  while (!QSystemTrayIcon::isSystemTrayAvailable() && !deadline.hasExpired()) QTest::qWait(50);
  VyMainPanel* panel = panelOf(10002, QStringLiteral("Bob"), QStringLiteral("今天也要开心"));
  panel->head()->slot_loginState(Busy);
  panel->move(900, 60);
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
  VyMainPanel* panel = panelOf(10001, QStringLiteral("Alice"), QStringLiteral("你好，我是 Alice"));
  panel->show();
  PromptWidget::showPrompt(LoginWindow::passwordNotRememberedText(), panel);
  QTest::qWait(500);
  panel->move(880, 80);
  QTest::qWait(500);
  return panel;
}
