/*
 * Builds a small frameless question window from a Kind record, which supplies the texts, the
 * modality and the function that sends the request. The caller sets the group's id and name before
 * showing it; confirming passes the id to that function. The two subclasses add only their record,
 * so a change to layout or closing affects both.
 */
#include "fronvel/groups/group_leave_dialogs.h"

#include "fronvel/groups/group_base_widget.h"
#include "fronvel/groups/group_form.h"
#include "fronvel/groups/group_notice_text.h"
#include "paneva/groups_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

using namespace group_notice;

// The body reads kind_ throughout, since kind has been moved from.
GroupLeaveDialog::GroupLeaveDialog(QWidget* parent, Kind kind) : QWidget(parent), kind_(std::move(kind)) {
  setObjectName(QLatin1String(kind_.objectName));
  setWindowTitle(kind_.title);
  resize(324, 160);
  auto* layout = new QHBoxLayout(this);
  layout->setObjectName(QStringLiteral("horizontalLayout"));
  layout->setSpacing(0);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* frame = new GroupBaseWidget(this);
  frame->setObjectName(QStringLiteral("widget"));
  layout->addWidget(frame);
  text_ = placed<QTextEdit>(frame, "textEdit_Info", QRect(75, 50, 240, 72));
  text_->setStyleSheet(QStringLiteral("border :1px"));
  auto* picture = placed<QLabel>(frame, kind_.pictureName, QRect(20, 60, 40, 40));
  picture->setStyleSheet(QStringLiteral("border-image: url(:/chatWindow/Resources/chatWindow/grp_pic_head.png);"));
  picture->setPixmap(QPixmap(QStringLiteral(":/chat/icon_prompt")));
  auto* bar = placed<QWidget>(frame, "widget_2", QRect(0, 125, 324, 35));
  bar->setStyleSheet(QStringLiteral("\nQWidget #widget_2 {\nbackground-color: rgb(232, 237, 240);\n\n}"));
  bar->setAttribute(Qt::WA_StyledBackground);
  auto* confirm = placed<QPushButton>(bar, "btn_confirm", QRect(164, 5, 70, 24));
  auto* cancel = placed<QPushButton>(bar, "btn_cancel", QRect(244, 5, 70, 24));

  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::FramelessWindowHint);
  // Has to be set before the window is shown to take effect.
  setWindowModality(kind_.modality);
  QPalette palette = this->palette();
  // A fully transparent base colour lets the frame show through behind the question.
  palette.setBrush(QPalette::Base, QColor(0, 0, 0, 0));
  text_->setPalette(palette);
  frame->setTitle(kind_.title);
  cancel->setText(QStringLiteral("取消"));
  confirm->setText(QStringLiteral("确定"));
  connect(cancel, &QPushButton::clicked, this, &QWidget::close);
  connect(confirm, &QPushButton::clicked, this, &GroupLeaveDialog::slot_confirm);
}

void GroupLeaveDialog::setGroupName(const QString& name) {
  // Replaces the whole text, so it can be called again. For a group named X the quit dialog begins
  // "您确定要退出群 X 吗？".
  text_->setHtml(run(kTextColour, kind_.questionStart) + QLatin1Char(' ') + valueRun(kNameColour, name) +
                 QLatin1Char(' ') + run(kTextColour, kind_.questionEnd));
}

void GroupLeaveDialog::slot_confirm() {
  // Sends the id last given to setGroupId(), or 0 if there was none.
  kind_.send(groupId_);
  close();
}

// The values follow the order of Kind's fields. The lambda may capture nothing, because send is a
// plain function pointer.
GroupDrop::GroupDrop(QWidget* parent)
    : GroupLeaveDialog(parent, {"GroupDrop", QStringLiteral("解散群"), "label_head", Qt::ApplicationModal,
                                QStringLiteral("%1您确定要解散群%2"),
                                QStringLiteral("%1吗？本次操作不可逆，解散后将删除所有群消息。%2"),
                                [](quint64 groupId) { GroupsView::instance()->dropGroup(groupId); }}) {}

GroupQuit::GroupQuit(QWidget* parent)
    : GroupLeaveDialog(
          parent, {"GroupQuit", QStringLiteral("退出群"), "label", Qt::NonModal, QStringLiteral("%1您确定要退出群%2"),
                   QStringLiteral("%1吗？本次操作不可逆，退出后将不再收到该群消息。%2"),
                   [](quint64 groupId) { GroupsView::instance()->quitGroup(groupId); }}) {}
