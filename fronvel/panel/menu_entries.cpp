/*
 * Builds menu entries that carry an action key in their data, and maps the keys common to several
 * menus to their effects, such as opening a site page, showing the about box or quitting. The key
 * links the two halves: a caller can pass an action's data to runSharedKey and take false as the
 * cue to handle the key itself.
 */
#include "fronvel/panel/menu_entries.h"

#include "fronvel/panel/vy_about_wgt.h"
#include "poolrix/app_lifecycle.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QAction>
#include <QDesktopServices>
#include <QIcon>
#include <QMenu>

namespace fronvel {

namespace {

QIcon menuIcon(const char* icon) { return QIcon(QStringLiteral(":/menu/Resources/menu/") + QString::fromLatin1(icon)); }

}  // namespace

QAction* addEntry(QMenu* menu, const char* objectName, const char* caption, const char* icon, const char* key) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromLatin1(objectName));
  // The key is stored apart from the object name, so entries with different names can lead to one
  // effect.
  action->setData(QString::fromLatin1(key ? key : objectName));
  if (icon) action->setIcon(menuIcon(icon));
  return action;
}

QMenu* addSubmenu(QMenu* menu, const char* objectName, const char* caption, const char* icon) {
  auto* sub = new QMenu(QString::fromUtf8(caption), menu);
  sub->setObjectName(QString::fromLatin1(objectName));
  sub->setIcon(menuIcon(icon));
  menu->addMenu(sub);
  return sub;
}

void openPage(SiteAddresses::Site site, const QString& pathAndQuery) {
  QDesktopServices::openUrl(SiteAddresses::page(site, pathAndQuery));
}

// The upgrade callback runs only for its own key and must hold a target then, since calling an
// empty std::function throws. The about box has no parent and frees itself on close.
bool runSharedKey(const QString& key, const std::function<void()>& upgrade) {
  if (key == QLatin1String("action_Vy")) {
    emit SharedViewSigSender::instance()->showMainPanel();
  } else if (key == QLatin1String("action_safeCenterHomePage") ||
             key == QLatin1String("action_applyForAccountProtection")) {
    openPage(SiteAddresses::Security);
  } else if (key == QLatin1String("action_helpCenter")) {
    openPage(SiteAddresses::Help);
  } else if (key == QLatin1String("action_aboutVy")) {
    (new VyAboutWgt(nullptr))->showNormal();
  } else if (key == QLatin1String("action_onLineUpgrade")) {
    upgrade();
  } else if (key == QLatin1String("action_quit")) {
    AppLifecycle::quit();
  } else {
    return false;
  }
  return true;
}

}  // namespace fronvel
