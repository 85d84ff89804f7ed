// Helpers of the friend and channel pages' tests: the trees' rows as text, a menu runner that
// records what a context menu offered and chooses an entry by its text, the mouse on a row, and
// the outside UI library's recorded calls. UI thread.
#pragma once

#include "fronvel/pages/friend_records.h"
#include "fronvel/pages/main_channel_tree.h"
#include "fronvel/pages/main_friend_tree.h"
#include "fronvel/pages/page_seams.h"
#include "glimra/glimra_calls.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardItemModel>
#include <QStringList>
#include <QTreeView>

namespace page_test {

// The friend tree as lines: "name(online/total)" for a branch, "  name state" for a friend.
inline QStringList friendRows(MainFriendTree& tree) {
  QStringList lines;
  QStandardItemModel* model = tree.itemModel();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QStandardItem* crow = model->item(row);
    const FriendRootInfo info = crow->data(MainFriendTree::kRecordRole).value<FriendRootInfo>();
    lines << QStringLiteral("%1(%2/%3)").arg(info.crowName).arg(info.onlineCount).arg(info.totalCount);
    for (int child = 0; child < crow->rowCount(); ++child) {
      const FriendSelfInfo f = crow->child(child)->data(MainFriendTree::kRecordRole).value<FriendSelfInfo>();
      lines << QStringLiteral("  %1 %2").arg(friend_rows::shownName(f)).arg(f.onlineState);
    }
  }
  return lines;
}

// The channel tree as lines: a section's name, then "  <id> <remark or name>" per channel.
inline QStringList channelRows(MainChannelTree& tree) {
  QStringList lines;
  QStandardItemModel* model = tree.itemModel();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QStandardItem* root = model->item(row);
    lines << root->data(MainChannelTree::kRecordRole).toString();
    for (int child = 0; child < root->rowCount(); ++child) {
      const auto c = root->child(child)->data(MainChannelTree::kRecordRole).value<CHANLLISTCELLINFO>();
      const bool remarked = !c.remark.isEmpty() && c.remark != QLatin1String("null");
      lines << QStringLiteral("  %1 %2").arg(c.channelId).arg(remarked ? c.remark : c.channelName);
    }
  }
  return lines;
}

// Runs every context menu by recording its entries and choosing `entry` (none when empty).
class MenuChoice {
 public:
  explicit MenuChoice(QString entry = QString()) : entry_(std::move(entry)) {
    pages::setMenuRunner([this](QMenu* menu) {
      offered_ = pages::entryTexts(menu);
      if (!entry_.isEmpty()) chosen_ = pages::chooseEntry(menu, entry_);
    });
  }
  ~MenuChoice() { pages::setMenuRunner(nullptr); }
  void choose(const QString& entry) { entry_ = entry; }
  QStringList offered() const { return offered_; }
  bool chosen() const { return chosen_; }

 private:
  QString entry_;
  QStringList offered_;
  bool chosen_ = false;
};

inline QPoint centreOf(QTreeView& tree, const QModelIndex& index) { return tree.visualRect(index).center(); }

inline void contextMenuAt(QTreeView& tree, const QPoint& point) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, point, tree.viewport()->mapToGlobal(point));
  QApplication::sendEvent(tree.viewport(), &event);
}

inline void contextMenuOn(QTreeView& tree, const QModelIndex& index) { contextMenuAt(tree, centreOf(tree, index)); }

// A mouse event at a point of the widget.
inline void mouse(QWidget* widget, QEvent::Type type, const QPoint& point, Qt::MouseButton button,
                  Qt::MouseButtons buttons) {
  QMouseEvent event(type, point, widget->mapToGlobal(point), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

inline void mouseOn(QTreeView& tree, QEvent::Type type, const QPoint& point, Qt::MouseButton button = Qt::LeftButton) {
  mouse(tree.viewport(), type, point, button,
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button));
}

inline void pressOn(QTreeView& tree, const QModelIndex& index) {
  mouseOn(tree, QEvent::MouseButtonPress, centreOf(tree, index));
  mouseOn(tree, QEvent::MouseButtonRelease, centreOf(tree, index));
}

inline void doubleClickOn(QTreeView& tree, const QModelIndex& index) {
  const QPoint at = centreOf(tree, index);
  mouseOn(tree, QEvent::MouseButtonPress, at);
  mouseOn(tree, QEvent::MouseButtonRelease, at);
  mouseOn(tree, QEvent::MouseButtonDblClick, at);
  mouseOn(tree, QEvent::MouseButtonRelease, at);
}

// The outside UI library's calls since the last look, those beginning with `start`.
inline QStringList glimraCalls(const QString& start = QString()) {
  QStringList lines;
  for (const QString& line : GlimraCalls::take())
    if (line.startsWith(start)) lines << line;
  return lines;
}

}  // namespace page_test
