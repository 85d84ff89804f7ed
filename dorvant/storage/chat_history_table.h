// What the one-to-one and the group history tables share: one row per message, pages in
// storing order, counts per conversation id. Members run on the database thread.
#pragma once

#include <QHash>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <utility>

#include "db_base_table.h"
#include "idb_handler.h"
#include "sqlite_statement.h"

class InsertBatch;

class ChatHistoryTable : public DbBaseTable {
  Q_OBJECT
 public:
  // Database thread: takes the user database's connection and the batch its inserts join
  // (both owned by its manager) and, when it is open, creates the table if it is missing.
  void setDatabase(QSqlDatabase* db, InsertBatch* batch);
  // Database thread: forgets the counts it keeps (their rows were rolled back).
  void forgetCounts() { counts_.clear(); }
  // Database thread, before the connection closes: lets go of the statements it keeps.
  void releaseStatements();

  // Any thread: asks for the number of messages of conversation `id`, answered through
  // handleAddr->onGetMsgCount (when handleAddr is not null).
  void queueCount(IDbHandler* handleAddr, quint64 id);

 protected:
  // `idColumn` is the conversation id (friend or group); `columns` the table's column
  // definitions; `rowColumns` the columns a page row is read from, in insert order.
  ChatHistoryTable(const QString& tableName, const QString& idColumn, const QString& columns,
                   const QStringList& rowColumns);

  // Any thread: runs `request` on the database thread after everything queued there before it.
  // A call rather than a signal: a burst of messages queues one small event per message
  // instead of a copy of every argument made through its meta-type.
  template <typename Request>
  void queueRequest(Request&& request) {
    QMetaObject::invokeMethod(this, std::forward<Request>(request), Qt::QueuedConnection);
  }

  // Stores one message of conversation `id`: `values` follow `rowColumns` (integers and
  // texts). A failure is logged, not answered. Inserts queued together commit together (see
  // InsertBatch).
  template <typename... Values>
  void insertRow(quint64 id, const Values&... values) {
    static_assert(sizeof...(Values) > 0, "a row has values");
    SqliteStatement* insert = beginInsert();
    if (insert == nullptr) return;
    int parameter = 0;
    (insert->bind(++parameter, values), ...);
    finishInsert(id);
  }

  // One page of conversation `id`, oldest first, each row made by `makeRecord` from the
  // columns in `rowColumns` order: pages are numbered from 1, `page` below 1 reads page 1, a
  // `pageSize` of 0 reads nothing and a negative one reads to the end.
  template <typename Record, typename MakeRecord>
  QList<Record> readPage(int page, int pageSize, quint64 id, const MakeRecord& makeRecord) {
    QList<Record> records;
    const bool newestFirst =
        forEachPageRow(page, pageSize, id, [&](const SqliteStatement& row) { records.append(makeRecord(row)); });
    if (newestFirst) std::reverse(records.begin(), records.end());
    return records;
  }

 private:
  // Database thread.
  void getMsgCount(IDbHandler* handleAddr, quint64 id);
  // The insert statement, bound to nothing, with the batch joined; null when it cannot run.
  SqliteStatement* beginInsert();
  // Runs the bound insert and counts its row.
  void finishInsert(quint64 id);
  // Calls `readRow` for each row of the page; true when they came newest first.
  bool forEachPageRow(int page, int pageSize, quint64 id, const std::function<void(const SqliteStatement&)>& readRow);
  // The number of messages of conversation `id`; -1 when the statement fails.
  int countRows(quint64 id);
  // Prepares `sql` into `statement` once per connection; false (logged) when it cannot be.
  bool prepareOnce(SqliteStatement& statement, const QString& sql, const char* operation);
  // Runs a page statement to its end, each row to `readRow`; a failure is logged.
  void readRows(SqliteStatement& statement, const std::function<void(const SqliteStatement&)>& readRow);

  QString idColumn_;
  QString columns_;
  QString insertSql_;
  QString pageFromStartSql_;
  QString pageFromEndSql_;
  InsertBatch* batch_ = nullptr;
  // Prepared once per connection: inserts and pages are the table's busiest statements.
  SqliteStatement insert_;
  SqliteStatement pageFromStart_;
  SqliteStatement pageFromEnd_;
  // Messages per conversation, once counted: this connection is the file's only writer, so
  // each stored insert adds one. Lets a page near the end be read backwards by the index.
  QHash<quint64, int> counts_;
};
