#include "poolrix/app_lifecycle.h"

#include "gearbin/process_replacement.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

AppLifecycle::Restarter& restarter() {
  static AppLifecycle::Restarter current;
  return current;
}

AppLifecycle::Quitter& quitter() {
  static AppLifecycle::Quitter current;
  return current;
}

QStringList& restartOptions() {
  static QStringList options;
  return options;
}

// The run asked for, kept until the end of this one.
struct NextRun {
  QString program;
  QStringList arguments;
};

NextRun& nextRun() {
  static NextRun run;
  return run;
}

bool askForTheNextRun(const QString& program, const QStringList& arguments) {
  if (!QFileInfo(program).isExecutable()) return false;
  nextRun() = {program, arguments};
  return true;
}

}  // namespace

QString AppLifecycle::restartMarker() { return QStringLiteral("Vy is a good Application"); }

bool AppLifecycle::isRestartedRun(const QStringList& arguments) { return arguments.contains(restartMarker()); }

void AppLifecycle::setRestartOptions(const QStringList& options) { restartOptions() = options; }

void AppLifecycle::setRestarter(Restarter r) { restarter() = std::move(r); }

void AppLifecycle::setQuitter(Quitter q) { quitter() = std::move(q); }

bool AppLifecycle::restart(int quitDelayMs) {
  const QString program = QCoreApplication::applicationFilePath();
  const QStringList arguments = restartOptions() + QStringList{restartMarker()};
  const bool taken = restarter() ? restarter()(program, arguments) : askForTheNextRun(program, arguments);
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

void AppLifecycle::restartIfAsked() {
  const NextRun run = nextRun();
  if (run.program.isEmpty()) return;
  const QString reason = replaceProcess(run.program, run.arguments);
  std::fprintf(stderr, "cannot start %s again: %s\n", run.program.toLocal8Bit().constData(),
               reason.toLocal8Bit().constData());
}
