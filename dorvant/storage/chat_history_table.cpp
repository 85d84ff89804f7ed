#include "chat_history_table.h"

#include "agent_thread_mgr.h"
#include "chat_history_types.h"
#include "insert_batch.h"
#include "sql_values.h"
#include "thread_check.h"

ChatHistoryTable::ChatHistoryTable(const QString& tableName, const QString& idColumn, const QString& columns,
                                   const QStringList& rowColumns)
    : DbBaseTable(tableName), idColumn_(idColumn), columns_(columns), rowColumns_(rowColumns) {
  registerChatHistoryTypes();
  connect(this, &ChatHistoryTable::sig_getMsgCount, this, &ChatHistoryTable::getMsgCount);
}

void ChatHistoryTable::setDatabase(QSqlDatabase* db, InsertBatch* batch) {
  setConnection(db);
  batch_ = batch;
  insert_.reset();
  pageFromStart_.reset();
  pageFromEnd_.reset();
  counts_.clear();
  createTableWithIndex(columns_, idColumn_);
}

bool ChatHistoryTable::prepareOnce(std::optional<QSqlQuery>& query, const QString& sql, const char* operation) {
  if (query) return true;
  QSqlDatabase* db = openDatabase();
  if (!db) return false;
  QSqlQuery prepared(*db);
  if (!prepare(prepared, sql, operation)) return false;
  query = prepared;
  return true;
}

void ChatHistoryTable::insertRow(quint64 id, const QVariantList& values) {
  if (!openDatabase()) return;
  QStringList marks;
  for (int i = 0; i < rowColumns_.size(); ++i) marks << QStringLiteral("?");
  if (!prepareOnce(insert_,
                   QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(tableName(), rowColumns_.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   "insert"))
    return;
  if (batch_) batch_->join();
  for (int i = 0; i < values.size(); ++i) insert_->bindValue(i, values.at(i));
  if (!run(*insert_, "insert")) return;
  const auto counted = counts_.find(id);
  if (counted != counts_.end()) ++counted.value();
}

int ChatHistoryTable::countRows(quint64 id) {
  if (batch_) batch_->commit();
  const auto counted = counts_.constFind(id);
  if (counted != counts_.constEnd()) return counted.value();
  QSqlDatabase* db = openDatabase();
  if (!db) return -1;
  QSqlQuery query(*db);
  if (!prepare(query, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tableName(), idColumn_), "count"))
    return -1;
  query.addBindValue(idToColumn(id));
  if (!run(query, "count") || !query.next()) return -1;
  const int count = query.value(0).toInt();
  counts_.insert(id, count);
  return count;
}

void ChatHistoryTable::getMsgCount(IDbHandler* handleAddr, quint64 id) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  const int count = qMax(countRows(id), 0);
  if (handleAddr) handleAddr->onGetMsgCount(count, id);
}

void ChatHistoryTable::forEachPageRow(int page, int pageSize, quint64 id,
                                      const std::function<void(const QSqlRecord&)>& readRow) {
  if (pageSize == 0) return;
  const int total = countRows(id);
  if (total < 0) return;
  const QString columns = rowColumns_.join(QStringLiteral(", "));
  // SQLite reads a negative offset as 0 and a negative limit as no limit.
  const qint64 offset = qMax<qint64>(0, static_cast<qint64>(pageSize) * (static_cast<qint64>(page) - 1));
  if (pageSize > 0 && offset >= total) return;
  if (pageSize > 0 && offset >= total / 2) {
    // Near the end (the newest pages, the ones a conversation opens on): the index is
    // walked backwards from the newest message instead of counting up to the offset.
    const qint64 fromEnd = total - offset - pageSize;
    const qint64 rows = fromEnd < 0 ? pageSize + fromEnd : pageSize;
    if (!prepareOnce(pageFromEnd_,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY messageSeq DESC LIMIT ? OFFSET ?")
                         .arg(columns, tableName(), idColumn_),
                     "page"))
      return;
    pageFromEnd_->bindValue(0, idToColumn(id));
    pageFromEnd_->bindValue(1, rows);
    pageFromEnd_->bindValue(2, qMax<qint64>(fromEnd, 0));
    if (!run(*pageFromEnd_, "page")) return;
    QList<QSqlRecord> newestFirst;
    while (pageFromEnd_->next()) newestFirst.append(pageFromEnd_->record());
    pageFromEnd_->finish();
    for (auto row = newestFirst.crbegin(); row != newestFirst.crend(); ++row) readRow(*row);
    return;
  }
  if (!prepareOnce(pageFromStart_,
                   QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY messageSeq LIMIT ? OFFSET ?")
                       .arg(columns, tableName(), idColumn_),
                   "page"))
    return;
  pageFromStart_->bindValue(0, idToColumn(id));
  pageFromStart_->bindValue(1, pageSize);
  pageFromStart_->bindValue(2, offset);
  if (!run(*pageFromStart_, "page")) return;
  while (pageFromStart_->next()) readRow(pageFromStart_->record());
  pageFromStart_->finish();
}
