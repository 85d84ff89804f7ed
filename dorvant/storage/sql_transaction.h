// One operation, one transaction: what an operation writes is stored whole or not at all.
// Used on the thread that owns the connection.
#pragma once

#include <QSqlDatabase>

class SqlTransaction {
 public:
  explicit SqlTransaction(QSqlDatabase& db) : db_(db), open_(db.transaction()) {}
  ~SqlTransaction() {
    if (open_) db_.rollback();
  }
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;

  bool isOpen() const { return open_; }
  // Returns false (and rolls back) when the commit fails.
  bool commit() {
    if (!open_) return false;
    open_ = false;
    if (db_.commit()) return true;
    db_.rollback();
    return false;
  }

 private:
  QSqlDatabase& db_;
  bool open_;
};
