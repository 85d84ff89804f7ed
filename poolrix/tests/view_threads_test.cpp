// The view threads: one thread per getter, started by its users, and stopped at the end of the
// application with the views still on them deleted there.
#include "poolrix/view_thread_factory.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// Runs a functor on the object's thread and waits for it.
template <typename F>
void runOn(QObject* object, F f) {
  QMetaObject::invokeMethod(object, f, Qt::BlockingQueuedConnection);
}

TEST(ViewThreadFactory, EachGetterHasOneThreadThatOnlyItsUsersStart) {
  QThread* third = ViewThreadFactory::getThirdThread();
  EXPECT_EQ(ViewThreadFactory::getThirdThread(), third);
  EXPECT_NE(ViewThreadFactory::getFirstThread(), third);
  EXPECT_NE(ViewThreadFactory::getSecondThread(), third);
  EXPECT_NE(ViewThreadFactory::getSecondThread(), ViewThreadFactory::getFirstThread());
  EXPECT_FALSE(third->isRunning());

  // Two views on one thread: the second start leaves the running thread as it is, and both
  // hear their queued calls there.
  auto* one = new QObject;
  auto* two = new QObject;
  ViewThreadFactory::adopt(one, third);
  ASSERT_TRUE(third->isRunning());
  ViewThreadFactory::adopt(two, third);
  QThread* ranOne = nullptr;
  QThread* ranTwo = nullptr;
  runOn(one, [&] { ranOne = QThread::currentThread(); });
  runOn(two, [&] { ranTwo = QThread::currentThread(); });
  EXPECT_EQ(ranOne, third);
  EXPECT_EQ(ranTwo, third);
  EXPECT_FALSE(ViewThreadFactory::getFirstThread()->isRunning());
  one->deleteLater();
  two->deleteLater();
}

// A view left alive at the end; its destructor notes the thread it ran on and whether the call
// queued to it just before the end had run.
class LeftView : public QObject {
 public:
  static std::atomic<QThread*> deletedOn;
  static std::atomic<bool> callRanFirst;
  void call() { called_ = true; }
  ~LeftView() override {
    deletedOn.store(QThread::currentThread());
    callRanFirst.store(called_);
  }

 private:
  bool called_ = false;
};
std::atomic<QThread*> LeftView::deletedOn{nullptr};
std::atomic<bool> LeftView::callRanFirst{false};

QThread* g_thirdThread = nullptr;

// Added before the view threads' post routine, so it runs after it (they run in reverse order).
void checkTheEnd() {
  const bool deletedThere = LeftView::deletedOn.load() == g_thirdThread;
  const bool ranFirst = LeftView::callRanFirst.load();
  const bool stopped = g_thirdThread->isFinished();
  if (deletedThere && ranFirst && stopped) return;
  std::fprintf(stderr, "at the end: deleted on its thread %d, its queued call first %d, the thread stopped %d\n",
               deletedThere, ranFirst, stopped);
  std::_Exit(1);
}

TEST(ViewThreadFactory, AtTheEndAViewStillThereGoesOnItsThreadAfterItsCallsAndTheThreadStops) {
  qAddPostRoutine(&checkTheEnd);
  g_thirdThread = ViewThreadFactory::getThirdThread();
  auto* left = new LeftView;
  ViewThreadFactory::adopt(left, g_thirdThread);
  QMetaObject::invokeMethod(
      left,
      [left] {
        QThread::msleep(100);
        left->call();
      },
      Qt::QueuedConnection);
  SUCCEED() << "checked when the application ends";
}

}  // namespace
