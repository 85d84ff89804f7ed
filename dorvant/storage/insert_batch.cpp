/*
 * Gathers bursts of inserts into one transaction. The first join() opens it and posts a commit()
 * to the object's own event queue; open_ and rows_ track what is pending, and commit() without an
 * open batch does nothing.
 */
#include "insert_batch.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QThread>

#include "agent_thread_mgr.h"
#include "db_thread.h"
#include "gearbin/logger.h"
#include "thread_check.h"

namespace {

// A burst that never pauses still commits this often.
constexpr int kMaxRowsPerCommit = 5000;

}  // namespace

InsertBatch::InsertBatch() : QObject(nullptr) {
  placeOnDbThread(this);
  // The end of the thread cuts its queue short: the open batch commits before it goes.
  connect(AgentThreadMgr::getDbThread(), &QThread::finished, this, &InsertBatch::commit, Qt::DirectConnection);
}

void InsertBatch::setDatabase(QSqlDatabase* db) {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  // commit() works on db_, so the old connection's batch must end before the pointer changes.
  commit();
  db_ = db;
}

void InsertBatch::setOnRolledBack(std::function<void()> onRolledBack) { onRolledBack_ = std::move(onRolledBack); }

void InsertBatch::join() {
  VY_ASSERT_THREAD(AgentThreadMgr::getDbThread());
  if (open_) {
    // join() runs before its insert, so the 5000th call commits the 4999 rows already in, and that
    // insert then commits by itself.
    if (++rows_ >= kMaxRowsPerCommit) commit();
    return;
  }
  if (!db_ || !db_->isOpen() || !db_->transaction()) return;
  open_ = true;
  rows_ = 1;
  QMetaObject::invokeMethod(this, &InsertBatch::commit, Qt::QueuedConnection);
}

void InsertBatch::commit() {
  if (!open_) return;
  open_ = false;
  rows_ = 0;
  if (db_->commit()) return;
  Logger::instance()->LogError(
      QStringLiteral("chat history: a batch of messages could not be stored: %1").arg(db_->lastError().text()));
  db_->rollback();
  if (onRolledBack_) onRolledBack_();
}
