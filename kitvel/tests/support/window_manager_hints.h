// What a window tells the window manager, read back from the X server with xprop as a user
// would: its types, the window it belongs to and its states. Tests on a desktop (X11) only.
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QWidget>

namespace widgettest {

struct WindowManagerHints {
  QStringList types;       // _NET_WM_WINDOW_TYPE
  quint64 transientFor{};  // WM_TRANSIENT_FOR, 0 when absent
  QStringList states;      // _NET_WM_STATE
};

// The value of one property of the window as xprop prints it ("NAME(ATOM) = value" or
// "NAME(WINDOW): value"); empty when absent.
inline QString xprop(const QWidget* window, const char* property) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-id"), QString::number(window->winId()), QString::fromLatin1(property)});
  if (!xprop.waitForFinished(10000)) return QString();
  static const QRegularExpression value(QStringLiteral("^\\S+\\(\\w+\\)(?: = |: )(.*)$"));
  return value.match(QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed()).captured(1);
}

inline WindowManagerHints windowManagerHints(const QWidget* window) {
  WindowManagerHints hints;
  const QRegularExpression comma(QStringLiteral(",\\s*"));
  hints.types = xprop(window, "_NET_WM_WINDOW_TYPE").split(comma, Qt::SkipEmptyParts);
  hints.states = xprop(window, "_NET_WM_STATE").split(comma, Qt::SkipEmptyParts);
  // "window id # 0x1a00006"
  const QString transient = xprop(window, "WM_TRANSIENT_FOR").section(QLatin1Char('#'), 1).trimmed();
  hints.transientFor = transient.toULongLong(nullptr, 0);
  return hints;
}

}  // namespace widgettest
