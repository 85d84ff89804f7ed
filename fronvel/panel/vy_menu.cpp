/*
 * Builds the main menu and carries out the entry the user picks. Each pick, from a submenu too,
 * arrives in ActionTriggered through the menu's triggered signal. There the key in the action's
 * data is offered to runSharedKey, then looked up in the page table, then compared with the two
 * actions handled in place. A new entry therefore needs a key that one of these steps knows, or
 * picking it does nothing.
 */
#include "fronvel/panel/vy_menu.h"

#include "fronvel/panel/menu_entries.h"
#include "glimra/prompt_widget.h"
#include "glimra/q_create_chanel.h"
#include "poolrix/app_lifecycle.h"

#include <QHash>

using fronvel::addEntry;
using fronvel::addSubmenu;

namespace {

// Both parts go to openPage: action_phone opens "/index/appdown" on the Live site. The path points
// to a literal, so it stays valid for the whole run.
struct Page {
  SiteAddresses::Site site;
  const char* path;
};

// The keys that open a page, and where.
const QHash<QString, Page>& pages() {
  // Built on the first call and kept. The keys must match those in the actions' data letter for
  // letter.
  static const QHash<QString, Page> table{
      {"action_entertainmentLive", {SiteAddresses::Live, "/Liveshow/index"}},
      {"action_wonderfulWord", {SiteAddresses::Video, "/"}},
      {"action_gameWord", {SiteAddresses::Game, "/"}},
      {"action_personalCenter", {SiteAddresses::UserCentre, "/live/"}},
      {"action_VyMainWeb", {SiteAddresses::Live, "/"}},
      {"action_chargeVyCoin", {SiteAddresses::Pay, "/"}},
      {"action_phone", {SiteAddresses::Live, "/index/appdown"}},
      {"action_VyVip_2", {SiteAddresses::Shop, "/"}},
      {"action_modifyPassword", {SiteAddresses::Security, "/index/changePassword"}},
  };
  return table;
}

}  // namespace

VyMenu::VyMenu(QWidget* parent, const QString& name) : fronvel::VyBaseMenu(parent) {
  setWindowTitle(QStringLiteral("VyMenu"));
  QAction* open = addEntry(this, "action_Vy", "打开Vy主窗口", "icon_onLine.png");
  addSeparator();
  QMenu* all = addSubmenu(this, "menu_allService", "所有服务", "icon_services_nor.png");
  all->setTearOffEnabled(false);
  addEntry(all, "action_entertainmentLive", "娱乐直播", nullptr);
  // The last argument matches the page table, which knows action_wonderfulWord and not
  // action_wonderfulMV.
  addEntry(all, "action_wonderfulMV", "精彩视频", nullptr, "action_wonderfulWord");
  addEntry(all, "action_gameWord", "游戏世界", nullptr);
  addEntry(all, "action_personalCenter", "个人中心", nullptr);
  addEntry(all, "action_VyMainWeb", "官方网站", nullptr);
  addEntry(all, "action_chargeVyCoin", "充值Vy币", nullptr);
  addEntry(all, "action_phone", "手机应用", nullptr);
  addEntry(this, "action_VyVip_2", "Vy会员", "icon_viper_nor.png");
  addSeparator();
  addEntry(this, "action_createChannel", "创建频道", "icon_creat_nor.png");
  addSeparator();
  QMenu* safety = addSubmenu(this, "menu_VysafeCenter", "安全中心", "icon_safe_nor.png");
  addEntry(safety, "action_safeCenterHomePage", "安全中心首页", nullptr);
  addEntry(safety, "action_applyForAccountProtection", "申请账号保护", nullptr);
  QMenu* help = addSubmenu(this, "menu_Vyhelp", "帮助", "icon_help_nor.png");
  addEntry(help, "action_helpCenter", "帮助中心", nullptr);
  addEntry(help, "action_aboutVy", "关于Vy", nullptr);
  QAction* upgrade = addEntry(this, "action_onLineUpgrade", "在线升级", "icon_update_nor.png");
  addSeparator();
  addEntry(this, "action_modifyPassword", "修改密码", "icon_changePW_nor.png");
  addEntry(this, "action_switchAccount", "切换账号", "icon_switch_nor.png");
  addEntry(this, "action_quit", "退出", "icon_exit_nor.png");
  connect(this, &QMenu::triggered, this, &VyMenu::ActionTriggered);
  // The entry is deleted as well as removed, because removeAction only takes it off the menu.
  if (name == QLatin1String("vyMenuButton")) {
    removeAction(open);
    delete open;
  }
  setWindowOpacity(1.0);
  // The entry is built but hidden, so the user cannot pick it from the menu.
  upgrade->setVisible(false);
}

void VyMenu::ActionTriggered(QAction* action) {
  const QString key = action->data().toString();
  // A true result means the key is dealt with. The lambda lets the shared code raise this menu's
  // own signal, which the main panel passes on for the tray's copy.
  if (fronvel::runSharedKey(key, [this] { emit sigUpdateVy(); })) return;
  const auto page = pages().constFind(key);
  if (page != pages().constEnd()) {
    fronvel::openPage(page->site, QString::fromLatin1(page->path));
  } else if (key == QLatin1String("action_createChannel")) {
    (new QCreateChanel(nullptr))->showNormal();
  } else if (key == QLatin1String("action_switchAccount")) {
    // The client stays when it cannot be started again: the user keeps a working client.
    if (!AppLifecycle::restart(AppLifecycle::kQuitAfterRestartMs, AppLifecycle::Cause::AccountSwitched))
      PromptWidget::showPrompt(QStringLiteral("无法重新启动Vy，请稍后再试。"), parentWidget());
  }
}
