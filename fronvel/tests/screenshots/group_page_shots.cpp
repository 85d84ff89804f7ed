// The group tab as a user sees it: three groups (the pointer resting on one, one of them his
// own) and the right-click menu of empty space, of his group and of another's; the page while he
// belongs to no group; the notices and answers about invitations and joining; the dissolve and
// quit questions.
#include "dorvant/vy_client.h"
#include "fronvel/groups/group_answer_dialogs.h"
#include "fronvel/groups/group_context_menus.h"
#include "fronvel/groups/group_leave_dialogs.h"
#include "fronvel/groups/group_list_view.h"
#include "fronvel/groups/group_list_widget.h"
#include "fronvel/groups/group_notices.h"
#include "fronvel/groups/main_group_widget.h"
#include "paneva/groups_view.h"
#include "screenshot_main.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>

#include <functional>

namespace {

constexpr quint64 kBob = 10002;

// A round avatar of one colour with the group's first character.
QPixmap avatar(const QColor& colour, const QString& letter) {
  QPixmap picture(100, 100);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(colour);
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(0, 0, 100, 100);
  painter.setPen(Qt::white);
  QFont font;
  font.setPixelSize(48);
  painter.setFont(font);
  painter.drawText(QRect(0, 0, 100, 100), Qt::AlignCenter, letter);
  return picture;
}

// The tab with four groups; the signed-in user (not signed in here: id 0) owns the second.
MainGroupWidget* tabWithGroups() {
  VyClient::instance()->initConnect();
  const quint64 me = GroupsView::instance()->getCurrentUserId();
  auto* tab = new MainGroupWidget();
  tab->resize(284, 400);
  tab->move(80, 60);
  GroupListView* list = tab->groupList()->listView();
  list->addGroup(70001, {70001, QStringLiteral("Alice's friends"), QStringLiteral("周末一起去爬山吧"),
                         avatar(QColor(58, 142, 230), QStringLiteral("A")), kBob, QString()});
  list->addGroup(70005, {70005, QStringLiteral("Bob 的乐队"), QStringLiteral("排练时间：每周三晚上八点"),
                         avatar(QColor(232, 163, 23), QStringLiteral("B")), me, QString()});
  list->addGroup(70002, {70002, QStringLiteral("城南羽毛球俱乐部（新手也欢迎，周六下午两点体育馆三号场）"),
                         QStringLiteral("入群请改名片：姓名+水平"), avatar(QColor(76, 175, 80), QStringLiteral("羽")),
                         kBob, QString()});
  // Its picture not at hand: the client's group picture stands in.
  list->addGroup(70003, {70003, QStringLiteral("读书会"), QStringLiteral("每月一本"), QPixmap(), kBob, QString()});
  tab->show();
  QApplication::processEvents();
  return tab;
}

// The pointer rests on the row.
void hover(GroupListView* list, int row) {
  const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
  list->viewport()->setAttribute(Qt::WA_UnderMouse);
  QCursor::setPos(list->viewport()->mapToGlobal(at));
  QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &move);
}

// The tab with the menu of a right click on the row (-1: below the rows) open.
QWidget* tabWithMenu(int row) {
  MainGroupWidget* tab = tabWithGroups();
  GroupListView* list = tab->groupList()->listView();
  const QModelIndex index = list->model()->index(row, 0);
  const QPoint at = row >= 0 ? list->visualRect(index).center() : QPoint(60, 230);
  if (row >= 0) hover(list, row);
  list->fillGroupMenu(index);
  list->groupMenu()->popup(list->viewport()->mapToGlobal(at));
  return tab;
}

template <typename Dialog>
Dialog* placed(Dialog* dialog) {
  dialog->move(80, 60);
  return dialog;
}

const QString kGroup = QStringLiteral("周末羽毛球俱乐部");

}  // namespace

VY_SCREENSHOT(group_tab) {
  MainGroupWidget* tab = tabWithGroups();
  hover(tab->groupList()->listView(), 0);
  return tab;
}

VY_SCREENSHOT(group_tab_menu_empty_space) { return tabWithMenu(-1); }

VY_SCREENSHOT(group_tab_menu_own_group) { return tabWithMenu(1); }

VY_SCREENSHOT(group_tab_menu_other_group) { return tabWithMenu(0); }

VY_SCREENSHOT(group_tab_empty) {
  VyClient::instance()->initConnect();
  auto* tab = new MainGroupWidget();
  tab->resize(284, 400);
  tab->move(80, 60);
  tab->init();
  return tab;
}

VY_SCREENSHOT(group_invite_request_failed) {
  auto* dialog = placed(new GroupInviteRequest());
  dialog->setInviteResult(false);
  return dialog;
}

VY_SCREENSHOT(group_invite_reply) {
  auto* dialog = placed(new GroupInviteReply());
  dialog->setInviteText(kGroup, QStringLiteral("群管理员"));
  return dialog;
}

VY_SCREENSHOT(group_join_apply) {
  auto* dialog = placed(new GroupJoinApply());
  dialog->setGroupId(70003);
  dialog->setGroupName(kGroup);
  dialog->slot_onGetGroupManagers({70003, 0, {10001, 10003}});
  dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_reason"))->setText(QStringLiteral("我是小鹿，球友介绍来的"));
  return dialog;
}

VY_SCREENSHOT(group_join_prompt) {
  auto* dialog = placed(new GroupJoinPrompt());
  dialog->setGroupName(QStringLiteral("Alice's closed circle"));
  return dialog;
}

VY_SCREENSHOT(group_join_reject) {
  auto* dialog = placed(new GroupJoinReject());
  dialog->setRejectInfo(70003, QStringLiteral("本群只收同校同学，抱歉。"));
  dialog->setGroupName(kGroup);
  return dialog;
}

VY_SCREENSHOT(group_join_sysmsg) {
  auto* dialog = placed(new GroupJoinSysmsg());
  dialog->setGroupName(kGroup);
  return dialog;
}

VY_SCREENSHOT(group_join_reply) {
  auto* dialog = placed(new GroupJoinReply());
  dialog->setVerifyInfo(70003, 10003, QStringLiteral("你好，我是 Carol，想和大家一起打球。"));
  dialog->setGroupName(kGroup);
  dialog->findChild<QRadioButton*>(QStringLiteral("radioButton_no"))->setChecked(true);
  dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit_rejectReason"))->setText(QStringLiteral("本群只收同校同学"));
  return dialog;
}

VY_SCREENSHOT(group_drop) {
  auto* dialog = placed(new GroupDrop());
  dialog->setGroupId(70005);
  dialog->setGroupName(QStringLiteral("Bob 的乐队"));
  return dialog;
}

VY_SCREENSHOT(group_quit) {
  auto* dialog = placed(new GroupQuit());
  dialog->setGroupId(70001);
  dialog->setGroupName(QStringLiteral("Alice's friends"));
  return dialog;
}
