#include "chat_history_table.h"

#include "agent_thread_mgr.h"
#include "chat_history_types.h"
#include "sql_values.h"
#include "thread_check.h"

ChatHistoryTable::ChatHistoryTable(const QString& tableName, const QString& idColumn, const QString& columns,
                                   const QStringList& rowColumns)
    : DbBaseTable(tableName), idColumn_(idColumn), columns_(columns), rowColumns_(rowColumns) {
  registerChatHistoryTypes();
  connect(this, &ChatHistoryTable::sig_getMsgCount, this, &ChatHistoryTable::getMsgCount);
}

void ChatHistoryTable::setDatabase(QSqlDatabase* db) {
  setConnection(db);
  insert_.reset();
  createTableWithIndex(columns_, idColumn_);
}

void ChatHistoryTable::insertRow(const QVariantList& values) {
  QSqlDatabase* db = openDatabase();
  if (!db) return;
  if (!insert_) {
    QSqlQuery query(*db);
    QStringList marks;
    for (int i = 0; i < rowColumns_.size(); ++i) marks << QStringLiteral("?");
    if (!prepare(query,
                 QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(tableName(), rowColumns_.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 "insert"))
      return;
    insert_ = query;
  }
  for (int i = 0; i < values.size(); ++i) insert_->bindValue(i, values.at(i));
  run(*insert_, "insert");
}

int ChatHistoryTable::countRows(quint64 id) {
  QSqlDatabase* db = openDatabase();
  if (!db) return 0;
  QSqlQuery query(*db);
  if (!prepare(query, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tableName(), idColumn_), "count"))
    return 0;
  query.addBindValue(idToColumn(id));
  if (!run(query, "count") || !query.next()) return 0;
  return query.value(0).toInt();
}

void ChatHistoryTable::getMsgCount(IDbHandler* handleAddr, quint64 id) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  const int count = countRows(id);
  if (handleAddr) handleAddr->onGetMsgCount(count, id);
}

void ChatHistoryTable::forEachPageRow(int page, int pageSize, quint64 id,
                                      const std::function<void(const QSqlQuery&)>& readRow) {
  QSqlDatabase* db = openDatabase();
  if (!db) return;
  QSqlQuery query(*db);
  if (!prepare(query,
               QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY messageSeq LIMIT ? OFFSET ?")
                   .arg(rowColumns_.join(QStringLiteral(", ")), tableName(), idColumn_),
               "page"))
    return;
  // SQLite reads a negative offset as 0 and a negative limit as no limit.
  const qint64 offset = static_cast<qint64>(pageSize) * (static_cast<qint64>(page) - 1);
  query.addBindValue(idToColumn(id));
  query.addBindValue(pageSize);
  query.addBindValue(offset);
  if (!run(query, "page")) return;
  while (query.next()) readRow(query);
}
