/* Kestrap: the media engine's codec library (stream player, recorder, voice group chat).
 *
 * A plain C interface. Every object returned by a KR_create* function starts with its table
 * of operations; each operation takes the object as its first argument. Devices and network
 * belong to the caller, who hands tables of functions in. All of the library's log lines go
 * through FFmpeg's log function (install a callback with KR_init).
 *
 * Threads: operations of one object are called from the caller's threads one at a time;
 * ff_pushAV and FF_chatPushData may run on a network thread, the recorder's push operations
 * and the chat's capture callback on capture threads. Callbacks into the caller's tables come
 * from the object's own threads ("audios decode", "video decode", "video display").
 */
#ifndef KESTRAP_KESTRAP_H
#define KESTRAP_KESTRAP_H

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KR_API __attribute__((visibility("default")))

/* ---------------------------------------------------------------- stream formats */

enum { KR_STREAM_CONFIG_SIZE = 180, KR_STREAM_CONFIG_DEFAULT_SIZE = 16, KR_FRAME_HEADER_SIZE = 24 };

/* One picture or one block of PCM. Packed pictures and PCM use data[0]; for them linesize[0]
 * is the byte count of data[0]. Camera pictures carry the capture's raw type in format
 * (2 packed YUY2, 6 packed 24-bit RGB); a negative height marks rows stored bottom-up. */
typedef struct KR_Frame {
  uint8_t* data[8];
  int32_t linesize[8];
  int32_t format;
  int32_t width;
  int32_t height;
  int64_t pts;
  int32_t samples;
  int32_t linkMicCrop;
} KR_Frame;

enum { KR_RAW_YUY2 = 2, KR_RAW_RGB24 = 6 };

/* One block of PCM for an audio output. getBlock returns a block whose size is its capacity
 * in bytes; the player writes at most that much and then stores the bytes written in size. */
typedef struct KR_AudioBlock {
  int32_t format;
  int32_t sampleRate;
  int32_t channels;
  int32_t samples;
  void* data;
  int32_t size;
  int32_t fill;
} KR_AudioBlock;

/* One encoded packet handed to the recorder's onPacket, valid during the call only. */
typedef struct KR_Packet {
  int32_t avType; /* 1 audio, 2 video */
  int64_t pts;
  int64_t dts;
  int32_t keyFrame;
  int32_t size;
  const uint8_t* data;
} KR_Packet;

/* ---------------------------------------------------------------- caller's tables */

typedef struct KR_StreamOps {
  int (*open)(void* context);
  int (*openAudio)(void* context);
  int (*openVideo)(void* context);
  void (*closeAudio)(void* context);
  void (*closeVideo)(void* context);
  void (*close)(void* context);
  void* context;
} KR_StreamOps;

typedef struct KR_AudioOutputOps {
  int (*create)(void* context, int channels, int sampleRate);
  int (*start)(void* context);
  int (*stop)(void* context);
  void (*destroy)(void* context);
  KR_AudioBlock* (*getBlock)(const KR_AudioBlock* wanted, void* context);
  void (*pushBlock)(KR_AudioBlock* block, void* context);
  void (*recycleBlock)(KR_AudioBlock* block, void* context);
  int32_t bufferThreshold;
  void* context;
} KR_AudioOutputOps;

typedef struct KR_VideoOutputOps {
  int (*create)(void* context, int width, int height);
  int (*start)(void* context);
  void (*stop)(void* context);
  void (*destroy)(void* context);
  KR_Frame* (*allocPicture)(const KR_Frame* decoded, void* context);
  void (*display)(KR_Frame* picture, void* context);
  void (*freePicture)(KR_Frame* picture, void* context);
  int32_t bufferThreshold;
  void* context;
} KR_VideoOutputOps;

typedef struct KR_AudioSourceOps {
  int (*open)(void* context, int samplesPerFrame);
  int (*start)(void* context);
  int (*stop)(void* context);
  void (*destroy)(void* context);
  void* context;
} KR_AudioSourceOps;

typedef struct KR_VideoSourceOps {
  int (*open)(void* context);
  void (*start)(void* context);
  void (*stop)(void* context);
  void (*close)(void* context);
  void* context;
} KR_VideoSourceOps;

typedef struct KR_PreviewOps {
  int (*create)(void* context);
  void (*display)(void* context, const KR_Frame* picture);
  void (*destroy)(void* context);
  void* context;
} KR_PreviewOps;

typedef struct KR_ChatDevices {
  void* (*captureCreate)(const void* deviceGuid, int sampleRate, int channels, int samplesPerBlock,
                         int (*callback)(void* context, KR_Frame* block), void* context);
  void (*captureStart)(void* capture);
  void (*captureStop)(void* capture);
  void (*captureDestroy)(void* capture);
  void* (*playbackCreate)(int* channels, int* sampleRate, void* window, const char* deviceName);
  int (*playbackStart)(void* playback);
  void (*playbackStop)(void* playback);
  void (*playbackFlush)(void* playback);
  void (*playbackDestroy)(void* playback);
  KR_AudioBlock* (*getBlock)(void* playback, int samples);
  void (*pushBlock)(void* playback, KR_AudioBlock* block);
  void (*freeBlock)(void* playback, KR_AudioBlock* block);
  void* window;
  char deviceName[256];
  int (*requestTalk)(int, int);
  void (*talkEnded)(void);
  void (*registerUpload)(const void* config, int length);
  void (*upload)(const void* data, int length);
  void (*stopUpload)(void);
} KR_ChatDevices;

/* ---------------------------------------------------------------- objects */

typedef struct KR_Player KR_Player;
typedef struct KR_Recoder KR_Recoder;
typedef struct KR_GroupChat KR_GroupChat;

