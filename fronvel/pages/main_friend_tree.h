// The friend tree: branches (friend groups, "crows") at the top level and their friends below,
// over a QStandardItemModel whose items are found by key ("group+<id>", "friend+<id>"). It shows
// what its owner hands it (the friend page, the group invitation dialog) through the operations
// below, paints through MainFriendDelegate, offers MainFriendMenu, runs the naming dialogs and
// reports every change the user makes as a signal, after applying it to itself (a new branch
// only comes with the service's answer). It never talks to the service.
//
// Placement: "我的好友" at the top, "黑名单" at the bottom, others before "黑名单" once it is
// there; a known key refreshes its row in place, its expansion kept. Friends sort within their
// branch by state (online, away, busy, in game, then not online, then any other state), stably.
// Removing a branch removes its friends with it. Each naming dialog acts on the branch or friend
// it was opened for.
//
// UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/pages/friend_records.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTreeView>

class InputInfoWidget;
class MainFriendDelegate;
class MainFriendMenu;
class PromptWidget;
class QStandardItem;
class QStandardItemModel;

class FRONVEL_EXPORT MainFriendTree : public QTreeView {
  Q_OBJECT
 public:
  // Item data roles.
  static constexpr int kRecordRole = Qt::UserRole + 1;    // FriendRootInfo or FriendSelfInfo
  static constexpr int kExpandedRole = Qt::UserRole + 2;  // a branch: whether it is expanded
  static constexpr int kSortRole = Qt::UserRole + 3;      // a friend's state order; a branch 1

  explicit MainFriendTree(QWidget* parent = nullptr);
  ~MainFriendTree() override;

  void addCrowItem(const FriendRootInfo& crowInfo);
  // Under a branch that is not in the tree nothing is added.
  void addFriendItem(quint64 crowId, const FriendSelfInfo& friendInfo);
  void removeFriendItem(quint64 friendId);
  void deleteFriendItem(quint64 friendId) { removeFriendItem(friendId); }
  // The branch with the friends still under it.
  void removeCrowItem(quint64 crowId);
  void deleteCrowItem(quint64 crowId) { removeCrowItem(crowId); }
  // Every branch and friend; a branch expanded now is expanded again when it comes back.
  void clearAll();
  void updateCrowCount(quint64 crowId);
  void sortCrow(quint64 crowId);
  void sortCrowFriends(quint64 crowId) { sortCrow(crowId); }
  void collapseCrow(quint64 crowId);
  void findFriendInfo(quint64 friendId, FriendSelfInfo& out, bool& found) const;
  void findFriendCrowInfo(quint64 friendId, FriendRootInfo& out, bool& found) const;
  // The friend last pressed with the left button; an empty record before any.
  FriendSelfInfo pressedFriendInfo() const { return pressedFriend_; }
  FriendSelfInfo getCurFriendInfo() const { return pressedFriend_; }
  void showCrowMenu(const FriendRootInfo& crowInfo);
  // The tree's one prompt window: title, text, shown.
  void prompt(const QString& title, const QString& content);

  QStandardItemModel* itemModel() const { return model_; }
  MainFriendMenu* menu() const { return menu_; }

 signals:
  void sig_addCrow(QString crowName);
  void sig_renameCrow(quint64 crowId, QString crowName);
  void sig_moveFriend(quint64 friendId, quint64 fromCrowId, quint64 toCrowId);
  void sig_deleteCrow(quint64 crowId);
  void sig_renameFriend(quint64 friendId, QString newName);
  void sig_deleteFriend(quint64 friendId);
  void sig_getBranchListAgain();
  void sigShowHoveringTitle(FriendRootInfo parentItemInfo);
  void sigHideHoveringTitle();

 public slots:
  void vScrollChanged(int value);
  void slot_addCrow();
  void slot_addCrow(QString crowName);
  void slot_renameCrow();
  void slot_renameCrow(QString newCrowName);
  void slot_moveFriend(qlonglong crowId);
  void slot_deleteCrow();
  void slot_sendMsg();
  void slot_searchFriendInfo();
  void slot_renameFriend();
  void slot_renameFriend(QString newFriendName);
  void slot_deleteFriend();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void initModel();
  void initMenu();
  void insertCrowItem(const FriendRootInfo& crowInfo, int row);
  void insertFriendItem(QStandardItem* crowItem, const FriendSelfInfo& friendInfo, int row);
  // One friend row to another place in its branch, keeping it current and selected.
  void moveFriendRow(QStandardItem* crow, int from, int to);
  QStandardItem* crowItem(quint64 crowId) const;
  QStandardItem* friendItem(quint64 friendId) const;
  bool isCrowEmpty(quint64 crowId) const;
  bool hasCrowName(const QString& name);
  void rebuildCrowLists();
  void showItemMenu(const QModelIndex& index);
  template <typename Dialog>
  Dialog* dialog(QPointer<InputInfoWidget>& kept, void (MainFriendTree::*confirmed)(QString));

  QStandardItemModel* model_ = nullptr;
  MainFriendDelegate* delegate_ = nullptr;
  MainFriendMenu* menu_ = nullptr;
  QMap<QString, QStandardItem*> friendMap_;
  QMap<QString, QStandardItem*> crowMap_;
  QList<QStandardItem*> crowItems_;  // in row order
  QList<quint64> crowIds_;           // derived from crowItems_
  QStringList crowNames_;
  bool crowListsDirty_ = true;
  bool blacklistAdded_ = false;
  QSet<quint64> expandAgain_;  // branches expanded when the tree was cleared
  FriendRootInfo contextCrow_;
  FriendSelfInfo contextFriend_;
  FriendSelfInfo pressedFriend_;
  QPointer<InputInfoWidget> addCrowDialog_;
  QPointer<InputInfoWidget> renameCrowDialog_;
  QPointer<InputInfoWidget> renameFriendDialog_;
  QPointer<PromptWidget> prompt_;
};
