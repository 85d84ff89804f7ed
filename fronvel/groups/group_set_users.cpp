/*
 * Lays out a bordered white page: a header row over the member list, and under them the button
 * that opens an invite dialog. The group id kept here serves that button; the list has an id of
 * its own, which the user of the page sets through members(). Both have to be set for the same
 * group, and before the first click, since a click reads the id at that moment.
 */
#include "fronvel/groups/group_set_users.h"

#include "fronvel/groups/group_invite_friends.h"
#include "fronvel/groups/group_users_widget_ex.h"
#include "kitvel/vy_push_button_ex.h"
#include "paneva/group_cache.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel* headerLabel(QWidget* parent, const char* objectName, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QLatin1String(objectName));
  label->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);\nfont: 75 9pt \"微软雅黑\";"));
  return label;
}

}  // namespace

// members_ starts without a parent; the frame adopts it further down and from then on deletes it.
GroupSetUsers::GroupSetUsers(QWidget* parent) : QWidget(parent), members_(new GroupUsersWidgetEx()) {
  setObjectName(QStringLiteral("GroupSetUsers"));
  setWindowTitle(QStringLiteral("QGrpSetMember"));
  resize(512, 407);
  QPalette white = palette();
  // Each colour group has its own brushes, so the white is set three times; otherwise the page
  // could change colour when its window loses focus or it is disabled.
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    white.setBrush(group, QPalette::Base, Qt::white);
    white.setBrush(group, QPalette::Window, Qt::white);
  }
  setPalette(white);

  auto* top = new QVBoxLayout(this);
  top->setObjectName(QStringLiteral("verticalLayout_2"));
  top->setSpacing(6);
  // The sides become 25 pixels while top and bottom keep the margins the style gave the layout.
  top->setContentsMargins(25, top->contentsMargins().top(), 25, top->contentsMargins().bottom());
  auto* frame = new QWidget(this);
  frame->setObjectName(QStringLiteral("widget_bg"));
  // The selector names this one widget, so the labels and the list inside do not get a border too.
  frame->setStyleSheet(QStringLiteral("QWidget#widget_bg\n{\n\tborder:1px solid rgb(188,203,210);\n}"));
  frame->setAttribute(Qt::WA_StyledBackground);
  auto* column = new QVBoxLayout(frame);
  column->setObjectName(QStringLiteral("verticalLayout"));
  column->setSpacing(0);
  // One pixel on each side keeps the children off the frame's border line.
  column->setContentsMargins(1, 1, 1, 1);
  auto* header = new QWidget(frame);
  header->setObjectName(QStringLiteral("widget"));
  header->setFixedHeight(35);
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setSpacing(0);
  headerRow->setContentsMargins(1, 1, 1, 1);
  QLabel* level = headerLabel(header, "label", QStringLiteral("级别"));
  level->setAlignment(Qt::AlignCenter);
  headerRow->addWidget(level, 1);
  headerRow->addWidget(headerLabel(header, "label_2", QStringLiteral("昵称")), 5);
  column->addWidget(header);
  members_->setParent(frame);
  members_->setObjectName(QStringLiteral("widget_userContent"));
  members_->setMinimumHeight(250);
  column->addWidget(members_);
  top->addWidget(frame);

  auto* buttons = new QWidget(this);
  buttons->setObjectName(QStringLiteral("widget_3"));
  auto* buttonRow = new QHBoxLayout(buttons);
  buttonRow->setSpacing(0);
  buttonRow->setContentsMargins(0, 0, 0, 0);
  auto* invite = new VyPushButtonEx(buttons);
  invite->setObjectName(QStringLiteral("btn_invite"));
  invite->setText(QStringLiteral("邀请好友"));
  invite->setFont(QFont(QStringLiteral("微软雅黑")));
  invite->setIcon(QIcon(QStringLiteral(":/panel/skin/panel/icon_Invite.png")));
  invite->setFlat(true);
  invite->setNorPic(QStringLiteral(":/groups/btn_invite.png"));
  invite->setEntPic(QStringLiteral(":/groups/btn_invite_hover.png"));
  invite->setPrePic(QStringLiteral(":/groups/btn_invite_pressed.png"));
  buttonRow->addWidget(invite);
  buttonRow->addSpacerItem(new QSpacerItem(383, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  top->addWidget(buttons);
  top->addSpacerItem(new QSpacerItem(20, 64, QSizePolicy::Minimum, QSizePolicy::Expanding));
  connect(invite, &QPushButton::clicked, this, &GroupSetUsers::slot_showInviteWidget);
}

// The invitation text names the number members search the group by; the id until it is known.
void GroupSetUsers::slot_showInviteWidget() {
  const quint64 number = CGroups::instance()->getGroupInfo(groupId_).getGroupNumber();
  auto* invite = new GroupInviteFriends();
  // With id 70 and a number of 5001 the dialog gets (70, 5001); with a number of 0 it gets (70,
  // 70).
  invite->setGroupId(groupId_, number != 0 ? number : groupId_);
  invite->show();
}
