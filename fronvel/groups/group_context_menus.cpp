/*
 * Turns a caption table into sets of QAction objects for two menus. getActions looks up the kind
 * and lets createActions replace the set; the actions are returned but not added to the menu here,
 * which is left to the caller. Pointers from an earlier call are dangling after a rebuild.
 */
#include "fronvel/groups/group_context_menus.h"

#include <QAction>

GroupCaptionMenu::GroupCaptionMenu(QWidget* parent, QMap<int, QString> captionsByKind)
    : QMenu(parent), owner_(parent), captionsByKind_(std::move(captionsByKind)) {}

// The actions are the owner's children and go with it.
GroupCaptionMenu::~GroupCaptionMenu() = default;

QList<QAction*> GroupCaptionMenu::getActions(int kind) {
  const auto found = captionsByKind_.constFind(kind);
  if (found != captionsByKind_.constEnd()) createActions(found.value());
  return actions_;
}

// "创建群|查找群" gives two actions; an empty text still gives one, with an empty caption.
void GroupCaptionMenu::createActions(const QString& text) {
  clearActions();
  for (const QString& caption : text.split(QLatin1Char('|'))) actions_.append(new QAction(caption, owner_));
}

void GroupCaptionMenu::clearActions() {
  // Deleting a QAction also removes it from the widgets it was added to, so a menu keeps no stale
  // entries.
  qDeleteAll(actions_);
  actions_.clear();
}

GroupContextMenu::GroupContextMenu(QWidget* parent)
    : GroupCaptionMenu(parent, {{1, QStringLiteral("创建群|查找群")},
                                {2, QStringLiteral("创建群|进入群|查看群资料|群消息设置|退出群")},
                                {3, QStringLiteral("创建群|进入群|查看群资料|群消息设置|解散该群")}}) {}

GroupUserContextMenu::GroupUserContextMenu(QWidget* parent)
    : GroupCaptionMenu(parent, {{1, QStringLiteral("查看资料|查看群名片")},
                                {2, QStringLiteral("查看资料|加为好友")},
                                {3, QStringLiteral("查看资料|加为好友|设置群管理|从本群移除")},
                                {4, QStringLiteral("查看资料|加为好友|取消群管理|从本群移除")}}) {}
