#include "poolrix/view_thread_factory.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QThread>

QThread* ViewThreadFactory::m_pFirstThread = nullptr;
QThread* ViewThreadFactory::m_pSecondThread = nullptr;
QThread* ViewThreadFactory::m_pThirdThread = nullptr;

namespace {

QMutex& registryMutex() {
  static QMutex mutex;
  return mutex;
}

// The adopted views still alive, each with the thread it was moved onto.
QHash<QObject*, QThread*>& adopted() {
  static QHash<QObject*, QThread*> views;
  return views;
}

// Runs on `thread`: deletes the views still alive there.
void disposeViewsOn(QThread* thread) {
  QList<QObject*> views;
  {
    QMutexLocker lock(&registryMutex());
    for (auto view = adopted().cbegin(); view != adopted().cend(); ++view)
      if (view.value() == thread) views << view.key();
  }
  qDeleteAll(views);
}

}  // namespace

void ViewThreadFactory::stopThreads() {
  for (QThread* thread : {m_pFirstThread, m_pSecondThread, m_pThirdThread}) {
    if (thread == nullptr || !thread->isRunning()) continue;
    // Behind everything queued so far: the views' last deliveries run before they go.
    QObject marker;
    marker.moveToThread(thread);
    QMetaObject::invokeMethod(
        &marker,
        [thread] {
          disposeViewsOn(thread);
          thread->quit();
        },
        Qt::QueuedConnection);
    thread->wait();
  }
  // The views' item sides live on the application's thread; their deletion was queued there.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QThread* ViewThreadFactory::makeThread(QThread*& slot, const char* name) {
  static QMutex creating;
  QMutexLocker lock(&creating);
  if (slot == nullptr) {
    static const bool stopsAtExit = (qAddPostRoutine(&ViewThreadFactory::stopThreads), true);
    Q_UNUSED(stopsAtExit)
    slot = new QThread;
    slot->setObjectName(QLatin1String(name));
  }
  return slot;
}

ViewThreadFactory::ViewThreadFactory(QObject* parent) : QObject(parent) {}

ViewThreadFactory::~ViewThreadFactory() = default;

QThread* ViewThreadFactory::getFirstThread() { return makeThread(m_pFirstThread, "first view"); }

QThread* ViewThreadFactory::getSecondThread() { return makeThread(m_pSecondThread, "second view"); }

QThread* ViewThreadFactory::getThirdThread() { return makeThread(m_pThirdThread, "third view"); }

void ViewThreadFactory::startThreads() {
  for (QThread* thread : {getFirstThread(), getThirdThread()}) thread->start(QThread::InheritPriority);
}

void ViewThreadFactory::adopt(QObject* view, QThread* thread) {
  {
    QMutexLocker lock(&registryMutex());
    adopted().insert(view, thread);
  }
  QObject::connect(view, &QObject::destroyed, [](QObject* gone) {
    QMutexLocker lock(&registryMutex());
    adopted().remove(gone);
  });
  view->moveToThread(thread);
  thread->start(QThread::InheritPriority);
}
