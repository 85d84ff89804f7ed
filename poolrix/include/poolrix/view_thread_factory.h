// The view threads: three shared worker threads for view objects that keep lists or room data
// off the UI thread. The first holds the room data cache, the third the audience and ranking
// lists; nobody uses the second. A getter creates its thread on first use without starting it;
// the objects that use a thread move onto it and start it themselves (adopt does both), unless
// the way into a room started them ahead (startThreads).
//
// At the end of the process (gearbin/client_end.h, beside the agent library's threads and within
// the one deadline) every view still alive on a view thread is deleted there, then each thread
// runs out what was queued to it and is stopped and joined; the deferred deletions this queued on
// the application's thread (the views' item sides) run last, there. Any thread; the getters are
// meant for the UI thread.
#pragma once

#include "poolrix/poolrix_export.h"

#include <QObject>

class QThread;

namespace process_end {
class Progress;
}

class POOLRIX_EXPORT ViewThreadFactory : public QObject {
  Q_OBJECT
 public:
  ~ViewThreadFactory() override;

  static QThread* getFirstThread();
  static QThread* getSecondThread();
  static QThread* getThirdThread();

  // Starts the first and the third thread unless they run. The room window's views start them
  // when the first window is made, which is while the media engine's module loads, and a thread
  // started while the dynamic loader maps a library waits for the whole load (glibc holds one
  // lock across a dlopen that a new thread's set-up takes): the way into a room starts them
  // before the load begins.
  static void startThreads();

  // Moves `view` (which has no parent) onto `thread` and starts the thread with
  // QThread::InheritPriority; a running thread is left as it is. A view still alive at the end
  // of the application is deleted on its thread before the thread stops.
  static void adopt(QObject* view, QThread* thread);

 private:
  explicit ViewThreadFactory(QObject* parent);
  static QThread* makeThread(QThread*& slot, const char* name);
  // The view threads' part of the process's end.
  static void stopThreads(process_end::Progress& progress);

  static QThread* m_pFirstThread;
  static QThread* m_pSecondThread;
  static QThread* m_pThirdThread;
};
