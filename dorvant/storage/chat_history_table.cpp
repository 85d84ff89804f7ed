/*
 * Stores messages and reads pages through three statements kept prepared for the current
 * connection, beside a cache of counts per conversation. setDatabase must come first, since every
 * statement needs its connection. An insert is beginInsert, the binding in insertRow, then
 * finishInsert, which also keeps the cache in step. A page starts with countRows, whose total
 * decides from which end forEachPageRow walks the messages.
 */
#include "chat_history_table.h"

#include <QSqlQuery>
#include <QVariant>

#include "agent_thread_mgr.h"
#include "gearbin/logger.h"
#include "insert_batch.h"
#include "sql_values.h"
#include "thread_check.h"

namespace {

// Gives one mark per column, so values bind in rowColumns order: columns a and b of table t give
// INSERT INTO t (a, b) VALUES (?, ?).
QString insertSql(const QString& table, const QStringList& rowColumns) {
  QStringList marks;
  for (int i = 0; i < rowColumns.size(); ++i) marks << QStringLiteral("?");
  return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
      .arg(table, rowColumns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// Parameter 1 is the conversation id, 2 the row limit and 3 the offset; forEachPageRow binds by
// these numbers.
QString pageSql(const QString& table, const QString& idColumn, const QStringList& rowColumns, const char* order) {
  return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? ORDER BY messageSeq %4 LIMIT ? OFFSET ?")
      .arg(rowColumns.join(QStringLiteral(", ")), table, idColumn, QLatin1String(order));
}

}  // namespace

ChatHistoryTable::ChatHistoryTable(const QString& tableName, const QString& idColumn, const QString& columns,
                                   const QStringList& rowColumns)
    : DbBaseTable(tableName),
      idColumn_(idColumn),
      columns_(columns),
      insertSql_(insertSql(tableName, rowColumns)),
      pageFromStartSql_(pageSql(tableName, idColumn, rowColumns, "ASC")),
      pageFromEndSql_(pageSql(tableName, idColumn, rowColumns, "DESC")) {}

// The kept statements belong to the former connection, so they go before it is replaced. The
// counts go too, as they describe the former database's rows.
void ChatHistoryTable::setDatabase(QSqlDatabase* db, InsertBatch* batch) {
  releaseStatements();
  setConnection(db);
  batch_ = batch;
  counts_.clear();
  createTableWithIndex(columns_, idColumn_);
}

void ChatHistoryTable::releaseStatements() {
  insert_.finalize();
  pageFromStart_.finalize();
  pageFromEnd_.finalize();
}

bool ChatHistoryTable::prepareOnce(SqliteStatement& statement, const QString& sql, const char* operation) {
  if (statement.isPrepared()) return true;
  QSqlDatabase* db = openDatabase();
  if (!db) return false;
  if (statement.prepare(*db, sql)) return true;
  Logger::instance()->LogError(
      QStringLiteral("%1: %2 cannot be prepared: %3").arg(tableName(), QLatin1String(operation), statement.error()));
  return false;
}

// Preparing comes before joining, so an insert that cannot run does not join the batch.
SqliteStatement* ChatHistoryTable::beginInsert() {
  if (!openDatabase() || !prepareOnce(insert_, insertSql_, "insert")) return nullptr;
  if (batch_) batch_->join();
  return &insert_;
}

void ChatHistoryTable::finishInsert(quint64 id) {
  const bool stored = insert_.step() == SqliteStatement::Step::Done;
  if (!stored) Logger::instance()->LogError(QStringLiteral("%1: insert failed: %2").arg(tableName(), insert_.error()));
  // Rewinds after a failure as well, so the next insert can bind again; the error text is read
  // before this.
  insert_.rewind();
  if (!stored) return;
  // Only a conversation already counted is raised. For another one, a later COUNT(*) will include
  // this row, and an entry started here at 1 would miss the older rows.
  const auto counted = counts_.find(id);
  if (counted != counts_.end()) ++counted.value();
}

int ChatHistoryTable::countRows(quint64 id) {
  // Comes before the cache lookup, so the batch is committed even when the count is already known,
  // and before a page is read, since forEachPageRow calls this first.
  if (batch_) batch_->commit();
  const auto counted = counts_.constFind(id);
  if (counted != counts_.constEnd()) return counted.value();
  QSqlDatabase* db = openDatabase();
  if (!db) return -1;
  QSqlQuery query(*db);
  if (!prepare(query, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tableName(), idColumn_), "count"))
    return -1;
  query.addBindValue(idToColumn(id));
  // A failure is not cached, so the next request runs the count again.
  if (!run(query, "count") || !query.next()) return -1;
  const int count = query.value(0).toInt();
  counts_.insert(id, count);
  return count;
}

void ChatHistoryTable::queueCount(IDbHandler* handleAddr, quint64 id) {
  queueRequest([this, handleAddr, id] { getMsgCount(handleAddr, id); });
}

void ChatHistoryTable::getMsgCount(IDbHandler* handleAddr, quint64 id) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  // A failed count of -1 is answered as 0, so the handler gets its answer either way.
  const int count = qMax(countRows(id), 0);
  if (handleAddr) handleAddr->onGetMsgCount(count, id);
}

void ChatHistoryTable::readRows(SqliteStatement& statement,
                                const std::function<void(const SqliteStatement&)>& readRow) {
  SqliteStatement::Step step;
  while ((step = statement.step()) == SqliteStatement::Step::Row) readRow(statement);
  if (step == SqliteStatement::Step::Failed)
    Logger::instance()->LogError(QStringLiteral("%1: page failed: %2").arg(tableName(), statement.error()));
  statement.rewind();
}

bool ChatHistoryTable::forEachPageRow(int page, int pageSize, quint64 id,
                                      const std::function<void(const SqliteStatement&)>& readRow) {
  if (pageSize == 0) return false;
  const int total = countRows(id);
  if (total < 0) return false;
  // SQLite reads a negative offset as 0 and a negative limit as no limit.
  const qint64 offset = qMax<qint64>(0, static_cast<qint64>(pageSize) * (static_cast<qint64>(page) - 1));
  if (pageSize > 0 && offset >= total) return false;
  if (pageSize > 0 && offset >= total / 2) {
    // Near the end (the newest pages, the ones a conversation opens on): the index is
    // walked backwards from the newest message instead of counting up to the offset.
    const qint64 fromEnd = total - offset - pageSize;
    // The last page can be short. With 45 messages, page 3 of 20 has offset 40 and fromEnd -15, so
    // the 5 newest rows are read from offset 0. With 100 messages, page 4 has offset 60 and
    // fromEnd 20: the 20 newest are skipped and 20 rows read.
    const qint64 rows = fromEnd < 0 ? pageSize + fromEnd : pageSize;
    if (!prepareOnce(pageFromEnd_, pageFromEndSql_, "page")) return false;
    pageFromEnd_.bind(1, idToInteger(id));
    pageFromEnd_.bind(2, rows);
    pageFromEnd_.bind(3, qMax<qint64>(fromEnd, 0));
    readRows(pageFromEnd_, readRow);
    return true;
  }
  // Pages starting in the older half are read here, already oldest first, and so is a negative
  // pageSize, which both tests above let through.
  if (!prepareOnce(pageFromStart_, pageFromStartSql_, "page")) return false;
  pageFromStart_.bind(1, idToInteger(id));
  pageFromStart_.bind(2, pageSize);
  pageFromStart_.bind(3, offset);
  readRows(pageFromStart_, readRow);
  return false;
}
