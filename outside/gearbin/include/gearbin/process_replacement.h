// Runs a program in place of this one, in the same process: its id, its parent, its session, its
// umask and its standard input, output and error stay, so whatever started the client
// (scripts/run, a desktop session) and waits for it keeps waiting through the client's own
// restart. Main thread, once the program's threads have ended (the application object gone): the
// exec ends every other thread where it stands.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes out buffered standard output and every other C stream, marks every descriptor above
// standard error to close at the exec (nothing of this run, no socket of the service or of the
// hall program's link, no log file, reaches the next), leaves signals as at a start (none
// blocked, SIGPIPE's default) and runs the program with the arguments, as bytes, in this process's
// environment with `variables` ("NAME=value") set over it, in `folder` when one is given (a folder
// that cannot be entered leaves the one it is in). Returns only when the program could not be
// run, with the system's reason.
QString replaceProcess(const QByteArray& program, const QList<QByteArray>& arguments,
                       const QList<QByteArray>& variables = {}, const QByteArray& folder = {});
