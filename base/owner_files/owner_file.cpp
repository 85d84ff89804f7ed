#include "owner_files/owner_file.h"

#include <QFile>
#include <QSaveFile>

namespace vy {

bool OpenOwnerOnly(QFileDevice& file, QIODevice::OpenMode mode) {
  if (!file.open(mode)) return false;
  if (!(mode & QIODevice::WriteOnly) || file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
    return true;
  if (auto* saved = qobject_cast<QSaveFile*>(&file))
    saved->cancelWriting();
  else
    file.close();
  return false;
}

bool WriteOwnerOnly(const QString& path, const std::function<bool(QIODevice& out)>& write) {
  QSaveFile file(path);
  if (!OpenOwnerOnly(file, QIODevice::WriteOnly)) return false;
  if (write(file)) return file.commit();
  file.cancelWriting();
  return false;
}

bool KeepOwnerOnly(const QString& path) {
  return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

}  // namespace vy
