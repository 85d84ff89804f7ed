// A restart whose program could not be run once this run had ended (the version folder removed
// or replaced in between, the file busy, no memory, a folder remounted without exec): the user is
// told in a window, with the system's reason, instead of seeing his client vanish. Main thread,
// after the client's application object has gone.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

class PromptWidget;

// The notice, a window of its own that deletes itself when closed.
PromptWidget* showTheFailedRestart(const QString& reason);
// Makes an application object again from the first run's arguments (its display, platform and
// style), shows the notice and returns once the user has closed it. `onApplication` runs once the
// application object is made (a test program's console).
void tellTheRestartFailed(const QList<QByteArray>& arguments, const QString& reason,
                          const std::function<void()>& onApplication);
