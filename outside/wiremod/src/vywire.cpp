// The C functions on the process's one client.
#include <memory>
#include <mutex>

#include "client.h"
#include "wiremod/vywire.h"

namespace {

// Guards only the pointer below, not the calls made on the client.
std::mutex client_lock;
std::shared_ptr<wiremod::Client> process_client;

// The client for one call: a call that races Vywire_release finishes on the client it began
// with, which then fails for want of a connection.
std::shared_ptr<wiremod::Client> Current() {
  std::lock_guard<std::mutex> hold(client_lock);
  return process_client;
}

// Runs the call without client_lock, so one that waits for the relay does not hold up the others.
// The local pointer keeps the client alive until the call returns. Without a client the result is
// -1.
template <typename Call>
int WithClient(Call call) {
  const std::shared_ptr<wiremod::Client> client = Current();
  return client ? call(*client) : -1;
}

}  // namespace

extern "C" {

// The data callback is required, while log and event are passed on as they are, null included.
// Fails while a client exists, so Vywire_release must come before a second call.
int Vywire_new(Vywire_DataCallback data, Vywire_LogCallback log, Vywire_EventCallback event, void* context) {
  if (!data) return -1;
  std::lock_guard<std::mutex> hold(client_lock);
  if (process_client) return -1;
  process_client = std::make_shared<wiremod::Client>(wiremod::Callbacks{data, log, event, context});
  return 0;
}

int Vywire_release(void) {
  std::shared_ptr<wiremod::Client> client;
  {
    std::lock_guard<std::mutex> hold(client_lock);
    // Taken out under the lock, so later calls find no client and a second release gets -1.
    client.swap(process_client);
  }
  if (!client) return -1;
  // Closed with client_lock released: Close may wait for a running callback, and that callback may
  // itself call one of these functions. The client is destroyed when the last call still using it
  // ends.
  client->Close();
  return 0;
}

// The third argument is ignored. A null address is refused here because it is turned into a
// std::string below.
int Vywire_connect(const char* ip, int port, int, int userId) {
  if (!ip) return -1;
  return WithClient([&](wiremod::Client& c) { return c.Connect(ip, port, userId); });
}

int Vywire_reconnect(void) {
  return WithClient([](wiremod::Client& c) { return c.Reconnect(); });
}
// Leaves the client in place, unlike Vywire_release, so later calls such as Vywire_reconnect still
// reach it.
int Vywire_close(void) {
  return WithClient([](wiremod::Client& c) { return c.Close(); });
}
// The -1 for a missing client also becomes 0, so the result is only ever 0 or 1.
int Vywire_isConnected(void) {
  return WithClient([](wiremod::Client& c) { return c.IsConnected() ? 1 : 0; }) == 1 ? 1 : 0;
}
int Vywire_openRoom(int roomId, int flag) {
  return WithClient([&](wiremod::Client& c) { return c.OpenRoom(roomId, flag); });
}
int Vywire_closeRoom(int roomId) {
  return WithClient([&](wiremod::Client& c) { return c.CloseRoom(roomId); });
}
int Vywire_groupChat(int action, int userId) {
  return WithClient([&](wiremod::Client& c) { return c.GroupAction(action, userId); });
}
int Vywire_setGroupCallback(Vywire_GroupCallback receive, void* context) {
  return WithClient([&](wiremod::Client& c) { return c.SetGroupCallback(receive, context); });
}
int Vywire_setKeyFrameCallback(Vywire_KeyFrameCallback wanted, void* context) {
  return WithClient([&](wiremod::Client& c) { return c.SetKeyFrameCallback(wanted, context); });
}
int Vywire_getConfig(int userId, char* buffer) {
  return WithClient([&](wiremod::Client& c) { return c.GetConfig(userId, buffer); });
}
int Vywire_openStream(int userId, void* context) {
  return WithClient([&](wiremod::Client& c) { return c.OpenStream(userId, context); });
}
// The flag given to OpenPart and ClosePart picks the part: true for audio, false for video.
int Vywire_openAudioStream(int userId) {
  return WithClient([&](wiremod::Client& c) { return c.OpenPart(userId, true); });
}
int Vywire_openVideoStream(int userId) {
  return WithClient([&](wiremod::Client& c) { return c.OpenPart(userId, false); });
}
int Vywire_closeAudioStream(int userId) {
  return WithClient([&](wiremod::Client& c) { return c.ClosePart(userId, true); });
}
int Vywire_closeVideoStream(int userId) {
  return WithClient([&](wiremod::Client& c) { return c.ClosePart(userId, false); });
}
int Vywire_closeStream(int userId) {
  return WithClient([&](wiremod::Client& c) { return c.CloseStream(userId); });
}
int Vywire_registerConfig(int kind, const char* config, int length) {
  return WithClient([&](wiremod::Client& c) { return c.RegisterConfig(kind, config, length); });
}
int Vywire_startAction(void) {
  return WithClient([](wiremod::Client& c) { return c.Start(); });
}
int Vywire_stopAction(void) {
  return WithClient([](wiremod::Client& c) { return c.Stop(); });
}
int Vywire_uploadAVdata(int channel, const char* data, int length) {
  return WithClient([&](wiremod::Client& c) { return c.Upload(channel, data, length); });
}

}  // extern "C"
