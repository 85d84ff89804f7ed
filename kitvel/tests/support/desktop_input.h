// The user's mouse and keyboard on a desktop test's X display, through xdotool. UI thread: it
// waits for xdotool without running the event loop.
#pragma once

#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace widgettest {

// Runs xdotool with the arguments; false when it failed or had not ended within the deadline (it
// is then killed), so that a step that hangs fails the step rather than the whole test at ctest's
// timeout.
inline bool xdotool(const QStringList& arguments, int deadlineMs = 20000) {
  QProcess tool;
  tool.start(QStringLiteral("xdotool"), arguments);
  if (!tool.waitForFinished(deadlineMs)) {
    tool.kill();
    tool.waitForFinished();
    return false;
  }
  return tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

// A click of the button at a point of the screen, once the pointer stands there.
inline bool clickAt(QPoint global, int button = 1) {
  return xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(global.x()),
                  QString::number(global.y()), QStringLiteral("click"), QString::number(button)});
}

}  // namespace widgettest
