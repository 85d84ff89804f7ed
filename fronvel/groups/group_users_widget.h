// The member panel of the group chat window: the group's members in the interactive list, and
// what its menu offers carried out: a member's user window, adding him as a friend (the whole
// 64-bit id), his group card (shown in a settings dialog on the card page), appointing or
// dismissing a manager and removing a member. Rows go when the service confirms a removal, when
// another manager removes a member, or when a member leaves; roles follow the member view's role answers, notices and
// later member lists, so the menu offered changes with them. The member view belongs to the groups view: the panel
// takes it when it needs it (GroupMemberViewLink). UI thread.
#pragma once

#include "fronvel/fronvel_export.h"
#include "fronvel/groups/group_member_view_link.h"
#include "paneva/group_ui_records.h"

#include <QSet>
#include <QWidget>

class GroupUserListView;

class FRONVEL_EXPORT GroupUsersWidget : public QWidget {
  Q_OBJECT
 public:
  explicit GroupUsersWidget(QWidget* parent = nullptr);

  // Binds the panel to the group and asks for its members (once per group).
  void setGroupId(quint64 groupId);
  GroupUserListView* list() const { return list_; }

 public slots:
  void slot_onGetGroupUsersInfo(GetGroupUsersInfoResponse_UI answer);
  void slot_viewGroupUserInfo(quint64 userId, quint64 groupId);
  void slot_addGroupUserToFriend(quint64 userId, quint64 groupId);
  void slot_viewGroupUserCard(quint64 userId, quint64 groupId);
  void slot_setGroupManager(quint64 userId, quint64 groupId, quint32 newRole);
  void slot_kickGroupUser(quint64 userId, quint64 groupId);
  void slot_onGetGroupCard(GetGroupCardResponse_UI card);
  void slot_onKickoutGroupUser(KickoutGroupUserResponse_UI kicker);
  void slot_onNotifyQuitGroup(QuitGroupNotify_UI quitUser);
  void slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI removed);

 private:
  void connectView(GroupUsersView* view);

  GroupUserListView* list_;
  GroupMemberViewLink link_;
  // Members whose card this panel asked for: the member view hands every window of the group
  // every card, and only these open a dialog here, once each.
  QSet<quint64> cardsAsked_;
};
