// How a window of a group holds the group's member view: the groups view owns it (one per group,
// shared by every window of the group) and may dispose of it, so a window takes it when it needs
// it and connects to each view it takes once. A disposed view is forgotten (its connections end
// with it); the next take() gets the groups view's new one and connects to that. UI thread.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class GroupUsersView;

class GroupMemberViewLink {
 public:
  using Connect = std::function<void(GroupUsersView* view)>;

  // connect makes the window's connections to a view; they end with owner.
  GroupMemberViewLink(QObject* owner, Connect connect);

  // A new group drops the connections to the old group's view.
  void bind(quint64 groupId);
  quint64 groupId() const { return groupId_; }
  // The group's member view, connected; null before bind.
  GroupUsersView* take();

 private:
  QObject* const owner_;
  const Connect connect_;
  quint64 groupId_ = 0;
  QPointer<GroupUsersView> view_;
};
