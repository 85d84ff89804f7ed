/*
 * Plays the stream, sound and display sides of a player and records what the player asks of them.
 * The constructor fills three C callback tables whose context is the rig, so the lambdas, which
 * capture nothing, cast it back to reach their own rig. Blocks and pictures are allocated here,
 * lent to the player and freed here when handed back. Counters are atomic, while the PCM, the
 * block records and the shown pictures are guarded by the rig's lock. The player keeps calling
 * into these tables, so the rig must outlive it.
 */
#include "player_rig.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
}

namespace kestrap_test {

int threadCount() {
  // The first thread a process starts may bring a helper of the sanitizer's with it.
  static bool warmedUp = (std::thread([] {}).join(), true);
  (void)warmedUp;
  int n = 0;
  // Linux lists one directory entry per thread here; the test on the dot skips "." and "..". If
  // the directory can't be opened the count is 0.
  if (DIR* d = opendir("/proc/self/task")) {
    while (dirent* e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
  }
  return n;
}

bool threadsBackTo(int count) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (threadCount() > count) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

namespace {
// Wall-clock microseconds since the epoch, used to stamp pushed blocks and shown pictures.
int64_t nowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}
PlayerRig* rig(void* c) { return static_cast<PlayerRig*>(c); }
}  // namespace

struct RigCallbacks {
  static void notify(PlayerRig* r) { r->changed_.notify_all(); }
};

PlayerRig::PlayerRig() {
  stream.context = audio.context = video.context = this;
  // The comma operator counts the call and then returns 0 for success.
  stream.open = [](void* c) { return ++rig(c)->streamOpens, 0; };
  stream.openAudio = [](void* c) { return ++rig(c)->audioOpens, 0; };
  stream.openVideo = [](void* c) { return ++rig(c)->videoOpens, 0; };
  stream.closeAudio = [](void* c) { ++rig(c)->audioCloses; };
  stream.closeVideo = [](void* c) { ++rig(c)->videoCloses; };
  stream.close = [](void* c) { ++rig(c)->streamCloses; };

  // The attempt is counted even when it is told to fail.
  audio.create = [](void* c, int, int) { return ++rig(c)->audioCreates, rig(c)->failAudioCreate ? -1 : 0; };
  audio.start = [](void* c) { return ++rig(c)->audioStarts, 0; };
  audio.stop = [](void* c) { return ++rig(c)->audioStops, 0; };
  audio.destroy = [](void* c) { ++rig(c)->audioDestroys; };
  audio.getBlock = [](const KR_AudioBlock* wanted, void* c) {
    PlayerRig* r = rig(c);
    auto* b = new KR_AudioBlock{};
    b->format = AV_SAMPLE_FMT_S16;
    b->sampleRate = r->outRate;
    b->channels = r->outChannels;
    b->samples = wanted->samples;
    // Bytes for interleaved s16: 1024 samples in stereo take 1024 * 2 * 2 = 4096, which puts the
    // guard byte at index 4096.
    b->size = wanted->samples * r->outChannels * 2;
    // A guard byte past the capacity shows any write beyond the block's size.
    b->data = new uint8_t[b->size + 1];
    static_cast<uint8_t*>(b->data)[b->size] = 0x5a;
    return b;
  };
  audio.pushBlock = [](KR_AudioBlock* b, void* c) {
    PlayerRig* r = rig(c);
    {
      std::lock_guard<std::mutex> hold(r->lock);
      auto* d = static_cast<uint8_t*>(b->data);
      // Copied out here because the block is deleted a few lines below.
      r->pcm.insert(r->pcm.end(), d, d + b->size);
      r->pushedBlockTimes.push_back(nowUs());
      r->pushedBlockSizes.push_back(size_t(b->size));
      if (d[b->samples * r->outChannels * 2] != 0x5a) ++r->overruns;
    }
    delete[] static_cast<uint8_t*>(b->data);
    delete b;
    RigCallbacks::notify(r);
  };
  // Frees a block without recording its sound, so recycled blocks leave pcm unchanged.
  audio.recycleBlock = [](KR_AudioBlock* b, void* c) {
    ++rig(c)->recycled;
    delete[] static_cast<uint8_t*>(b->data);
    delete b;
    RigCallbacks::notify(rig(c));
  };
  audio.bufferThreshold = 120000;

  video.create = [](void* c, int, int) { return ++rig(c)->videoCreates, rig(c)->failVideoCreate ? -1 : 0; };
  video.start = [](void* c) { return ++rig(c)->videoStarts, 0; };
  video.stop = [](void* c) { ++rig(c)->videoStops; };
  video.destroy = [](void* c) { ++rig(c)->videoDestroys; };
  video.allocPicture = [](const KR_Frame* decoded, void* c) {
    PlayerRig* r = rig(c);
    auto* p = new KR_Frame{};
    p->width = r->pictureWidth ? r->pictureWidth : decoded->width;
    p->height = r->pictureHeight ? r->pictureHeight : decoded->height;
    // The format follows pictureWidth, not its own value, because 0 is itself a valid format. A
    // rig with width 0 therefore copies the decoded format.
    p->format = r->pictureWidth ? r->pictureFormat : decoded->format;
    int linesize[4];
    // One allocation holds all the planes and data[0] points at its start, which is why
    // freePicture frees data[0] alone.
    av_image_alloc(p->data, linesize, p->width, p->height, AVPixelFormat(p->format), 32);
    for (int i = 0; i < 4; ++i) p->linesize[i] = linesize[i];
    // Goes up here and down in freePicture, so 0 after ff_destroy means every picture was handed
    // back.
    ++r->livePictures;
    ++r->allocated;
    RigCallbacks::notify(r);
    return p;
  };
  video.display = [](KR_Frame* p, void* c) {
    PlayerRig* r = rig(c);
    {
      std::lock_guard<std::mutex> hold(r->lock);
      // Only the times are kept; the picture itself stays allocated until freePicture is called.
      r->shown.push_back({p->pts, nowUs()});
    }
    RigCallbacks::notify(r);
  };
  video.freePicture = [](KR_Frame* p, void* c) {
    av_freep(&p->data[0]);
    delete p;
    --rig(c)->livePictures;
  };
  video.bufferThreshold = 120000;
}

PlayerRig::~PlayerRig() = default;

// The result points at the caller's config bytes and at this rig's tables without copying them, so
// both must still exist when it is used.
KR_PlayerParams PlayerRig::params(const std::vector<uint8_t>& config, bool withAudio, bool withVideo) {
  KR_PlayerParams p{};
  p.config = config.data();
  p.configLength = int32_t(config.size());
  p.streamOps = &stream;
  p.audioOutput = withAudio ? &audio : nullptr;
  p.videoOutput = withVideo ? &video : nullptr;
  return p;
}

KR_Player* PlayerRig::create(const std::vector<uint8_t>& config, bool withAudio, bool withVideo) {
  KR_PlayerParams p = params(config, withAudio, withVideo);
  return KR_createPlayer(&p);
}

KR_Player* PlayerRig::createPlaying(const std::vector<uint8_t>& config) {
  KR_Player* p = create(config);
  EXPECT_NE(p, nullptr);
  if (!p) return nullptr;
  EXPECT_EQ(p->ops.ff_play(p), 0);
  EXPECT_EQ(p->ops.ff_startAudio(p), 0);
  EXPECT_EQ(p->ops.ff_startVideo(p), 0);
  return p;
}

// The predicate runs with the lock held, so it can read pcm and shown directly but must not take
// the lock itself. On time-out the result is whatever the predicate says at that moment.
bool PlayerRig::waitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> hold(lock);
  return changed_.wait_for(hold, timeout, pred);
}

}  // namespace kestrap_test
