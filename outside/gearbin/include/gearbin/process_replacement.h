// Runs a program in place of this one, in the same process: its id, its parent, its session and
// its standard input, output and error stay, so whatever started the client (scripts/run, a
// desktop session) and waits for it keeps waiting through the client's own restart. Main thread,
// once the program's threads have ended (the application object gone): the exec ends every other
// thread where it stands.
#pragma once

#include <QString>
#include <QStringList>

// Writes out buffered standard output and every other C stream, marks every descriptor above
// standard error to close at the exec (nothing of this run, no socket of the service or of the
// hall program's link, no log file, reaches the next), leaves signals as at a start (none
// blocked, SIGPIPE's default) and runs the program with the arguments and this process's
// environment. Returns only when the program could not be run, with the system's reason.
QString replaceProcess(const QString& program, const QStringList& arguments);
