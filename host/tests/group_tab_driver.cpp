/*
 * Carries out one console line on the live group tab and the windows around it, and answers
 * through the reply callback. Each call of run first looks up the group list through page(), which
 * also brings the tab to the front, whatever the command turns out to be. The menu and
 * double-click commands then turn a group number into a point in the list, while the dialog
 * commands find their window by object name among the visible top-level widgets. Nothing is kept
 * between calls, so every line works on the widgets as they are at that moment.
 */
#include "group_tab_driver.h"

#include "fronvel/groups/group_context_menus.h"
#include "fronvel/groups/group_list_view.h"
#include "fronvel/groups/group_list_widget.h"
#include "fronvel/groups/main_group_widget.h"
#include "page_tabs.h"
#include "paneva/group_join_and_invite_view.h"
#include "paneva/groups_view.h"
#include "reading_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTextEdit>

namespace group_tab_driver {

namespace {

GroupListWidget* page() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* tab = top->findChild<MainGroupWidget*>()) {
      page_tabs::bringToFront(tab);
      return tab->groupList();
    }
  return nullptr;
}

QWidget* shownWindow(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && top->objectName() == name) return top;
  return nullptr;
}

// The model row is taken to be the id's position in groupIds(). An id not listed, 0 included,
// gives a point near the bottom edge: y is 297 in a viewport 300 high.
QPoint rowCentre(GroupListView* list, quint64 groupId) {
  const int row = list->groupIds().indexOf(groupId);
  if (row < 0) return QPoint(5, list->viewport()->height() - 3);  // below the rows
  return list->visualRect(list->model()->index(row, 0)).center();
}

QString tabLine(GroupListWidget* groups) {
  GroupListView* list = groups->listView();
  QStringList rows;
  for (const quint64 id : list->groupIds()) {
    const GroupListViewInfo info = list->groupInfo(id);
    // The name goes in last, so a percent sign in it is not taken for a placeholder.
    rows << QStringLiteral("%1/%2/%3").arg(id).arg(info.ownerId).arg(info.name);
  }
  // isVisible() is false while any ancestor is hidden, so this answer depends on page() having
  // brought the tab forward.
  const bool empty = groups->emptyPage() != nullptr && groups->emptyPage()->isVisible();
  return QStringLiteral("group tab %1 %2")
      .arg(empty ? QStringLiteral("empty") : QStringLiteral("list"), rows.join(QLatin1Char('|')));
}

}  // namespace

bool run(const QString& line, void (*reply)(const QString& line)) {
  const QString command = line.section(QLatin1Char(' '), 0, 0);
  const QString first = line.section(QLatin1Char(' '), 1, 1);
  const QString second = line.section(QLatin1Char(' '), 2, 2);
  GroupListWidget* groups = page();
  if (command == QLatin1String("group-tab")) {
    reply(groups != nullptr ? tabLine(groups) : QStringLiteral("group tab none"));
  } else if (command == QLatin1String("group-menu") && groups != nullptr) {
    GroupListView* list = groups->listView();
    const QStringList captions =
        reading_widgets::rightClick(list, rowCentre(list, first == QLatin1String("-") ? 0 : first.toULongLong()),
                                    line.section(QLatin1Char(' '), 2));
    reply(QStringLiteral("group menu ") + captions.join(QLatin1Char('|')));
  } else if (command == QLatin1String("group-open") && groups != nullptr) {
    GroupListView* list = groups->listView();
    const QPoint at = rowCentre(list, first.toULongLong());
    // Mouse input of an item view arrives at its viewport, so the event goes there in viewport
    // coordinates. sendEvent delivers it before returning.
    QMouseEvent click(QEvent::MouseButtonDblClick, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &click);
  } else if (command == QLatin1String("group-join")) {
    GroupsView::instance()->getGroupJoinAndInviteView()->joinGroup(first.toULongLong());
  } else if (command == QLatin1String("windows")) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && !top->objectName().isEmpty())
        reply(QStringLiteral("window %1 %2").arg(top->objectName(), reading_widgets::shownTexts(top)));
    // Sent even when no window was listed, so a reader knows the listing is complete.
    reply(QStringLiteral("windows end"));
  } else if (command == QLatin1String("window-close")) {
    while (QWidget* window = shownWindow(first)) window->close();
  } else if (command == QLatin1String("dialog-press") || command == QLatin1String("dialog-tick")) {
    QWidget* window = shownWindow(first);
    auto* button = window != nullptr ? window->findChild<QAbstractButton*>(second) : nullptr;
    if (button == nullptr) return false;
    if (!button->isEnabled()) {
      reply(QStringLiteral("not enabled %1 %2").arg(first, second));
    } else {
      // A tick clicks only an unchecked button, so repeating it does not clear a check box.
      // click() runs the connected slots first, so "done" follows their work.
      if (command == QLatin1String("dialog-press") || !button->isChecked()) button->click();
      reply(QStringLiteral("done %1 %2").arg(first, second));
    }
  } else if (command == QLatin1String("dialog-set")) {
    QWidget* window = shownWindow(first);
    const QString text = line.section(QLatin1Char(' '), 3);
    if (window == nullptr) return false;
    if (auto* edit = window->findChild<QLineEdit*>(second)) {
      edit->setText(text);
    } else if (auto* box = window->findChild<QTextEdit*>(second)) {
      // Plain text keeps typed markup such as <b> as literal characters.
      box->setPlainText(text);
    } else {
      return false;
    }
  } else {
    // Also reached by group-menu and group-open when there is no group page.
    return false;
  }
  return true;
}

}  // namespace group_tab_driver
