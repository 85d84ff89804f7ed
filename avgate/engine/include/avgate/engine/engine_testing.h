// Hooks for tests of the engine: the pause between a player's configuration requests, and the
// camera frame rates the hosts measured.
#pragma once

#include <functional>

namespace avgate {

// Called with the milliseconds to wait after each failed configuration request; nullptr
// restores the real sleep.
void SetConfigRetrySleep(std::function<void(int milliseconds)> sleep);

// The rate kept for the camera of that unique id measured at that capture size and asked rate;
// 0 while none was.
int KeptFrameRate(const char* camera_id, int width, int height, int fps);

}  // namespace avgate
