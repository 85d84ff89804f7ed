// Base of the local databases' table objects. A table object lives on the database thread
// and runs every statement of its table there, on the connection its manager hands it
// (the manager opened that connection on the same thread).
#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>

class QSqlQuery;

class DbBaseTable : public QObject {
  Q_OBJECT
 public:
  // Any thread: the new object moves itself to the database thread.
  explicit DbBaseTable(const QString& tableName);

  const QString& tableName() const { return tableName_; }

 protected:
  // Database thread. Null until the manager has handed over its connection.
  QSqlDatabase* database() const { return db_; }
  void setConnection(QSqlDatabase* db) { db_ = db; }
  // The connection when it is open, else null: a statement on a table whose database never
  // opened (or was closed) fails like any other failed statement.
  QSqlDatabase* openDatabase() const { return db_ && db_->isOpen() ? db_ : nullptr; }

  // Creates the table from its column list and the index "<table>_index1" on `indexColumn`,
  // both when missing, in one transaction so that a table never lacks its index.
  bool createTableWithIndex(const QString& columns, const QString& indexColumn);

  // Runs a prepared query; a failure is logged with the table's name and the operation,
  // never with the values.
  bool run(QSqlQuery& query, const char* operation) const;
  // Prepares `sql` on the open connection; false (logged) when it cannot be prepared.
  bool prepare(QSqlQuery& query, const QString& sql, const char* operation) const;

 private:
  QSqlDatabase* db_ = nullptr;
  QString tableName_;
};
