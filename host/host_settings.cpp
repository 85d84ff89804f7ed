/*
 * Turns the command line into a HostSettings value, whose parts are then applied one by one: the
 * data folder goes into the XDG environment variables, the INI's addresses go to the HTTP client
 * and the site table. Parsing does not stop the program on a bad option but leaves a text in
 * `error`, which the caller checks before applying anything. applyDataDir has to run before
 * applyAddresses, because the default INI path is looked up in the configuration folder it sets.
 */
#include "host_settings.h"

#include "gearbin/file_path_mgr.h"
#include "poolrix/app_lifecycle.h"
#include "poolrix/site_addresses.h"
#include "webmule/webmule.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTextCodec>

namespace {

const QByteArray kConfig = "--config";
const QByteArray kDataDir = "--data-dir";

// The value after `name`, read as a file name; an empty text when the option is not given.
QString pathOption(const QList<QByteArray>& arguments, const QByteArray& name, QString* error) {
  // The first occurrence counts; a repeat of the option later in the list is not read.
  const int at = arguments.indexOf(name);
  if (at < 0) return QString();
  if (at + 1 >= arguments.size() || arguments.at(at + 1).isEmpty() || arguments.at(at + 1).startsWith('-')) {
    *error = QString::fromLatin1(name) + QStringLiteral(" needs a value");
    return QString();
  }
  const QByteArray value = arguments.at(at + 1);
  const QString path = QFile::decodeName(value);
  if (QFile::encodeName(path) != value) {
    *error = QStringLiteral("%1 %2: the name cannot be read in this system's encoding (%3)")
                 .arg(QString::fromLatin1(name), path, QString::fromLatin1(QTextCodec::codecForLocale()->name()));
    return QString();
  }
  return path;
}

}  // namespace

HostSettings HostSettings::fromArguments(const QList<QByteArray>& arguments) {
  HostSettings settings;
  settings.given = arguments;
  settings.configPath = pathOption(arguments, kConfig, &settings.error);
  // Read only while the first option left no error, so its message is not overwritten.
  if (settings.error.isEmpty()) settings.dataDir = pathOption(arguments, kDataDir, &settings.error);
  settings.restarted = AppLifecycle::isRestartedRun(arguments);
  return settings;
}

QList<QByteArray> HostSettings::restartOptions(const QByteArray& startFolder) const {
  const QByteArray marker = AppLifecycle::restartMarker().toUtf8();
  QList<QByteArray> options;
  for (int i = 0; i < given.size(); ++i) {
    if (given.at(i) == marker) continue;
    options << given.at(i);
    // The value is taken together with its option, so it is not itself compared with the marker or
    // the option names. Started in /home/u, "--config a.ini" becomes "--config /home/u/a.ini",
    // while "/etc/a.ini" stays as it is.
    if ((given.at(i) == kConfig || given.at(i) == kDataDir) && i + 1 < given.size()) {
      const QByteArray& path = given.at(++i);
      options << (path.startsWith('/') ? path : startFolder + '/' + path);
    }
  }
  return options;
}

void HostSettings::applyDataDir() const {
  if (dataDir.isEmpty()) return;
  const QString root = QDir(dataDir).absolutePath();
  for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
    // mid(4) drops "XDG_", so XDG_DATA_HOME becomes the subfolder "data_home".
    const QString folder = QDir(root).filePath(QString::fromLatin1(name).mid(4).toLower());
    makePrivateFolder(folder);
    // Sets the owner-only mode on a folder that existed before, too.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv(name, QFile::encodeName(folder));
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
  // Runs after the common server was applied, so a site's own key is set last; a missing or empty
  // key changes nothing.
  for (SiteAddresses::Site site : SiteAddresses::kAll) {
    const QString base = ini.value(SiteAddresses::key(site)).toString();
    if (!base.isEmpty()) SiteAddresses::setBase(site, base);
  }
}
