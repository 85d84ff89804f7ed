/*
 * Ties a window to one group's shared member view: bind() names the group and cuts the old view's
 * links to the owner, and take() fetches the view, connecting only when it differs from the
 * remembered one.
 */
#include "fronvel/groups/group_member_view_link.h"

#include "paneva/group_users_view.h"
#include "paneva/groups_view.h"

GroupMemberViewLink::GroupMemberViewLink(QObject* owner, Connect connect)
    : owner_(owner), connect_(std::move(connect)) {}

void GroupMemberViewLink::bind(quint64 groupId) {
  if (groupId == groupId_) return;
  if (view_) QObject::disconnect(view_, nullptr, owner_, nullptr);
  view_ = nullptr;
  groupId_ = groupId;
}

GroupUsersView* GroupMemberViewLink::take() {
  if (groupId_ == 0) return nullptr;
  GroupUsersView* view = GroupsView::instance()->createGroupUsersView(groupId_);
  if (view != view_) {
    view_ = view;
    connect_(view);
  }
  return view;
}
