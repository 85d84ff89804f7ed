// What the end-to-end fixtures set up before the facade's agents start: the client's private
// folders in a temporary home and the users the stand-in knows (its HTTP API: api_at_stand_in.h).
#pragma once

#include "api_at_stand_in.h"
#include "signalling/user_directory.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcessEnvironment>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <string>

namespace client_home {

inline constexpr const char* kXdgFolders[] = {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"};

// This process's XDG folders under `home` (the runtime folder made), and the hall program the
// client starts. Before the first QSettings of the test.
inline void liveIn(const QTemporaryDir& home, const QString& hallProgram) {
  for (const char* name : kXdgFolders) qputenv(name, QDir(home.path()).filePath(name).toUtf8());
  QDir().mkpath(QDir(home.path()).filePath("XDG_RUNTIME_DIR"));
  QSettings(QSettings::IniFormat, QSettings::UserScope, "vy", "client").setValue("hallProgram", hallProgram);
}

// The environment of a second client's process: its own XDG folders under `home`, named
// `prefix` followed by the variable's name.
inline QProcessEnvironment secondClientEnvironment(const QTemporaryDir& home, const QString& prefix) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : kXdgFolders) environment.insert(name, QDir(home.path()).filePath(prefix + name));
  return environment;
}

// What the client sends for a password.
inline std::string digest(const char* password) {
  return QCryptographicHash::hash(password, QCryptographicHash::Md5).toHex().toStdString();
}

// A user the stand-in service knows.
inline void addUser(devserver::UserDirectory& directory, quint64 id, quint64 vyNumber, const std::string& account,
                    const std::string& password, const std::string& nick) {
  devserver::UserProfile profile;
  profile.user_id = id;
  profile.vy_number = vyNumber;
  profile.account = account;
  profile.password_digest = digest(password.c_str());
  profile.nick_name = nick;
  directory.AddUser(profile);
}

}  // namespace client_home
