// The four worker threads of the agent library: the agent thread (every agent but
// HttpAgent), the media thread (the rooms' microphone agents and the media wrappers under
// them: every call of the media engine that waits for the media server or a device), the
// transcoding thread and the database thread. Each is created on first use, started by the
// first object that moves onto it, and stopped and joined at the end of the process, within the
// parts' one deadline (gearbin/client_end.h) and beside the other parts' ends: first the agent
// thread, then, side by side, the media thread's end and the transcoding and database threads,
// which run out the work queued to them for up to 10 s from the ends' start, past that deadline (a
// saved login or a message queued just before a restart must not be lost, even on a slow disk).
// Any thread.
//
// Before the agent thread stops, the steps given to atAgentThreadEnd run on it, once: when the
// application is about to quit its event loop (waited for up to client_end::kBudget from there, a
// bound of their own), or when the application object goes without one (a program that returns
// from main without exec). They must not wait for the network or a device. Then, once the agent
// thread has stopped, the steps given to atMediaThreadEnd run on the media thread, after what was
// queued to it before: a media server that does not answer or a device that does not return cannot
// hold the end of the process. After kMediaEndHurryMs (or at the deadline, when that comes first)
// their hurries run on the media thread's ending thread, to cut short what they wait for; what has
// not ended by the deadline is given up, logged with the stage it was in, and the media thread is
// left as it is.
#pragma once

#include <QObject>

#include <functional>

class QThread;

class AgentThreadMgr : public QObject {
  Q_OBJECT
 public:
  AgentThreadMgr() = delete;

  static constexpr int kMediaEndHurryMs = 400;

  static QThread* getAgentThread();
  static QThread* getMediaThread();
  static QThread* getTranscodeThread();
  static QThread* getDbThread();

  // The last steps of building an agent: move it to the agent thread and start that
  // thread (a thread already running is left as it is).
  static void moveToAgentThread(QObject* agent);
  // The same for the media thread.
  static void moveToMediaThread(QObject* object);

  // Adds a step to run on the agent thread before it stops (in the order they were added).
  // Main thread, with the application object made.
  static void atAgentThreadEnd(std::function<void()> step);

  // Where a step at the media thread's end has got to: what it does now, for the log line of
  // an end given up. Called by the step, on the media thread.
  using MediaEndStage = std::function<void(const QString& doing)>;
  // Adds a step to run on the media thread at the end (in the order they were added), and a
  // hurry to run on the ending thread when the steps are slow (none: nothing to hurry). Main
  // thread, with the application object made.
  static void atMediaThreadEnd(std::function<void(const MediaEndStage& stage)> step, std::function<void()> hurry = {});
};
