/*
 * Creates QtProject.conf or tightens its mode through OpenOwnerOnly, once the folder that holds it
 * is there.
 */
#include "owner_files/qt_settings_file.h"

#include "owner_files/owner_file.h"
#include "paths/private_folder.h"

#include <QFile>
#include <QStandardPaths>

namespace vy {

bool KeepQtSettingsPrivate() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  if (folder.isEmpty() || !MakePrivateFolder(QFile::encodeName(folder).toStdString())) return false;
  QFile settings(folder + QStringLiteral("/QtProject.conf"));
  // Append keeps the settings already in the file: with WriteOnly alone OpenOwnerOnly would
  // truncate it.
  if (!OpenOwnerOnly(settings, QIODevice::WriteOnly | QIODevice::Append)) return false;
  settings.close();
  return true;
}

}  // namespace vy
