// A statement prepared straight on the SQLite connection behind a QSQLITE connection, for the
// chat history's busiest statements: through Qt's driver every bound value goes through a
// QVariant and every run through the driver's bookkeeping of its result, and every row read
// becomes a QSqlRecord with each column's name and a QVariant per value, which costs more than
// SQLite's own work on a row. Values are bound and read by position.
//
// Thread: the connection's (the database thread). A statement holds its connection open, so
// it is finalized (finalize(), or its end) before the connection closes.
#pragma once

#include <QString>

struct sqlite3;
struct sqlite3_stmt;
class QSqlDatabase;

class SqliteStatement {
 public:
  enum class Step { Row, Done, Failed };

  SqliteStatement() = default;
  ~SqliteStatement() { finalize(); }
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  // Prepares `sql` on the open connection `db`, kept for repeated use; false when it cannot
  // (error() says why).
  bool prepare(QSqlDatabase& db, const QString& sql);
  bool isPrepared() const { return statement_ != nullptr; }
  // Not prepared afterwards.
  void finalize();
  QString error() const;

  // Parameters count from 1. Texts are bound as the caller's UTF-16, which must stay unchanged
  // until the statement is rewound; a null text binds NULL, as Qt's driver binds it.
  void bind(int index, qint64 value);
  void bind(int index, int value);
  void bind(int index, const QString& text);

  // The next row; Failed when the statement fails.
  Step step();
  // Ready for the next run: rewound, parameters cleared.
  void rewind();

  // Columns of the current row count from 0. A NULL text reads as a null QString.
  qint64 integer(int column) const;
  QString text(int column) const;
  // Whether the column's text is exactly `latin1`.
  bool textEquals(int column, const char* latin1) const;

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* statement_ = nullptr;
};
