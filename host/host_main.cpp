#include "host_main.h"

#include "client_application.h"
#include "font_config_ahead.h"
#include "host.h"
#include "host_settings.h"
#include "kitvel/chinese_fonts.h"
#include "poolrix/app_lifecycle.h"
#include "qt_chinese/qt_chinese.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

#include <sys/stat.h>

namespace {

int runApplication(int argc, char** argv, const HostSettings& settings, const std::function<void(Host&)>& beforeRun) {
  const std::unique_ptr<QApplication> app = makeClientApplication(argc, argv);
  const FontConfigAhead fonts;
  qt_chinese::install(*app);
  kitvel::drawUnnamedTextInTheFormsFace();
  // Relative names of the libraries resolve in the client's own folder.
  const QString data = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
  const QString own =
      (data.isEmpty() ? QDir::homePath() + QStringLiteral("/.local/share") : data) + QStringLiteral("/vy");
  QDir().mkpath(own);
  QDir::setCurrent(own);
  settings.applyAddresses();

  Host host(settings.restarted);
  host.start();
  if (beforeRun) beforeRun(host);
  const int status = app->exec();
  say(QStringLiteral("quit"));
  return status;
}

}  // namespace

int runHost(int argc, char** argv, const std::function<void(Host&)>& beforeRun) {
  // Every folder and file made from here on is the user's alone, whoever makes it (Qt's file
  // dialog its settings, Qt the XDG folders, a library its cache); writers that make their files
  // owner-only keep doing so.
  ::umask(077);
  // The folders must be chosen before Qt or the libraries look at them.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const HostSettings settings = HostSettings::fromArguments(arguments);
  if (!settings.error.isEmpty()) {
    std::fprintf(stderr, "vy-host: %s\nusage: vy-host [--config <ini>] [--data-dir <folder>]\n",
                 settings.error.toLocal8Bit().constData());
    return 2;
  }
  settings.applyDataDir();
  AppLifecycle::setRestartOptions(settings.restartOptions());

  const int status = runApplication(argc, argv, settings, beforeRun);
  // An account switch or a sign-out elsewhere starts the client again in this process, once the
  // windows, the application object and the threads have gone as at any quit. The exec ends every
  // thread where it stands, one the end gave up on (still in a device or a media request) too: none
  // of its work reaches the next run.
  AppLifecycle::restartIfAsked();
  return status;
}
