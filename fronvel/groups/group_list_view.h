// The group tab's list: one 60-pixel row per chat group of the user (avatar, name, a second
// line), in the order the rows were added. A left double click on a row asks for the group's
// chat; the right-click menu offers what the user may do (creating or finding a group on empty
// space; on a row entering, information, message settings, and leaving, or dissolving a group
// the user owns) and hands the choice on as a signal. The page (GroupListWidget) fills the rows.
//
// A row's avatar is the picture at hand when the row was written; a picture fetched later
// (PixmapNotifier::pixmapReady of the row's avatar address) is put in and drawn then. Texts are
// drawn as text. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/groups/group_row_list.h"

#include <QColor>
#include <QListView>
#include <QMetaType>
#include <QPixmap>
#include <QString>
#include <QStyledItemDelegate>
#include <QVariant>

class GroupContextMenu;
class QAction;

struct GroupListViewInfo {
  quint64 groupId = 0;
  QString name;
  QString subtitle;  // the group's remark or introduction
  QPixmap avatar;    // drawn at 50 by 50; null: the client's group picture
  quint64 ownerId = 0;
  QString avatarAddress;  // where `avatar` comes from (group pictures of CommonFun::downloadPixmap)
};

Q_DECLARE_METATYPE(GroupListViewInfo)

// Each row's record is its GroupListViewInfo.
class FRONVEL_EXPORT GroupListView : public GroupRowList {
  Q_OBJECT
 public:
  explicit GroupListView(QWidget* parent = nullptr);

  // Appends a row unless the group has one (which stays as it is).
  void addGroup(quint64 groupId, const GroupListViewInfo& info);
  // Rewrites the group's row in place, or appends one for a group not listed.
  void updateGroup(quint64 groupId, const GroupListViewInfo& info);
  // Removes the group's row; removing the last row emits sig_hideGroupList once.
  void removeGroup(quint64 groupId);
  void clearGroups();
  // The groups in row order, and one row's data (an empty record for a group not listed).
  QList<quint64> groupIds() const { return rowIds(); }
  GroupListViewInfo groupInfo(quint64 groupId) const;

  // Emits sig_openGroupChatWidget for the index's group.
  void openGroupChat(const QModelIndex& index);
  // Fills the menu for a right click on the index (empty space for an invalid one) and runs it.
  void showGroupMenu(const QModelIndex& index);
  // Fills the menu as showGroupMenu does without running it; false when no menu is offered.
  bool fillGroupMenu(const QModelIndex& index);
  GroupContextMenu* groupMenu() const { return menu_; }

 signals:
  void sig_createGroup();
  void sig_searchGroup();
  void sig_openGroupChatWidget(quint64 groupId);
  void sig_dropGroup(quint64 groupId, QString groupName);
  void sig_quitGroup(quint64 groupId, QString groupName);
  void sig_showGroupInfo(quint64 groupId);
  void sig_showGroupMsgSet(quint64 groupId);
  void sig_hideGroupList();

 public slots:
  void onMenuTriggered(QAction* action);

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private slots:
  void slot_pixmapReady(QString address);

 private:
  GroupContextMenu* menu_;
};

// Paints a row: the hover or selected fill, the two lines elided at 200 pixels, the avatar.
// Both fills are rgb(232, 210, 221) until a skin brings its own.
class FRONVEL_EXPORT GroupListViewDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit GroupListViewDelegate(QObject* parent = nullptr);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 public slots:
  void slot_skinChanged(QVariant skin);

 private:
  QColor selectedColor_{232, 210, 221};
  QColor hoverColor_{232, 210, 221};
  // Drawn for a group without a picture at hand.
  QPixmap standIn_{QStringLiteral(":/chatWindow/Resources/chatWindow/grp_pic_head.png")};
};

// A plain list the library offers and nothing uses.
class FRONVEL_EXPORT GroupList : public QListView {
  Q_OBJECT
};
