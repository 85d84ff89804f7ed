/*
 * Gives table classes their place on the database thread, the creation of table and index, and two
 * query helpers. prepare and run log a failure and return false, so callers can chain them and
 * stop at the first step that fails.
 */
#include "db_base_table.h"

#include <QSqlError>
#include <QSqlQuery>

#include "db_thread.h"
#include "gearbin/logger.h"
#include "sql_transaction.h"

// Has no parent because Qt does not move an object with a parent to another thread.
DbBaseTable::DbBaseTable(const QString& tableName) : QObject(nullptr), tableName_(tableName) { placeOnDbThread(this); }

bool DbBaseTable::createTableWithIndex(const QString& columns, const QString& indexColumn) {
  QSqlDatabase* db = openDatabase();
  if (!db) return false;
  SqlTransaction transaction(*db);
  QSqlQuery query(*db);
  // The names are the program's own constants, never input.
  const bool created =
      prepare(query, QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(tableName_, columns), "create table") &&
      run(query, "create table") &&
      prepare(query, QStringLiteral("CREATE INDEX IF NOT EXISTS %1_index1 ON %1 (%2)").arg(tableName_, indexColumn),
              "create index") &&
      run(query, "create index");
  // Commits only when all four steps succeeded.
  return created && transaction.commit();
}

bool DbBaseTable::prepare(QSqlQuery& query, const QString& sql, const char* operation) const {
  // Set before the query runs; it spares Qt from keeping rows already passed, so results can only
  // be walked with next().
  query.setForwardOnly(true);
  if (query.prepare(sql)) return true;
  Logger::instance()->LogError(QStringLiteral("%1: %2 cannot be prepared: %3")
                                   .arg(tableName_, QLatin1String(operation), query.lastError().text()));
  return false;
}

bool DbBaseTable::run(QSqlQuery& query, const char* operation) const {
  if (query.exec()) return true;
  Logger::instance()->LogError(
      QStringLiteral("%1: %2 failed: %3").arg(tableName_, QLatin1String(operation), query.lastError().text()));
  return false;
}
