// The one way out of the process for the views: quitting, and starting the program again with the
// restart marker (account switch, being signed out elsewhere). A restart replaces the program in
// its own process once this run has ended, so that whatever started the client (scripts/run, the
// desktop session) keeps waiting on the same process. Tests replace the restarter and the quitter.
// UI thread.
#pragma once

#include "poolrix/poolrix_export.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class POOLRIX_EXPORT AppLifecycle {
 public:
  // Why the program is started again.
  enum class Cause { AccountSwitched, SignedOutElsewhere };
  // The old run quits this long after the new one was asked for.
  static constexpr int kQuitAfterRestartMs = 250;

  // The last argument a restarted program gets, and its only one of ours; it stops that run's
  // automatic login.
  static QString restartMarker();
  static bool isRestartedRun(const QList<QByteArray>& arguments);
  // Why the run before started this one, which the marker alone cannot say: the restart leaves it
  // in the next run's environment, and this takes it out of this process's, so that the programs
  // this run starts do not inherit it. Nothing when no restart left one. Main thread, at the start,
  // before any other thread is made.
  static std::optional<Cause> takeRestartCause();
  // The program's own start that a restart repeats: its options (every argument after the
  // program's name but the marker, as bytes) and the folder it was started in.
  static void setRestartOptions(const QList<QByteArray>& options, const QByteArray& workingFolder);

  struct NextRun {
    QByteArray program;
    QList<QByteArray> arguments;  // the options, then the marker
    QByteArray workingFolder;
    Cause cause = Cause::AccountSwitched;
  };
  // Takes the run to come; false when it cannot be run.
  using Restarter = std::function<bool(const NextRun& run)>;
  using Quitter = std::function<void()>;
  // Null restores the real one (the run ahead for restartIfAsked, QCoreApplication::quit).
  static void setRestarter(Restarter restarter);
  static void setQuitter(Quitter quitter);

  // Asks for this program again with the options and the marker and, once that was taken, quits
  // after quitDelayMs. False when the program cannot be run again (gone, or no longer a program
  // this user may run): the running one stays.
  static bool restart(int quitDelayMs, Cause cause);
  static void quit();

  // For main, once the application object has gone and the threads with it (a thread the end
  // gave up on, still in a device or a media request, is ended by the exec where it stands, so
  // that none of its work runs into the next run): when a restart was asked for, replaces this
  // process with the program, in the folder this run was started in. Returns only when none was
  // asked for (an empty text) or when the program could not be run: the system's reason.
  static QString restartIfAsked();
};
