// The settings dialog's member list of one chat group, read-only: bound to the group with
// setGroupId, which asks the group's member view (shared by every window of the group) for the
// members, it shows them with their badges, and new members and role changes as the member
// view reports them. UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/groups/group_member_view_link.h"
#include "paneva/group_ui_records.h"

#include <QWidget>

class GroupUserListViewEx;

class FRONVEL_EXPORT GroupUsersWidgetEx : public QWidget {
  Q_OBJECT
 public:
  explicit GroupUsersWidgetEx(QWidget* parent = nullptr);

  void setGroupId(quint64 groupId);
  GroupUserListViewEx* list() const { return list_; }

 public slots:
  void slot_onGetGroupUsersInfo(GetGroupUsersInfoResponse_UI answer);

 private:
  GroupUserListViewEx* list_;
  GroupMemberViewLink link_;
};
