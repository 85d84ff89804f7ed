/* Avgate: the media engine's C interface. One media-server connection per process, rooms on
 * it, one stream player per microphone user, the local publisher (the host), the room's voice
 * group chat, the device lists, and the chat windows' sounds and voice capture.
 *
 * Results are 0 for success and -1 for failure unless said; creators return a handle or NULL;
 * every function that takes a handle refuses NULL with -1. Window handles are render targets
 * (VyRenderTarget *, see avgate/render/render_target.h).
 *
 * Threads: the caller calls one function at a time per handle, from any thread. The engine's
 * own work runs on the network client's receive thread, the codec library's threads and the
 * device threads. */
#ifndef AVGATE_ENGINE_VY_ENGINE_H
#define AVGATE_ENGINE_VY_ENGINE_H

#ifdef __cplusplus
extern "C" {
#endif

#define VY_API __attribute__((visibility("default")))

/* Events of the media connection, called on the network client's thread; the engine passes
 * the callback and its context to the network client unchanged. */
typedef void (*Vy_EventCallback)(void* context, int event, int detail);
/* The group chat asks whether the local user may talk (0: yes) and says when talking ended. */
typedef int (*Vy_RequestTalkCallback)(int, int);
typedef void (*Vy_TalkEndedCallback)(void);

typedef struct Vy_Player Vy_Player;
typedef struct Vy_Host Vy_Host;
typedef struct Vy_GroupChat Vy_GroupChat;

/* Connection and rooms. */
VY_API int Vy_init(int logLevel, Vy_EventCallback event, void* context);
VY_API int Vy_destroy(void);
VY_API int Vy_serverConnect(int userId, const char* ip, int port);
VY_API int Vy_serverReConnect(void);
VY_API int Vy_serverClose(void);
VY_API int Vy_isConnected(void);
VY_API int Vy_enterRoom(int roomId, int flag);
VY_API int Vy_leaveRoom(int roomId);
VY_API int Vy_groupChatAction(int action, int userId);
VY_API int Vy_AccompanyPipeStart(void);

/* Players. avFlags: bit 0 audio, bit 1 video; in: what to play, out: what the player offers.
 * window2 and callback are not used. The stream's configuration is asked of the media server up
 * to four times, a second apart, while the connection holds (a pause ends when it closes);
 * without one, or in vain, the player takes the built-in configuration. */
VY_API Vy_Player* Vy_playerCreate(int userId, int* avFlags, void* videoWindow, void* window2, void* callback,
                                  const char* speakerName);
/* 0 when the media server holds userId's stream configuration (a player made now gets it at
 * once), -1 when it holds none yet or there is no connection. One request, no wait. */
VY_API int Vy_getPlayerStream(int userId);
VY_API int Vy_playerDestroy(Vy_Player* player);
VY_API int Vy_playerStart(Vy_Player* player);
VY_API int Vy_playerStop(Vy_Player* player);
VY_API int Vy_playerStartAudio(Vy_Player* player);
VY_API int Vy_playerStopAudio(Vy_Player* player);
VY_API int Vy_playerStartVideo(Vy_Player* player);
VY_API int Vy_playerStopVideo(Vy_Player* player);
VY_API int Vy_playerStartMp3(Vy_Player* player, const char* fileName);
VY_API int Vy_playerStopMp3(Vy_Player* player);
VY_API int Vy_playerStartMp4(Vy_Player* player, const char* fileName);
VY_API int Vy_playerStopMp4(Vy_Player* player);
VY_API int Vy_playerDump(Vy_Player* player);
VY_API int Vy_playerReport(Vy_Player* player, const char* fileName);
VY_API int Vy_playerSetConnectMic(Vy_Player* player);
VY_API int Vy_playerSetVolume(Vy_Player* player, int percent);
VY_API int Vy_playerGetVolume(Vy_Player* player);
/* The player's sound: 1 its speaker plays; 0 the speaker still opens (its start waits for
 * that), or it does not play; -1 the speaker could not be opened, or the player has none. The
 * speaker opens on a thread of its own, so that neither the player's making nor its starts wait
 * for a device. */
VY_API int Vy_playerSoundState(Vy_Player* player);
/* The same two functions under the names the host's volume control uses; they take a player. */
VY_API int Vy_hosterSetVolume(Vy_Player* player, int percent);
VY_API int Vy_hosterGetVolume(Vy_Player* player);

/* Host. mode 0: 480x360 H.264 and AAC, announced to the server; 1: 240x180 H.264 and AAC, not
 * announced; 2: preview only, announced; 3: AAC alone, announced, no camera looked for and no
 * preview (the camera name may be empty). *fps -1 asks the engine to measure the camera. */
VY_API Vy_Host* Vy_hostCreate(void* previewWindow, const char* cameraName, const char* micName, int* fps, int mode);
VY_API int Vy_hostDestroy(Vy_Host* host, int mode);
VY_API int Vy_hostStart(Vy_Host* host);
VY_API int Vy_hostStop(Vy_Host* host);
VY_API int Vy_hostStartAudio(Vy_Host* host);
VY_API int Vy_hostStopAudio(Vy_Host* host);
VY_API int Vy_hostStartVideo(Vy_Host* host);
VY_API int Vy_hostStopVideo(Vy_Host* host);
VY_API int Vy_hostStartPreview(Vy_Host* host);
VY_API int Vy_hostStopPreview(Vy_Host* host);
VY_API int Vy_hostSetConnectMic(Vy_Host* host, int on);

/* Voice group chat. The window is accepted and not used: the default device plays. */
VY_API Vy_GroupChat* Vy_groupChatCreate(Vy_RequestTalkCallback requestTalk, Vy_TalkEndedCallback talkEnded,
                                        void* window, const char* name);
VY_API int Vy_groupChatDestroy(Vy_GroupChat* groupChat);
VY_API int Vy_groupChatCreateSpeaker(Vy_GroupChat* groupChat, const char* micName);
VY_API int Vy_groupChatDestroySpeaker(Vy_GroupChat* groupChat);
VY_API int Vy_groupChatEnterRoom(Vy_GroupChat* groupChat);
VY_API int Vy_groupChatLeaveRoom(Vy_GroupChat* groupChat);
VY_API int Vy_groupChatStartSpeaker(Vy_GroupChat* groupChat);
VY_API int Vy_groupChatStopSpeaker(Vy_GroupChat* groupChat);
VY_API int Vy_groupChatForbidAllowSomebody(Vy_GroupChat* groupChat, int action, int userId);

/* Device lists: with names NULL the number of devices, otherwise the number of entries
 * visited (sound) or names written (cameras); 0 when the system cannot list. */
VY_API int Vy_getAudioMicDeviceList(char** names, int maxCount, int nameSize);
VY_API int Vy_getAudioSpeakerDeviceList(char** names, int maxCount, int nameSize);
VY_API int Vy_getVideoDeviceList(char** names, int maxCount, int nameSize);
/* The default speaker's name, as the speaker list shows it first, without a scan: 0, or -1
 * when there is none or it does not fit nameSize bytes. */
VY_API int Vy_getAudioSpeakerDefault(char* name, int nameSize);

/* The chat windows' sounds, on the devices the rooms use. A sound of interleaved 16-bit PCM is
 * copied and played once on the named speaker (NULL or unknown: the default one); NULL when no
 * speaker can be opened. It plays silence after its end until it is stopped, which frees it. */
typedef struct Vy_Sound Vy_Sound;
VY_API Vy_Sound* Vy_soundStart(const char* speakerName, int channels, int sampleRate, const short* pcm, int frames);
VY_API int Vy_soundStop(Vy_Sound* sound);
/* A voice message's capture: mono 16-bit samples of the named microphone while it is listed,
 * else of the first listed, in blocks of samplesPerBlock, handed to samples on the device's
 * thread; NULL when none is listed or it cannot be opened. Stopping returns once no block is
 * handed over any more. */
typedef struct Vy_VoiceCapture Vy_VoiceCapture;
typedef void (*Vy_VoiceSamples)(void* context, const short* pcm, int count);
VY_API Vy_VoiceCapture* Vy_voiceCaptureStart(const char* micName, int sampleRate, int samplesPerBlock,
                                             Vy_VoiceSamples samples, void* context);
VY_API int Vy_voiceCaptureStop(Vy_VoiceCapture* capture);

#ifdef __cplusplus
}
#endif

#endif
