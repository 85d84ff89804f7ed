// The exported thread, lock and pointer-queue helpers.
#include <cstdlib>
#include <mutex>

#include "kestrap/kestrap.h"
#include "sync.h"

using kestrap::SyncQueue;

namespace {
using PointerQueue = SyncQueue<void*>;
PointerQueue* asQueue(void* q) { return static_cast<PointerQueue*>(q); }
std::recursive_mutex* asMutex(void* m) { return static_cast<std::recursive_mutex*>(m); }

struct ExportedThread {
  kestrap::Worker worker;
};

// An empty queue and a queued null pointer look the same to the caller.
void* nothingOrNull(std::optional<void*> v) { return v ? *v : nullptr; }
}  // namespace

extern "C" {

void* KR_createQueue(void) { return new PointerQueue; }

void KR_queuePush(void* queue, void* element) {
  if (queue) asQueue(queue)->push(element);
}

void* KR_queuePop(void* queue) { return queue ? nothingOrNull(asQueue(queue)->pop()) : nullptr; }

void* KR_queueTrypop(void* queue) { return queue ? nothingOrNull(asQueue(queue)->tryPop()) : nullptr; }

// Returns at once like KR_queueTrypop, so a caller that loops on it has to do its own waiting.
void* KR_queuePopTimeout(void* queue) { return KR_queueTrypop(queue); }

int KR_queueLength(void* queue) { return queue ? asQueue(queue)->length() : 0; }

// Elements left in a destroyed queue are released with free(): callers queue malloc'd data.
void KR_destroyQueue(void* queue) {
  if (!queue) return;
  while (auto element = asQueue(queue)->pop()) std::free(*element);
  delete asQueue(queue);
}

void* KR_createMutex(void) { return new std::recursive_mutex; }
void KR_mutexLock(void* mutex) { asMutex(mutex)->lock(); }
// 0 means the lock was taken, 1 that it was not; the owning thread succeeds again and must unlock
// once per lock.
int KR_mutexTrylock(void* mutex) { return asMutex(mutex)->try_lock() ? 0 : 1; }
void KR_mutexUnlock(void* mutex) { asMutex(mutex)->unlock(); }
void KR_destroyMutex(void* mutex) { delete asMutex(mutex); }

intptr_t KR_createThread(const char* name, void* (*routine)(void*), void* argument) {
  auto* thread = new ExportedThread;
  // A null name becomes an empty one, since std::string cannot be built from null. The routine's
  // return value is dropped, and argument has to stay valid until the routine is done with it.
  thread->worker.start(name ? name : "", [routine, argument] { routine(argument); });
  return reinterpret_cast<intptr_t>(thread);
}

// Blocks until the routine has returned, because ~Worker joins, so it must not be called from that
// routine.
void KR_destroyThread(intptr_t thread) { delete reinterpret_cast<ExportedThread*>(thread); }

int KR_createCond(void) { return 0; }
void KR_condSignal(void*) {}
void KR_condWait(void*) {}
void KR_destroyCond(void*) {}
int KR_getEnv(void) { return 0; }
int KR_putEnv(void) { return 0; }
}
