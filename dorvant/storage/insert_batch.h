// Inserts queued together on the database thread commit together: the first insert of a
// burst opens a transaction and queues its commit behind everything already queued to the
// thread, so the rest of the burst joins it. Whatever answers about the stored rows (a
// count, a page), the connection's close and the end of the thread commit first, so a row
// is durable before any answer can tell of it. Lives on the database thread, like the
// connection it batches.
#pragma once

#include <QObject>

#include <functional>

class QSqlDatabase;

class InsertBatch : public QObject {
  Q_OBJECT
 public:
  InsertBatch();

  // Database thread: the connection the batch runs on (null: none).
  void setDatabase(QSqlDatabase* db);
  // Database thread, before an insert: opens the batch's transaction unless one is open.
  // Without one the insert simply commits by itself.
  void join();
  // Database thread: commits the open batch (nothing without one). A commit that fails is
  // logged and rolled back, and `onRolledBack` is told.
  void commit();
  void setOnRolledBack(std::function<void()> onRolledBack);

 private:
  QSqlDatabase* db_ = nullptr;
  bool open_ = false;
  int rows_ = 0;
  std::function<void()> onRolledBack_;
};
