/*
 * Builds three dialogs and passes the user's decision to the join view of GroupsView. Each is used
 * in two steps: the constructor lays out and connects the controls, then setInviteInfo, setGroupId
 * or setVerifyInfo stores the ids and asks GroupsView for what is still needed. The group's name
 * is filled in through setGroupName, the managers through slot_onGetGroupManagers. The deciding
 * slots send whatever ids are stored, so these must be set before the user can press a button, and
 * they close the dialog without waiting for a result.
 */
#include "fronvel/groups/group_answer_dialogs.h"

#include "fronvel/groups/group_base_widget.h"
#include "fronvel/groups/group_form.h"
#include "fronvel/groups/group_notice_text.h"
#include "fronvel/groups/group_text_limit.h"
#include "paneva/group_join_and_invite_view.h"
#include "paneva/groups_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

using namespace group_notice;

namespace {

// Looked up for each call, so the dialogs hold no pointer to the view.
GroupJoinAndInviteView* joinView() { return GroupsView::instance()->getGroupJoinAndInviteView(); }

}  // namespace

// --- An invitation ----------------------------------------------------------------------------

GroupInviteReply::GroupInviteReply(QWidget* parent) : GroupNoticeDialog(parent, "GroupInviteReply", QSize(324, 160)) {
  text_ = textBoxBody();
  connect(barButton("pushButton_Accept", QStringLiteral("同意"), 164, false), &QPushButton::clicked, this,
          &GroupInviteReply::on_pushButton_Accept);
  connect(barButton("pushButton_Reject", QStringLiteral("拒绝"), 244, false), &QPushButton::clicked, this,
          &GroupInviteReply::on_pushButton_Reject);
  followGroupInformation();
}

void GroupInviteReply::setInviteInfo(quint64 groupId, quint64 managerId) {
  setGroup(groupId);
  managerId_ = managerId;
  GroupsView::instance()->getGroupInfo(groupId);
}

// Only the group's name is known here, so the inviter appears under the fixed role "群管理员" instead
// of a name.
void GroupInviteReply::setGroupName(const QString& name) { setInviteText(name, QStringLiteral("群管理员")); }

void GroupInviteReply::setInviteText(const QString& groupName, const QString& inviter) {
  text_->setHtml(valueRun(kNameColour, inviter) + run(kTextColour, QStringLiteral("%1 邀请您加入群 %2")) +
                 valueRun(kNameColour, groupName) + run(kTextColour, QStringLiteral("%1 ，您是否接收邀请？%2")));
}

void GroupInviteReply::on_pushButton_Accept() { reply(true, QStringLiteral("很高兴加入该群")); }

void GroupInviteReply::on_pushButton_Reject() { reply(false, QStringLiteral("不好意思，暂不考虑加入该群")); }

// Both buttons end here. The answer is addressed to the manager kept by setInviteInfo; without
// that call managerId_ would still be 0.
void GroupInviteReply::reply(bool accept, const QString& text) {
  joinView()->inviteJoinGroupReply(groupId(), managerId_, accept, text);
  close();
}

// --- An application to join -------------------------------------------------------------------

GroupJoinApply::GroupJoinApply(QWidget* parent) : GroupNoticeDialog(parent, "GroupJoinApply", QSize(375, 200)) {
  QHBoxLayout* row = rowBody(QRect(20, 30, 331, 71));
  row->setObjectName(QStringLiteral("horizontalLayout_3"));
  auto* sentence = new QWidget(row->parentWidget());
  sentence->setObjectName(QStringLiteral("widget_4"));
  auto* words = new QHBoxLayout(sentence);
  words->setObjectName(QStringLiteral("horizontalLayout_2"));
  words->setSpacing(6);
  const QMargins margins = words->contentsMargins();
  // Only the top margin is dropped; the other three keep the values the layout started with.
  words->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
  groupName_ = sentenceLabel(sentence, "label_groupName", QStringLiteral("text"), true);
  words->addWidget(sentenceLabel(sentence, "label_3", QStringLiteral("您将申请加入群")));
  words->addWidget(groupName_);
  rowEnd(words, 130);
  row->addWidget(sentence);
  note_ = sentenceLabel(frame(), "label", QStringLiteral("为了您的账号安全，在执行操作之前需要确认您的身份"));
  note_->setGeometry(30, 110, 311, 16);
  reason_ = placed<QLineEdit>(frame(), "lineEdit_reason", QRect(20, 130, 331, 31));
  // The limit is in UTF-8 bytes, not characters: a common Chinese character takes three of them.
  limitUtf8(reason_, group_limits::kApplication);
  ok_ = barButton("btn_ok", QStringLiteral("加入群"), 200, false);
  ok_->setEnabled(false);  // until the managers are known
  connect(ok_, &QPushButton::clicked, this, &GroupJoinApply::slot_ok);
  barButton("btn_cancel", QStringLiteral("取消"), 280);
  followGroupInformation();
  // Registers the type under the name the slot's signature uses, which Qt needs to carry the value
  // through a queued connection.
  qRegisterMetaType<GetGroupManagersResponse_UI>("GetGroupManagersResponse_UI");
  connect(GroupsView::instance(), &GroupsView::sig_onGetGroupManagers, this, &GroupJoinApply::slot_onGetGroupManagers);
}

