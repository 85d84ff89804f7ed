/*
 * Runs one prepared statement directly through SQLite's C interface, on the connection handle
 * borrowed from Qt's driver. After prepare(), each run binds its values, steps until Done or
 * Failed, reads columns only while on a row, and calls rewind() before binding again.
 */
#include "sqlite_statement.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

#include <cstring>

namespace {

// The SQLite connection Qt's driver opened; null when `db` is not an open QSQLITE connection.
sqlite3* sqliteHandle(QSqlDatabase& db) {
  if (!db.isOpen()) return nullptr;
  const QVariant handle = db.driver()->handle();
  // The type name is checked before the cast because constData() is untyped; it points at the
  // stored handle, hence the extra dereference.
  if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  return *static_cast<sqlite3* const*>(handle.constData());
}

}  // namespace

bool SqliteStatement::prepare(QSqlDatabase& db, const QString& sql) {
  finalize();
  db_ = sqliteHandle(db);
  if (db_ == nullptr) return false;
  const QByteArray text = sql.toUtf8();
  if (sqlite3_prepare_v3(db_, text.constData(), text.size(), SQLITE_PREPARE_PERSISTENT, &statement_, nullptr) ==
      SQLITE_OK)
    return true;
  // db_ stays set here, so error() can still fetch the reason.
  sqlite3_finalize(statement_);
  statement_ = nullptr;
  return false;
}

void SqliteStatement::finalize() {
  sqlite3_finalize(statement_);  // harmless on null
  statement_ = nullptr;
  db_ = nullptr;
}

QString SqliteStatement::error() const {
  if (db_ == nullptr) return QStringLiteral("the database is not open");
  return QString::fromUtf8(sqlite3_errmsg(db_));
}

void SqliteStatement::bind(int index, qint64 value) { sqlite3_bind_int64(statement_, index, value); }

void SqliteStatement::bind(int index, int value) { sqlite3_bind_int(statement_, index, value); }

void SqliteStatement::bind(int index, const QString& text) {
  // As Qt's driver binds it: a null text is NULL, and reads back null.
  if (text.isNull()) {
    sqlite3_bind_null(statement_, index);
    return;
  }
  // The length is in bytes, two per UTF-16 unit: "abc" gives 6. SQLITE_STATIC makes SQLite keep
  // the pointer without copying the text.
  sqlite3_bind_text16(statement_, index, text.utf16(), text.size() * 2, SQLITE_STATIC);
}

SqliteStatement::Step SqliteStatement::step() {
  switch (sqlite3_step(statement_)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    default: return Step::Failed;
  }
}

void SqliteStatement::rewind() {
  // A reset alone keeps the bindings; clearing them too drops the pointers to the caller's texts
  // and makes a parameter not bound again NULL.
  sqlite3_reset(statement_);
  sqlite3_clear_bindings(statement_);
}

qint64 SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

QString SqliteStatement::text(int column) const {
  // The text is fetched before its byte count, because fetching may convert the value to UTF-8 and
  // the count must describe that form.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (bytes == nullptr) return QString();
  return QString::fromUtf8(bytes, sqlite3_column_bytes(statement_, column));
}

bool SqliteStatement::textEquals(int column, const char* latin1) const {
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  const size_t length = std::strlen(latin1);
  // Equal lengths are required before memcmp, so "10" does not match "1". NULL matches nothing,
  // not even an empty text.
  return bytes != nullptr && static_cast<size_t>(sqlite3_column_bytes(statement_, column)) == length &&
         std::memcmp(bytes, latin1, length) == 0;
}
