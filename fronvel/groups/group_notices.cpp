/*
 * Fills the shared notice shell with four messages. The invitation outcome is given to its dialog
 * directly, while the other three wait for the groups view to supply a group name. Those three
 * connect in their constructors, then a setter stores the group id and, except in awaitGroup(),
 * asks for the information. The answer comes back through the base class's slot, which calls the
 * dialog's setGroupName().
 */
#include "fronvel/groups/group_notices.h"

#include "fronvel/groups/group_base_widget.h"
#include "fronvel/groups/group_notice_text.h"
#include "paneva/groups_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyleOption>
#include <QTextEdit>

using namespace group_notice;

// --- The outcome of an invitation -------------------------------------------------------------

GroupInviteRequest::GroupInviteRequest(QWidget* parent)
    : GroupNoticeDialog(parent, "GroupInviteRequest", QSize(324, 160)) {
  text_ = textBoxBody();
  barButton("pushButton_OK", QStringLiteral("关闭"), 215);
}

void GroupInviteRequest::setInviteResult(bool success) {
  if (success) {
    text_->setHtml(run(kTextColour, QStringLiteral("%1 向好友发送群组邀请成功，请等待好友加入。 %2")));
    return;
  }
  // Each piece goes through run() on its own, so each format needs its own %1 and %2. In the
  // middle piece only the word between them turns red; the space before %1 stays outside the span.
  text_->setHtml(run(kTextColour, QStringLiteral("%1 当前向好友发送群组邀请%2")) +
                 run(kFailureColour, QStringLiteral(" %1失败%2")) +
                 run(kTextColour, QStringLiteral("%1 ，请稍后再进行邀请。 %2")));
}

// --- A group that admits nobody ---------------------------------------------------------------

GroupJoinPrompt::GroupJoinPrompt(QWidget* parent) : GroupNoticeDialog(parent, "GroupJoinPrompt", QSize(368, 160)) {
  auto* area = new QWidget(frame());
  area->setObjectName(QStringLiteral("widget_3"));
  // The area ends at y 30 + 91 = 121, just above the bar, which starts at 160 - 35 = 125.
  area->setGeometry(0, 30, 361, 91);
  auto* icon = new QLabel(area);
  icon->setObjectName(QStringLiteral("label_icon"));
  icon->setGeometry(30, 20, 36, 36);
  icon->setFixedSize(36, 36);
  icon->setPixmap(QPixmap(QStringLiteral(":/chat/icon_prompt")));
  // Made as a name label, so the whole sentence is blue, fixed words included. It stays empty
  // until the group's information arrives.
  info_ = sentenceLabel(area, "label_info", QString(), true);
  info_->setGeometry(80, 20, 271, 61);
  info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  info_->setWordWrap(true);
  barButton("btn_ok", QStringLiteral("确定"), 250);
  followGroupInformation();
}

void GroupJoinPrompt::setGroupId(quint64 groupId) {
  // The id is stored before the request, because the base class drops an answer whose group id
  // differs from the stored one.
  setGroup(groupId);
  GroupsView::instance()->getGroupInfo(groupId);
}

void GroupJoinPrompt::setGroupName(const QString& name) {
  info_->setText(QStringLiteral("群 %1 不允许任何人加入！").arg(name));
}

// --- A manager's refusal ----------------------------------------------------------------------

GroupJoinReject::GroupJoinReject(QWidget* parent) : GroupNoticeDialog(parent, "GroupJoinReject", QSize(420, 225)) {
  QHBoxLayout* row = rowBody(QRect(10, 40, 391, 91));
  QWidget* area = row->parentWidget();
  userName_ = sentenceLabel(area, "label_userName", QStringLiteral("TextLabel"), true);
  groupName_ = sentenceLabel(area, "label_groupName", QStringLiteral("TextLabel"), true);
  row->addWidget(userName_);
  // The sentence is read from the order of these additions: who refused, the fixed words, the
  // group, the closing words. Moving one changes the sentence.
  row->addWidget(sentenceLabel(area, "label_4", QStringLiteral("拒绝您加入群")));
  row->addWidget(groupName_);
  row->addWidget(sentenceLabel(area, "label_6", QStringLiteral("的请求")));
  rowEnd(row, 88);
  sentenceLabel(frame(), "label", QStringLiteral("拒绝理由："))->setGeometry(10, 140, 241, 16);
  reason_ = new QTextEdit(frame());
  reason_->setObjectName(QStringLiteral("textEdit_Info"));
  reason_->setGeometry(10, 161, 401, 31);
  reason_->setStyleSheet(QStringLiteral("border :1px"));
  reason_->setReadOnly(true);
  barButton("btn_ok", QStringLiteral("确定"), 320);
  followGroupInformation();
}

void GroupJoinReject::setRejectInfo(quint64 groupId, const QString& reason) {
  setGroup(groupId);
  // Set as plain text, so tags in the reason are shown and not interpreted. The reason appears at
  // once, without waiting for the group's name.
  reason_->setPlainText(reason);
  GroupsView::instance()->getGroupInfo(groupId);
}

void GroupJoinReject::setGroupName(const QString& name) {
  // The information answer brings only the group's name here, so the one who refused is given by a
  // fixed word.
  userName_->setText(QStringLiteral("管理员"));
  groupName_->setText(name);
}

// --- A group joined ---------------------------------------------------------------------------

GroupJoinSysmsg::GroupJoinSysmsg(QWidget* parent) : GroupNoticeDialog(parent, "GroupJoinSysmsg", QSize(386, 160), 1) {
  QHBoxLayout* row = rowBody(QRect(10, 40, 371, 71));
  QWidget* area = row->parentWidget();
  groupName_ = sentenceLabel(area, "label_groupName", QString(), true);
  row->addWidget(sentenceLabel(area, "label_2", QStringLiteral("您已加入群")));
  row->addWidget(groupName_);
  rowEnd(row, 236);
  barButton("btn_ok", QStringLiteral("关闭"), 270);
  followGroupInformation();
}

void GroupJoinSysmsg::setGroupId(quint64 groupId) {
  setGroup(groupId);
  GroupsView::instance()->getGroupInfo(groupId);
}

// Sends no request, so it must be called before the other request's answer is delivered; an answer
// that came earlier is not kept, and the name would stay empty.
void GroupJoinSysmsg::awaitGroup(quint64 groupId) { setGroup(groupId); }

void GroupJoinSysmsg::setGroupName(const QString& name) { groupName_->setText(name); }

void GroupJoinSysmsg::paintEvent(QPaintEvent* event) {
  QStyleOption option;
  // A QWidget subclass that overrides paintEvent() has to draw its style sheet background itself,
  // which these lines do.
  option.initFrom(this);
  QPainter painter(this);
  style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
  QPainterPath path;
  path.addRoundedRect(QRectF(0, 0, width(), height()), 4, 4);
  // The mask is rebuilt from the current size at each paint. A mask either keeps or cuts a pixel,
  // so its corners are stepped; the antialiased outline drawn next softens them.
  setMask(QRegion(path.toFillPolygon().toPolygon(), Qt::OddEvenFill));
  painter.setRenderHint(QPainter::Antialiasing);
  // The margin of 1 passed to the base constructor keeps the frame off the window's edge, so this
  // outline is not covered.
  painter.drawRoundedRect(QRectF(0, 0, width(), height()), 4, 4);
  QWidget::paintEvent(event);
}
