/*
 * Moves an object to the database thread and gets that thread running.
 */
#include "db_thread.h"

#include <QThread>

#include "agent_thread_mgr.h"

void placeOnDbThread(QObject* object) {
  QThread* thread = AgentThreadMgr::getDbThread();
  object->moveToThread(thread);
  thread->start(QThread::InheritPriority);
}
