/*
 * Lays out the form that both member lists share, and runs the read-only one: setGroupId binds the
 * link and asks for the members, and followMemberRows and showMembers bring the results into the
 * list.
 */
#include "fronvel/groups/group_users_widget_ex.h"
#include "fronvel/groups/group_member_rows.h"
#include "fronvel/groups/group_user_list_view.h"

#include <QVBoxLayout>

// Meant to run once per widget, from its constructor: a QWidget takes a single layout, and Qt
// refuses a second one.
void buildMemberListForm(QWidget* widget, const QString& objectName, QWidget* list) {
  widget->setObjectName(objectName);
  widget->resize(284, 400);
  widget->setMinimumSize(208, 215);
  widget->setStyleSheet(QStringLiteral("border:0px;"));
  widget->setWindowTitle(QStringLiteral("VyMainPanel"));
  auto* layout = new QVBoxLayout(widget);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  layout->setSpacing(0);
  layout->setContentsMargins(1, 1, 1, 1);
  list->setObjectName(QStringLiteral("listView"));
  layout->addWidget(list);
}

// --- The settings dialog's list ---------------------------------------------------------------

GroupUsersWidgetEx::GroupUsersWidgetEx(QWidget* parent)
    : QWidget(parent),
      list_(new GroupUserListViewEx(this)),
      link_(this, [this](GroupUsersView* view) { followMemberRows(view, this, list_); }) {
  buildMemberListForm(this, QStringLiteral("GroupUsersWidgetEx"), list_);
}

void GroupUsersWidgetEx::setGroupId(quint64 groupId) {
  // Rows are dropped when the group changes; a call with the same group keeps them on show while
  // the members are asked for again.
  if (groupId != link_.groupId()) list_->clearItems();
  list_->setGroupId(groupId);
  link_.bind(groupId);
  if (GroupUsersView* view = link_.take()) view->getGroupUsersInfo();
}

void GroupUsersWidgetEx::slot_onGetGroupUsersInfo(GetGroupUsersInfoResponse_UI answer) { showMembers(list_, answer); }
