// The friend tree's context menu: a branch's entries (add a branch, add a contact, and for an
// ordinary branch rename and delete) or a friend's (move to another branch, send a message
// unless the friend is in "黑名单", profile, remark, delete). It runs at the pointer and
// reports the chosen entry as a signal; "添加联系人" opens the contact search itself. UI
// thread.
#pragma once

#include "fronvel/panel/vy_base_menu.h"

#include <QList>
#include <QStringList>

class MainFriendMenu : public fronvel::VyBaseMenu {
  Q_OBJECT
 public:
  explicit MainFriendMenu(QWidget* parent = nullptr);

  void showRootMenu(const QString& crowName);
  // The move submenu lists every branch of `crowIds`/`crowNames` but the friend's own (`crowId`).
  void showFriendMenu(const QList<quint64>& crowIds, const QStringList& crowNames, quint64 crowId,
                      const QString& crowName);

 signals:
  void sigAddCrow();
  void sigDeleteCrow();
  void sigRenameCrow();
  void sigMoveFriend(qlonglong crowId);
  void sigSendMsg();
  void sigSearchFriendInfo();
  void sigRenameFriend();
  void sigDeleteFriend();

 private slots:
  void triggerMenu(QAction* action);
};
