// Records what the process's media client hands to the engine's callbacks, with waits.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "wiremod/vywire.h"

namespace wiremod_test {

struct DataPacket {
  void* context;
  int type;
  std::string packet;
};

struct GroupPacket {
  void* context;
  int type;
  int user;
  std::string data;
};

class CallbackRecorder {
 public:
  // The callbacks are plain functions without an object, so they find the one recorder here.
  // Nothing clears it: the records and counts cover the whole life of the process.
  static CallbackRecorder& Instance() {
    static CallbackRecorder recorder;
    return recorder;
  }

  static int OnData(void* context, int type, const void* packet, int length) {
    Instance().Add([&](CallbackRecorder& r) {
      // Copies the bytes by length, so zero bytes inside a packet are kept and the record does not
      // depend on the caller's buffer.
      r.data_.push_back({context, type, std::string(static_cast<const char*>(packet), static_cast<size_t>(length))});
    });
    return 0;
  }
  static int OnGroup(void* context, int type, int user, const void* data, int length) {
    Instance().Add([&](CallbackRecorder& r) {
      r.group_.push_back(
          {context, type, user, std::string(static_cast<const char*>(data), static_cast<size_t>(length))});
    });
    return 0;
  }
  // The third argument is not recorded.
  static void OnEvent(void* context, int event, int) {
    Instance().Add([&](CallbackRecorder& r) { r.events_.push_back({context, event}); });
  }
  static void OnKeyFrame(void* context) {
    Instance().Add([&](CallbackRecorder& r) { r.key_frames_.push_back(context); });
  }
  static void OnLog(int, const char*, ...) {}

  // Returns a copy made under the lock, so it can be examined while callbacks go on adding.
  std::vector<DataPacket> data() {
    std::lock_guard<std::mutex> hold(lock_);
    return data_;
  }
  std::vector<GroupPacket> group() {
    std::lock_guard<std::mutex> hold(lock_);
    return group_;
  }
  std::vector<void*> key_frames() {
    std::lock_guard<std::mutex> hold(lock_);
    return key_frames_;
  }
  std::vector<std::pair<void*, int>> events() {
    std::lock_guard<std::mutex> hold(lock_);
    return events_;
  }

  // Counts everything recorded so far, not just new packets: to wait for one more after 3, ask for
  // 4.
  bool WaitForData(size_t count) {
    return Wait([&] { return data_.size() >= count; });
  }
  // The predicate runs with the lock held, so it must use the vector it is given; calling data()
  // from it would deadlock.
  bool WaitForData(const std::function<bool(const std::vector<DataPacket>&)>& seen) {
    return Wait([&] { return seen(data_); });
  }
  bool WaitForGroup(size_t count) {
    return Wait([&] { return group_.size() >= count; });
  }
  bool WaitForKeyFrames(size_t count) {
    return Wait([&] { return key_frames_.size() >= count; });
  }
  bool WaitForEvents(size_t count) {
    return Wait([&] { return events_.size() >= count; });
  }

 private:
  // Every callback records through here, so each addition is made under the lock and wakes the
  // waiting threads.
  void Add(const std::function<void(CallbackRecorder&)>& add) {
    std::lock_guard<std::mutex> hold(lock_);
    add(*this);
    changed_.notify_all();
  }
  bool Wait(const std::function<bool()>& seen) {
    std::unique_lock<std::mutex> hold(lock_);
    // Looks before it waits, so records that came earlier count. False means the condition still
    // did not hold after 10 seconds.
    return changed_.wait_for(hold, std::chrono::seconds(10), seen);
  }

  std::mutex lock_;
  std::condition_variable changed_;
  std::vector<DataPacket> data_;
  std::vector<GroupPacket> group_;
  std::vector<std::pair<void*, int>> events_;
  std::vector<void*> key_frames_;
};

}  // namespace wiremod_test
