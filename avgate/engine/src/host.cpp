// The host: the local user's publisher. The codec library's recorder encodes the camera and
// the microphone; the engine gives it the devices, shows the preview and uploads every
// encoded packet behind the media frame header.
//
// Threads: the Vy_host* functions on the caller's thread; the source, preview and packet
// operations on the recorder's threads; the camera's frames on its "capture_thread", the
// microphone's blocks on the sound device's thread; a new viewer's key frame request on the
// network client's receive thread.
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "avgate/capture/camera.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/mic_capture.h"
#include "avgate/engine/engine_testing.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/media_log.h"
#include "avgate/render/held_target.h"
#include "avgate/render/video_render.h"
#include "engine_internal.h"
#include "kestrap/kestrap.h"
#include "kestrap/stream_format.h"
#include "wiremod/vywire.h"

namespace avgate {

// What a camera's measured rate is kept by: it may deliver fewer frames at one capture size or
// asked rate than at another.
struct RateKey {
  std::string camera_id;
  int width = 0;
  int height = 0;
  int fps = 0;
  bool operator<(const RateKey& other) const {
    return std::tie(camera_id, width, height, fps) < std::tie(other.camera_id, other.width, other.height, other.fps);
  }
};

// A host's measure of its own camera's frames: counted from the first one's capture time until
// one comes more than two seconds later, begun again whenever the camera starts.
//
// Threads: Begin on the creating thread before the camera opens, Restart on the recorder's
// caller while the camera is stopped, Count on the camera's thread.
class RateMeasure {
 public:
  void Begin(RateKey key);
  void Restart();
  // Counts a frame; the rate, once, when this frame completes the measure, else 0.
  int Count(int64_t pts);
  const RateKey& key() const { return key_; }

 private:
  std::mutex lock_;
  RateKey key_;
  bool measuring_ = false;
  int64_t first_us_ = 0;
  int frames_ = 0;
};

}  // namespace avgate

struct Vy_Host {
  KR_Recoder* recorder = nullptr;  // first member: what the handle drives
  std::array<uint8_t, kestrap::kConfigSize> config{};
  char camera_id[256] = {};
  avgate::CameraCapture* camera = nullptr;
  int video_profile = 0;
  KR_VideoSourceOps camera_ops{};
  char mic_name[1024] = {};
  avgate::MicCapture* mic = nullptr;
  int audio_profile = -1;
  KR_AudioSourceOps mic_ops{};
  std::atomic<avgate::VideoOutput*> preview{nullptr};
  avgate::HeldTarget preview_window;  // from the making to the end, past the last picture
  KR_PreviewOps preview_ops{};
  int frame_rate = 0;
  avgate::RateMeasure rate;  // measuring only when the rate was asked for and none was kept
};

namespace avgate {
namespace {

struct VideoProfile {
  int capture_width, capture_height, raw_type, codec, encode_width, encode_height, fps, bit_rate;
};
constexpr VideoProfile kVideoProfiles[] = {
    {480, 360, KR_RAW_YUY2, kestrap::kVideoH264, 480, 360, 30, 480000},
    {480, 360, KR_RAW_YUY2, kestrap::kVideoHevc, 480, 360, 30, 480000},
    {480, 180, KR_RAW_YUY2, kestrap::kVideoH264, 240, 180, 30, 480000},
    {480, 180, KR_RAW_YUY2, kestrap::kVideoHevc, 240, 180, 30, 480000},
    {640, 480, KR_RAW_YUY2, kestrap::kVideoH264, 640, 480, 30, 480000},
    {640, 480, KR_RAW_YUY2, kestrap::kVideoHevc, 640, 480, 30, 480000},
};

struct AudioProfile {
  int codec, sample_rate, channels, bit_rate;
};
constexpr AudioProfile kAudioProfiles[] = {
    {kestrap::kAudioAac, 48000, 2, 64000},
    {kestrap::kAudioAac, 44100, 2, 64000},
};

struct HostMode {
  int video_profile;  // -1: none
  int audio_profile;
  bool announced;
};

bool ModeOf(int mode, HostMode* out) {
  switch (mode) {
    case 0: *out = {0, 0, true}; return true;
    case 1: *out = {2, 0, false}; return true;
    case 2: *out = {-1, -1, true}; return true;
    case 3: *out = {-1, 0, true}; return true;  // a voice before any show: no camera is looked for
    default: return false;
  }
}

// The rates measured so far in this process. A measure takes over 2 s of frames and a host is
// made at every preview, show, link and media rebuild: each camera is measured once at each
// capture size and asked rate, by the first host that runs it, and its later hosts take the rate.
class KeptRates {
 public:
  static KeptRates& Instance() {
    static KeptRates kept;
    return kept;
  }
  int Find(const RateKey& key) {
    std::lock_guard<std::mutex> hold(lock_);
    const auto found = rates_.find(key);
    return found == rates_.end() ? 0 : found->second;
  }
  void Keep(const RateKey& key, int rate) {
    std::lock_guard<std::mutex> hold(lock_);
    rates_[key] = rate;
  }

