/*
 * Chooses the engine table anew on each call: one put in comes before the linked one, and without
 * either the call goes to the module, which may block while it loads.
 */
#include "engine_calls.h"

#include "engine_module.h"

#include <atomic>

namespace {

std::atomic<const VyEngineCalls*> putIn{nullptr};
std::atomic<const VyEngineCalls*> linked{nullptr};

}  // namespace

const VyEngineCalls& engineCalls() {
  if (const VyEngineCalls* calls = putIn.load(std::memory_order_acquire)) return *calls;
  if (const VyEngineCalls* calls = linked.load(std::memory_order_acquire)) return *calls;
  return engine_module::calls();
}

// Null empties only this slot, so a linked table, else the module's, is used again.
void useEngineCalls(const VyEngineCalls* calls) { putIn.store(calls, std::memory_order_release); }

void useLinkedEngine(const VyEngineCalls* calls) { linked.store(calls, std::memory_order_release); }

bool engineMissing() {
  return putIn.load(std::memory_order_acquire) == nullptr && linked.load(std::memory_order_acquire) == nullptr &&
         engine_module::failed();
}

bool engineLoaded() {
  return putIn.load(std::memory_order_acquire) != nullptr || linked.load(std::memory_order_acquire) != nullptr ||
         engine_module::loaded();
}
