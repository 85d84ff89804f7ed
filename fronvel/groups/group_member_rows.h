// What the member lists of the member panel and of the settings dialog share: a list's rows made
// from the member view's answers (a member already shown keeps the row, and gets the role the
// answer gives), role changes shown on the member view's role answers and notices, and the
// widgets' form around the list. UI thread.
#pragma once

#include "fronvel/groups/group_user_list_view.h"
#include "paneva/group_ui_records.h"
#include "paneva/group_users_view.h"

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QWidget>

// Gives a shown member a new role and its badge; nothing for a member not shown.
template <typename List>
void showMemberRole(List* list, quint64 userId, int role) {
  auto shown = list->item(userId);
  if (!shown || shown->role == role) return;
  shown->role = role;
  shown->roleIcon = QPixmap(groupRoleBadge(role));
  list->updateItem(userId, *shown);
}

// Adds the members of an answer of the list's group not shown yet, in the answer's order, and
// brings the roles of those shown up to date.
template <typename List>
void showMembers(List* list, const GetGroupUsersInfoResponse_UI& answer) {
  if (answer.groupId != list->groupId()) return;
  for (const GroupUserItem_UI& member : answer.users) {
    if (list->item(member.userId)) {
      showMemberRole(list, member.userId, member.role);
      continue;
    }
    typename List::Record row;
    row.userId = member.userId;
    row.nickName = member.nickname;
    row.role = member.role;
    row.roleIcon = QPixmap(groupRoleBadge(member.role));
    list->addItem(member.userId, row);
  }
}

// Connects what keeps the list's rows: member lists to the widget's slot_onGetGroupUsersInfo,
// role answers (taken ones only) and role notices to the rows.
template <typename Widget, typename List>
void followMemberRows(GroupUsersView* view, Widget* widget, List* list) {
  QObject::connect(view, &GroupUsersView::sig_onGetGroupUsersInfo, widget, &Widget::slot_onGetGroupUsersInfo);
  QObject::connect(view, &GroupUsersView::sig_onSetGroupManager, widget,
                   [list](const SetGroupManagerResponse_UI& answer) {
                     if (answer.result == 0 && answer.groupId == list->groupId())
                       showMemberRole(list, answer.memberId, answer.role);
                   });
  QObject::connect(view, &GroupUsersView::sig_onNotifySetGroupManager, widget,
                   [list](const SetGroupManagerNotify_UI& notice) {
                     if (notice.groupId == list->groupId()) showMemberRole(list, notice.userId, notice.role);
                   });
}

// The form of both member widgets: the list filling the widget inside a one-pixel margin.
void buildMemberListForm(QWidget* widget, const QString& objectName, QWidget* list);
