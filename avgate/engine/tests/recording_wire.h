// A network client that records every call the engine makes, with answers a test can set.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace avgate {

struct WireCall {
  std::string name;
  std::vector<long long> args;  // numbers in call order
  std::string data;             // bytes or text passed
};

namespace recording_wire {

void Reset();
std::vector<WireCall> Calls();
std::vector<std::string> Names();
// Answers: Vywire_new, Vywire_openRoom, Vywire_isConnected (connected at first) and
// Vywire_getConfig (failures before the config).
void SetNewResult(int result);
void SetConnected(bool connected);
void SetOpenRoomResult(int result);
void SetConfig(int failures_first, std::string config);
// Waits until seen(calls) holds.
bool WaitFor(const std::function<bool(const std::vector<WireCall>&)>& seen,
             std::chrono::milliseconds limit = std::chrono::seconds(20));
// The group receiver registered last, with its context.
using GroupReceiver = int (*)(void*, int, int, const void*, int);
GroupReceiver group_receiver(void** context);
// Tells the key frame receiver registered last that a viewer joined, as the network client's
// receive thread would; false when none is registered.
bool AskForKeyFrame();

}  // namespace recording_wire
}  // namespace avgate