/* Slots 1, 3, 10 and 11 are set only for a player with audio, 2 and 4 only with video. */
typedef struct KR_PlayerOps {
  int (*ff_play)(KR_Player*);
  int (*ff_startAudio)(KR_Player*);
  int (*ff_startVideo)(KR_Player*);
  int (*ff_stopAudio)(KR_Player*);
  int (*ff_stopVideo)(KR_Player*);
  int (*ff_stop)(KR_Player*);
  int (*ff_destroy)(KR_Player*);
  int (*ff_pushAV)(KR_Player*, int type, const void* data, unsigned length);
  void (*ff_dump)(KR_Player*);
  int (*ff_startReport)(KR_Player*, const char* path);
  int (*ff_startMP3)(KR_Player*, const char* path);
  int (*ff_stopMP3)(KR_Player*);
  int (*ff_startMP4)(KR_Player*, const char* path);
  int (*ff_stopMP4)(KR_Player*);
} KR_PlayerOps;

struct KR_Player {
  KR_PlayerOps ops;
};

typedef struct KR_RecoderOps {
  int (*recoder_start)(KR_Recoder*);
  int (*recoder_start_audio)(KR_Recoder*);
  int (*recoder_start_video)(KR_Recoder*);
  int (*recoder_stop_audio)(KR_Recoder*);
  int (*recoder_stop_video)(KR_Recoder*);
  int (*recoder_connect_mic_on)(KR_Recoder*);
  int (*recoder_connect_mic_off)(KR_Recoder*);
  int (*recoder_start_preview)(KR_Recoder*);
  int (*recoder_stop_preview)(KR_Recoder*);
  int (*recoder_stop)(KR_Recoder*);
  int (*KR_recoderDestroy)(KR_Recoder*);
  int (*recoder_push_video)(KR_Recoder*, KR_Frame* picture);
  int (*recoder_push_audio)(KR_Recoder*, KR_Frame* block);
  /* Someone began watching the published video: its next picture is encoded as a key frame, so
   * that he need not wait for the next one of the regular interval. */
  int (*recoder_force_key_frame)(KR_Recoder*);
} KR_RecoderOps;

struct KR_Recoder {
  KR_RecoderOps ops;
};

typedef struct KR_GroupChatOps {
  int (*FF_chatEnterRoom)(KR_GroupChat*);
  int (*FF_chatLeaveRoom)(KR_GroupChat*);
  int (*FF_chatDestroy)(KR_GroupChat*);
  int (*FF_chatPushData)(KR_GroupChat*, int type, int userId, const void* data, int length);
  int (*FF_chat_create_speaker)(KR_GroupChat*, const void* captureDevice);
  int (*FF_chat_start_speaker)(KR_GroupChat*);
  int (*FF_chat_stop_speaker)(KR_GroupChat*);
  int (*FF_charForbidAudio)(KR_GroupChat*, int action, int userId);
  int (*FF_chat_destroy_speaker)(KR_GroupChat*);
  /* Someone began listening to the local speaker: its next frame starts the encoder afresh. */
  int (*FF_chat_restart_speaker)(KR_GroupChat*);
} KR_GroupChatOps;

struct KR_GroupChat {
  KR_GroupChatOps ops;
};

typedef struct KR_PlayerParams {
  const void* config;
  int32_t configLength;
  const KR_StreamOps* streamOps;
  const KR_AudioOutputOps* audioOutput;
  const KR_VideoOutputOps* videoOutput;
  int32_t index;
} KR_PlayerParams;

typedef struct KR_RecoderParams {
  void* config;
  const KR_AudioSourceOps* audioSource;
  const KR_VideoSourceOps* videoSource;
  int32_t preview;
  const KR_PreviewOps* previewOps;
  void (*onPacket)(void* context, const KR_Packet* packet);
  void* onPacketContext;
} KR_RecoderParams;

/* ---------------------------------------------------------------- exports */

typedef void (*KR_LogCallback)(void* avcl, int level, const char* fmt, va_list args);

KR_API int KR_init(KR_LogCallback logCallback, int level);
KR_API KR_Player* KR_createPlayer(const KR_PlayerParams* params);
KR_API KR_Recoder* KR_createRecoder(KR_RecoderParams* params);
KR_API KR_GroupChat* KR_createGroupChat(KR_ChatDevices* devices);
KR_API int KR_Resample(const char* in, int inBytes, char* out);

/* Threads, locks and pointer queues, also used by the caller for its own device threads. */
KR_API void* KR_createQueue(void);
KR_API void KR_queuePush(void* queue, void* element);
KR_API void* KR_queuePop(void* queue);
KR_API void* KR_queueTrypop(void* queue);
KR_API void* KR_queuePopTimeout(void* queue);
KR_API int KR_queueLength(void* queue);
KR_API void KR_destroyQueue(void* queue);
KR_API void* KR_createMutex(void);
KR_API void KR_mutexLock(void* mutex);
KR_API int KR_mutexTrylock(void* mutex);
KR_API void KR_mutexUnlock(void* mutex);
KR_API void KR_destroyMutex(void* mutex);
/* Starts the routine at once on a joinable thread named (up to 15 characters) after name.
 * KR_destroyThread waits for the routine to return and releases the handle. */
KR_API intptr_t KR_createThread(const char* name, void* (*routine)(void*), void* argument);
KR_API void KR_destroyThread(intptr_t thread);
KR_API int KR_createCond(void);
KR_API void KR_condSignal(void* cond);
KR_API void KR_condWait(void* cond);
KR_API void KR_destroyCond(void* cond);
KR_API int KR_getEnv(void);
KR_API int KR_putEnv(void);

#ifdef __cplusplus
}
#endif

#endif
