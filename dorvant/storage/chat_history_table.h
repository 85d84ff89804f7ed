// What the one-to-one and the group history tables share: one row per message, pages in
// storing order, counts per conversation id. Members run on the database thread.
#pragma once

#include <QSqlQuery>
#include <QVariantList>

#include <functional>
#include <optional>

#include "db_base_table.h"
#include "idb_handler.h"

class ChatHistoryTable : public DbBaseTable {
  Q_OBJECT
 public:
  // Database thread: takes the user database's connection (owned by its manager) and,
  // when it is open, creates the table if it is missing.
  void setDatabase(QSqlDatabase* db);

 signals:
  // Any thread: asks for the number of messages of conversation `id`, answered through
  // handleAddr->onGetMsgCount (when handleAddr is not null).
  void sig_getMsgCount(IDbHandler* handleAddr, quint64 id);

 protected:
  // `idColumn` is the conversation id (friend or group); `columns` the table's column
  // definitions; `rowColumns` the columns a page row is read from, in insert order.
  ChatHistoryTable(const QString& tableName, const QString& idColumn, const QString& columns,
                   const QStringList& rowColumns);

  // Stores one message: `values` follow `rowColumns`. A failure is logged, not answered.
  void insertRow(const QVariantList& values);
  // Calls `readRow` for each message of one page of conversation `id`, oldest first: pages
  // are numbered from 1, `page` below 1 reads page 1, a `pageSize` of 0 reads nothing and a
  // negative one reads to the end. Columns come in `rowColumns` order.
  void forEachPageRow(int page, int pageSize, quint64 id, const std::function<void(const QSqlQuery&)>& readRow);

 private slots:
  // Database thread.
  void getMsgCount(IDbHandler* handleAddr, quint64 id);

 private:
  // The number of messages of conversation `id`; 0 when the statement fails.
  int countRows(quint64 id);

  QString idColumn_;
  QString columns_;
  QStringList rowColumns_;
  // Prepared once per connection: inserts are the table's busiest statement.
  std::optional<QSqlQuery> insert_;
};
