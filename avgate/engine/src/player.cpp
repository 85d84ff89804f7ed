// Stream players: one received stream of one microphone user, fed by the network client and
// played by the codec library's player through the sound and video outputs.
//
// Threads: the Vy_player* functions on the caller's thread, serialised on the player lock;
// the network data callback on the network client's receive thread, which only tries that
// lock; the output operations on the codec library's decode and display threads.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "avgate/capture/audio_output.h"
#include "avgate/engine/engine_testing.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/media_log.h"
#include "avgate/render/held_target.h"
#include "avgate/render/video_render.h"
#include "engine_internal.h"
#include "kestrap/kestrap.h"
#include "kestrap/stream_format.h"
#include "wiremod/vywire.h"

struct Vy_Player {
  KR_Player* player = nullptr;  // first member: what the handle drives
  int user_id = 0;
  KR_StreamOps stream_ops{};
  void* player_lock = nullptr;  // held by every player function for its codec library call
  std::mutex render_lock;       // guards renderer while a picture is drawn
  KR_VideoOutputOps video_ops{};
  avgate::HeldTarget video_window;  // from the making to the end, past the last picture
  avgate::VideoOutput* renderer = nullptr;
  int picture_width = 0;
  int picture_height = 0;
  char speaker_name[256] = {};
  KR_AudioOutputOps audio_ops{};
  std::mutex audio_lock;  // guards audio_output between the decoder's create/destroy and the volume
  avgate::AudioOutput* audio_output = nullptr;
  int channels = 0;
  int sample_rate = 0;
};

