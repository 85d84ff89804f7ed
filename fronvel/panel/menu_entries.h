// What the login window's menu and the main menu share: entries that carry their action key as
// data, submenus, and the effects of the keys both menus have. UI thread.
#pragma once

#include "poolrix/site_addresses.h"

#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace fronvel {

// An entry whose action key is its object name, or `key` when given; icon: a file under
// ":/menu/Resources/menu/", or null.
QAction* addEntry(QMenu* menu, const char* objectName, const char* caption, const char* icon,
                  const char* key = nullptr);
QMenu* addSubmenu(QMenu* menu, const char* objectName, const char* caption, const char* icon);
void openPage(SiteAddresses::Site site, const QString& pathAndQuery = QString());

// Runs the effect of a key the two menus share ("action_Vy", the security and help pages,
// the about box, the upgrade, quit); false for any other key.
bool runSharedKey(const QString& key, const std::function<void()>& upgrade);

}  // namespace fronvel
