/*
 * Reads and drives the room window's right-hand column, one console line at a time. Lists, tabs
 * and panes are found by object name and answered as JSON arrays; sending and the member menu go
 * through the visible column's own input and actions, so the room's usual code does the work. A
 * missing widget yields an empty array or no action, and the command still counts as handled.
 */
#include "room_column_commands.h"

#include "kitvel/rich_text_edit_ex.h"
#include "member_actions.h"
#include "room_chat_input.h"
#include "room_chat_pane.h"
#include "room_side_column.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Searches the descendants of the top-level widgets in turn and takes the first match, hidden or
// not.
template <typename W>
W* findShown(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = top->findChild<W*>(name)) return found;
  return nullptr;
}

// Unlike findShown, this wants the column's window visible, so a hidden room window is passed
// over.
RoomSideColumn* column() {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = top->findChild<RoomSideColumn*>(); found != nullptr && top->isVisible()) return found;
  return nullptr;
}

// Compact output has no line breaks, and those inside a text are escaped, so a reply stays on one
// line.
QString json(const QStringList& texts) {
  return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

// The action of that caption in the menu or its submenus, or null.
QAction* entryOf(QMenu& menu, const QString& caption) {
  // A submenu is searched before its own caption is compared, so an entry inside wins over a
  // submenu of the same name.
  for (QAction* action : menu.actions()) {
    if (action->menu() != nullptr)
      if (QAction* inside = entryOf(*action->menu(), caption)) return inside;
    if (action->text() == caption) return action;
  }
  return nullptr;
}

// A submenu's caption comes first, then its entries, all in one flat list; separators are left
// out.
QStringList captionsOf(QMenu& menu) {
  QStringList captions;
  for (QAction* action : menu.actions()) {
    if (action->isSeparator()) continue;
    captions << action->text();
    if (action->menu() != nullptr) captions << captionsOf(*action->menu());
  }
  return captions;
}

// Types the text into the room's input and presses "发送", to the room or to the partner.
void send(const QString& text, bool whisper) {
  RoomSideColumn* side = column();
  if (side == nullptr) return;
  // Set on every send, so a "say" after a "whisper" goes to the room again.
  side->input()->setPrivate(whisper);
  side->input()->editor()->setPlainText(text);
  if (auto* button = side->input()->findChild<QAbstractButton*>(QStringLiteral("btn_roomSend"))) button->click();
}

// Presses "发红包"; once its dialog runs, fills it in and presses "塞钱进红包". The dialog's own
// event loop would otherwise hold the console until a person answered it.
void sendRedPacket(double money, int shares, const QString& wish) {
  auto* button = findShown<QAbstractButton>(QStringLiteral("btn_redPacket"));
  if (button == nullptr) return;
  // Queued before the click below, which may not return until the dialog closes; the dialog's
  // event loop then runs it. The values are captured by copy, so they hold whenever it fires.
  QTimer::singleShot(0, [=] {
    QWidget* dialog = QApplication::activeModalWidget();
    // If the click brought up no dialog, or a different one, nothing is filled in.
    if (dialog == nullptr || dialog->objectName() != QLatin1String("redPacketDialog")) return;
    dialog->findChild<QDoubleSpinBox*>(QStringLiteral("spn_redPacketMoney"))->setValue(money);
    dialog->findChild<QSpinBox*>(QStringLiteral("spn_redPacketShares"))->setValue(shares);
    dialog->findChild<QLineEdit*>(QStringLiteral("edt_redPacketWish"))->setText(wish);
    dialog->findChild<QAbstractButton*>(QStringLiteral("btn_sendRedPacket"))->click();
  });
  button->click();
}

}  // namespace

bool runRoomColumnCommand(const QString& line, const std::function<void(const QString&)>& reply) {
  const QString command = line.section(QLatin1Char(' '), 0, 0);
  const QString name = line.section(QLatin1Char(' '), 1, 1);
  if (command == QLatin1String("list")) {
    QStringList rows;
    if (auto* list = findShown<QListView>(name))
      for (int row = 0; row < list->model()->rowCount(); ++row) rows << list->model()->index(row, 0).data().toString();
    // Both strings go in with one arg call, so a "%2" in the name or a row is left as it is.
    reply(QStringLiteral("list %1 %2").arg(name, json(rows)));
  } else if (command == QLatin1String("tabs")) {
    QStringList titles;
    if (auto* tabs = findShown<QTabWidget>(QStringLiteral("roomListTabs")))
      for (int i = 0; i < tabs->count(); ++i) titles << tabs->tabText(i);
    reply(QStringLiteral("tabs ") + json(titles));
  } else if (command == QLatin1String("pane")) {
    const auto* pane = findShown<RoomChatPane>(name);
    // A pane that isn't found reads the same as an empty one: "[]".
    reply(QStringLiteral("pane %1 %2").arg(name, json(pane ? pane->lines() : QStringList())));
  } else if (command == QLatin1String("say") || command == QLatin1String("whisper")) {
    send(line.section(QLatin1Char(' '), 1), command == QLatin1String("whisper"));
  } else if (command == QLatin1String("redpacket")) {
    // "redpacket 5.5 3 good luck" gives money 5.5, 3 shares and the wish "good luck", spaces kept.
    sendRedPacket(name.toDouble(), line.section(QLatin1Char(' '), 2, 2).toInt(), line.section(QLatin1Char(' '), 3));
  } else if (command == QLatin1String("member")) {
    const quint64 user = name.toULongLong();
    const QString entry = line.section(QLatin1Char(' '), 2);
    RoomSideColumn* side = column();
    if (side == nullptr) return true;
    // The menu is filled but never popped up, so no event loop starts. It lives until this branch
    // ends, so the entry has to be triggered here.
    QMenu menu;
    side->actions()->fill(menu, user);
    if (entry.isEmpty()) {
      // With no entry named, the captions are printed; a named entry is triggered without a reply,
      // and one not in the menu is passed over silently.
      reply(QStringLiteral("member %1 %2").arg(user).arg(json(captionsOf(menu))));
    } else if (QAction* action = entryOf(menu, entry)) {
      action->trigger();
    }
  } else {
    return false;
  }
  return true;
}
