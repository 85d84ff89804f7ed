#include "host_settings.h"

#include "poolrix/app_lifecycle.h"
#include "poolrix/site_addresses.h"
#include "webmule/webmule.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString option(const QStringList& arguments, const QString& name, QString* error) {
  const int at = arguments.indexOf(name);
  if (at < 0) return QString();
  if (at + 1 >= arguments.size()) {
    *error = name + QStringLiteral(" needs a value");
    return QString();
  }
  return arguments.at(at + 1);
}

}  // namespace

HostSettings HostSettings::fromArguments(const QStringList& arguments) {
  HostSettings settings;
  settings.configPath = option(arguments, QStringLiteral("--config"), &settings.error);
  settings.dataDir = option(arguments, QStringLiteral("--data-dir"), &settings.error);
  settings.restarted = AppLifecycle::isRestartedRun(arguments);
  return settings;
}

QStringList HostSettings::restartOptions() const {
  QStringList options;
  if (!configPath.isEmpty()) options << QStringLiteral("--config") << QFileInfo(configPath).absoluteFilePath();
  if (!dataDir.isEmpty()) options << QStringLiteral("--data-dir") << QDir(dataDir).absolutePath();
  return options;
}

void HostSettings::applyDataDir() const {
  if (dataDir.isEmpty()) return;
  const QString root = QDir(dataDir).absolutePath();
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    const QString folder = QDir(root).filePath(QString::fromLatin1(name).mid(4).toLower());
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(name, folder.toUtf8());
  }
}

void HostSettings::applyAddresses() const {
  const QString path = configPath.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                                  QStringLiteral("/vy/host.ini")
                                            : configPath;
  QSettings ini(path, QSettings::IniFormat);
  // "service/http" names one server for every part of the HTTP API, as the stand-in serves it.
  const QString http = ini.value(QStringLiteral("service/http")).toString();
  if (!http.isEmpty()) {
    Webmule::instance()->setServerBases(
        {http + "/live", http + "/uploadapi", http + "/file", http + "/image/", http + "/balance"});
    SiteAddresses::setBase(SiteAddresses::LiveApi, http + "/live");
  }
  for (SiteAddresses::Site site : SiteAddresses::kAll) {
    const QString base = ini.value(SiteAddresses::key(site)).toString();
    if (!base.isEmpty()) SiteAddresses::setBase(site, base);
  }
}