void GroupJoinApply::setGroupId(quint64 groupId) {
  // The id is kept before the request goes out, because slot_onGetGroupManagers drops answers that
  // do not match groupId().
  setGroup(groupId);
  GroupsView::instance()->getGroupManagers(groupId);
}

void GroupJoinApply::setGroupName(const QString& name) { groupName_->setText(name); }

void GroupJoinApply::slot_onGetGroupManagers(GetGroupManagersResponse_UI answer) {
  // The test for 0 matters before setGroupId: an answer for group 0 would otherwise match the id
  // that is not set yet.
  if (groupId() == 0 || answer.groupId != groupId()) return;
  // Answers add up, and a manager already listed is skipped, so that slot_ok does not send him two
  // applications. With 5 and 7 known, an answer of 7 and 9 leaves 5, 7, 9.
  for (const quint64 manager : qAsConst(answer.managerIds))
    if (!managers_.contains(manager)) managers_ << manager;
  ok_->setEnabled(!managers_.isEmpty());
  if (managers_.isEmpty()) note_->setText(QStringLiteral("该群暂无管理员，无法申请加入。"));
}

void GroupJoinApply::slot_ok() {
  const QString reason = reason_->text();
  // With no managers this loop would send nothing and the dialog would still close, which is why
  // ok_ stays disabled until one is known.
  for (const quint64 manager : qAsConst(managers_)) joinView()->joinGroupVerify(groupId(), manager, reason);
  close();
}

// --- Another user's application ---------------------------------------------------------------

GroupJoinReply::GroupJoinReply(QWidget* parent) : GroupNoticeDialog(parent, "GroupJoinReply", QSize(389, 337)) {
  QHBoxLayout* row = rowBody(QRect(10, 40, 371, 71));
  QWidget* area = row->parentWidget();
  applicant_ = sentenceLabel(area, "label_applicant", QString(), true);
  groupName_ = sentenceLabel(area, "label_groupName", QString(), true);
  row->addWidget(applicant_);
  row->addWidget(sentenceLabel(area, "label_2", QStringLiteral("申请加入群")));
  row->addWidget(groupName_);
  rowEnd(row, 236);

  auto* messageArea = placed<QWidget>(frame(), "widget_4", QRect(10, 130, 371, 81));
  sentenceLabel(messageArea, "label_4", QStringLiteral("附加消息："))->setGeometry(10, 10, 80, 14);
  message_ = placed<QTextEdit>(messageArea, "textEdit_info", QRect(10, 30, 351, 41));
  message_->setReadOnly(true);
  auto* decision = placed<QWidget>(frame(), "widget_5", QRect(10, 209, 371, 91));
  // Both radio buttons have `decision` as their parent, so Qt keeps them exclusive and slot_ok
  // needs to look at yes_ alone.
  yes_ = placed<QRadioButton>(decision, "radioButton_yes", QRect(10, 10, 89, 16));
  yes_->setText(QStringLiteral("同意"));
  yes_->setChecked(true);
  placed<QRadioButton>(decision, "radioButton_no", QRect(10, 30, 89, 16))->setText(QStringLiteral("拒绝"));
  rejectReason_ = placed<QLineEdit>(decision, "lineEdit_rejectReason", QRect(10, 60, 351, 21));
  limitUtf8(rejectReason_, group_limits::kReason);
  connect(barButton("btn_ok", QStringLiteral("确定"), 210, false), &QPushButton::clicked, this,
          &GroupJoinReply::slot_ok);
  barButton("btn_cancel", QStringLiteral("取消"), 290);
  followGroupInformation();
}

void GroupJoinReply::setVerifyInfo(quint64 groupId, quint64 applicantId, const QString& message) {
  setGroup(groupId);
  applicantId_ = applicantId;
  applicant_->setText(QStringLiteral("用户 %1").arg(applicantId));
  // Set as plain text, so that markup in an applicant's message is shown as typed and not
  // rendered.
  message_->setPlainText(message);
  GroupsView::instance()->getGroupInfo(groupId);
}

void GroupJoinReply::setGroupName(const QString& name) { groupName_->setText(name); }

// The reason field can be filled in under either choice; what was typed there is left out when the
// user agrees.
void GroupJoinReply::slot_ok() {
  if (yes_->isChecked())
    joinView()->joinGroupConfirm(groupId(), applicantId_, true, QStringLiteral("ok"));
  else
    joinView()->joinGroupConfirm(groupId(), applicantId_, false, rejectReason_->text());
  close();
}
