#include "agent_thread_mgr.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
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

struct MediaEndStep {
  std::function<void(const AgentThreadMgr::MediaEndStage&)> step;
  std::function<void()> hurry;
};

std::vector<MediaEndStep>& mediaEndSteps() {
  static std::vector<MediaEndStep> steps;
  return steps;
}

// What agents still run must end while the process's objects are whole: after this, only the
// application object and static objects go. Main thread; the agent thread is idle or finishing
// one event, so the wait is short.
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

// How far the media thread's end steps got; shared with the steps, which may outlive the wait.
struct MediaEnd {
  std::mutex lock;
  std::condition_variable changed;
  bool ended = false;
  QString doing = QStringLiteral("waiting for the media thread's earlier work");
};

// Never destroyed: the steps it carries may still run after an end given up.
QObject* mediaEndMarker() {
  static QObject* const marker = [] {
    auto* made = new QObject;
    made->moveToThread(AgentThreadMgr::getMediaThread());
    return made;
  }();
  return marker;
}

bool waitForMediaEnd(MediaEnd& end, std::chrono::steady_clock::time_point until) {
  std::unique_lock<std::mutex> hold(end.lock);
  return end.changed.wait_until(hold, until, [&end] { return end.ended; });
}

// The media thread's end steps within kMediaEndMs, then the thread itself stopped. Main thread,
// with the agent thread stopped, so that nothing more is handed to them.
void endMediaThread() {
  QThread* media = AgentThreadMgr::getMediaThread();
  if (!media->isRunning()) return;
  const auto begun = std::chrono::steady_clock::now();
  const auto end = std::make_shared<MediaEnd>();
  QMetaObject::invokeMethod(
      mediaEndMarker(),
      [end] {
        const AgentThreadMgr::MediaEndStage stage = [end](const QString& doing) {
          std::lock_guard<std::mutex> hold(end->lock);
          end->doing = doing;
        };
        for (const MediaEndStep& step : mediaEndSteps()) step.step(stage);
        {
          std::lock_guard<std::mutex> hold(end->lock);
          end->ended = true;
        }
        end->changed.notify_all();
      },
      Qt::QueuedConnection);
  if (!waitForMediaEnd(*end, begun + std::chrono::milliseconds(AgentThreadMgr::kMediaEndHurryMs))) {
    for (const MediaEndStep& step : mediaEndSteps())
      if (step.hurry) step.hurry();
    if (!waitForMediaEnd(*end, begun + std::chrono::milliseconds(AgentThreadMgr::kMediaEndMs))) {
      QString doing;
      {
        std::lock_guard<std::mutex> hold(end->lock);
        doing = end->doing;
      }
      Logger::instance()->LogError(QStringLiteral("the media thread did not end within %1 ms; given up while %2")
                                       .arg(AgentThreadMgr::kMediaEndMs)
                                       .arg(doing));
      return;
    }
  }
  media->quit();
  if (!media->wait(static_cast<unsigned long>(AgentThreadMgr::kMediaEndMs)))
    Logger::instance()->LogError(QStringLiteral("the media thread did not stop; it is left running"));
}

// Threads still running when the application object goes are stopped and joined, so no
// event is handled while the process tears down. The agent thread goes first, so what it
// queued to the others is still stored or transcoded; their queues are run out (a saved
// login or a message queued just before a restart must not be lost). The media thread's end is
// bounded: what it cannot end in time is given up.
void stopThreads() {
  runEndSteps();
  QThread* agents = AgentThreadMgr::getAgentThread();
  agents->quit();
  agents->wait();
  endMediaThread();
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

QThread* AgentThreadMgr::getMediaThread() {
  static QThread* const thread = makeThread("media");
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

void AgentThreadMgr::moveToMediaThread(QObject* object) {
  QThread* thread = getMediaThread();
  object->moveToThread(thread);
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

void AgentThreadMgr::atMediaThreadEnd(std::function<void(const MediaEndStage& stage)> step,
                                      std::function<void()> hurry) {
  getMediaThread();  // the application object's end runs the steps
  mediaEndSteps().push_back({std::move(step), std::move(hurry)});
}
