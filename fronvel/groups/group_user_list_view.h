// The member lists of a chat group, one row per member with a role badge and the nickname:
// GroupUserListView, the member panel's list, whose right-click menu offers what the user may do
// to the member (by the user's own role and the member's) and hands the choice on as a signal;
// GroupUserListViewEx, the settings dialog's read-only twin with taller rows. Rows keep the order
// they were added in; a member already shown is not added again. Texts are drawn as text.
// UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/groups/group_row_list.h"

#include <QMetaType>
#include <QPixmap>
#include <QString>
#include <QStyledItemDelegate>

#include <optional>

class QAction;
class GroupUserContextMenu;

// Roles of a member: 0 the owner, 1 a manager, 2 (or any other value) an ordinary member.
struct GroupUserListViewInfo {
  quint64 userId = 0;
  QString nickName;
  QPixmap roleIcon;
  int role = 2;
};

// The read-only list's row: the same fields, a type of its own.
struct GroupUserListViewExInfo : GroupUserListViewInfo {};

Q_DECLARE_METATYPE(GroupUserListViewInfo)
Q_DECLARE_METATYPE(GroupUserListViewExInfo)

// The badge picture of a role.
FRONVEL_EXPORT QString groupRoleBadge(int role);

// What both lists share: a row per member (group_row_list.h), and the group.
class FRONVEL_EXPORT GroupMemberListBase : public GroupRowList {
 public:
  void setGroupId(quint64 groupId) { groupId_ = groupId; }
  quint64 groupId() const { return groupId_; }
  // The number of rows removed: 0 or 1.
  int removeItem(quint64 userId) { return takeRow(userId) ? 1 : 0; }
  void clearItems() { clearRows(); }
  // The members' ids in row order.
  QList<quint64> userIds() const { return rowIds(); }

 protected:
  using GroupRowList::GroupRowList;

 private:
  quint64 groupId_ = 0;
};

class FRONVEL_EXPORT GroupUserListView : public GroupMemberListBase {
  Q_OBJECT
 public:
  using Record = GroupUserListViewInfo;

  explicit GroupUserListView(QWidget* parent = nullptr);

  // Appends a row unless the member has one already (the first data stays).
  void addItem(quint64 userId, const GroupUserListViewInfo& info);
  // Rewrites the member's row in place; no row is added.
  void updateItem(quint64 userId, const GroupUserListViewInfo& info);
  std::optional<GroupUserListViewInfo> item(quint64 userId) const;

 signals:
  void sig_viewGroupUserInfo(quint64 userId, quint64 groupId);
  void sig_addGroupUserToFriend(quint64 userId, quint64 groupId);
  void sig_viewGroupUserCard(quint64 userId, quint64 groupId);
  // newRole: 1 manager, 2 ordinary member.
  void sig_setGroupManager(quint64 userId, quint64 groupId, quint32 newRole);
  void sig_kickGroupUser(quint64 userId, quint64 groupId);

 public slots:
  void onMenuTriggered(QAction* action);

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  // The menu kind of GroupUserContextMenu for a right click on the target.
  int menuKind(const GroupUserListViewInfo& target) const;
  void noteSelf(const GroupUserListViewInfo& info);

  GroupUserContextMenu* menu_;
  // The user's own row; until it arrives the user is offered what a member is (kind 2).
  std::optional<GroupUserListViewInfo> selfInfo_;
};

class FRONVEL_EXPORT GroupUserListViewEx : public GroupMemberListBase {
 public:
  using Record = GroupUserListViewExInfo;

  explicit GroupUserListViewEx(QWidget* parent = nullptr);

  void addItem(quint64 userId, const GroupUserListViewExInfo& info);
  void updateItem(quint64 userId, const GroupUserListViewExInfo& info);
  std::optional<GroupUserListViewExInfo> item(quint64 userId) const;
};

// Row painters: the highlight, the badge and the nickname at their offsets.
class FRONVEL_EXPORT GroupUserListViewDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class FRONVEL_EXPORT GroupUserListViewExDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
