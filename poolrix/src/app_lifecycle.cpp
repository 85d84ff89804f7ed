#include "poolrix/app_lifecycle.h"

#include "gearbin/detached_process.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

AppLifecycle::Starter& starter() {
  static AppLifecycle::Starter current;
  return current;
}

AppLifecycle::Quitter& quitter() {
  static AppLifecycle::Quitter current;
  return current;
}

}  // namespace

QString AppLifecycle::restartMarker() { return QStringLiteral("Vy is a good Application"); }

bool AppLifecycle::isRestartedRun(const QStringList& arguments) { return arguments.contains(restartMarker()); }

void AppLifecycle::setStarter(Starter s) { starter() = std::move(s); }

void AppLifecycle::setQuitter(Quitter q) { quitter() = std::move(q); }

bool AppLifecycle::restart(int quitDelayMs) {
  const QString program = QCoreApplication::applicationFilePath();
  const QStringList arguments{restartMarker()};
  const bool started = starter() ? starter()(program, arguments) : startDetachedProcess(program, arguments);
  if (!started) return false;
  QTimer::singleShot(quitDelayMs, QCoreApplication::instance(), [] { quit(); });
  return true;
}

void AppLifecycle::quit() {
  if (quitter())
    quitter()();
  else
    QCoreApplication::quit();
}
