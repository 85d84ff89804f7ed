// The one way out of the process for the views: quitting, and starting the program again with the
// restart marker (account switch, being signed out elsewhere). A restart replaces the program in
// its own process once this run has ended, so that whatever started the client (scripts/run, the
// desktop session) keeps waiting on the same process. Tests replace the restarter and the quitter.
// UI thread.
#pragma once

#include "poolrix/poolrix_export.h"

#include <QString>
#include <QStringList>

#include <functional>

class POOLRIX_EXPORT AppLifecycle {
 public:
  // The last argument a restarted program gets; it stops that run's automatic login.
  static QString restartMarker();
  static bool isRestartedRun(const QStringList& arguments);
  // The program's own options that a restart gives again, before the marker (none by default).
  static void setRestartOptions(const QStringList& options);

  // Takes the program and the arguments the next run is to have; false when it cannot be run.
  using Restarter = std::function<bool(const QString& program, const QStringList& arguments)>;
  using Quitter = std::function<void()>;
  // Null restores the real one (the run ahead for restartIfAsked, QCoreApplication::quit).
  static void setRestarter(Restarter restarter);
  static void setQuitter(Quitter quitter);

  // Asks for this program again with the options and the marker and, once that was taken, quits
  // after quitDelayMs. False when the program cannot be run again: the running one stays.
  static bool restart(int quitDelayMs);
  static void quit();

  // For main, once the application object has gone and the threads with it (a thread the end
  // gave up on, still in a device or a media request, is ended by the exec where it stands, so
  // that none of its work runs into the next run): when a restart was asked for, replaces this
  // process with the program. Returns when none was, or when the program could not be run (told
  // on standard error).
  static void restartIfAsked();
};
