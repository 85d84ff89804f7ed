#include "agent_thread_mgr.h"

#include <QCoreApplication>
#include <QThread>

namespace {

// Threads still running when the application object goes are stopped and joined, so no
// event is handled while the process tears down.
void stopThreads() {
  for (QThread* thread :
       {AgentThreadMgr::getAgentThread(), AgentThreadMgr::getTranscodeThread(), AgentThreadMgr::getDbThread()}) {
    thread->quit();
    thread->wait();
  }
}

QThread* makeThread(const char* name) {
  static const bool stopsAtExit = (qAddPostRoutine(&stopThreads), true);
  Q_UNUSED(stopsAtExit)
  auto* thread = new QThread;
  thread->setObjectName(QLatin1String(name));
  return thread;
}

}  // namespace

QThread* AgentThreadMgr::getAgentThread() {
  static QThread* const thread = makeThread("agent");
  return thread;
}

QThread* AgentThreadMgr::getTranscodeThread() {
  static QThread* const thread = makeThread("transcode");
  return thread;
}

QThread* AgentThreadMgr::getDbThread() {
  static QThread* const thread = makeThread("database");
  return thread;
}

void AgentThreadMgr::moveToAgentThread(QObject* agent) {
  QThread* thread = getAgentThread();
  agent->moveToThread(thread);
  thread->start(QThread::InheritPriority);
}
