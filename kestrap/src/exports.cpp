// The library's entry points: set-up, the three constructors and the legacy resampler.
#include <atomic>
#include <cstring>

#include "av_util.h"
#include "group_chat.h"
#include "kestrap/kestrap.h"
#include "log.h"
#include "player.h"
#include "recorder.h"
#include "sync.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace {
std::atomic<bool> initialised{false};
}

extern "C" {

int KR_init(KR_LogCallback logCallback, int level) {
  // The first call wins: later calls return 0 and leave the callback and level as they are.
  if (initialised.exchange(true)) return 0;
  if (logCallback) av_log_set_callback(logCallback);
  av_log_set_level(level);
  using kestrap::klog;
  klog(AV_LOG_DEBUG, "KR_init(AV_LOG_DEBUG)........... %d\n", AV_LOG_DEBUG);
  klog(AV_LOG_VERBOSE, "KR_init(AV_LOG_VERBOSE)........... %d\n", AV_LOG_VERBOSE);
  klog(AV_LOG_INFO, "KR_init(AV_LOG_INFO)........... %d\n", AV_LOG_INFO);
  klog(AV_LOG_WARNING, "KR_init(AV_LOG_WARNING)........... %d\n", AV_LOG_WARNING);
  klog(AV_LOG_ERROR, "KR_init(AV_LOG_ERROR)........... %d set:%d\n", AV_LOG_ERROR, level);
  klog(AV_LOG_FATAL, "KR_init(AV_LOG_FATAL)........... %d\n", AV_LOG_FATAL);
  klog(AV_LOG_PANIC, "KR_init(AV_LOG_PANIC)........... %d\n", AV_LOG_PANIC);
  return 0;
}

// The caller gets the object's face, not the object itself, and null when creation fails.
KR_Player* KR_createPlayer(const KR_PlayerParams* params) {
  kestrap::Player* p = kestrap::Player::create(params, kestrap::wallClockUs);
  return p ? p->face() : nullptr;
}

KR_Recoder* KR_createRecoder(KR_RecoderParams* params) {
  kestrap::Recorder* r = kestrap::Recorder::create(params);
  return r ? r->face() : nullptr;
}

KR_GroupChat* KR_createGroupChat(KR_ChatDevices* devices) {
  kestrap::GroupChat* c = kestrap::GroupChat::create(devices);
  return c ? c->face() : nullptr;
}

// 16-bit stereo from 44100 Hz to 48000 Hz; one zero byte follows the output.
int KR_Resample(const char* in, int inBytes, char* out) {
  // Each call builds its own resampler, so no filter state carries over from one block to the
  // next. Input shorter than one 4-byte stereo frame gives 0 and leaves out untouched.
  if (!in || !out || inBytes < 4) return 0;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  SwrContext* raw = nullptr;
  if (swr_alloc_set_opts2(&raw, &stereo, AV_SAMPLE_FMT_S16, 48000, &stereo, AV_SAMPLE_FMT_S16, 44100, 0, nullptr) < 0)
    return 0;
  kestrap::SwrPtr resampler(raw);
  // These options take effect at swr_init, so they are set before it.
  av_opt_set_int(raw, "filter_size", 16, 0);
  av_opt_set_int(raw, "phase_shift", 10, 0);
  av_opt_set_int(raw, "linear_interp", 0, 0);
  av_opt_set_double(raw, "cutoff", 1.0, 0);
  if (swr_init(raw) < 0) return 0;
  int inSamples = inBytes / 4;
  // Output frames, rounded down: 17640 input bytes are 4410 frames and give room for 4800, so out
  // needs 19200 bytes plus one for the closing zero. The 64-bit product keeps long input from
  // overflowing.
  int room = int(int64_t(inSamples) * 48000 / 44100);
  const auto* src = reinterpret_cast<const uint8_t*>(in);
  auto* dst = reinterpret_cast<uint8_t*>(out);
  int made = swr_convert(raw, &dst, room, &src, inSamples);
  if (made < 0) return 0;
  if (made < room) {
    uint8_t* tail = dst + made * 4;
    // A null input draws out the samples the filter still holds back, up to the space left.
    int flushed = swr_convert(raw, &tail, room - made, nullptr, 0);
    if (flushed > 0) made += flushed;
  }
  out[made * 4] = 0;
  return made * 4;
}

}  // extern "C"
