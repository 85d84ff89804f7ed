/*
 * Implements the Vywire_* C functions without a network: a call is appended to one shared list,
 * and its answer is a constant or a value the test set beforehand. The engine's threads write
 * through Record, which wakes WaitFor, while tests read copies through Calls and Names. Group and
 * key frame callbacks are kept when registered, so a test can play the network's part by calling
 * them. One mutex guards all of this state.
 */
#include "recording_wire.h"

#include <condition_variable>
#include <mutex>

#include "wiremod/vywire.h"

namespace avgate::recording_wire {
namespace {

// Not recursive, and Record takes it itself: the functions below call Record first and lock
// afterwards, since the other order would deadlock.
std::mutex lock;
std::condition_variable changed;
std::vector<WireCall> calls;
int new_result = 0;
int open_room_result = 0;
bool connected = true;
// So large that Vywire_getConfig goes on failing until SetConfig gives a count and a config.
int config_failures = 1 << 30;
std::string config;
GroupReceiver receiver = nullptr;
void* receiver_context = nullptr;
Vywire_KeyFrameCallback key_frame_wanted = nullptr;
void* key_frame_context = nullptr;

int Record(std::string name, std::vector<long long> args, std::string data = {}) {
  std::lock_guard<std::mutex> hold(lock);
  calls.push_back({std::move(name), std::move(args), std::move(data)});
  changed.notify_all();
  return 0;
}

}  // namespace

// Clears the calls and restores the connection only; the other answers and the registered
// callbacks outlast it, so a test that changed them has to set them again.
void Reset() {
  std::lock_guard<std::mutex> hold(lock);
  calls.clear();
  connected = true;
}
std::vector<WireCall> Calls() {
  std::lock_guard<std::mutex> hold(lock);
  return calls;
}
std::vector<std::string> Names() {
  std::vector<std::string> names;
  for (const WireCall& c : Calls()) names.push_back(c.name);
  return names;
}
void SetNewResult(int result) {
  std::lock_guard<std::mutex> hold(lock);
  new_result = result;
}
void SetConnected(bool now) {
  std::lock_guard<std::mutex> hold(lock);
  connected = now;
}
void SetOpenRoomResult(int result) {
  std::lock_guard<std::mutex> hold(lock);
  open_room_result = result;
}
void SetConfig(int failures_first, std::string bytes) {
  std::lock_guard<std::mutex> hold(lock);
  config_failures = failures_first;
  config = std::move(bytes);
}
// The condition is checked once before waiting, so calls already recorded count. It runs with the
// lock held and must read its argument: calling Calls() or Names() inside it would deadlock.
bool WaitFor(const std::function<bool(const std::vector<WireCall>&)>& seen, std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> hold(lock);
  return changed.wait_for(hold, limit, [&] { return seen(calls); });
}
GroupReceiver group_receiver(void** context) {
  std::lock_guard<std::mutex> hold(lock);
  *context = receiver_context;
  return receiver;
}

// The callback must not call a Vywire_* function on this same thread, as Record would wait for the
// lock held here.
bool AskForKeyFrame() {
  std::lock_guard<std::mutex> hold(lock);  // held while it runs, as unregistering waits for it
  if (!key_frame_wanted) return false;
  key_frame_wanted(key_frame_context);
  return true;
}

}  // namespace avgate::recording_wire

using namespace avgate::recording_wire;

extern "C" {

int Vywire_new(Vywire_DataCallback data, Vywire_LogCallback, Vywire_EventCallback, void* context) {
  Record("new", {data ? 1 : 0, reinterpret_cast<long long>(context)});
  std::lock_guard<std::mutex> hold(lock);
  return new_result;
}
int Vywire_release(void) { return Record("release", {}); }
int Vywire_connect(const char* ip, int port, int flag, int userId) {
  return Record("connect", {port, flag, userId}, ip ? ip : "(null)");
}
int Vywire_reconnect(void) { return Record("reconnect", {}); }
int Vywire_close(void) { return Record("close", {}); }
int Vywire_isConnected(void) {
  Record("isConnected", {});
  std::lock_guard<std::mutex> hold(lock);
  return connected ? 1 : 0;
}
int Vywire_openRoom(int roomId, int flag) {
  Record("openRoom", {roomId, flag});
  std::lock_guard<std::mutex> hold(lock);
  return open_room_result;
}
int Vywire_closeRoom(int roomId) {
  Record("closeRoom", {roomId});
  return -1;
}
int Vywire_groupChat(int action, int userId) {
  Record("groupChat", {action, userId});
  return 5;
}
int Vywire_setGroupCallback(Vywire_GroupCallback receive, void* context) {
  Record("setGroupCallback", {receive ? 1 : 0});
  std::lock_guard<std::mutex> hold(lock);
  receiver = receive;
  receiver_context = context;
  return 0;
}
// Waits for a callback still running in AskForKeyFrame, so once a null registration returns, the
// old context is no longer used and may be deleted.
int Vywire_setKeyFrameCallback(Vywire_KeyFrameCallback wanted, void* context) {
  Record("setKeyFrameCallback", {wanted ? 1 : 0});
  std::lock_guard<std::mutex> hold(lock);
  key_frame_wanted = wanted;
  key_frame_context = context;
  return 0;
}
// After SetConfig(2, bytes) two calls return -1 and the third copies the bytes and returns their
// count. No terminating zero is written, and the buffer must have room for the whole config.
int Vywire_getConfig(int userId, char* buffer) {
  Record("getConfig", {userId});
  std::lock_guard<std::mutex> hold(lock);
  if (config_failures > 0) {
    --config_failures;
    return -1;
  }
  config.copy(buffer, config.size());
  return static_cast<int>(config.size());
}
int Vywire_openStream(int userId, void*) { return Record("openStream", {userId}); }
int Vywire_openAudioStream(int userId) { return Record("openAudioStream", {userId}); }
int Vywire_openVideoStream(int userId) { return Record("openVideoStream", {userId}); }
int Vywire_closeAudioStream(int userId) { return Record("closeAudioStream", {userId}); }
int Vywire_closeVideoStream(int userId) { return Record("closeVideoStream", {userId}); }
int Vywire_closeStream(int userId) { return Record("closeStream", {userId}); }
int Vywire_registerConfig(int kind, const char* data, int length) {
  return Record("registerConfig", {kind, length}, data ? std::string(data, static_cast<size_t>(length)) : "");
}
int Vywire_startAction(void) { return Record("startAction", {}); }
int Vywire_stopAction(void) { return Record("stopAction", {}); }
// Copied by length, so zero bytes inside a packet are kept and the record outlives the caller's
// buffer.
int Vywire_uploadAVdata(int channel, const char* data, int length) {
  return Record("upload", {channel, length}, std::string(data, static_cast<size_t>(length)));
}

}  // extern "C"