 private:
  std::mutex lock_;
  std::map<RateKey, int> rates_;
};

Vy_Host* Of(void* context) { return static_cast<Vy_Host*>(context); }

void CameraFrame(KR_Frame* picture, void* context) {
  Vy_Host* host = Of(context);
  if (!host || !host->recorder) return;
  if (const int rate = host->rate.Count(picture->pts)) {
    const RateKey& key = host->rate.key();
    KeptRates::Instance().Keep(key, rate);
    log_print(kLogInfo, "camera %s measured at %d fps (%dx%d asked at %d)\n", key.camera_id.c_str(), rate, key.width,
              key.height, key.fps);
  }
  try {
    host->recorder->ops.recoder_push_video(host->recorder, picture);
  } catch (...) {
    log_print(kLogError, "--------capture_video_push------,EXCEPTION_EXECUTE_HANDLER\n");
  }
}

int CameraOpen(void* c) {
  Vy_Host* host = Of(c);
  const VideoProfile& row = kVideoProfiles[host->video_profile];
  host->camera = camera_capture_open(host->camera_id, row.capture_width, row.capture_height, row.fps, row.raw_type,
                                     CameraFrame, host);
  return host->camera ? 0 : -1;
}
void CameraStart(void* c) {
  Vy_Host* host = Of(c);
  host->rate.Restart();
  camera_capture_start(host->camera);
}
void CameraStop(void* c) { camera_capture_stop(Of(c)->camera); }
void CameraClose(void* c) {
  Vy_Host* host = Of(c);
  if (host->camera) camera_capture_close(host->camera);
  host->camera = nullptr;
}

void MicBlock(KR_Frame* block, void* context) {
  Vy_Host* host = Of(context);
  if (host && host->recorder) host->recorder->ops.recoder_push_audio(host->recorder, block);
}

int MicOpen(void* c, int) {
  Vy_Host* host = Of(c);
  const AudioProfile& row = kAudioProfiles[host->audio_profile];
  host->mic = audio_capture_create(host->mic_name, row.sample_rate, row.channels, 0, MicBlock, host);
  return host->mic ? 0 : -1;
}
int MicStart(void* c) {
  Vy_Host* host = Of(c);
  int result = audio_capture_start(host->mic);
  if (result != 0) host->mic = nullptr;  // a capture that does not start is gone
  return result;
}
int MicStop(void* c) { return audio_capture_stop(Of(c)->mic); }
void MicDestroy(void* c) {
  Vy_Host* host = Of(c);
  // A host destroyed while its audio runs: the capture refuses to be destroyed running, and left
  // running it would call MicBlock on the host about to be deleted.
  audio_capture_stop(host->mic);
  audio_capture_destroy(host->mic);
  host->mic = nullptr;
}

int PreviewCreate(void* c) {
  Vy_Host* host = Of(c);
  const VideoProfile& row = kVideoProfiles[host->video_profile];
  host->preview = video_output_create(host->preview_window.get(), row.encode_width, row.encode_height);
  return host->preview ? 0 : -1;
}
void PreviewDisplay(void* c, const KR_Frame* picture) {
  if (VideoOutput* preview = Of(c)->preview) video_output_display(preview, picture);
}
void PreviewDestroy(void* c) {
  if (VideoOutput* preview = Of(c)->preview.exchange(nullptr)) video_output_destroy(preview);
}

void UploadPacket(void*, const KR_Packet* packet) { UploadEncodedPacket(packet); }

// A viewer who joins between two key frames of the announced stream would see nothing until
// the next one: the relay tells the host, whose encoder then makes one at once.
std::mutex announced_lock;
Vy_Host* announced = nullptr;  // the host whose stream the relay knows, guarded by announced_lock

void KeyFrameWanted(void* context) {
  Vy_Host* host = Of(context);
  host->recorder->ops.recoder_force_key_frame(host->recorder);
}

void Announce(Vy_Host* host) {
  std::lock_guard<std::mutex> hold(announced_lock);
  announced = host;
  Vywire_setKeyFrameCallback(KeyFrameWanted, host);
}

// Returns once no request for the host runs, so that its recorder may go.
void Withdraw(Vy_Host* host) {
  std::lock_guard<std::mutex> hold(announced_lock);
  if (announced != host) return;
  announced = nullptr;
  Vywire_setKeyFrameCallback(nullptr, nullptr);
}

}  // namespace

void RateMeasure::Begin(RateKey key) {
  std::lock_guard<std::mutex> hold(lock_);
  key_ = std::move(key);
  measuring_ = true;
  frames_ = 0;
}

void RateMeasure::Restart() {
  std::lock_guard<std::mutex> hold(lock_);
  frames_ = 0;
}

int RateMeasure::Count(int64_t pts) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!measuring_) return 0;
  if (frames_++ == 0) first_us_ = pts;
  const int64_t elapsed_us = pts - first_us_;
  if (elapsed_us <= 2000000) return 0;
  measuring_ = false;
  return MeasuredFrameRate(frames_, elapsed_us);
}

