// The media engine's Vy_* functions that the media wrappers call, as one table of function
// pointers: by default the engine's module (engine_module.h), loaded when first needed so that
// none of its codecs is mapped before the user heads into a room; the engine linked into a
// program that links it (linked_engine_calls.cpp); a recording one in tests (which script the
// results and fire the event callback themselves). The wrappers call the engine only through
// engineCalls().
//
// Threads: engineCalls() from any thread; useEngineCalls() before the wrappers run (tests).
#pragma once

#include "avgate/engine/vy_engine.h"

// A device list: with names NULL the number of devices, else the number of names written into
// names (nameSize bytes each, at most maxCount).
using MediaDeviceList = int (*)(char** names, int maxCount, int nameSize);

// The engine's three device lists, and the default speaker found without a scan (0 and its
// name, else -1).
struct MediaDeviceLists {
  MediaDeviceList capture;
  MediaDeviceList playback;
  MediaDeviceList cameras;
  int (*playbackDefault)(char* name, int nameSize);
};

// The chat windows' sounds and voice capture, on the devices the rooms use.
struct ChatAudioCalls {
  Vy_Sound* (*soundStart)(const char* speakerName, int channels, int sampleRate, const short* pcm, int frames);
  int (*soundStop)(Vy_Sound*);
  Vy_VoiceCapture* (*voiceCaptureStart)(const char* micName, int sampleRate, int samplesPerBlock,
                                        Vy_VoiceSamples samples, void* context);
  int (*voiceCaptureStop)(Vy_VoiceCapture*);
};

struct VyEngineCalls {
  // Engine and media server.
  int (*init)(int logLevel, Vy_EventCallback event, void* context);
  int (*destroy)();
  int (*serverConnect)(int userId, const char* ip, int port);
  int (*serverClose)();
  int (*enterRoom)(int roomId, int flag);
  int (*leaveRoom)(int roomId);

  // Players.
  Vy_Player* (*playerCreate)(int userId, int* avFlags, void* videoWindow, void* window2, void* callback,
                             const char* speakerName);
  int (*playerDestroy)(Vy_Player*);
  int (*playerStart)(Vy_Player*);
  int (*playerStop)(Vy_Player*);
  int (*playerStartAudio)(Vy_Player*);
  int (*playerStopAudio)(Vy_Player*);
  int (*playerStartVideo)(Vy_Player*);
  int (*playerStopVideo)(Vy_Player*);
  int (*playerStartMp4)(Vy_Player*, const char* fileName);
  int (*playerStopMp4)(Vy_Player*);
  int (*playerReport)(Vy_Player*, const char* fileName);
  int (*playerSetVolume)(Vy_Player*, int percent);
  int (*playerSoundState)(Vy_Player*);
  int (*getPlayerStream)(int userId);

  // The host.
  Vy_Host* (*hostCreate)(void* previewWindow, const char* cameraName, const char* micName, int* fps, int mode);
  int (*hostDestroy)(Vy_Host*, int mode);
  int (*hostStart)(Vy_Host*);
  int (*hostStop)(Vy_Host*);
  int (*hostStartAudio)(Vy_Host*);
  int (*hostStopAudio)(Vy_Host*);
  int (*hostStartVideo)(Vy_Host*);
  int (*hostStopVideo)(Vy_Host*);
  int (*hostStartPreview)(Vy_Host*);
  int (*hostStopPreview)(Vy_Host*);
  int (*hostSetConnectMic)(Vy_Host*, int on);

  // The voice group chat.
  Vy_GroupChat* (*groupChatCreate)(Vy_RequestTalkCallback requestTalk, Vy_TalkEndedCallback talkEnded, void* window,
                                   const char* name);
  int (*groupChatDestroy)(Vy_GroupChat*);
  int (*groupChatCreateSpeaker)(Vy_GroupChat*, const char* micName);
  int (*groupChatDestroySpeaker)(Vy_GroupChat*);
  int (*groupChatEnterRoom)(Vy_GroupChat*);
  int (*groupChatLeaveRoom)(Vy_GroupChat*);
  int (*groupChatStartSpeaker)(Vy_GroupChat*);
  int (*groupChatStopSpeaker)(Vy_GroupChat*);
  int (*groupChatForbidAllowSomebody)(Vy_GroupChat*, int action, int userId);
  int (*groupChatAction)(int action, int userId);

  MediaDeviceLists devices;
  ChatAudioCalls chat;
};

// The table in use: one put in by useEngineCalls, else the linked engine's, else the module's
// (loaded now unless a load ahead runs, which it waits for; when the module cannot be loaded, a
// table whose every call fails).
const VyEngineCalls& engineCalls();
// Replaces the table in use; null restores the engine's own. The table must outlive its use.
void useEngineCalls(const VyEngineCalls* calls);
// The engine's own table when a program links the engine: then the module is never loaded.
// Called once, before main (linked_engine_calls.cpp).
void useLinkedEngine(const VyEngineCalls* calls);
// Whether the engine's own table is at hand without loading anything: a table put in, the linked
// engine or the module loaded. False before the module's load or when it failed.
bool engineLoaded();
// Whether the engine is missing: no table put in or linked, and the module's load failed.
bool engineMissing();