namespace avgate {
namespace {

constexpr int kConfigRequests = 4;
constexpr int kConfigRetryMs = 1000;
constexpr auto kConnectionCheck = std::chrono::milliseconds(50);
constexpr int kAudioThresholdUs = 50000;
constexpr int kVideoThresholdUs = 120000;

std::mutex retry_sleep_lock;
std::function<void(int)> retry_sleep;

// A connection closed during the pause ends it: no answer can come any more.
void SleepBeforeRetry(int milliseconds) {
  std::function<void(int)> sleep;
  {
    std::lock_guard<std::mutex> hold(retry_sleep_lock);
    sleep = retry_sleep;
  }
  if (sleep) {
    sleep(milliseconds);
    return;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (auto now = std::chrono::steady_clock::now(); now < until && Vywire_isConnected();
       now = std::chrono::steady_clock::now())
    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kConnectionCheck, until - now));
}

// The configuration a player falls back on when the server has none for the stream: AAC
// 48 kHz stereo and 480x360 H.264 at 16 fps, with the codecs' set-up data.
std::array<uint8_t, kestrap::kConfigSize> BuiltInConfig() {
  static const uint8_t kAudioSetup[] = {0x11, 0x90};
  static const uint8_t kVideoSetup[] = {0x00, 0x00, 0x00, 0x01, 0x67, 0x4d, 0x40, 0x1e, 0xd9, 0x01, 0xe0, 0xbf,
                                        0xe5, 0x84, 0x00, 0x00, 0x03, 0x00, 0x04, 0x00, 0x7a, 0x12, 0x00, 0x3c,
                                        0x58, 0xb9, 0x20, 0x00, 0x00, 0x00, 0x01, 0x68, 0xeb, 0xcc, 0xb2};
  kestrap::StreamConfig c;
  c.version = 1;
  c.streamFlags = kestrap::kHasAudio | kestrap::kHasVideo;
  c.aCodec = kestrap::kAudioAac;
  c.aSampleRate = 48000;
  c.aChannels = 2;
  c.aBitRate = 64000;
  c.vCodec = kestrap::kVideoH264;
  c.vWidth = 480;
  c.vHeight = 360;
  c.vFps = 16;
  c.vBitRate = 360000;
  auto record = kestrap::writeStreamConfigHead(c);
  kestrap::writeCodecData(record, c.streamFlags, kAudioSetup, sizeof kAudioSetup, kVideoSetup, sizeof kVideoSetup);
  return record;
}

Vy_Player* Of(void* context) { return static_cast<Vy_Player*>(context); }

// Stream operations: the network client delivers the user's packets between open and close.
int StreamOpen(void* c) { return Vywire_openStream(Of(c)->user_id, c); }
int StreamOpenAudio(void* c) { return Vywire_openAudioStream(Of(c)->user_id); }
int StreamOpenVideo(void* c) { return Vywire_openVideoStream(Of(c)->user_id); }
void StreamCloseAudio(void* c) { Vywire_closeAudioStream(Of(c)->user_id); }
void StreamCloseVideo(void* c) { Vywire_closeVideoStream(Of(c)->user_id); }
void StreamClose(void* c) { Vywire_closeStream(Of(c)->user_id); }

// Audio output operations. The speaker opens on a thread of its own: the picture never waits
// for it, and a start asked meanwhile plays once it is open.
int AudioCreate(void* c, int channels, int sample_rate) {
  Vy_Player* p = Of(c);
  AudioOutput* output = audio_output_open(p->speaker_name, channels, sample_rate);
  std::lock_guard<std::mutex> hold(p->audio_lock);
  p->audio_output = output;
  p->channels = channels;
  p->sample_rate = sample_rate;
  return output ? 0 : -1;
}
int AudioStart(void* c) { return audio_output_start(Of(c)->audio_output); }
int AudioStop(void* c) { return audio_output_stop(Of(c)->audio_output); }
void AudioDestroy(void* c) {
  Vy_Player* p = Of(c);
  std::lock_guard<std::mutex> hold(p->audio_lock);
  audio_output_destroy(p->audio_output);
  p->audio_output = nullptr;
}
KR_AudioBlock* AudioGetBlock(const KR_AudioBlock* wanted, void* c) {
  return audio_output_get_block(Of(c)->audio_output, wanted);
}
void AudioPushBlock(KR_AudioBlock* block, void* c) { audio_output_push_block(Of(c)->audio_output, block); }
void AudioRecycleBlock(KR_AudioBlock* block, void* c) { audio_output_recycle_block(Of(c)->audio_output, block); }

// Video output operations.
int VideoCreate(void* c, int width, int height) {
  Vy_Player* p = Of(c);
  std::lock_guard<std::mutex> hold(p->render_lock);
  p->renderer = video_output_create(p->video_window.get(), width, height);
  p->picture_width = width;
  p->picture_height = height;
  return p->renderer ? 0 : -1;
}
int VideoStart(void*) { return 0; }
void VideoStop(void*) {}
void VideoDestroy(void* c) {
  Vy_Player* p = Of(c);
  std::lock_guard<std::mutex> hold(p->render_lock);
  if (p->renderer) video_output_destroy(p->renderer);
  p->renderer = nullptr;
}
KR_Frame* VideoAllocPicture(const KR_Frame* decoded, void*) { return video_output_alloc_picture(decoded); }
void VideoDisplay(KR_Frame* picture, void* c) {
  Vy_Player* p = Of(c);
  std::lock_guard<std::mutex> hold(p->render_lock);
  if (p->renderer) video_output_display(p->renderer, picture);
}
void VideoFreePicture(KR_Frame* picture, void*) { video_output_free_picture(picture); }

void FreePlayer(Vy_Player* p) {
  if (p->player_lock) KR_destroyMutex(p->player_lock);
  delete p;
}

enum class Fault { kPassed, kCaught };

// One player function: its log lines, the NULL refusal and the codec library call under the
// player lock. With kCaught a fault inside the call gives -1 with the lock released.
template <typename Call>
int PlayerCall(Vy_Player* p, const char* name, Fault fault, Call call, bool leave_line = true) {
  log_print(kLogInfo, "##%s enter...[0X%p]\n", name, static_cast<void*>(p));
  if (!p) {
    log_print(kLogError, "%s player is NULL[0X%p]\n", name, static_cast<void*>(p));
    return -1;
  }
  int result = -1;
  KR_mutexLock(p->player_lock);
  if (fault == Fault::kCaught) {
    try {
      result = call(p->player);
    } catch (...) {
      result = -1;
    }
  } else {
    result = call(p->player);
  }
  KR_mutexUnlock(p->player_lock);
  if (leave_line) log_print(kLogInfo, "##%s leave[0X%p]\n", name, static_cast<void*>(p));
  return result;
}

}  // namespace

void SetConfigRetrySleep(std::function<void(int milliseconds)> sleep) {
  std::lock_guard<std::mutex> hold(retry_sleep_lock);
  retry_sleep = std::move(sleep);
}

// A player function holds the lock only for a bounded codec library call, so a packet that
// meets it is dropped rather than waited for; a lost key frame delays video to the next one.
int PlayerNetworkData(void* player, int type, const void* packet, int length) {
  Vy_Player* p = Of(player);
  if (!p || length < 0) return -1;
  if (KR_mutexTrylock(p->player_lock) != 0) return -1;
  int result = p->player->ops.ff_pushAV(p->player, type, packet, static_cast<unsigned>(length));
  KR_mutexUnlock(p->player_lock);
  return result;
}

}  // namespace avgate

using namespace avgate;

