// The room's voice group chat: the codec library decodes up to five remote speakers and
// encodes the local one; the engine gives it the 8 kHz sound devices and the network.
//
// Threads: the Vy_groupChat* functions on the caller's thread; received group audio on the
// network client's receive thread; the devices' callbacks on their own threads.
#include <cstring>
#include <memory>

#include "avgate/capture/chat_audio.h"
#include "avgate/capture/device_lists.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/media_log.h"
#include "engine_internal.h"
#include "kestrap/kestrap.h"
#include "wiremod/vywire.h"

struct Vy_GroupChat {
  KR_GroupChat* chat = nullptr;  // first member: what the handle drives
  KR_ChatDevices devices{};      // the codec library keeps a pointer to it for the chat's life
  char mic_name[256] = {};       // the speaker's capture device, named until it is destroyed
};

namespace avgate {
namespace {

// The local speaker's stream: announced as a group chat and uploaded as audio, bare.
void RegisterUpload(const void* config, int length) {
  Vywire_registerConfig(VYWIRE_CONFIG_GROUP_CHAT, static_cast<const char*>(config), length);
  Vywire_startAction();
}
void Upload(const void* data, int length) {
  Vywire_uploadAVdata(VYWIRE_CHANNEL_AUDIO, static_cast<const char*>(data), length);
}
void StopUpload() { Vywire_stopAction(); }

// The room tells everyone whom a user began listening to: when it is this user, the one who
// began listening gets a fresh start of his stream.
int ReceiveGroupData(void* context, int type, int user_id, const void* data, int length) {
  auto* chat = static_cast<KR_GroupChat*>(context);
  if (type == 1 && user_id == ConnectedUserId()) chat->ops.FF_chat_restart_speaker(chat);
  return chat->ops.FF_chatPushData(chat, type, user_id, data, length);
}

}  // namespace
}  // namespace avgate

using namespace avgate;

extern "C" {

Vy_GroupChat* Vy_groupChatCreate(Vy_RequestTalkCallback requestTalk, Vy_TalkEndedCallback talkEnded, void* window,
                                 const char* name) {
  auto g = std::make_unique<Vy_GroupChat>();
  KR_ChatDevices& d = g->devices;
  d.captureCreate = chat_capture_open;  // the chat never waits for its microphone to open
  d.captureStart = chat_capture_start;
  d.captureStop = chat_capture_stop;
  d.captureDestroy = chat_capture_destroy;
  d.playbackCreate = chat_playback_create;
  d.playbackStart = chat_playback_start;
  d.playbackStop = chat_playback_stop;
  d.playbackFlush = chat_playback_flush;
  d.playbackDestroy = chat_playback_destroy;
  d.getBlock = chat_get_block;
  d.pushBlock = chat_push_block;
  d.freeBlock = chat_free_block;
  d.window = window;
  if (name) std::strncpy(d.deviceName, name, sizeof d.deviceName - 1);
  d.requestTalk = requestTalk;
  d.talkEnded = talkEnded;
  d.registerUpload = RegisterUpload;
  d.upload = Upload;
  d.stopUpload = StopUpload;
  g->chat = KR_createGroupChat(&g->devices);
  if (!g->chat) return nullptr;
  return g.release();
}

// The receiver goes first: once setGroupCallback(NULL) returns no received audio reaches the
// chat, whose destroy then ends its threads before the record holding its devices goes.
int Vy_groupChatDestroy(Vy_GroupChat* g) {
  if (!g) return -1;
  Vywire_setGroupCallback(nullptr, nullptr);
  g->chat->ops.FF_chatDestroy(g->chat);
  delete g;
  return 0;
}

int Vy_groupChatCreateSpeaker(Vy_GroupChat* g, const char* micName) {
  if (!g) return -1;
  if (!micName || FindAudioCaptureDevice(micName) != 0) return -1;
  std::strncpy(g->mic_name, micName, sizeof g->mic_name - 1);
  g->chat->ops.FF_chat_create_speaker(g->chat, g->mic_name);
  return 0;
}

int Vy_groupChatDestroySpeaker(Vy_GroupChat* g) {
  if (!g) return -1;
  g->chat->ops.FF_chat_destroy_speaker(g->chat);
  return 0;
}

int Vy_groupChatEnterRoom(Vy_GroupChat* g) {
  if (!g) return -1;
  g->chat->ops.FF_chatEnterRoom(g->chat);
  Vywire_setGroupCallback(ReceiveGroupData, g->chat);
  return 0;
}

int Vy_groupChatLeaveRoom(Vy_GroupChat* g) {
  if (!g) return -1;
  return g->chat->ops.FF_chatLeaveRoom(g->chat);
}

int Vy_groupChatStartSpeaker(Vy_GroupChat* g) {
  if (!g) return -1;
  g->chat->ops.FF_chat_start_speaker(g->chat);
  return 0;
}

int Vy_groupChatStopSpeaker(Vy_GroupChat* g) {
  if (!g) return -1;
  g->chat->ops.FF_chat_stop_speaker(g->chat);
  return 0;
}

int Vy_groupChatForbidAllowSomebody(Vy_GroupChat* g, int action, int userId) {
  if (!g) return -1;
  g->chat->ops.FF_charForbidAudio(g->chat, action, userId);
  return 0;
}

}  // extern "C"
