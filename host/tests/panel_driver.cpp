/*
 * Drives the main panel, its tray and the chat windows from one console line. The line splits at
 * its first space into a command and a rest, the panel is looked up anew, and one branch acts
 * through the widgets and singletons the application itself uses. True means the command is known,
 * not that it had an effect: without a panel, "tray-click" and "state" do nothing.
 */
#include "panel_driver.h"

#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/panel/vy_main_panel.h"
#include "glimra/system_setting_widget.h"
#include "glimra/system_tray_manager.h"
#include "glimra/tip_msg_box.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>

namespace panel_driver {

namespace {

// The panel must itself be a top-level widget, as its children aren't searched; null until one
// exists.
VyMainPanel* panel() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = qobject_cast<VyMainPanel*>(top)) return found;
  return nullptr;
}

}  // namespace

bool run(const QString& line, void (*reply)(const QString& line)) {
  const QString command = line.section(QLatin1Char(' '), 0, 0);
  const QString rest = line.section(QLatin1Char(' '), 1);
  static const QStringList commands{"tray", "tray-click", "tray-menu", "state", "auto-reply", "window"};
  // Checked before the panel is looked up, so that a line meant for another handler costs nothing
  // here.
  if (!commands.contains(command)) return false;
  VyMainPanel* shown = panel();
  if (command == QLatin1String("tray")) {
    const QStringList rows = SystemTrayManager::instance()->getTipMsgBox()->rows();
    reply(QStringLiteral("tray %1 %2").arg(shown && shown->isFlashing()).arg(rows.join(QLatin1Char('|'))));
  } else if (command == QLatin1String("tray-click")) {
    if (!shown) return true;
    // Without an icon there is nothing to emit from, so the panel's slot is invoked by name with
    // the same reason.
    if (QSystemTrayIcon* icon = shown->trayIcon())
      emit icon->activated(QSystemTrayIcon::Trigger);
    else
      QMetaObject::invokeMethod(shown, "slot_trayIconActivated",
                                Q_ARG(QSystemTrayIcon::ActivationReason, QSystemTrayIcon::Trigger));
  } else if (command == QLatin1String("tray-menu")) {
    // The tray menu and the bottom bar's hold the same entries (the bar's all but the first).
    QAction* entry = shown ? shown->findChild<QAction*>(rest) : nullptr;
    // The entry's directly connected slots run inside trigger(), so the reply comes after them;
    // its 1 says the entry was found, not what it did.
    if (entry) entry->trigger();
    reply(QStringLiteral("tray-menu %1 %2").arg(rest).arg(entry ? 1 : 0));
  } else if (command == QLatin1String("state")) {
    if (shown) shown->setLoginState(static_cast<OnlineState>(rest.toInt()));
  } else if (command == QLatin1String("auto-reply")) {
    // As a person does it: the settings window, its box ticked, the text, OK.
    emit SharedViewSigSender::instance()->sig_openSysWidget();
    // The settings window has to be visible by the time the emit returns, since the search runs
    // once; otherwise nothing is set.
    for (QWidget* top : QApplication::topLevelWidgets()) {
      auto* settings = qobject_cast<SystemSettingWidget*>(top);
      if (!settings || !settings->isVisible()) continue;
      settings->findChild<QCheckBox*>(QStringLiteral("autoReplyCheck"))->setChecked(true);
      settings->findChild<QPlainTextEdit*>(QStringLiteral("autoReplyEdit"))->setPlainText(rest);
      settings->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    }
  } else if (command == QLatin1String("window")) {
    const quint64 friendId = rest.toULongLong();
    BuddyChatMainMgr* chats = BuddyChatMainMgr::instance();
    reply(QStringLiteral("window %1 %2 %3")
              .arg(friendId)
              .arg(int(chats->hasWidget(friendId)))
              .arg(int(chats->isWidgetVisible(friendId))));
  }
  return true;
}

}  // namespace panel_driver
