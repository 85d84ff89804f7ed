/*
 * Open and close requests travel as this object's own signals, so the slots do the database work
 * on the thread the manager lives on.
 */
#include "local_db_mgr.h"

#include "agent_thread_mgr.h"
#include "db_thread.h"
#include "local_db_file.h"
#include "thread_check.h"

LocalDbMgr::LocalDbMgr(const QString& connectionName) : QObject(nullptr), connectionName_(connectionName) {
  placeOnDbThread(this);
  connect(this, &LocalDbMgr::sig_open, this, &LocalDbMgr::slot_open);
  connect(this, &LocalDbMgr::sig_close, this, &LocalDbMgr::slot_close);
}

void LocalDbMgr::open() {
  if (!hasOpened()) emit sig_open(databaseFile());
}

void LocalDbMgr::close() { emit sig_close(); }

void LocalDbMgr::slot_open(const QString& filePath) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  // Several opens can be queued before the first one runs, since opened_ is set only at the end;
  // the later ones stop here.
  if (hasOpened()) return;
  if (!db_.isValid()) db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName_);
  if (!openLocalDatabase(db_, filePath)) return;
  attachTables(&db_);
  opened_.store(true);
}

void LocalDbMgr::slot_close() {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  beforeClose();
  db_.close();
}
