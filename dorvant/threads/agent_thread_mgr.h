// The three worker threads of the agent library: the agent thread (every agent but
// HttpAgent), the transcoding thread and the database thread. Each is created on first
// use, started by the first object that moves onto it, and stopped and joined when the
// application object is destroyed; the transcoding and database threads first run out the
// work queued to them (a bounded wait, logged when it expires). Any thread.
#pragma once

#include <QObject>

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
};
