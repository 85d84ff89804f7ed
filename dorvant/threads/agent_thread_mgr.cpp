#include "agent_thread_mgr.h"

#include <QCoreApplication>
#include <QThread>

#include <vector>

#include "gearbin/logger.h"

namespace {

// How long the end of the application waits for a worker thread to run out its queue.
constexpr unsigned long kDrainWaitMs = 10000;

// Ends `thread` once every event queued to it so far has run: the quit is queued behind
// them. A queue that does not run out in time is logged and cut short.
void drainAndStop(QThread* thread) {
  QObject marker;
  marker.moveToThread(thread);
  QMetaObject::invokeMethod(
      &marker, [thread] { thread->quit(); }, Qt::QueuedConnection);
  if (thread->wait(kDrainWaitMs)) return;
  Logger::instance()->LogError(
      QStringLiteral("the %1 thread did not finish its queued work within %2 ms; the rest is dropped")
          .arg(thread->objectName())
          .arg(kDrainWaitMs));
  thread->quit();
  thread->wait();
}

std::vector<std::function<void()>>& endSteps() {
  static std::vector<std::function<void()>> steps;
  return steps;
}

// What the agents still run (a room's media threads above all) must end while the process's
// objects are whole: after this, only the application object and static objects go. Main
// thread; the agent thread is idle or finishing one event, so the wait is short.
void runEndSteps() {
  static bool ran = false;
  if (ran) return;
  ran = true;
  QThread* agents = AgentThreadMgr::getAgentThread();
  if (!agents->isRunning() || endSteps().empty()) return;
  QObject marker;
  marker.moveToThread(agents);
  QMetaObject::invokeMethod(
      &marker,
      [] {
        for (const std::function<void()>& step : endSteps()) step();
      },
      Qt::BlockingQueuedConnection);
}

// Threads still running when the application object goes are stopped and joined, so no
// event is handled while the process tears down. The agent thread goes first, so what it
// queued to the others is still stored or transcoded; their queues are run out (a saved
// login or a message queued just before a restart must not be lost).
void stopThreads() {
  runEndSteps();
  QThread* agents = AgentThreadMgr::getAgentThread();
  agents->quit();
  agents->wait();
  for (QThread* thread : {AgentThreadMgr::getTranscodeThread(), AgentThreadMgr::getDbThread()}) {
    if (thread->isRunning()) drainAndStop(thread);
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

void AgentThreadMgr::atAgentThreadEnd(std::function<void()> step) {
  if (endSteps().empty()) {
    getAgentThread();  // the application object's end runs the steps
    if (QCoreApplication::instance() != nullptr)
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &runEndSteps);
  }
  endSteps().push_back(std::move(step));
}