// The intervals between the frames counted, not the frames, make the rate.
int MeasuredFrameRate(int frames, int64_t elapsed_us) {
  if (frames < 2 || elapsed_us <= 0) return 0;
  return std::max(1, static_cast<int>(std::lround((frames - 1) * 1e6 / static_cast<double>(elapsed_us))));
}

// Both encoder threads upload at once, each from a buffer of its own on the heap.
int UploadEncodedPacket(const KR_Packet* packet) {
  if (!packet || packet->size < 0) return -1;
  kestrap::FrameHeader header;
  header.avType = packet->avType & 0xff;
  header.keyFrame = (packet->keyFrame & 0xff) != 0;
  header.pts = packet->pts;
  header.dts = packet->dts;
  header.payloadLength = packet->size;
  auto head = kestrap::writeFrameHeader(header);
  if (!head) return -1;  // header and payload would pass the largest upload block
  thread_local std::vector<char> block(kestrap::kMaxUploadBlock);
  std::memcpy(block.data(), head->data(), head->size());
  if (packet->size) std::memcpy(block.data() + head->size(), packet->data, static_cast<size_t>(packet->size));
  const int channel = (packet->avType & kestrap::kHasVideo)
                          ? (header.keyFrame ? VYWIRE_CHANNEL_VIDEO_KEY : VYWIRE_CHANNEL_VIDEO)
                          : VYWIRE_CHANNEL_AUDIO;
  Vywire_uploadAVdata(channel, block.data(), packet->size + static_cast<int>(head->size()));
  return 0;
}

