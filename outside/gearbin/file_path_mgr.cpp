#include "gearbin/file_path_mgr.h"

#include "paths/private_folder.h"
#include "program_folder/program_folder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString withSlash(QString path) {
  path.replace(QLatin1Char('\\'), QLatin1Char('/'));
  if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
  return path;
}

QString defaultRoot() {
  return withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + QStringLiteral("vy/");
}

// An existing folder of ours left open to others (by an earlier version or by hand) is
// made owner-only again. Links and folders of another owner are left as they are.
void tightenFolder(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0) return;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 0077) == 0) return;
  ::chmod(QFile::encodeName(path).constData(), info.st_mode & 0700);
}

// `folder` lies inside `root` (which ends with "/"): creates what is missing and tightens
// the root and every folder from it down to `folder`.
void openOwnFolder(const QString& root, const QString& folder) {
  makePrivateFolder(folder);
  QString path = root;
  tightenFolder(path);
  const auto parts = folder.mid(root.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    path += part + QLatin1Char('/');
    tightenFolder(path);
  }
}

}  // namespace

bool makePrivateFolder(const QString& path) {
  const QString clean = QDir::cleanPath(path);
  QString built = clean.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
  const auto parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
  for (const QString& part : parts) {
    built += part;
    if (!QDir(built).exists()) {
      if (!QDir().mkdir(built)) return false;
      QFile::setPermissions(built, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    built += QLatin1Char('/');
  }
  return true;
}

FilePathMgr* FilePathMgr::instance() {
  static FilePathMgr mgr;
  return &mgr;
}

void FilePathMgr::initFileSys(quint64 userId, const QString& root) {
  init(QString::number(userId), root);
  const QString rootPath = getRootPath();
  for (const QString& folder :
       {getUserDBPath(), getUserChatPicPath(), getUserChatAudioPath(), getUserGrpChatPicPath(),
        getUserGroupChatAudioPath(), getActivityBgPath(), getUserSettingPath(), getUserGiftPath(), getUserCarPicPath(),
        getUserInformHostPath(), getUserAnchorPicPath()})
    openOwnFolder(rootPath, folder);
}

void FilePathMgr::init(const QString& userId, const QString& root) {
  QMutexLocker lock(&mutex_);
  if (!root.isEmpty()) root_ = withSlash(root);
  // The id names a folder: keep only digits, so no text can leave the root.
  QString digits;
  for (QChar c : userId)
    if (c.isDigit()) digits += c;
  userId_ = digits;
}

QString FilePathMgr::getRootPath() const {
  QMutexLocker lock(&mutex_);
  const QString root = root_.isEmpty() ? defaultRoot() : root_;
  openOwnFolder(root, root);
  return root;
}

QString FilePathMgr::rootFolder(const QString& sub) const {
  const QString root = getRootPath();
  const QString folder = root + sub;
  openOwnFolder(root, folder);
  return folder;
}

QString FilePathMgr::userFolder(const QString& sub) const { return getUserPath() + sub; }

QString FilePathMgr::getCurrentAppPath() const { return program_folder::path(); }

// The log sits with the other libraries' logs in the user's private state folder, not under
// the data root.
QString FilePathMgr::getLogPath() const {
  const std::string folder = vy::PrivateLogFolder();
  vy::MakePrivateFolder(folder);
  return withSlash(QString::fromStdString(folder));
}
QString FilePathMgr::getGlobalSettingPath() const {
  // Only our own folder is made owner-only; the configuration folder around it is the user's.
  const QString folder =
      withSlash(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)) + QStringLiteral("vy/");
  makePrivateFolder(folder);
  tightenFolder(folder);
  return folder;
}

QString FilePathMgr::getUpdatePath() const { return rootFolder(QStringLiteral("update/")); }
QString FilePathMgr::getSystemDBPath() const { return rootFolder(QStringLiteral("system/")); }
QString FilePathMgr::getHallPath() const { return rootFolder(QStringLiteral("hall/")); }
QString FilePathMgr::getShareImagePath() const { return rootFolder(QStringLiteral("share/")); }

QString FilePathMgr::getUserPath() const {
  QString id;
  {
    QMutexLocker lock(&mutex_);
    id = userId_.isEmpty() ? QStringLiteral("0") : userId_;
  }
  return getRootPath() + QStringLiteral("users/") + id + QLatin1Char('/');
}

QString FilePathMgr::getUserDBPath() const { return userFolder(QStringLiteral("db/")); }
QString FilePathMgr::getUserChatPicPath() const { return userFolder(QStringLiteral("chat/picture/")); }
QString FilePathMgr::getUserChatAudioPath() const { return userFolder(QStringLiteral("chat/audio/")); }
QString FilePathMgr::getUserGrpChatPicPath() const { return userFolder(QStringLiteral("group/picture/")); }
QString FilePathMgr::getUserGroupChatAudioPath() const { return userFolder(QStringLiteral("group/audio/")); }
QString FilePathMgr::getActivityBgPath() const { return userFolder(QStringLiteral("activity/")); }
QString FilePathMgr::getUserSettingPath() const { return userFolder(QStringLiteral("settings/")); }
QString FilePathMgr::getUserGiftPath() const { return userFolder(QStringLiteral("gift/")); }
QString FilePathMgr::getUserCarPicPath() const { return userFolder(QStringLiteral("car/")); }
QString FilePathMgr::getUserInformHostPath() const { return userFolder(QStringLiteral("notice/")); }
QString FilePathMgr::getUserAnchorPicPath() const { return userFolder(QStringLiteral("anchor/")); }
