// The transport's time constants, in milliseconds of the tick (see clock.h). Tests shrink
// them, or keep them and drive the tick by hand.
#pragma once

#include <cstdint>

namespace vywire {

struct TransportTiming {
  uint32_t request_timeout_ms = 10000;    // a request unanswered for longer times out
  uint32_t keepalive_ms = 30000;          // period of the logged-in agents' keep-alives
  uint32_t idle_close_ms = 45000;         // logged in and silent for longer: close
  uint32_t reconnect_interval_ms = 2000;  // a lost connection is tried again after more
  uint32_t timer_period_ms = 1000;        // the agents' timers run at most this often
  uint32_t dispatch_budget_ms = 5000;     // one queue drain stops after more
  uint32_t connect_timeout_ms = 5000;     // a connect that takes longer fails
};

}  // namespace vywire
