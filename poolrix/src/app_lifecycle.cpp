/*
 * Ends this run of the program and, when asked, puts a new one in its place. A restart is at first
 * just noted: the program file, the stored options and the cause are gathered into a NextRun, and
 * a timer then quits the application. At the end of the run restartIfAsked replaces the process,
 * and the next run reads the cause from its environment and recognises the restart by a marker
 * argument. The options have to be set before a restart is asked for, since they are copied at
 * that point.
 */
#include "poolrix/app_lifecycle.h"

#include "gearbin/process_replacement.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <climits>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The variable the next run finds its cause in, and its values.
const char kCauseVariable[] = "VY_RESTART_CAUSE";
const char kAccountSwitched[] = "account-switched";
const char kSignedOutElsewhere[] = "signed-out-elsewhere";

AppLifecycle::Restarter& restarter() {
  static AppLifecycle::Restarter current;
  return current;
}

AppLifecycle::Quitter& quitter() {
  static AppLifecycle::Quitter current;
  return current;
}

struct Start {
  QList<QByteArray> options;
  QByteArray workingFolder;
};

Start& start() {
  static Start given;
  return given;
}

// The run asked for, kept until the end of this one.
AppLifecycle::NextRun& nextRun() {
  static AppLifecycle::NextRun run;
  return run;
}

// The program file this process was started from, as the system names it (whatever bytes its
// folders' names are made of). Replaced since (an update), the name holds the new program, which
// is the one to run; removed, it names nothing.
QByteArray runningProgram() {
  static const QByteArray kReplaced = " (deleted)";
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink writes no terminating zero and cuts a long path silently, so a filled buffer counts
  // as cut and Qt's idea of the path is used.
  if (length <= 0 || static_cast<size_t>(length) >= sizeof path)
    return QFile::encodeName(QCoreApplication::applicationFilePath());
  QByteArray program(path, static_cast<int>(length));
  struct stat info {};
  // Linux appends the suffix once the file is unlinked: "/opt/vy (deleted)" becomes "/opt/vy". A
  // program whose real name ends that way passes stat and keeps its name.
  if (::stat(program.constData(), &info) != 0 && program.endsWith(kReplaced)) program.chop(kReplaced.size());
  return program;
}

bool isRunnable(const QByteArray& program) {
  struct stat info {};
  return ::stat(program.constData(), &info) == 0 && S_ISREG(info.st_mode) && ::access(program.constData(), X_OK) == 0;
}

// A refused program leaves an earlier accepted run in place; a later accepted one replaces it.
bool askForTheNextRun(const AppLifecycle::NextRun& run) {
  if (!isRunnable(run.program)) return false;
  nextRun() = run;
  return true;
}

}  // namespace

QString AppLifecycle::restartMarker() { return QStringLiteral("Vy is a good Application"); }

bool AppLifecycle::isRestartedRun(const QList<QByteArray>& arguments) {
  return arguments.contains(restartMarker().toUtf8());
}

std::optional<AppLifecycle::Cause> AppLifecycle::takeRestartCause() {
  const QByteArray cause = qgetenv(kCauseVariable);
  // Cleared once read, so that a second call finds no cause and programs started from here do not
  // inherit it.
  qunsetenv(kCauseVariable);
  if (cause == kAccountSwitched) return Cause::AccountSwitched;
  if (cause == kSignedOutElsewhere) return Cause::SignedOutElsewhere;
  return std::nullopt;
}

void AppLifecycle::setRestartOptions(const QList<QByteArray>& options, const QByteArray& workingFolder) {
  start() = {options, workingFolder};
}

void AppLifecycle::setRestarter(Restarter r) { restarter() = std::move(r); }

void AppLifecycle::setQuitter(Quitter q) { quitter() = std::move(q); }

bool AppLifecycle::restart(int quitDelayMs, Cause cause) {
  NextRun run;
  run.program = runningProgram();
  run.arguments = start().options;
  run.arguments << restartMarker().toUtf8();
  run.workingFolder = start().workingFolder;
  run.cause = cause;
  // With a restarter installed, nextRun stays empty and restartIfAsked has nothing to do. When the
  // run is refused, no quit is scheduled and this run carries on.
  const bool taken = restarter() ? restarter()(run) : askForTheNextRun(run);
  if (!taken) return false;
  QTimer::singleShot(quitDelayMs, QCoreApplication::instance(), [] { quit(); });
  return true;
}

void AppLifecycle::quit() {
  if (quitter())
    quitter()();
  else
    QCoreApplication::quit();
}

QString AppLifecycle::restartIfAsked() {
  const NextRun run = nextRun();
  if (run.program.isEmpty()) return QString();
  const QByteArray cause = run.cause == Cause::SignedOutElsewhere ? kSignedOutElsewhere : kAccountSwitched;
  return replaceProcess(run.program, run.arguments, {QByteArray(kCauseVariable) + '=' + cause}, run.workingFolder);
}
