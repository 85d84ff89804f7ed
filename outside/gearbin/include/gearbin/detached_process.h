// Starts a program that runs on by itself (the hall program, the client's own restart), from
// any thread. The child runs no code of this process between its start and the program:
// QProcess::startDetached allocates memory in a forked child, which in a process with other
// threads can wait forever on a lock one of them held at the fork (an allocator's, a
// sanitizer's), and leave its starter waiting with it.
#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Starts program (searched in PATH when it holds no "/") with the arguments, in a session of its
// own, with the environment (this process's own when empty), default SIGPIPE handling and no
// blocked signal. Its end is collected here, so it never lingers as a zombie. False, with
// nothing started, when the program cannot be run (missing, not executable, no resources);
// else true and its process id in *pid when asked.
bool startDetachedProcess(const QString& program, const QStringList& arguments,
                          const QProcessEnvironment& environment = QProcessEnvironment(), qint64* pid = nullptr);