namespace {

// The published stream's configuration for a mode; preview only keeps an empty stream.
std::array<uint8_t, kestrap::kConfigSize> StreamConfigOf(const HostMode& mode) {
  kestrap::StreamConfig c;
  c.version = 1;
  if (mode.audio_profile >= 0) {
    const AudioProfile& a = kAudioProfiles[mode.audio_profile];
    c.streamFlags |= kestrap::kHasAudio;
    c.aCodec = a.codec;
    c.aSampleRate = a.sample_rate;
    c.aChannels = a.channels;
    c.aBitRate = a.bit_rate;
  }
  if (mode.video_profile >= 0) {
    const VideoProfile& v = kVideoProfiles[mode.video_profile];
    c.streamFlags |= kestrap::kHasVideo;
    c.vCodec = v.codec;
    c.vWidth = v.encode_width;
    c.vHeight = v.encode_height;
    c.vFps = v.fps;
    c.vBitRate = v.bit_rate;
  }
  return kestrap::writeStreamConfigHead(c);
}

void SetFps(std::array<uint8_t, kestrap::kConfigSize>& config, int fps) {
  kestrap::ConfigResult read = kestrap::readStreamConfig(config.data(), kestrap::kConfigSize);
  if (!read.config) return;
  read.config->vFps = fps;
  auto head = kestrap::writeStreamConfigHead(*read.config);
  std::memcpy(config.data(), head.data(), kestrap::kCodecDataOffset);
}

Vy_Host* CreateHost(void* preview_window, const char* camera_name, const char* mic_name, int* fps,
                    const HostMode& mode) {
  const bool video = mode.video_profile >= 0;
  const bool audio = mode.audio_profile >= 0;
  auto host = std::make_unique<Vy_Host>();
  host->config = StreamConfigOf(mode);
  host->video_profile = video ? mode.video_profile : 0;
  host->audio_profile = mode.audio_profile;
  host->preview_window = HeldTarget(static_cast<VyRenderTarget*>(preview_window));

  if (!camera_name || (!video && !audio && !preview_window)) {
    log_print(kLogError, "codec and(or) preview, both emptiy\n");
    return nullptr;
  }
  if (video || preview_window) {
    if (find_camera_unique_id(camera_name, host->camera_id, sizeof host->camera_id) != 0) {
      log_print(kLogError, "can't open camera %s\n", camera_name);
      return nullptr;
    }
  }
  if (video) {
    if (fps && *fps == -1) {
      // The first own picture does not wait for a measure: a camera not measured at this size
      // and rate runs at the profile's until this host's frames tell, for its next host.
      const VideoProfile& row = kVideoProfiles[host->video_profile];
      RateKey key{host->camera_id, row.capture_width, row.capture_height, row.fps};
      host->frame_rate = KeptRates::Instance().Find(key);
      if (!host->frame_rate) {
        host->frame_rate = row.fps;
        log_print(kLogInfo, "camera %s not measured at %dx%d@%d yet: %d fps until its frames tell\n", camera_name,
                  row.capture_width, row.capture_height, row.fps, host->frame_rate);
        host->rate.Begin(std::move(key));
      }
      *fps = host->frame_rate;
      log_print(kLogError, "###FPS= %d\n", *fps);
    } else if (fps) {
      host->frame_rate = *fps;
    }
    if (host->frame_rate > 0) SetFps(host->config, host->frame_rate);
  }
  if (audio && (!mic_name || FindAudioCaptureDevice(mic_name) != 0)) {
    log_print(kLogError, "can't open audio device %s\n", mic_name ? mic_name : "");
    return nullptr;
  }
  if (mic_name) std::strncpy(host->mic_name, mic_name, sizeof host->mic_name - 1);

  Vy_Host* h = host.get();
  KR_RecoderParams params{};
  params.config = host->config.data();
  params.preview = -1;
  if (audio) {
    host->mic_ops = {MicOpen, MicStart, MicStop, MicDestroy, h};
    params.audioSource = &host->mic_ops;
  }
  if (video || preview_window) {
    host->camera_ops = {CameraOpen, CameraStart, CameraStop, CameraClose, h};
    params.videoSource = &host->camera_ops;
    params.preview = preview_window ? 1 : -1;
    if (preview_window) {
      host->preview_ops = {PreviewCreate, PreviewDisplay, PreviewDestroy, h};
      params.previewOps = &host->preview_ops;
    }
  }
  params.onPacket = UploadPacket;
  params.onPacketContext = h;
  host->recorder = KR_createRecoder(&params);
  if (!host->recorder) {
    log_print(kLogError, "Create recoder failed\n");
    return nullptr;
  }
  return host.release();
}

// The first group of host functions: a log line before and after the recorder's operation.
template <typename Call>
int HostCall(Vy_Host* host, const char* name, Call call) {
  log_print(kLogInfo, "%s enter\n", name);
  if (!host) {
    log_print(kLogError, "encoder is NULL\n");
    return -1;
  }
  int result = call(host->recorder);
  log_print(kLogInfo, "%s leave\n", name);
  return result;
}

// The second group: only while the recorder holds the preview.
template <typename Call>
int PreviewCall(Vy_Host* host, const char* name, Call call) {
  log_print(kLogInfo, "%s enter\n", name);
  if (!host || !host->preview) return -1;
  int result = call(host->recorder);
  log_print(kLogInfo, "%s leave\n", name);
  return result;
}

}  // namespace

