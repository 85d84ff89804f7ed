/*
 * Holds two replaceable functions, one for running menus and one for opening chats, and falls back
 * to the real menu or chat manager while they are empty. Beside them are searches through menus
 * and tree rows by shown text, which let a caller act on what a user would read.
 */
#include "fronvel/pages/page_seams.h"

#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/pages/friend_records.h"
#include "fronvel/pages/page_texts.h"
#include "service_records/room_datas_def.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QTreeView>

namespace pages {

namespace {

// Returns a reference so that the setter and runMenu() share one object, built on first use.
std::function<void(QMenu*)>& menuRunner() {
  static std::function<void(QMenu*)> runner;
  return runner;
}

std::function<void(quint64)>& chatOpener() {
  static std::function<void(quint64)> opener;
  return opener;
}

// Depth first in menu order, and the first exact match wins. An action that opens a submenu is
// searched, never matched itself.
QAction* findEntry(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->menu() != nullptr) {
      if (QAction* inner = findEntry(action->menu(), text)) return inner;
    } else if (action->text() == text) {
      return action;
    }
  }
  return nullptr;
}

}  // namespace

void runMenu(QMenu* menu) {
  if (menuRunner())
    menuRunner()(menu);
  else
    menu->exec(QCursor::pos());
}

void setMenuRunner(std::function<void(QMenu*)> runner) { menuRunner() = std::move(runner); }

bool chooseEntry(QMenu* menu, const QString& text) {
  QAction* action = findEntry(menu, text);
  if (action != nullptr) action->trigger();
  // Hidden even when nothing matched, so a running exec() returns.
  menu->hide();
  return action != nullptr;
}

QStringList entryTexts(QMenu* menu) {
  QStringList texts;
  // A submenu Move holding A and B gives "Move", "Move/A", "Move/B".
  for (QAction* action : menu->actions()) {
    texts << action->text();
    if (action->menu() != nullptr)
      for (const QString& inner : entryTexts(action->menu())) texts << action->text() + QLatin1Char('/') + inner;
  }
  return texts;
}

QString rowText(const QModelIndex& index) {
  // The record's type tells the kinds of row apart; an unknown type gives an empty text.
  const QVariant record = index.data(Qt::UserRole + 1);
  if (record.userType() == QMetaType::QString) return record.toString();
  if (record.userType() == qMetaTypeId<FriendRootInfo>()) return record.value<FriendRootInfo>().crowName;
  if (record.userType() == qMetaTypeId<FriendSelfInfo>()) return friend_rows::shownName(record.value<FriendSelfInfo>());
  if (record.userType() == qMetaTypeId<CHANLLISTCELLINFO>()) {
    const auto channel = record.value<CHANLLISTCELLINFO>();
    return page_texts::hasRemark(channel.remark) ? channel.remark : channel.channelName;
  }
  return QString();
}

QModelIndex rowShowing(QTreeView* tree, const QString& text) {
  const QAbstractItemModel* model = tree->model();
  // Top rows get a full pass first, so a branch named Work wins over a friend named Work under an
  // earlier branch.
  for (int row = 0; row < model->rowCount(); ++row)
    if (rowText(model->index(row, 0)) == text) return model->index(row, 0);
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex top = model->index(row, 0);
    for (int child = 0; child < model->rowCount(top); ++child)
      if (rowText(model->index(child, 0, top)) == text) {
        tree->expand(top);
        return model->index(child, 0, top);
      }
  }
  return QModelIndex();
}

void openFriendChat(quint64 friendId) {
  if (chatOpener())
    chatOpener()(friendId);
  else
    BuddyChatMainMgr::instance()->open(friendId, true);
}

void setFriendChatOpener(std::function<void(quint64)> opener) { chatOpener() = std::move(opener); }

}  // namespace pages
