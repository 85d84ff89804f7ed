// The four group notices that only inform, opened by the group page: the outcome of the user's
// own invitation (GroupInviteRequest), a group that admits nobody (GroupJoinPrompt), a manager's
// refusal with its reason (GroupJoinReject) and a group joined (GroupJoinSysmsg). Each closes on
// its button or the frame's close button and sends nothing. UI thread.
#pragma once

#include "fronvel/groups/group_notice_dialog.h"

class QLabel;
class QTextEdit;

class FRONVEL_EXPORT GroupInviteRequest : public GroupNoticeDialog {
  Q_OBJECT
 public:
  explicit GroupInviteRequest(QWidget* parent = nullptr);

  // The success text in one run, or the failure text in three whose middle word is red.
  void setInviteResult(bool success);

 private:
  QTextEdit* text_;
};

class FRONVEL_EXPORT GroupJoinPrompt : public GroupNoticeDialog {
  Q_OBJECT
 public:
  explicit GroupJoinPrompt(QWidget* parent = nullptr);

  // Asks for the group's information, whose name completes the sentence.
  void setGroupId(quint64 groupId);
  void setGroupName(const QString& name) override;

 private:
  QLabel* info_;
};

class FRONVEL_EXPORT GroupJoinReject : public GroupNoticeDialog {
  Q_OBJECT
 public:
  explicit GroupJoinReject(QWidget* parent = nullptr);

  // Shows the reason and asks for the group's information.
  void setRejectInfo(quint64 groupId, const QString& reason);
  void setGroupName(const QString& name) override;

 private:
  QLabel* userName_;
  QLabel* groupName_;
  QTextEdit* reason_;
};

class FRONVEL_EXPORT GroupJoinSysmsg : public GroupNoticeDialog {
  Q_OBJECT
 public:
  explicit GroupJoinSysmsg(QWidget* parent = nullptr);

  // Asks for the group's information.
  void setGroupId(quint64 groupId);
  // The group whose information someone else asked for: its answer names the group.
  void awaitGroup(quint64 groupId);
  void setGroupName(const QString& name) override;

 protected:
  // Rounded corners: the window's mask and a thin outline.
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* groupName_;
};
