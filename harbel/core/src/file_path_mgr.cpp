/*
 * Works out the hall folder of one user, the root followed by the user id, and creates it whenever
 * the path is asked for. init() has to run before getHallPath(), or the user id part is empty.
 */
#include "harbel/file_path_mgr.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace harbel {

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QString withSlash(QString folder) {
  if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
  return folder;
}

// Makes every missing level of the folder; each level made here is private to the user.
void makePrivatePath(const QString& path) {
  const QString clean = QDir::cleanPath(path);
  QString sofar;
  for (const QString& part : clean.split(QLatin1Char('/'))) {
    sofar += part + QLatin1Char('/');
    // For "/a/b" the levels tried are "/a/" and "/a/b/". Levels that already exist keep their
    // permissions here, so shared parents are not changed.
    if (part.isEmpty() || QDir(sofar).exists()) continue;
    if (!QDir().mkdir(sofar)) return;
    QFile::setPermissions(sofar, kOwnerOnly);
  }
  // The last level is made private even when it existed before.
  QFile::setPermissions(clean, kOwnerOnly);
}

}  // namespace

FilePathMgr* FilePathMgr::instance() {
  static FilePathMgr* const mgr = new FilePathMgr;
  return mgr;
}

FilePathMgr::FilePathMgr()
    : m_root(withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)) +
             QStringLiteral("vy/hall/")) {}

void FilePathMgr::init(const QString& userId, const QString& rootFolder) {
  // An empty root keeps the default cache location set by the constructor.
  if (!rootFolder.isEmpty()) m_root = withSlash(rootFolder);
  m_userId = userId;
}

QString FilePathMgr::getHallPath() const {
  const QString path = m_root + m_userId + QLatin1Char('/');
  makePrivatePath(path);
  return path;
}

}  // namespace harbel
