#include "host_main.h"

#include "client_application.h"
#include "failed_restart.h"
#include "gearbin/file_path_mgr.h"
#include "host.h"
#include "host_settings.h"
#include "kitvel/chinese_fonts.h"
#include "owner_files/qt_settings_file.h"
#include "poolrix/app_lifecycle.h"
#include "qt_chinese/qt_chinese.h"
#include "start_read_ahead.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <climits>
#include <cstdio>
#include <optional>

#include <unistd.h>

namespace {

int runApplication(int argc, char** argv, const HostSettings& settings, bool signedOutElsewhere,
                   const std::function<void()>& onEachApplication) {
  std::unique_ptr<QApplication> app;
  // Ended before the application, whose fonts and pictures its thread may still be reading.
  StartReadAhead ahead;
  app = makeClientApplication(argc, argv, &ahead);
  qt_chinese::install(*app);
  kitvel::drawUnnamedTextInTheFormsFace();
  ahead.applicationMade();
  vy::KeepQtSettingsPrivate();
  // Relative names of the libraries resolve in the client's own folder.
  const QString data = QFile::decodeName(qgetenv("XDG_DATA_HOME"));
  const QString own =
      (data.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : data) + QStringLiteral("/vy");
  makePrivateFolder(own);
  // Its settings' folder too, before Qt's settings make it as the umask has it.
  FilePathMgr::instance()->getGlobalSettingPath();
  QDir::setCurrent(own);
  settings.applyAddresses();

  Host host(settings.restarted, signedOutElsewhere);
  host.start();
  if (onEachApplication) onEachApplication();
  const int status = app->exec();
  say(QStringLiteral("quit"));
  return status;
}

QByteArray currentFolder() {
  char folder[PATH_MAX];
  return ::getcwd(folder, sizeof folder) != nullptr ? QByteArray(folder) : QByteArray();
}

}  // namespace

int runHost(int argc, char** argv, const std::function<void()>& onEachApplication) {
  // The process keeps the umask it was started with, which every program it starts inherits (the
  // hall program, a browser, the next run of a restart): what the client makes of its own is the
  // user's alone where it is made (owner-only writers, private folders, Qt's own settings).
  // Everything here runs before the application object, while this thread is the only one: the
  // folders must be chosen before Qt or the libraries look at them, and the arguments read before
  // the application takes its own out of argv.
  QList<QByteArray> start;
  for (int i = 0; i < argc; ++i) start << QByteArray(argv[i]);
  const QByteArray startFolder = currentFolder();
  const std::optional<AppLifecycle::Cause> cause = AppLifecycle::takeRestartCause();
  const HostSettings settings = HostSettings::fromArguments(start.mid(1));
  if (!settings.error.isEmpty()) {
    std::fprintf(stderr, "vy-host: %s\nusage: vy-host [--config <ini>] [--data-dir <folder>]\n",
                 settings.error.toLocal8Bit().constData());
    return 2;
  }
  settings.applyDataDir();
  AppLifecycle::setRestartOptions(settings.restartOptions(startFolder), startFolder);

  const bool signedOutElsewhere = settings.restarted && cause == AppLifecycle::Cause::SignedOutElsewhere;
  const int status = runApplication(argc, argv, settings, signedOutElsewhere, onEachApplication);
  // An account switch or a sign-out elsewhere starts the client again in this process, once the
  // windows, the application object and the threads have gone as at any quit. The exec ends every
  // thread where it stands, one the end gave up on (still in a device or a media request) too: none
  // of its work reaches the next run.
  const QString failed = AppLifecycle::restartIfAsked();
  if (failed.isEmpty()) return status;
  tellTheRestartFailed(start, failed, onEachApplication);
  return kRestartFailed;
}
