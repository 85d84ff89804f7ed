/*
 * Supplies the 32-bit millisecond tick from a replaceable source or, while none is set, from the
 * steady clock.
 */
#include "clock.h"

#include <atomic>
#include <chrono>

namespace vybase {
namespace {
std::atomic<TickSource> g_source{nullptr};
}

uint32_t MonotonicTick() {
  const auto since_start = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since_start).count());
}

uint32_t NowTick() {
  // Loaded once, so the pointer tested is the one called even if SetTickSource runs meanwhile.
  const TickSource source = g_source.load(std::memory_order_acquire);
  return source ? source() : MonotonicTick();
}

void SetTickSource(TickSource source) { g_source.store(source, std::memory_order_release); }

}  // namespace vybase
