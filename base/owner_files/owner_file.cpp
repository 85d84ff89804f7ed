#include "owner_files/owner_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vy {

namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

// Whether the open file is a regular file that no other name links to, and is now 0600.
bool isOursAlone(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_nlink != 1) return false;
  return (info.st_mode & 07777) == kOwnerOnly || ::fchmod(fd, kOwnerOnly) == 0;
}

// The rename is on disk once the folder that holds the name is.
bool syncFolderOf(const QString& path) {
  const int slash = path.lastIndexOf(QLatin1Char('/'));
  const QString folder = slash < 0 ? QStringLiteral(".") : slash == 0 ? QStringLiteral("/") : path.left(slash);
  const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace

bool OpenOwnerOnly(QFile& file, QIODevice::OpenMode mode) {
  if (!(mode & QIODevice::WriteOnly)) return file.open(mode);
  if (file.isOpen()) return false;
  // Without blocking, so that a FIFO under the name is refused at once rather than waited on
  // until something reads it; the file is blocking again once known to be a regular file.
  int flags = O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | ((mode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY);
  if (mode & QIODevice::Append) flags |= O_APPEND;
  if (mode & QIODevice::NewOnly) flags |= O_EXCL;
  if (mode & QIODevice::ExistingOnly) flags &= ~O_CREAT;
  const int fd = ::open(QFile::encodeName(file.fileName()).constData(), flags, kOwnerOnly);
  if (fd < 0) return false;
  // Truncated only once it is known to be the user's file alone, as QFile would truncate it.
  const bool truncate =
      (mode & QIODevice::Truncate) || !(mode & (QIODevice::ReadOnly | QIODevice::Append | QIODevice::NewOnly));
  if (!isOursAlone(fd) || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0 ||
      (truncate && ::ftruncate(fd, 0) != 0) ||
      !file.open(fd, mode & ~QIODevice::Truncate, QFileDevice::AutoCloseHandle)) {
    ::close(fd);
    return false;
  }
  return true;
}

bool IsOwnerOnlyAt(const QFile& file, const QString& path) {
  struct stat open {};
  struct stat named {};
  return file.isOpen() && ::fstat(file.handle(), &open) == 0 &&
         ::lstat(QFile::encodeName(path).constData(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino && S_ISREG(open.st_mode) && open.st_nlink == 1 &&
         (open.st_mode & 07777) == kOwnerOnly;
}

OwnerOnlySaveFile::OwnerOnlySaveFile(const QString& path)
    : QTemporaryFile(path + QStringLiteral(".XXXXXX")), path_(path) {}

bool OwnerOnlySaveFile::commit() {
  if (!isOpen()) return false;
  const bool written = !cancelled_ && error() == QFileDevice::NoError && flush() && ::fsync(handle()) == 0;
  const QString temporary = fileName();
  close();
  if (!written || ::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path_).constData()) != 0) {
    remove();
    return false;
  }
  setAutoRemove(false);
  return syncFolderOf(path_);
}

void OwnerOnlySaveFile::cancelWriting() {
  cancelled_ = true;
  if (isOpen()) remove();
}

bool WriteOwnerOnly(const QString& path, const std::function<bool(QIODevice& out)>& write) {
  OwnerOnlySaveFile file(path);
  if (!file.open()) return false;
  if (write(file)) return file.commit();
  file.cancelWriting();
  return false;
}

bool KeepOwnerOnly(const QString& path) {
  const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  const bool kept = isOursAlone(fd);
  ::close(fd);
  return kept;
}

}  // namespace vy
