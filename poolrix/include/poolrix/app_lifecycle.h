// The one way out of the process for the views: quitting, and starting the program again
// with the restart marker (account switch, being signed out elsewhere). Tests replace the
// starter and the quitter. UI thread.
#pragma once

#include "poolrix/poolrix_export.h"

#include <QString>
#include <QStringList>

#include <functional>

class POOLRIX_EXPORT AppLifecycle {
 public:
  // The single argument a restarted program gets; it stops that run's automatic login.
  static QString restartMarker();
  static bool isRestartedRun(const QStringList& arguments);

  using Starter = std::function<bool(const QString& program, const QStringList& arguments)>;
  using Quitter = std::function<void()>;
  // Null restores the real one (startDetachedProcess, QCoreApplication::quit).
  static void setStarter(Starter starter);
  static void setQuitter(Quitter quitter);

  // Starts this program with the marker and, once it started, quits after quitDelayMs.
  // False when it could not be started: the running one stays.
  static bool restart(int quitDelayMs);
  static void quit();
};
