// The view behind a group's member list, member cards and managers. The groups view makes one
// per group on demand (createGroupUsersView) and disposes of it (removeGroupUsersView). It keeps
// the group's members (a CGroupUsers), sends the member requests, and turns the answers and
// notices of its group into signals (all 64 bits of the group id compared).
//
// Answers carry the agent's result: the members change only on 0, and a failed answer is
// still emitted with its result.
//
// UI thread; the agent's answers arrive queued.
#pragma once

#include "dorvant/records/group_records.h"
#include "paneva/group_ui_records.h"
#include "paneva/group_users_cache.h"
#include "paneva/paneva_export.h"

#include <QObject>
#include <QString>

class PANEVA_EXPORT GroupUsersView : public QObject {
  Q_OBJECT
 public:
  GroupUsersView(quint64 groupId, quint64 userId, QObject* parent);
  ~GroupUsersView() override;

  void getGroupUsersInfo();
  void getGroupManagers();
  void getGroupCard(quint64 userId);
  void kickoutGroupUser(quint64 userId);
  // role: 1 manager, 2 member.
  void setGroupManager(quint64 userId, unsigned short role);
  // Only the signed-in user's own card: for anyone else nothing is sent.
  void updateGroupCard(quint64 userId, QString alias, QString phone, QString mail, QString remark);
  // The member's nickname; 0 stands for the signed-in user; empty for a member not known.
  QString getGroupUserNickname(quint64 userId);
  // A copy of the member as known (flags false for one not known).
  CGroupUserInfo getGroupUser(quint64 userId);

 signals:
  void sig_onGetGroupUsersInfo(GetGroupUsersInfoResponse_UI response);
  void sig_onGetGroupCard(GetGroupCardResponse_UI response);
  void sig_onUpdateGroupCard(UpdateGroupCardResponse_UI response);
  void sig_onGetGroupManagers(GetGroupManagersResponse_UI response);
  void sig_onSetGroupManager(SetGroupManagerResponse_UI response);
  void sig_onKickoutGroupUser(KickoutGroupUserResponse_UI response);
  void sig_onNotifyUpdateGroupCard(UpdateGroupCardNotify_UI notify);
  // Not emitted: a member who joined arrives as a one-member sig_onGetGroupUsersInfo.
  void sig_onNotifyJoinGroup(JoinGroupNotify_UI notify);
  void sig_onNotifyQuitGroup(QuitGroupNotify_UI notify);
  // A member (the signed-in user among them) was removed from the group by a manager.
  void sig_onNotifyKickoutGroupUser(KickoutGroupUserNotify_UI notify);
  void sig_onNotifySetGroupManager(SetGroupManagerNotify_UI notify);

 private slots:
  void slot_onGetGroupUsersInfo(GetGroupUsersInfoResponse response);
  void slot_onGetGroupCard(GetGroupCardResponse response);
  void slot_onUpdateGroupCard(UpdateGroupCardResponse response);
  void slot_onGetGroupManagers(GetGroupManagersResponse response);
  void slot_onSetGroupManager(SetGroupManagerResponse response);
  void slot_onKickoutGroupUser(KickoutGroupUserResponse response);
  void slot_onNotifyUpdateGroupCard(UpdateGroupCardNotify notify);
  void slot_onNotifyJoinGroup(JoinGroupNotify notify);
  void slot_onNotifyQuitGroup(QuitGroupNotify notify);
  void slot_onNotifyKickoutGroupUser(KickoutGroupUserNotify notify);
  void slot_onNotifySetGroupManager(SetGroupManagerNotify notify);

 private:
  const quint64 m_groupId;
  const quint64 m_userId;
  CGroupUsers m_users;
};
