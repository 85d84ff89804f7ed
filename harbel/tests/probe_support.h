// What the tests that run harbel-probe as a process share: a home of its own whose settings
// point at the HTTP stand-in, and a look at what the system shows of the process.
#pragma once

#include <http_stand_in.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

// The probe's home: HOME (for its documents folder) and XDG_CONFIG_HOME (for "vy/servers.ini",
// whose live API and image host are the stand-in's).
inline void useProbeHome(const QTemporaryDir& home, const devserver::HttpStandIn& stand,
                         QProcessEnvironment* environment) {
  QSettings servers(home.filePath(QStringLiteral("config/vy/servers.ini")), QSettings::IniFormat);
  servers.setValue(QStringLiteral("liveApiBase"), QString::fromStdString(stand.baseUrl() + "/live"));
  servers.setValue(QStringLiteral("imageBase"), QString::fromStdString(stand.baseUrl() + "/image"));
  servers.sync();
  environment->insert(QStringLiteral("HOME"), home.path());
  environment->insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
}

// A file of /proc/<pid>/ of the running process ("cmdline", "environ").
inline QByteArray procFile(const QProcess& process, const char* name) {
  QFile file(QStringLiteral("/proc/%1/%2").arg(process.processId()).arg(QLatin1String(name)));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
