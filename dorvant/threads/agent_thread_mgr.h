// The three worker threads of the agent library: the agent thread (every agent but
// HttpAgent), the transcoding thread and the database thread. Each is created on first
// use, started by the first object that moves onto it, and stopped and joined when the
// application object is destroyed; the transcoding and database threads first run out the
// work queued to them (a bounded wait, logged when it expires). Any thread.
//
// Before the agent thread stops, the steps given to atAgentThreadEnd run on it, once: when the
// application is about to quit its event loop, or when the application object goes without
// one (a program that returns from main without exec).
#pragma once

#include <QObject>

#include <functional>

class QThread;

class AgentThreadMgr : public QObject {
  Q_OBJECT
 public:
  AgentThreadMgr() = delete;

  static QThread* getAgentThread();
  static QThread* getTranscodeThread();
  static QThread* getDbThread();

  // The last steps of building an agent: move it to the agent thread and start that
  // thread (a thread already running is left as it is).
  static void moveToAgentThread(QObject* agent);

  // Adds a step to run on the agent thread before it stops (in the order they were added).
  // Main thread, with the application object made.
  static void atAgentThreadEnd(std::function<void()> step);
};
