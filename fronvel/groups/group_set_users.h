// The settings dialog's members page: the column header, the group's read-only member list and
// "邀请好友", which opens an invite dialog for the group at each click. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"

#include <QWidget>

class GroupUsersWidgetEx;

class FRONVEL_EXPORT GroupSetUsers : public QWidget {
  Q_OBJECT
 public:
  explicit GroupSetUsers(QWidget* parent = nullptr);

  void setGroupId(quint64 groupId) { groupId_ = groupId; }
  quint64 groupId() const { return groupId_; }
  GroupUsersWidgetEx* members() const { return members_; }

 public slots:
  void slot_showInviteWidget();

 private:
  quint64 groupId_ = 0;
  GroupUsersWidgetEx* members_;
};
