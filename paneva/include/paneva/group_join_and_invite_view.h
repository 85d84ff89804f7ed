// The view behind joining groups and inviting to them: asking to join, applying to a group a
// manager must approve, a manager's decision, inviting friends, answering an invitation, and
// subscribing to a group's messages. One per process, made by the groups view
// (GroupsView::getGroupJoinAndInviteView). Answers are emitted with the agent's result; the
// one cache change, a group anyone may join added on the join answer, is made first.
//
// UI thread; the agent's answers arrive queued.
#pragma once

#include "dorvant/records/group_records.h"
#include "paneva/group_ui_records.h"
#include "paneva/paneva_export.h"

#include <QList>
#include <QObject>
#include <QString>

class PANEVA_EXPORT GroupJoinAndInviteView : public QObject {
  Q_OBJECT
 public:
  GroupJoinAndInviteView(quint64 userId, QObject* parent);
  ~GroupJoinAndInviteView() override;

  void joinGroup(quint64 groupId);
  // Applies to one manager of a group that needs approval.
  void joinGroupVerify(quint64 groupId, quint64 managerId, QString reason);
  void joinGroupConfirm(quint64 groupId, quint64 applicantId, bool agree, QString reason);
  void inviteJoinGroup(quint64 groupId, QList<quint64> friendIds);
  void inviteJoinGroupReply(quint64 groupId, quint64 inviterId, bool accept, QString reason);
  // Subscribes the user to the groups' messages.
  void registerGroup(const RegisterInterestedGroups& groups);

 signals:
  void sig_onJoinGroup(JoinGroupResponse_UI response);
  void sig_onJoinGroupVerify(JoinGroupVerifyResponse_UI response);
  void sig_onJoinGroupConfirm(JoinGroupConfirmResponse_UI response);
  void sig_onInviteJoinGroup(InviteJoinGroupResponse_UI response);
  void sig_onInviteJoinGroupReply(InviteJoinGroupReplyResponse_UI response);
  void sig_onNotifyInviteJoinGroup(InviteJoinGroupNotify_UI notify);
  void sig_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyNotify_UI notify);
  void sig_onNotifyJoinGroup(JoinGroupNotify_UI notify);
  void sig_onNotifyJoinGroupAudit(JoinGroupAuditNotify_UI notify);
  void sig_onNotifyJoinGroupVerify(JoinGroupVerifyNotify_UI notify);

 private slots:
  void slot_onJoinGroup(JoinGroupResponse response);
  void slot_onJoinGroupVerify(JoinGroupVerifyResponse response);
  void slot_onJoinGroupConfirm(JoinGroupConfirmResponse response);
  void slot_onInviteJoinGroup(InviteJoinGroupRequestResponse response);
  void slot_onInviteJoinGroupReply(InviteJoinGroupReplyResponse response);
  void slot_onNotifyInviteJoinGroup(InviteJoinGroupNotify notify);
  void slot_onNotifyInviteJoinGroupReply(InviteJoinGroupReplyNotify notify);
  void slot_onNotifyJoinGroup(JoinGroupNotify notify);
  void slot_onNotifyJoinGroupAudit(JoinGroupAuditNotify notify);
  void slot_onNotifyJoinGroupVerify(JoinGroupVerifyNotify notify);

 private:
  const quint64 m_userId;
};
