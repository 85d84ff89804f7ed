#include "fronvel/login/vy_login_menu.h"

#include "fronvel/panel/vy_about_wgt.h"
#include "poolrix/app_lifecycle.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/site_addresses.h"

#include <QDesktopServices>
#include <QIcon>

namespace {

QAction* entry(QMenu* menu, const char* objectName, const char* caption, const char* icon) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(objectName));
  action->setData(QString::fromLatin1(objectName));
  if (icon) action->setIcon(QIcon(QStringLiteral(":/menu/Resources/menu/") + QString::fromLatin1(icon)));
  return action;
}

QMenu* submenu(QMenu* menu, const char* objectName, const char* caption, const char* icon) {
  auto* sub = new QMenu(QString::fromUtf8(caption), menu);
  sub->setObjectName(QString::fromLatin1(objectName));
  sub->setIcon(QIcon(QStringLiteral(":/menu/Resources/menu/") + QString::fromLatin1(icon)));
  menu->addMenu(sub);
  return sub;
}

}  // namespace

VyLoginMenu::VyLoginMenu(QWidget* parent) : fronvel::VyBaseMenu(parent) {
  resize(148, 165);
  entry(this, "action_Vy", "打开Vy主窗口", "icon_onLine.png");
  QMenu* safety = submenu(this, "menu_safeCenter", "安全中心", "icon_safe_nor.png");
  entry(safety, "action_safeCenterHomePage", "安全中心首页", nullptr);
  entry(safety, "action_applyForAccountProtection", "申请账号保护", nullptr);
  QMenu* help = submenu(this, "menu_help", "帮助", "icon_help_nor.png");
  entry(help, "action_helpCenter", "帮助中心", nullptr);
  entry(help, "action_aboutVy", "关于Vy", nullptr);
  QAction* upgrade = entry(this, "action_onLineUpgrade", "软件升级", "icon_update_nor.png");
  entry(this, "action_quit", "退出", "icon_exit_nor.png");
  // Submenu entries reach the menu's own triggered signal through QMenu's forwarding.
  connect(this, &QMenu::triggered, this, &VyLoginMenu::ActionTriggered);
  upgrade->setVisible(false);
}

void VyLoginMenu::ActionTriggered(QAction* a) {
  const QString key = a->data().toString();
  if (key == QLatin1String("action_Vy")) {
    emit SharedViewSigSender::instance()->showMainPanel();
  } else if (key == QLatin1String("action_safeCenterHomePage") ||
             key == QLatin1String("action_applyForAccountProtection")) {
    QDesktopServices::openUrl(SiteAddresses::page(SiteAddresses::Security));
  } else if (key == QLatin1String("action_helpCenter")) {
    QDesktopServices::openUrl(SiteAddresses::page(SiteAddresses::Help));
  } else if (key == QLatin1String("action_aboutVy")) {
    (new VyAboutWgt(nullptr))->showNormal();
  } else if (key == QLatin1String("action_onLineUpgrade")) {
    emit sigUpdateVy();
  } else if (key == QLatin1String("action_quit")) {
    AppLifecycle::quit();
  }
}
