// The engine's process-wide part: the log level, the codec library and the network client,
// and the device lists. Everything else lives in the handles.
#include <atomic>

#include "avgate/capture/camera.h"
#include "avgate/capture/device_lists.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/media_log.h"
#include "engine_internal.h"
#include "kestrap/kestrap.h"
#include "wiremod/vywire.h"

using namespace avgate;

namespace {
std::atomic<int> connected_user{-1};
}  // namespace

int avgate::ConnectedUserId() { return connected_user; }

extern "C" {

int Vy_init(int logLevel, Vy_EventCallback event, void* context) {
  log_set_level(logLevel);
  if (KR_init(media_log_ffmpeg_callback, logLevel) != 0) {
    log_print(kLogError, "KR_init failed\n");
    return -1;
  }
  // A client that exists already is kept: its callbacks are the engine's own.
  Vywire_new(PlayerNetworkData, media_log_network_callback, event, context);
  return 0;
}

int Vy_destroy(void) { return Vywire_release(); }

int Vy_serverConnect(int userId, const char* ip, int port) {
  connected_user = userId;
  return Vywire_connect(ip, port, 1, userId);
}

int Vy_serverReConnect(void) { return Vywire_reconnect(); }

int Vy_serverClose(void) { return Vywire_close(); }

int Vy_isConnected(void) { return Vywire_isConnected(); }

// Whether the room opened shows in the event callback; callers rely on 0 here.
int Vy_enterRoom(int roomId, int flag) {
  Vywire_openRoom(roomId, flag);
  return 0;
}

int Vy_leaveRoom(int roomId) {
  Vywire_closeRoom(roomId);
  return 0;
}

int Vy_groupChatAction(int action, int userId) { return Vywire_groupChat(action, userId); }

int Vy_AccompanyPipeStart(void) { return 0; }

int Vy_getAudioMicDeviceList(char** names, int maxCount, int nameSize) {
  return ListAudioCaptureDevices(names, maxCount, nameSize);
}

int Vy_getAudioSpeakerDeviceList(char** names, int maxCount, int nameSize) {
  return ListAudioPlaybackDevices(names, maxCount, nameSize);
}

int Vy_getAudioSpeakerDefault(char* name, int nameSize) { return DefaultAudioPlaybackDevice(name, nameSize); }

int Vy_getVideoDeviceList(char** names, int maxCount, int nameSize) {
  return ListVideoDevices(names, maxCount, nameSize);
}

}  // extern "C"
