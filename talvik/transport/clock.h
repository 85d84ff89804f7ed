// Millisecond tick count of the transport: an unsigned 32-bit value that wraps, so every
// interval is the unsigned difference of two ticks.
#pragma once

#include <cstdint>

namespace vybase {

using TickSource = uint32_t (*)();

// The monotonic clock in milliseconds, cut to 32 bits.
uint32_t MonotonicTick();

// The tick every part of the transport reads. Any thread.
uint32_t NowTick();

// Replaces the tick source (nullptr restores the monotonic clock). Lets tests drive the
// time-outs, keep-alives and reconnects by hand; set it before the transport starts.
void SetTickSource(TickSource source);

}  // namespace vybase
