// Hooks for tests of the engine: the pause between a player's configuration requests.
#pragma once

#include <functional>

namespace avgate {

// Called with the milliseconds to wait after each failed configuration request; nullptr
// restores the real sleep.
void SetConfigRetrySleep(std::function<void(int milliseconds)> sleep);

// How long the host waits for a camera's first frames while measuring its frame rate.
void SetFrameRateMeasureLimit(int milliseconds);

}  // namespace avgate
