// How every program and library of the project writes a file of the user's (pictures, voices, icons
// and the rest kept in the private folders): readable and writable by the user alone (0600) from
// the moment it exists, as the databases and logs are, whatever the process's umask and whether or
// not the file existed; and only the file that its name names in its folder: a symbolic link
// planted in its place is refused or replaced, never written through, and a name that is one of
// several hard links to a file (one outside the folder, say) is refused or replaced, never
// rewritten; a FIFO or a device under the name is refused or replaced at once, never opened to
// wait on. Qt Core only; any thread.
#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryFile>

#include <functional>

namespace vy {

// Opens `file` with `mode` (QFile's modes, WriteOnly truncating unless with ReadOnly, Append or
// NewOnly). Opened for writing, a new file is created 0600 and an existing one made 0600, and the
// name is refused at once, without waiting, when it is a symbolic link or names anything but a
// regular file with no other link (a FIFO, a device, a folder). False, with the file closed, when
// refused or when it cannot be opened. Opened so for writing, `file` holds the checked
// descriptor and no longer its name (fileName() is empty, as after any QFile open of a handle):
// set the name again to open it again. Opened only for reading, it is QFile's open.
bool OpenOwnerOnly(QFile& file, QIODevice::OpenMode mode);

// Whether the open `file` is what `path` names, and the user's alone there: a regular 0600 file
// with no other link. For a file written in place that is about to take another name (a finished
// download): a link or another file swapped in under the name meanwhile is not it.
bool IsOwnerOnlyAt(const QFile& file, const QString& path);

// A file written whole, as QSaveFile writes one (which writes through a symbolic link): open()
// creates a new 0600 file beside `path`, and commit() puts it in the place of whatever held the
// name, a link included, so that a reader finds the old file or the new one whole. Given up, and
// its file removed, by cancelWriting() or when destroyed before commit().
class OwnerOnlySaveFile : public QTemporaryFile {
 public:
  explicit OwnerOnlySaveFile(const QString& path);

  // True once everything written is on disk under `path`: the file synced, renamed, and its
  // folder synced. False, with the new file removed, when a write failed, the writing was given up
  // or the file cannot take the name; false too, with the new file under `path` but perhaps not
  // lasting through a crash, when the folder cannot be synced.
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
