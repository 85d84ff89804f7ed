// Where the pages leave the library for things a test or the driven client replaces: running a
// context menu (at the pointer, modally, unless a runner chooses) and opening a friend's chat
// window (BuddyChatMainMgr, unless an opener is set); and how a tree's row is found by what it
// shows. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QStringList>

#include <functional>

class QMenu;
class QModelIndex;
class QTreeView;

namespace pages {

// Runs the menu: the runner set, else exec at the pointer.
FRONVEL_EXPORT void runMenu(QMenu* menu);
// Replaces how menus run (empty: back to exec).
FRONVEL_EXPORT void setMenuRunner(std::function<void(QMenu*)> runner);
// Triggers the entry of the menu or one of its submenus whose text is `text`, as a click
// would, and closes the menu; false when no entry has that text.
FRONVEL_EXPORT bool chooseEntry(QMenu* menu, const QString& text);
// The menu's entries in order, a submenu's as "<submenu>/<entry>" after the submenu's own.
FRONVEL_EXPORT QStringList entryTexts(QMenu* menu);

// What a row of the friend or channel tree shows as its text: a branch's or section's name, a
// friend's remark or nickname, a channel's remark or name.
FRONVEL_EXPORT QString rowText(const QModelIndex& index);
// The first row showing the text, a top row before the rows below it, its parent expanded so
// that it can be seen; invalid when none does.
FRONVEL_EXPORT QModelIndex rowShowing(QTreeView* tree, const QString& text);

// Opens (and shows) the friend's chat window.
FRONVEL_EXPORT void openFriendChat(quint64 friendId);
// Replaces how chat windows open (empty: back to BuddyChatMainMgr).
FRONVEL_EXPORT void setFriendChatOpener(std::function<void(quint64)> opener);

}  // namespace pages
