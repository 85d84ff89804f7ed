/*
 * Turns one console line into an action on the live widgets, or into one reply line read from
 * them. The first word picks the command. Widgets are found afresh on every call by walking the
 * application's top-level widgets, so no pointer outlives a command. False goes back for an
 * unknown command, and also when "enter" names a line edit that isn't there.
 */
#include "panel_commands.h"

#include "fronvel/panel/expire_remind.h"
#include "fronvel/panel/vy_live_notify.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {

template <typename W>
W* findIn(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* found = top->findChild<W*>(name)) return found;
  return nullptr;
}

QString json(const QStringList& texts) {
  return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

// sendEvent delivers directly, so the edit has handled both press and release by the time this
// returns.
void pressReturn(QWidget* to) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent key(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(to, &key);
  }
}

QStringList reminders() {
  QStringList shown;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* reminder = qobject_cast<SysWarnWgt*>(top);
    if (reminder == nullptr || !reminder->isVisible()) continue;
    auto* pay = reminder->findChild<QPushButton*>(QStringLiteral("m_funcBtn"));
    auto* text = reminder->findChild<QTextEdit*>(QStringLiteral("Content_EDT"));
    // The text goes in last: a "%1" inside it is then not taken for a place marker.
    shown << QStringLiteral("%1 %2").arg(pay != nullptr && pay->isVisible() ? 1 : 0).arg(text->toPlainText());
  }
  return shown;
}

QStringList liveNotices() {
  QStringList shown;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* popup = qobject_cast<LiveNotifyPopup*>(top);
    if (popup == nullptr || !popup->isVisible()) continue;
    const LiveNotifyPopup::LIVENOTIFY_INFO info = popup->notifyInfo();
    QString line;
    // The later name wins: with both labels present the line is notifyContentLabel's text, and
    // with neither it stays empty.
    for (const char* name : {"lbl_name", "notifyContentLabel"})
      if (auto* label = popup->findChild<QLabel*>(QLatin1String(name))) line = label->text();
    shown << QStringLiteral("%1 %2 %3").arg(info.anchorId).arg(info.channelId).arg(line);
  }
  return shown;
}

}  // namespace

bool runPanelCommand(const QString& line, const std::function<void(const QString&)>& reply) {
  const QString command = line.section(QLatin1Char(' '), 0, 0);
  if (command == QLatin1String("enter")) {
    auto* edit = findIn<QLineEdit>(line.section(QLatin1Char(' '), 1, 1));
    if (edit == nullptr) return false;
    // Section 2 to the end keeps the spaces: "enter box a b" types "a b".
    edit->setText(line.section(QLatin1Char(' '), 2));
    pressReturn(edit);
  } else if (command == QLatin1String("reminders")) {
    reply(QStringLiteral("reminders ") + json(reminders()));
  } else if (command == QLatin1String("live-notices")) {
    reply(QStringLiteral("live-notices ") + json(liveNotices()));
  } else {
    return false;
  }
  return true;
}