extern "C" {

Vy_Player* Vy_playerCreate(int userId, int* avFlags, void* videoWindow, void*, void*, const char* speakerName) {
  if (!avFlags) return nullptr;
  char config[VYWIRE_CONFIG_MAX] = {};
  int length = -1;
  // Without a connection nothing is asked: the built-in configuration at once.
  for (int request = 0; request < kConfigRequests && length < 0 && Vywire_isConnected(); ++request) {
    length = Vywire_getConfig(userId, config);
    if (length < 0) SleepBeforeRetry(kConfigRetryMs);
  }
  if (length < 0) {
    log_print(kLogError, "player %d: no stream configuration from the server, the built-in one is used\n", userId);
    auto builtin = BuiltInConfig();
    std::memcpy(config, builtin.data(), builtin.size());
    length = kestrap::kConfigSize;
  }

  auto* p = new Vy_Player;
  p->user_id = userId;
  p->video_window = HeldTarget(static_cast<VyRenderTarget*>(videoWindow));
  const bool audio = *avFlags & 1;
  const bool video = *avFlags & 2;
  if (audio) {
    p->audio_ops = {AudioCreate,       AudioStart,        AudioStop, AudioDestroy, AudioGetBlock, AudioPushBlock,
                    AudioRecycleBlock, kAudioThresholdUs, p};
    if (speakerName) std::strncpy(p->speaker_name, speakerName, sizeof p->speaker_name - 1);
    p->stream_ops.openAudio = StreamOpenAudio;
    p->stream_ops.closeAudio = StreamCloseAudio;
  }
  if (video) {
    p->video_ops = {VideoCreate,      VideoStart,        VideoStop, VideoDestroy, VideoAllocPicture, VideoDisplay,
                    VideoFreePicture, kVideoThresholdUs, p};
    p->stream_ops.openVideo = StreamOpenVideo;
    p->stream_ops.closeVideo = StreamCloseVideo;
  }
  p->stream_ops.open = StreamOpen;
  p->stream_ops.close = StreamClose;
  p->stream_ops.context = p;
  p->player_lock = KR_createMutex();

  KR_PlayerParams params{};
  params.config = config;
  params.configLength = length;
  params.streamOps = &p->stream_ops;
  params.audioOutput = audio ? &p->audio_ops : nullptr;
  params.videoOutput = video ? &p->video_ops : nullptr;
  params.index = 0;
  p->player = KR_createPlayer(&params);
  if (!p->player) {
    log_print(kLogError, "create android_createPlayer failed\n");
    FreePlayer(p);
    return nullptr;
  }
  *avFlags = (p->player->ops.ff_startAudio ? 1 : 0) | (p->player->ops.ff_startVideo ? 2 : 0);
  log_print(kLogInfo, "###create player sucess AV %d\n", *avFlags);
  return p;
}

int Vy_getPlayerStream(int userId) {
  char config[VYWIRE_CONFIG_MAX] = {};
  return Vywire_getConfig(userId, config) >= 0 ? 0 : -1;
}

// The record goes only after the codec library closed the stream: the network client's
// closeStream returns once no data callback for it runs, so none can meet a freed lock. A player
// whose threads did not end in time was given up with them still running: they still use the
// record and draw into its window, so the record and its hold on the window stay.
int Vy_playerDestroy(Vy_Player* player) {
  int result = PlayerCall(
      player, "player_destroy", Fault::kPassed, [](KR_Player* k) { return k->ops.ff_destroy(k); }, false);
  if (!player) return -1;
  if (result != 0) {
    log_print(kLogError, "##player_destroy given up with its threads running, kept[0X%p]\n",
              static_cast<void*>(player));
    return result;
  }
  log_print(kLogInfo, "##player_destroy leave  free[0X%p]\n", static_cast<void*>(player));
  FreePlayer(player);
  return result;
}

int Vy_playerStart(Vy_Player* p) {
  return PlayerCall(p, "player_start", Fault::kPassed, [](KR_Player* k) { return k->ops.ff_play(k); });
}
int Vy_playerStop(Vy_Player* p) {
  return PlayerCall(p, "player_stop", Fault::kCaught, [](KR_Player* k) { return k->ops.ff_stop(k); });
}
int Vy_playerStartAudio(Vy_Player* p) {
  return PlayerCall(p, "player_start_audio", Fault::kPassed,
                    [](KR_Player* k) { return k->ops.ff_startAudio ? k->ops.ff_startAudio(k) : -1; });
}
int Vy_playerStopAudio(Vy_Player* p) {
  return PlayerCall(p, "player_stop_audio", Fault::kCaught,
                    [](KR_Player* k) { return k->ops.ff_stopAudio ? k->ops.ff_stopAudio(k) : -1; });
}
int Vy_playerStartVideo(Vy_Player* p) {
  return PlayerCall(p, "player_start_video", Fault::kPassed,
                    [](KR_Player* k) { return k->ops.ff_startVideo ? k->ops.ff_startVideo(k) : -1; });
}
int Vy_playerStopVideo(Vy_Player* p) {
  return PlayerCall(p, "player_stop_video", Fault::kCaught,
                    [](KR_Player* k) { return k->ops.ff_stopVideo ? k->ops.ff_stopVideo(k) : -1; });
}
int Vy_playerStartMp3(Vy_Player* p, const char* fileName) {
  return PlayerCall(p, "player_start_MP3", Fault::kPassed,
                    [fileName](KR_Player* k) { return k->ops.ff_startMP3(k, fileName); });
}
int Vy_playerStopMp3(Vy_Player* p) {
  if (!p) return -1;
  KR_mutexLock(p->player_lock);
  int result = p->player->ops.ff_stopMP3(p->player);
  KR_mutexUnlock(p->player_lock);
  return result;
}
int Vy_playerStartMp4(Vy_Player* p, const char* fileName) {
  return PlayerCall(p, "player_start_MP4", Fault::kPassed,
                    [fileName](KR_Player* k) { return k->ops.ff_startMP4(k, fileName); });
}
int Vy_playerStopMp4(Vy_Player* p) {
  return PlayerCall(p, "player_stop_MP4", Fault::kPassed, [](KR_Player* k) { return k->ops.ff_stopMP4(k); });
}
int Vy_playerReport(Vy_Player* p, const char* fileName) {
  return PlayerCall(p, "player_report", Fault::kPassed,
                    [fileName](KR_Player* k) { return k->ops.ff_startReport(k, fileName); });
}
int Vy_playerDump(Vy_Player* p) {
  log_print(kLogInfo, "##player_dump enter..[0X%p]\n", static_cast<void*>(p));
  if (!p) {
    log_print(kLogError, "player_dump player is NULL[0X%p]\n", static_cast<void*>(p));
    return -1;
  }
  KR_mutexLock(p->player_lock);
  p->player->ops.ff_dump(p->player);
  KR_mutexUnlock(p->player_lock);
  log_print(kLogInfo, "##player_dump leave[0X%p]\n", static_cast<void*>(p));
  return 0;
}

int Vy_playerSetConnectMic(Vy_Player* p) {
  log_print(kLogInfo, "##player_connect_mic enter...[0X%p]\n", static_cast<void*>(p));
  if (!p) return -1;
  log_print(kLogInfo, "##player_connect_mic leave[0X%p]\n", static_cast<void*>(p));
  return 0;
}

int Vy_playerSetVolume(Vy_Player* p, int percent) {
  log_print(kLogInfo, "##Vy_playerSetVolume enter...[0X%p]\n", static_cast<void*>(p));
  if (!p) {
    log_print(kLogError, "Vy_playerSetVolume player is NULL[0X%p]\n", static_cast<void*>(p));
    return -1;
  }
  {
    std::lock_guard<std::mutex> hold(p->audio_lock);
    if (p->audio_output) audio_output_set_volume(p->audio_output, percent);
  }
  log_print(kLogInfo, "##Vy_playerSetVolume leave[0X%p]\n", static_cast<void*>(p));
  return 0;
}

int Vy_playerGetVolume(Vy_Player* p) {
  log_print(kLogInfo, "##player_get_volume enter...[0X%p]\n", static_cast<void*>(p));
  if (!p) {
    log_print(kLogError, "player_get_volume player is NULL[0X%p]\n", static_cast<void*>(p));
    return -1;
  }
  int volume = -1;
  {
    std::lock_guard<std::mutex> hold(p->audio_lock);
    if (p->audio_output) volume = audio_output_get_volume(p->audio_output);
  }
  log_print(kLogInfo, "##player_get_volume leave[0X%p]\n", static_cast<void*>(p));
  return volume;
}

int Vy_playerSoundState(Vy_Player* p) {
  if (!p) return -1;
  std::lock_guard<std::mutex> hold(p->audio_lock);
  return p->audio_output ? audio_output_state(p->audio_output) : -1;
}

int Vy_hosterSetVolume(Vy_Player* p, int percent) { return Vy_playerSetVolume(p, percent); }
int Vy_hosterGetVolume(Vy_Player* p) { return Vy_playerGetVolume(p); }

}  // extern "C"
