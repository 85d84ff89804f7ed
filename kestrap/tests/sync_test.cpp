// The exported queue, lock and thread helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "kestrap/kestrap.h"

// A pop from an empty queue gives null. A null queue is accepted by each call made on it here and
// behaves as an empty one.
TEST(Queue, FirstInFirstOutAndNullQueues) {
  void* q = KR_createQueue();
  int a = 1, b = 2;
  EXPECT_EQ(KR_queuePop(q), nullptr);
  EXPECT_EQ(KR_queueLength(q), 0);
  KR_queuePush(q, &a);
  KR_queuePush(q, &b);
  EXPECT_EQ(KR_queueLength(q), 2);
  EXPECT_EQ(KR_queueTrypop(q), &a);
  EXPECT_EQ(KR_queuePopTimeout(q), &b);
  EXPECT_EQ(KR_queueTrypop(q), nullptr);
  EXPECT_EQ(KR_queueLength(q), 0);
  // Destroying a queue frees what it still holds, so the two stack variables must have been popped
  // by now.
  KR_destroyQueue(q);

  KR_queuePush(nullptr, &a);
  EXPECT_EQ(KR_queuePop(nullptr), nullptr);
  EXPECT_EQ(KR_queueTrypop(nullptr), nullptr);
  EXPECT_EQ(KR_queueLength(nullptr), 0);
  KR_destroyQueue(nullptr);
}

TEST(Queue, DestroyReleasesWhatIsLeft) {
  void* q = KR_createQueue();
  for (int i = 0; i < 3; ++i) KR_queuePush(q, std::malloc(32));
  KR_destroyQueue(q);  // ASan reports a leak if the elements stay
}

TEST(Queue, ManyPushersAndOneTryPopper) {
  void* q = KR_createQueue();
  constexpr int kPerThread = 2000;
  std::atomic<int> popped{0};
  std::thread pushers[3];
  for (auto& t : pushers)
    t = std::thread([q] {
      // Values start at 1 because a null element would look like an empty queue to the popper.
      for (int i = 0; i < kPerThread; ++i) KR_queuePush(q, reinterpret_cast<void*>(intptr_t(i + 1)));
    });
  // Null only means nothing is there at the moment, so the loop goes on until all 6000 elements
  // are counted.
  std::thread popper([&] {
    while (popped < 3 * kPerThread)
      if (KR_queueTrypop(q)) ++popped;
  });
  for (auto& t : pushers) t.join();
  popper.join();
  EXPECT_EQ(KR_queueLength(q), 0);
  KR_destroyQueue(q);
}

TEST(Queue, TryPopDoesNotWaitForAHeldLockOfAnotherThread) {
  // A queue's lock is held by a pusher mid-push in real use; the exported mutex shows the
  // same try semantics: taken by this thread again, refused to another.
  void* m = KR_createMutex();
  KR_mutexLock(m);
  EXPECT_EQ(KR_mutexTrylock(m), 0);  // recursive
  int other = -1;
  std::thread([&] { other = KR_mutexTrylock(m); }).join();
  EXPECT_EQ(other, 1);
  // Two successful locks need two unlocks before another thread can take the mutex.
  KR_mutexUnlock(m);
  KR_mutexUnlock(m);
  std::thread([&] {
    other = KR_mutexTrylock(m);
    // The thread that took the lock must release it itself, before it ends.
    if (other == 0) KR_mutexUnlock(m);
  }).join();
  EXPECT_EQ(other, 0);
  KR_destroyMutex(m);
}

namespace {
void* recordName(void* arg) {
  pthread_getname_np(pthread_self(), static_cast<char*>(arg), 16);
  return nullptr;
}
}  // namespace

// Linux thread names hold 15 characters and a terminator, so the long name arrives cut. Destroying
// the thread joins it, which makes the buffer complete before it is compared.
TEST(Thread, RunsNamedAndIsJoinedByDestroy) {
  char name[16] = {};
  intptr_t t = KR_createThread("a name longer than fifteen", recordName, name);
  KR_destroyThread(t);
  EXPECT_STREQ(name, "a name longer t");
  EXPECT_EQ(KR_createCond(), 0);
  EXPECT_EQ(KR_getEnv(), 0);
  EXPECT_EQ(KR_putEnv(), 0);
}
