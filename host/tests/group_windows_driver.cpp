/*
 * Opens the group dialogs and works the invite dialog, the picture picker and the member panel
 * from single console lines. run reads the second word as a number up front, and invite-choose and
 * picker-file read the words they need as text again. Member commands go through memberList(),
 * which gets the panel from the group's chat window, while invite-choose needs an invite dialog
 * that is already visible. Dialogs are shown without waiting for them to close, so later lines can
 * work them.
 */
#include "group_windows_driver.h"

#include "fronvel/chat/group_chat_main.h"
#include "fronvel/chat/group_chat_main_mgr.h"
#include "fronvel/groups/group_create.h"
#include "fronvel/groups/group_invite_friends.h"
#include "fronvel/groups/group_search_invitee.h"
#include "fronvel/groups/group_setting_main.h"
#include "fronvel/groups/group_user_list_view.h"
#include "fronvel/groups/group_users_widget.h"
#include "glimra/change_head_icon.h"
#include "reading_widgets.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace group_windows_driver {

namespace {

// Null when the window or its panel is missing, which run turns into false.
GroupUserListView* memberList(quint64 groupId) {
  GroupChatMain* window = GroupChatMainMgr::instance()->open(groupId, false);
  auto* panel = window != nullptr ? window->findChild<GroupUsersWidget*>() : nullptr;
  return panel != nullptr ? panel->list() : nullptr;
}

GroupInviteFriends* shownInvite() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* invite = qobject_cast<GroupInviteFriends*>(top))
      if (invite->isVisible()) return invite;
  return nullptr;
}

QString membersLine(quint64 groupId, GroupUserListView* list) {
  QStringList rows;
  for (const quint64 id : list->userIds()) {
    // The ids come from the list itself, so item() is asked only about members it has just named.
    const GroupUserListViewInfo info = *list->item(id);
    rows << QStringLiteral("%1/%2/%3").arg(id).arg(info.role).arg(info.nickName);
  }
  return QStringLiteral("members %1 %2").arg(groupId).arg(rows.join(QLatin1Char('|')));
}

}  // namespace

bool run(const QString& line, void (*reply)(const QString& line)) {
  const QString command = line.section(QLatin1Char(' '), 0, 0);
  const quint64 first = line.section(QLatin1Char(' '), 1, 1).toULongLong();
  const QString second = line.section(QLatin1Char(' '), 2, 2);
  if (command == QLatin1String("group-settings")) {
    auto* settings = new GroupSettingMain(first);
    settings->setCurrentPage(second.toInt());
    settings->show();
  } else if (command == QLatin1String("group-create")) {
    (new GroupCreate())->show();
  } else if (command == QLatin1String("group-invite")) {
    GroupChatMain* window = GroupChatMainMgr::instance()->open(first, false);
    // Clicking the window's own button takes the same path as a user. click() works on a hidden
    // window too, as long as the button is enabled.
    window->findChild<QPushButton*>(QStringLiteral("btn_groupInvite"))->click();
  } else if (command == QLatin1String("invite-choose")) {
    GroupInviteFriends* invite = shownInvite();
    if (invite == nullptr) return false;
    invite->findChild<QLineEdit*>(QStringLiteral("lineEdit_search"))->setText(line.section(QLatin1Char(' '), 1, 1));
    GroupSearchInviteeView* listed = invite->searchPopup()->list();
    // The popup is read right after setText(), with no wait. If it is hidden or has no rows,
    // nothing is pressed and the reply lists just the earlier choices.
    if (invite->searchPopup()->isVisible() && listed->model()->rowCount() > 0) {
      const QPoint at = listed->visualRect(listed->model()->index(0, 0)).center();
      QMouseEvent press(QEvent::MouseButtonPress, at, listed->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(listed->viewport(), &press);
    }
    // QLineEdit emits no textChanged for an unchanged text, so emptying the box lets a repeated
    // "invite-choose 10002" search again.
    invite->findChild<QLineEdit*>(QStringLiteral("lineEdit_search"))->clear();
    QStringList ids;
    for (const quint64 id : invite->selectedIds()) ids << QString::number(id);
    reply(QStringLiteral("invite chosen ") + ids.join(QLatin1Char(' ')));
  } else if (command == QLatin1String("picker-file")) {
    const QString path = line.section(QLatin1Char(' '), 2);
    // The asker must be in place before chooseFile() runs. It holds its own copy of the path, so
    // it does not depend on this call's variables.
    ChangeHeadIcon::setFileAsker([path](QWidget*) { return path; });
    ChangeHeadIcon::groupIconInstance(first)->chooseFile();
  } else if (command == QLatin1String("members")) {
    GroupUserListView* list = memberList(first);
    if (list == nullptr) return false;
    reply(membersLine(first, list));
  } else if (command == QLatin1String("member-menu")) {
    GroupUserListView* list = memberList(first);
    if (list == nullptr) return false;
    // memberList() may have opened the window hidden, so it is shown before the row is located and
    // clicked.
    list->window()->show();
    const int row = list->userIds().indexOf(second.toULongLong());
    // An unknown member ends the command here without a click, though the window is already shown.
    if (row < 0) return false;
    const QStringList captions = reading_widgets::rightClick(
        list, list->visualRect(list->model()->index(row, 0)).center(), line.section(QLatin1Char(' '), 3));
    reply(QStringLiteral("member menu ") + captions.join(QLatin1Char('|')));
  } else {
    return false;
  }
  return true;
}

}  // namespace group_windows_driver
