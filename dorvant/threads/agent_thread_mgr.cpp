#include "agent_thread_mgr.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <vector>

#include "gearbin/client_end.h"
#include "gearbin/logger.h"

namespace {

// Ends `thread` once every event queued to it so far has run: the quit is queued behind them.
// The marker lives as long as the wait, which has no limit of its own: the process's end bounds
// it, and gives it up.
void drainAndStop(QThread* thread) {
  QObject marker;
  marker.moveToThread(thread);
  QMetaObject::invokeMethod(
      &marker, [thread] { thread->quit(); }, Qt::QueuedConnection);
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
// application object and static objects go. The agent thread is idle or finishing one event, so
// the wait is short; one that lasts until `until` is given up. Main thread at the quit (with a
// budget of its own: the parts' ends have not started), else the agent thread's end (within its).
void runEndSteps(process_end::Clock::time_point until) {
  static std::atomic<bool> ran{false};
  if (ran.exchange(true)) return;
  QThread* agents = AgentThreadMgr::getAgentThread();
  if (!agents->isRunning() || endSteps().empty()) return;
  // Never destroyed: the steps may still be queued to, or running on, an agent thread given up.
  static QObject* const marker = [agents] {
    auto* made = new QObject;
    made->moveToThread(agents);
    return made;
  }();
  const auto done = std::make_shared<process_end::Latch>();
  QMetaObject::invokeMethod(
      marker,
      [done] {
        for (const std::function<void()>& step : endSteps()) step();
        done->set();
      },
      Qt::QueuedConnection);
  if (!done->waitUntil(until))
    Logger::instance()->LogError(QStringLiteral(
        "the end of the process: given up: the agent thread's last steps while waiting for the agent thread"));
}

// The agent thread goes first, so what it queued to the others is still stored, transcoded or
// ended there.
void endAgentThread(process_end::Progress& progress) {
  progress.stage("running the agent thread's last steps");
  runEndSteps(progress.deadline());
  progress.stage("stopping the agent thread");
  QThread* agents = AgentThreadMgr::getAgentThread();
  agents->quit();
  agents->wait();
}

void waitForTheAgentThread(process_end::Progress& progress) {
  progress.stage("waiting for the agent thread to stop");
  AgentThreadMgr::getAgentThread()->wait();
}

// The media thread's end steps, after what was queued there, hurried after kMediaEndHurryMs, then
// the thread itself stopped. With the agent thread stopped, so that nothing more is handed to them.
void endMediaThread(process_end::Progress& progress) {
  waitForTheAgentThread(progress);
  QThread* media = AgentThreadMgr::getMediaThread();
  if (!media->isRunning()) return;
  QObject marker;
  marker.moveToThread(media);
  const auto begun = process_end::Clock::now();
  const auto end = std::make_shared<process_end::Latch>();
  progress.stage("waiting for the media thread's earlier work");
  // The marker and the progress outlive the steps: this end waits for them, or is given up still
  // waiting.
  QMetaObject::invokeMethod(
      &marker,
      [end, &progress] {
        const AgentThreadMgr::MediaEndStage stage = [&progress](const QString& doing) {
          progress.stage(doing.toStdString());
        };
        for (const MediaEndStep& step : mediaEndSteps()) step.step(stage);
        end->set();
      },
      Qt::QueuedConnection);
  const auto hurryAt =
      std::min(begun + std::chrono::milliseconds(AgentThreadMgr::kMediaEndHurryMs), progress.deadline());
  if (!end->waitUntil(hurryAt)) {
    for (const MediaEndStep& step : mediaEndSteps())
      if (step.hurry) step.hurry();
    end->wait();
  }
  progress.stage("stopping the media thread");
  media->quit();
  media->wait();
}

// The transcoding and database threads' queues hold what the user would lose (a message or a saved
// login queued just before the quit or a restart): they run out for up to this long from the ends'
// start, past the deadline every other part is given up at.
constexpr std::chrono::milliseconds kQueuesRunOut{10000};

void runOutTheQueues(process_end::Progress& progress) {
  // What an agent thread that does not stop in time would still queue is lost with it; what it
  // queued already is run out all the same.
  progress.stage("waiting for the agent thread to stop");
  const auto untilDeadline =
      std::chrono::duration_cast<std::chrono::milliseconds>(progress.deadline() - process_end::Clock::now());
  AgentThreadMgr::getAgentThread()->wait(static_cast<unsigned long>(std::max<qint64>(untilDeadline.count(), 0)));
  if (AgentThreadMgr::getTranscodeThread()->isRunning()) {
    progress.stage("running out the transcoding thread's queue");
    drainAndStop(AgentThreadMgr::getTranscodeThread());
  }
  if (AgentThreadMgr::getDbThread()->isRunning()) {
    progress.stage("running out the database thread's queue");
    drainAndStop(AgentThreadMgr::getDbThread());
  }
}

// Threads still running at the end of the process are stopped and joined, so no event is handled
// while the process tears down.
QThread* makeThread(const char* name) {
  static const bool stopsAtExit = [] {
    client_end::atEnd(QStringLiteral("the agent thread"), &endAgentThread);
    client_end::atEnd(QStringLiteral("the media thread"), &endMediaThread);
    client_end::atEnd(QStringLiteral("the transcoding and database threads"), &runOutTheQueues, {},
                      kQueuesRunOut - client_end::kBudget);
    return true;
  }();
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
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                       [] { runEndSteps(process_end::Clock::now() + client_end::kBudget); });
  }
  endSteps().push_back(std::move(step));
}

void AgentThreadMgr::atMediaThreadEnd(std::function<void(const MediaEndStage& stage)> step,
                                      std::function<void()> hurry) {
  getMediaThread();  // the application object's end runs the steps
  mediaEndSteps().push_back({std::move(step), std::move(hurry)});
}
