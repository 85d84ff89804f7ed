// How every program and library of the project writes a file of the user's (pictures, voices, icons
// and the rest kept in the private folders): readable and writable by the user alone (0600), as
// the databases and logs are, whatever the process's umask and whether or not the file existed.
// Qt Core only; any thread.
#pragma once

#include <QFileDevice>
#include <QString>

#include <functional>

namespace vy {

// Opens `file` (a QFile, or a QSaveFile whose temporary file the mode then holds until its commit)
// with `mode`, and when it is opened for writing leaves it 0600. False, with the file closed (a
// QSaveFile's writing cancelled), when either fails.
bool OpenOwnerOnly(QFileDevice& file, QIODevice::OpenMode mode);

// Writes the file at `path` whole through `write` (which returns false when it could not), 0600,
// replacing any file of that name only once everything was written; false when nothing was.
bool WriteOwnerOnly(const QString& path, const std::function<bool(QIODevice& out)>& write);

// Leaves a file that another writer made (QSettings, say) 0600; false when it cannot.
bool KeepOwnerOnly(const QString& path);

}  // namespace vy
