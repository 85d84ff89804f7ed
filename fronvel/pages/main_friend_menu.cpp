/*
 * The menu is filled anew for each showing and reports the chosen entry without saying which
 * friend or branch it was opened for, so the receiver has to remember that. The two show methods
 * add the entries and run the menu. triggerMenu then tells the entries apart, first by attached
 * data and then by their text, so a label changed in a show method must be changed there too.
 */
#include "fronvel/pages/main_friend_menu.h"

#include "fronvel/pages/page_seams.h"
#include "fronvel/pages/page_texts.h"
#include "glimra/q_search_chanel.h"
#include "poolrix/site_addresses.h"

#include <QAction>

// A QMenu also emits triggered for entries of its submenus, so this one connection covers the move
// entries.
MainFriendMenu::MainFriendMenu(QWidget* parent) : fronvel::VyBaseMenu(parent) {
  connect(this, &QMenu::triggered, this, &MainFriendMenu::triggerMenu);
}

void MainFriendMenu::showRootMenu(const QString& crowName) {
  clear();
  addAction(QStringLiteral("添加分组"));
  addAction(QStringLiteral("添加联系人"));
  if (crowName != page_texts::kMyFriends && crowName != page_texts::kBlacklist) {
    addAction(QStringLiteral("重命名该组"));
    addAction(QStringLiteral("删除该组"));
  }
  pages::runMenu(this);
}

void MainFriendMenu::showFriendMenu(const QList<quint64>& crowIds, const QStringList& crowNames, quint64 crowId,
                                    const QString& crowName) {
  clear();
  QMenu* move = addMenu(QStringLiteral("把好友移动到"));
  // The two lists are paired by index, and the loop ends with the shorter one.
  for (int i = 0; i < crowIds.size() && i < crowNames.size(); ++i) {
    if (crowIds.at(i) == crowId) continue;
    QAction* to = move->addAction(crowNames.at(i));
    // Only move entries get data; triggerMenu relies on the others having none.
    to->setData(QVariant(qlonglong(crowIds.at(i))));
  }
  if (crowName != page_texts::kBlacklist) addAction(QStringLiteral("发送消息"));
  addAction(QStringLiteral("查看资料"));
  addAction(QStringLiteral("修改备注名称"));
  addAction(QStringLiteral("删除好友"));
  pages::runMenu(this);
}

void MainFriendMenu::triggerMenu(QAction* action) {
  // A move entry carries its branch: it moves, whatever the branch is called (a branch may bear
  // the text of another entry).
  if (action->data().isValid()) {
    bool isId = false;
    const qlonglong crowId = action->data().toLongLong(&isId);
    if (isId) emit sigMoveFriend(crowId);
    return;
  }
  const QString text = action->text();
  if (text == QStringLiteral("添加分组")) {
    emit sigAddCrow();
  } else if (text == QStringLiteral("添加联系人")) {
    QSearchChanel::instance(SiteAddresses::base(SiteAddresses::LiveApi) + QStringLiteral("/Indexroom/search"))
        ->showNormal();
  } else if (text == QStringLiteral("重命名该组")) {
    emit sigRenameCrow();
  } else if (text == QStringLiteral("删除该组")) {
    emit sigDeleteCrow();
  } else if (text == QStringLiteral("发送消息")) {
    emit sigSendMsg();
  } else if (text == QStringLiteral("查看资料")) {
    emit sigSearchFriendInfo();
  } else if (text == QStringLiteral("修改备注名称")) {
    emit sigRenameFriend();
  } else if (text == QStringLiteral("删除好友")) {
    emit sigDeleteFriend();
  }
}
