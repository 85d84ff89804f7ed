/*
 * Builds the shell, buttons and bodies that the group notices are put together from. The
 * constructor lays the frame over the window and puts the bottom bar inside it; a subclass then
 * picks a body helper and adds its buttons. A dialog that shows a group's name also calls
 * followGroupInformation(), after which slot_onGetGroupInfo() filters the answers by group id and
 * hands the name to the virtual setGroupName().
 */
#include "fronvel/groups/group_notice_dialog.h"

#include "fronvel/groups/group_base_widget.h"
#include "paneva/groups_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace {

constexpr int kBarHeight = 35;

}  // namespace

GroupNoticeDialog::GroupNoticeDialog(QWidget* parent, const char* objectName, QSize size, int frameMargin)
    : QWidget(parent) {
  setObjectName(QLatin1String(objectName));
  setWindowTitle(QStringLiteral("群组邀请"));
  resize(size);
  setWindowFlags(Qt::FramelessWindowHint);
  // close() ends in deletion, so a dialog must be created with new and not be used after it
  // closes.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* layout = new QHBoxLayout(this);
  layout->setObjectName(QStringLiteral("horizontalLayout"));
  layout->setSpacing(0);
  layout->setContentsMargins(frameMargin, frameMargin, frameMargin, frameMargin);
  frame_ = new GroupBaseWidget(this);
  frame_->setObjectName(QStringLiteral("widget"));
  layout->addWidget(frame_);

  auto* bar = new QWidget(frame_);
  bar->setObjectName(QStringLiteral("widget_2"));
  // Placed by arithmetic, not by a layout: a dialog 160 high gets its bar at y 125. A later resize
  // would not move it.
  bar->setGeometry(0, size.height() - kBarHeight, size.width(), kBarHeight);
  bar->setStyleSheet(QStringLiteral("#widget_2{background-color:rgb(232, 237, 240);}"));
  bar->setAttribute(Qt::WA_StyledBackground);
}

void GroupNoticeDialog::followGroupInformation() {
  // A queued connection can carry the answer only if its type is registered at run time.
  qRegisterMetaType<GetGroupInfoResponse_UI>("GetGroupInfoResponse_UI");
  connect(GroupsView::instance(), &GroupsView::sig_onGetGroupInfo, this, &GroupNoticeDialog::slot_onGetGroupInfo);
}

void GroupNoticeDialog::slot_onGetGroupInfo(GetGroupInfoResponse_UI info) {
  // The test for 0 keeps a dialog without a group from matching an answer whose group id is 0.
  if (groupId_ != 0 && info.groupId == groupId_) setGroupName(info.name);
}

// Empty rather than pure virtual, so a dialog that shows no group name need not override it.
void GroupNoticeDialog::setGroupName(const QString&) {}

QPushButton* GroupNoticeDialog::barButton(const char* objectName, const QString& text, int x, bool closes) {
  // The bar is found by its object name, so this string must match the constructor's; with no
  // match the button would have no parent and would not appear in the dialog.
  auto* button = new QPushButton(text, frame_->findChild<QWidget*>(QStringLiteral("widget_2")));
  button->setObjectName(QLatin1String(objectName));
  button->setGeometry(x, 5, 70, 24);
  if (closes) connect(button, &QPushButton::clicked, this, &QWidget::close);
  return button;
}

QTextEdit* GroupNoticeDialog::textBoxBody() {
  auto* head = new QLabel(frame_);
  head->setObjectName(QStringLiteral("label_head"));
  head->setGeometry(30, 50, 36, 36);
  head->setPixmap(QPixmap(QStringLiteral(":/chat/icon_prompt")));
  auto* text = new QTextEdit(frame_);
  text->setObjectName(QStringLiteral("textEdit_Info"));
  text->setGeometry(75, 50, 240, 72);
  text->setStyleSheet(QStringLiteral("border :1px"));
  text->setReadOnly(true);
  QPalette palette = text->palette();
  // Alpha 0 makes the base fully transparent; the red part never shows.
  palette.setColor(QPalette::Base, QColor(255, 0, 0, 0));
  text->setPalette(palette);
  frame_->setTitle(QStringLiteral("群组邀请"));
  return text;
}

// The returned layout's parentWidget() is the row's own widget, which callers use as the parent of
// their labels.
QHBoxLayout* GroupNoticeDialog::rowBody(QRect geometry) {
  auto* row = new QWidget(frame_);
  row->setObjectName(QStringLiteral("widget_3"));
  row->setGeometry(geometry);
  auto* layout = new QHBoxLayout(row);
  layout->setSpacing(6);
  layout->setContentsMargins(11, 11, 11, 11);
  auto* icon = new QLabel(row);
  icon->setObjectName(QStringLiteral("label_icon"));
  icon->setFixedSize(36, 36);
  icon->setPixmap(QPixmap(QStringLiteral(":/chat/icon_prompt")));
  layout->addWidget(icon);
  return layout;
}

void GroupNoticeDialog::rowEnd(QHBoxLayout* row, int spacerWidth) {
  // The expanding spacer takes the spare width and packs the labels to the left, so it has to be
  // added after the last label.
  row->addSpacerItem(new QSpacerItem(spacerWidth, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}

QLabel* GroupNoticeDialog::sentenceLabel(QWidget* parent, const char* objectName, const QString& text, bool name) {
  auto* label = new QLabel(parent);
  label->setObjectName(QLatin1String(objectName));
  // QLabel guesses the format by default and would render a name holding tags as rich text. The
  // format stays set for later setText() calls.
  label->setTextFormat(Qt::PlainText);
  label->setText(text);
  if (name) label->setStyleSheet(QStringLiteral("color:#3daef2;"));
  return label;
}
