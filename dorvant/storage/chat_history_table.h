// What the one-to-one and the group history tables share: one row per message, pages in
// storing order, counts per conversation id. Members run on the database thread.
#pragma once

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantList>

#include <functional>
#include <optional>

#include "db_base_table.h"
#include "idb_handler.h"

class InsertBatch;

class ChatHistoryTable : public DbBaseTable {
  Q_OBJECT
 public:
  // Database thread: takes the user database's connection and the batch its inserts join
  // (both owned by its manager) and, when it is open, creates the table if it is missing.
  void setDatabase(QSqlDatabase* db, InsertBatch* batch);
  // Database thread: forgets the counts it keeps (their rows were rolled back).
  void forgetCounts() { counts_.clear(); }

 signals:
  // Any thread: asks for the number of messages of conversation `id`, answered through
  // handleAddr->onGetMsgCount (when handleAddr is not null).
  void sig_getMsgCount(IDbHandler* handleAddr, quint64 id);

 protected:
  // `idColumn` is the conversation id (friend or group); `columns` the table's column
  // definitions; `rowColumns` the columns a page row is read from, in insert order.
  ChatHistoryTable(const QString& tableName, const QString& idColumn, const QString& columns,
                   const QStringList& rowColumns);

  // Stores one message of conversation `id`: `values` follow `rowColumns`. A failure is
  // logged, not answered. Inserts queued together commit together (see InsertBatch).
  void insertRow(quint64 id, const QVariantList& values);
  // Calls `readRow` for each message of one page of conversation `id`, oldest first: pages
  // are numbered from 1, `page` below 1 reads page 1, a `pageSize` of 0 reads nothing and a
  // negative one reads to the end. Columns come in `rowColumns` order.
  void forEachPageRow(int page, int pageSize, quint64 id, const std::function<void(const QSqlRecord&)>& readRow);

 private slots:
  // Database thread.
  void getMsgCount(IDbHandler* handleAddr, quint64 id);

 private:
  // The number of messages of conversation `id`; -1 when the statement fails.
  int countRows(quint64 id);
  // Prepares `sql` into `query` once per connection.
  bool prepareOnce(std::optional<QSqlQuery>& query, const QString& sql, const char* operation);

  QString idColumn_;
  QString columns_;
  QStringList rowColumns_;
  InsertBatch* batch_ = nullptr;
  // Prepared once per connection: inserts and pages are the table's busiest statements.
  std::optional<QSqlQuery> insert_;
  std::optional<QSqlQuery> pageFromStart_;
  std::optional<QSqlQuery> pageFromEnd_;
  // Messages per conversation, once counted: this connection is the file's only writer, so
  // each stored insert adds one. Lets a page near the end be read backwards by the index.
  QHash<quint64, int> counts_;
};
