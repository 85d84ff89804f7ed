#include "host_main.h"

#include "host.h"
#include "host_settings.h"
#include "kitvel/chinese_fonts.h"
#include "qt_chinese/qt_chinese.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int runHost(int argc, char** argv, const std::function<void(Host&)>& beforeRun) {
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

  QApplication app(argc, argv);
  qt_chinese::install(app);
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
  const int status = app.exec();
  say(QStringLiteral("quit"));
  return status;
}
