// How every program and library of the project writes a file of the user's (pictures, voices, icons
// and the rest kept in the private folders): readable and writable by the user alone (0600) from
// the moment it exists, as the databases and logs are, whatever the process's umask and whether or
// not the file existed; and only the file that its name names in its folder: a symbolic link
// planted in its place is refused or replaced, never written through, and a name that is one of
// several hard links to a file (one outside the folder, say) is refused or replaced, never
// rewritten. Qt Core only; any thread.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <functional>

namespace vy {

// Opens `file` with `mode` (QFile's modes, WriteOnly truncating unless with ReadOnly, Append or
// NewOnly). Opened for writing, a new file is created 0600 and an existing one made 0600, and the
// name is refused when it is a symbolic link or names anything but a regular file with no other
// link. False, with the file closed, when refused or when it cannot be opened.
bool OpenOwnerOnly(QFile& file, QIODevice::OpenMode mode);

// A file written whole, as QSaveFile writes one (which writes through a symbolic link): open()
// creates a new 0600 file beside `path`, and commit() puts it in the place of whatever held the
// name, a link included, so that a reader finds the old file or the new one whole. Given up, and
// its file removed, by cancelWriting() or when destroyed before commit().
class OwnerOnlySaveFile : public QTemporaryFile {
 public:
  explicit OwnerOnlySaveFile(const QString& path);

  // True once everything written is on disk under `path`; false, with the new file removed, when
  // a write failed, the writing was given up or the file cannot take the name.
  bool commit();
  void cancelWriting();

 private:
  QString path_;
  bool cancelled_ = false;
};

// Writes the file at `path` whole through `write` (which returns false when it could not), as an
// OwnerOnlySaveFile; false when nothing was written.
bool WriteOwnerOnly(const QString& path, const std::function<bool(QIODevice& out)>& write);

// Leaves a file that another writer made (QSettings, say) 0600; false when it cannot, or when the
// name is a symbolic link or names a file with other links, whose mode stays as it was.
bool KeepOwnerOnly(const QString& path);

}  // namespace vy
