#include "poolrix/view_thread_factory.h"

#include "gearbin/client_end.h"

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

void ViewThreadFactory::stopThreads(process_end::Progress& progress) {
  for (QThread* thread : {m_pFirstThread, m_pSecondThread, m_pThirdThread}) {
    if (thread == nullptr || !thread->isRunning()) continue;
    progress.stage(QStringLiteral("stopping the %1 thread").arg(thread->objectName()).toStdString());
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
    // No limit of its own: the process's end bounds it, and gives it up.
    thread->wait();
  }
}

QThread* ViewThreadFactory::makeThread(QThread*& slot, const char* name) {
  static QMutex creating;
  QMutexLocker lock(&creating);
  if (slot == nullptr) {
    // The views' item sides live on the application's thread; their deletion was queued there.
    static const bool stopsAtExit =
        (client_end::atEnd(QStringLiteral("the view threads"), &ViewThreadFactory::stopThreads,
                           [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }),
         true);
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
