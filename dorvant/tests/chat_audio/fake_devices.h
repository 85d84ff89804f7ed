// A media engine whose chat devices the test holds: each call is kept with the thread it came on,
// speakers and microphones open or not as the test says, a speaker can be made to hang until the
// test lets it go, and an open microphone hands out blocks from a thread of its own until it is
// stopped. Free of Qt.
//
// Threads: any.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine_calls.h"

struct FakeDevices {
  struct Call {
    std::string name;
    std::thread::id thread;
  };

  FakeDevices();
  ~FakeDevices();

  // The engine's table (the players' and captures' Engine), for the fake in use.
  static const VyEngineCalls& engine();

  std::vector<Call> calls();
  std::vector<std::string> names();
  // Waits up to 10 s until the check holds, under the fake's lock.
  bool waitUntil(const std::function<bool()>& check);

  std::mutex lock;
  std::condition_variable changed;
  std::vector<Call> kept;
  bool speakerOpens = true;
  bool microphoneOpens = true;
  bool speakerHangs = false;
  size_t blocksDelivered = 0;
};
