// The three group dialogs that send the user's decision and close at once, opened by the group
// page: an invitation into a group, accepted or refused with a fixed text (GroupInviteReply);
// an application to join a group whose managers approve members, sent to each of them
// (GroupJoinApply); another user's application to a group the user manages, agreed or refused
// with a reason (GroupJoinReply). Closing without deciding sends nothing. Typed texts stay
// below the byte fields they travel in (64 for an application, 128 for a reason). UI thread.
#pragma once

#include "fronvel/groups/group_notice_dialog.h"

#include <QList>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

class FRONVEL_EXPORT GroupInviteReply : public GroupNoticeDialog {
  Q_OBJECT
 public:
  explicit GroupInviteReply(QWidget* parent = nullptr);

  // Keeps both and asks for the group's information, which completes the question.
  void setInviteInfo(quint64 groupId, quint64 managerId);
  void setInviteText(const QString& groupName, const QString& inviter);
  void setGroupName(const QString& name) override;
  quint64 managerId() const { return managerId_; }

 public slots:
  void on_pushButton_Accept();
  void on_pushButton_Reject();

 private:
  void reply(bool accept, const QString& text);

  QTextEdit* text_;
  quint64 managerId_ = 0;
};

class FRONVEL_EXPORT GroupJoinApply : public GroupNoticeDialog {
  Q_OBJECT
 public:
  explicit GroupJoinApply(QWidget* parent = nullptr);

  // Keeps the id and asks for the group's managers; "加入群" waits for them.
  void setGroupId(quint64 groupId);
  void setGroupName(const QString& name) override;
  QList<quint64> managerIds() const { return managers_; }

 public slots:
  // The managers of the dialog's group, in the answer's order; any other group's are ignored.
  // With none the dialog says it cannot apply.
  void slot_onGetGroupManagers(GetGroupManagersResponse_UI answer);
  // One application per manager with the typed reason, then closes.
  void slot_ok();

 private:
  QLabel* groupName_;
  QLabel* note_;
  QLineEdit* reason_;
  QPushButton* ok_;
  QList<quint64> managers_;
};

class FRONVEL_EXPORT GroupJoinReply : public GroupNoticeDialog {
  Q_OBJECT
 public:
  explicit GroupJoinReply(QWidget* parent = nullptr);

  // Keeps the ids, shows the applicant and his message and asks for the group's information.
  void setVerifyInfo(quint64 groupId, quint64 applicantId, const QString& message);
  void setGroupName(const QString& name) override;
  quint64 applicantId() const { return applicantId_; }

 public slots:
  // "同意" agrees with "ok"; "拒绝" refuses with the typed reason. Then closes.
  void slot_ok();

 private:
  QLabel* applicant_;
  QLabel* groupName_;
  QTextEdit* message_;
  QRadioButton* yes_;
  QLineEdit* rejectReason_;
  quint64 applicantId_ = 0;
};
