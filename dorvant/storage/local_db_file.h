// Opening a local SQLite file of the client. Called on the database thread, the thread that
// then uses the connection (a QSqlDatabase may only be used by the thread that opened it).
#pragma once

#include <QString>

class QSqlDatabase;

// How long a statement waits for another connection's lock before it fails.
constexpr int kDbBusyTimeoutMs = 5000;

// Opens `db` (a QSQLITE connection) on `filePath` and prepares it:
// - the file is owner-only (0600); SQLite gives its -wal and -shm files the same mode;
// - WAL journal with synchronous=NORMAL: a committed row survives a crash of the process;
// - secure_delete, so that overwritten values (an old clear password) leave no trace;
// - a lock held by another connection is waited for up to `busyTimeoutMs`.
// A file that SQLite reports as not a database or as corrupt is set aside (renamed with a
// time suffix, see setAsideDamagedFile) and a new empty database takes its place. Any other
// failure (a lock that outlasts the time-out, a folder that cannot be written) closes the
// connection, leaves the file as it is and returns false, so that a later call can retry.
bool openLocalDatabase(QSqlDatabase& db, const QString& filePath, int busyTimeoutMs = kDbBusyTimeoutMs);

// Renames `filePath` and its -wal, -shm and -journal companions to
// "<file>.damaged-<yyyyMMdd-hhmmss>[-n]<companion>". Returns the new name of the database
// file, or an empty text when the file could not be moved.
QString setAsideDamagedFile(const QString& filePath);