int KeptFrameRate(const char* camera_id, int width, int height, int fps) {
  return KeptRates::Instance().Find({camera_id, width, height, fps});
}

}  // namespace avgate

using namespace avgate;

extern "C" {

Vy_Host* Vy_hostCreate(void* previewWindow, const char* cameraName, const char* micName, int* fps, int mode) {
  log_print(kLogInfo, "encoder_create enter\n");
  HostMode host_mode;
  Vy_Host* host = ModeOf(mode, &host_mode) ? CreateHost(previewWindow, cameraName, micName, fps, host_mode) : nullptr;
  if (!host) return nullptr;  // nothing is announced for a host that does not exist
  log_print(kLogInfo, "encoder_create leave\n");
  if (host_mode.announced) {
    Announce(host);
    Vywire_registerConfig(VYWIRE_CONFIG_HOST, reinterpret_cast<const char*>(host->config.data()), kestrap::kConfigSize);
    Vywire_startAction();
  }
  return host;
}

int Vy_hostDestroy(Vy_Host* host, int mode) {
  if (mode != 1) Vywire_stopAction();
  log_print(kLogInfo, "encoder_destroy enter\n");
  if (!host) {
    log_print(kLogError, "encoder is NULL\n");
    return -1;
  }
  Withdraw(host);
  int result = host->recorder->ops.KR_recoderDestroy(host->recorder);
  if (result != 0) {
    // Given up with its threads running: they still use the record and draw the preview.
    log_print(kLogError, "encoder_destroy given up with its threads running, kept\n");
    return result;
  }
  log_print(kLogInfo, "encoder_destroy leave\n");
  delete host;
  return result;
}

int Vy_hostStart(Vy_Host* h) {
  return HostCall(h, "encoder_start", [](KR_Recoder* r) { return r->ops.recoder_start(r); });
}
int Vy_hostStop(Vy_Host* h) {
  return HostCall(h, "encoder_stop", [](KR_Recoder* r) { return r->ops.recoder_stop(r); });
}
int Vy_hostStartAudio(Vy_Host* h) {
  return HostCall(h, "encoder_start_audio", [](KR_Recoder* r) { return r->ops.recoder_start_audio(r); });
}
int Vy_hostStopAudio(Vy_Host* h) {
  return HostCall(h, "encoder_stop_audio", [](KR_Recoder* r) { return r->ops.recoder_stop_audio(r); });
}
int Vy_hostStartVideo(Vy_Host* h) {
  return HostCall(h, "encoder_start_video", [](KR_Recoder* r) { return r->ops.recoder_start_video(r); });
}
int Vy_hostStopVideo(Vy_Host* h) {
  return HostCall(h, "encoder_stop_video", [](KR_Recoder* r) { return r->ops.recoder_stop_video(r); });
}
int Vy_hostStartPreview(Vy_Host* h) {
  return PreviewCall(h, "encoder_start_preview", [](KR_Recoder* r) { return r->ops.recoder_start_preview(r); });
}
int Vy_hostStopPreview(Vy_Host* h) {
  return PreviewCall(h, "encoder_stop_preview", [](KR_Recoder* r) { return r->ops.recoder_stop_preview(r); });
}
int Vy_hostSetConnectMic(Vy_Host* h, int on) {
  return PreviewCall(h, "encoder_set_connect_mic", [on](KR_Recoder* r) {
    return on ? r->ops.recoder_connect_mic_on(r) : r->ops.recoder_connect_mic_off(r);
  });
}

}  // extern "C"
