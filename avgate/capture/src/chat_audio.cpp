/*
 * Gives a group chat its microphone and its speaker, each a handle around an OpeningStream whose
 * device opens on another thread. Captured frames gather in a BlockAccumulator and reach the
 * chat's callback in blocks of a fixed size. For playback, chat_push_block queues blocks and the
 * device thread takes them out in Play. The device callbacks hold a raw pointer to the handle, so
 * a destroy stops and closes the stream before it deletes anything.
 */
#include "avgate/capture/chat_audio.h"

#include <atomic>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "audio_blocks.h"
#include "avgate/capture/audio_devices.h"
#include "avgate/capture/mic_capture.h"
#include "avgate/media_log.h"
#include "opening_stream.h"

namespace avgate {

namespace {

constexpr int kChatRate = 8000;

struct ChatCapture {
  // Held while the chat's callback runs, so that callback must not start, stop or destroy its own
  // capture: it would wait for itself.
  std::mutex lock;
  bool running = false;
  int channels = 1;
  // Counts all channels at 2 bytes a sample: 160 samples in stereo make 640.
  size_t block_bytes = 0;
  ChatBlockCallback callback = nullptr;
  void* context = nullptr;
  std::unique_ptr<BlockAccumulator> accumulator;
  std::shared_ptr<OpeningStream> stream;
};

struct ChatPlayback {
  // Guards the queue between the pushing threads and Play.
  std::mutex queue_lock;
  std::deque<KR_AudioBlock*> queue;
  // Set without the queue lock, so a flush never waits; the next Play that gets the lock carries
  // it out.
  std::atomic<bool> flush{false};
  std::atomic<bool> running{false};
  std::string partial;  // bytes of a block that the last frame could not hold
  std::shared_ptr<OpeningStream> stream;

  // Device thread: plays queued blocks; silence on an empty or busy queue.
  void Play(int16_t* pcm, size_t frames) {
    const size_t bytes = frames * 2;
    auto* out = reinterpret_cast<uint8_t*>(pcm);
    // Silence goes in first, so the early returns below leave no stale bytes in the device's
    // buffer.
    std::memset(out, 0, bytes);
    // The device thread must not wait for a pusher. A busy queue costs this frame its sound, and
    // the blocks stay for the next one.
    std::unique_lock<std::mutex> hold(queue_lock, std::try_to_lock);
    if (!hold.owns_lock()) return;
    // Taken back only with the lock held, so a pass that found the queue busy leaves the request
    // standing.
    if (flush.exchange(false)) {
      for (KR_AudioBlock* block : queue) FreeAudioBlock(block);
      queue.clear();
      partial.clear();
    }
    // The oldest blocks go first, which bounds the delay when blocks arrive faster than they play:
    // two over the limit drops two.
    while (static_cast<int>(queue.size()) > kChatMaxQueuedBlocks) {
      FreeAudioBlock(queue.front());
      queue.pop_front();
    }
    size_t filled = 0;
    while (filled < bytes) {
      // Blocks and frames need not match in size. A 320-byte frame over 200-byte blocks takes 200
      // from the first and 120 from the second, and the other 80 wait in partial for the next
      // frame.
      if (partial.empty()) {
        if (queue.empty()) return;  // the rest of the frame stays silent
        KR_AudioBlock* block = queue.front();
        queue.pop_front();
        // The copy lets the block be freed at once. A fill of zero or less leaves partial empty,
        // and the loop goes on to the next block.
        partial.assign(static_cast<const char*>(block->data), static_cast<size_t>(std::max(0, block->fill)));
        FreeAudioBlock(block);
        continue;
      }
      const size_t taken = std::min(partial.size(), bytes - filled);
      std::memcpy(out + filled, partial.data(), taken);
      partial.erase(0, taken);
      filled += taken;
    }
  }
};

}  // namespace

void* chat_capture_open(const void* device_name, int sample_rate, int channels, int samples_per_block,
                        ChatBlockCallback callback, void* context) {
  if (!callback || sample_rate <= 0 || channels <= 0 || samples_per_block <= 0) return nullptr;
  auto capture = std::make_unique<ChatCapture>();
  capture->channels = channels;
  capture->block_bytes = static_cast<size_t>(samples_per_block) * static_cast<size_t>(channels) * 2;
  capture->callback = callback;
  capture->context = context;
  capture->accumulator = std::make_unique<BlockAccumulator>(
      capture->block_bytes, static_cast<size_t>(sample_rate) * static_cast<size_t>(channels) * 2);
  StreamParams params;
  params.device = device_name ? static_cast<const char*>(device_name) : "";
  params.sample_rate = sample_rate;
  params.channels = channels;
  params.frames_per_buffer = samples_per_block;
  // The raw pointer holds because the capture is deleted only after its stream's Close.
  ChatCapture* self = capture.get();
  // Its callback runs once the stream started, which one whose capture is gone never is.
  capture->stream = OpeningStream::Begin(
      [params, self] {
        return ProcessAudioDevices().OpenCapture(params, [self](const int16_t* pcm, size_t frames) {
          std::lock_guard<std::mutex> hold(self->lock);
          // Checked under the lock: once chat_capture_stop has cleared running, no further block
          // is delivered.
          if (!self->running) return;
          self->accumulator->Push(
              reinterpret_cast<const uint8_t*>(pcm), frames * static_cast<size_t>(self->channels) * 2,
              [&](const uint8_t* block) {
                KR_Frame frame{};
                // Points into the accumulator's buffer, so the callback has to copy what it wants
                // to keep.
                frame.data[0] = const_cast<uint8_t*>(block);
                frame.linesize[0] = static_cast<int32_t>(self->block_bytes);
                // Samples are counted per channel: 640 bytes of stereo give 160.
                frame.samples = static_cast<int32_t>(self->block_bytes / (static_cast<size_t>(self->channels) * 2));
                self->callback(self->context, &frame);
              });
        });
      },
      "the group chat's microphone \"" + params.device + "\"");
  return capture.release();
}

void* chat_capture_create(const void* device_name, int sample_rate, int channels, int samples_per_block,
                          ChatBlockCallback callback, void* context) {
  auto* capture = static_cast<ChatCapture*>(
      chat_capture_open(device_name, sample_rate, channels, samples_per_block, callback, context));
  if (!capture) return nullptr;
  // WaitOpened is also true for an opening that failed, hence the look at the phase. Unlike
  // chat_capture_open, this call blocks until the outcome is known or the deadline has passed.
  if (capture->stream->WaitOpened(kNeededOpenDeadline) && capture->stream->phase() != OpeningStream::Phase::kFailed)
    return capture;
  log_print(kLogError, "chat_capture_create DirectSoundCaptureCreate8 is failed\n");
  // Does not wait for a device that is still opening: the opening thread disposes of a stream that
  // arrives late.
  chat_capture_destroy(capture);
  return nullptr;
}

void chat_capture_start(void* capture) {
  auto* self = static_cast<ChatCapture*>(capture);
  if (!self) return;
  {
    std::lock_guard<std::mutex> hold(self->lock);
    if (self->running) return;
    // Set before the stream starts, or its first frames would be dropped; taken back below if the
    // start fails.
    self->running = true;
  }
  if (!self->stream->Start()) {
    std::lock_guard<std::mutex> hold(self->lock);
    self->running = false;
  }
}

void chat_capture_stop(void* capture) {
  auto* self = static_cast<ChatCapture*>(capture);
  if (!self) return;
  {
    std::lock_guard<std::mutex> hold(self->lock);
    if (!self->running) return;
    self->running = false;
  }
  // Called without the lock: Stop waits for a callback under way, and that callback may be waiting
  // for this lock.
  self->stream->Stop();
  log_print(kLogInfo, "ThreadRecord leave\n");
}

void chat_capture_destroy(void* capture) {
  chat_capture_stop(capture);
  if (capture) static_cast<ChatCapture*>(capture)->stream->Close();
  delete static_cast<ChatCapture*>(capture);
}

void* chat_playback_create(int* channels, int* sample_rate, void*, const char*) {
  if (channels) *channels = 1;
  if (sample_rate) *sample_rate = kChatRate;
  auto playback = std::make_unique<ChatPlayback>();
  StreamParams params;  // the default device plays
  params.sample_rate = kChatRate;
  params.channels = 1;
  // 20 ms a buffer, which is 160 frames at 8000 Hz.
  params.frames_per_buffer = kChatRate * 20 / 1000;
  ChatPlayback* self = playback.get();
  playback->stream = OpeningStream::Begin(
      [params, self] {
        return ProcessAudioDevices().OpenPlayback(params,
                                                  [self](int16_t* pcm, size_t frames) { self->Play(pcm, frames); });
      },
      "a group chat speaker");
  return playback.release();
}

int chat_playback_start(void* playback) {
  auto* self = static_cast<ChatPlayback*>(playback);
  log_print(kLogInfo, "windows chat_player_start enter\n");
  // The exchange lets one of two starts through; the other gets -1 and leaves the stream alone.
  if (!self || self->running.exchange(true)) return -1;
  if (!self->stream->Start()) {
    self->running = false;
    log_print(kLogError, "play_pcm failed hr [%ld]\n", -1L);
    return -1;
  }
  return 0;
}

void chat_playback_stop(void* playback) {
  auto* self = static_cast<ChatPlayback*>(playback);
  log_print(kLogInfo, "windows_audio_stop enter\n");
  if (!self || !self->running.exchange(false)) return;
  // Blocks still queued stay and play after the next start, unless a flush comes first.
  self->stream->Stop();
  log_print(kLogInfo, "windows_audio_stop leave\n");
}

void chat_playback_flush(void* playback) {
  if (playback) static_cast<ChatPlayback*>(playback)->flush = true;
}

void chat_playback_destroy(void* playback) {
  auto* self = static_cast<ChatPlayback*>(playback);
  log_print(kLogInfo, "windows_audio_destroy enter\n");
  if (!self) return;
  chat_playback_stop(self);
  self->stream->Close();
  // No Play runs after Close, so the queue is read without its lock; pushes must have ended by now
  // too.
  for (KR_AudioBlock* block : self->queue) FreeAudioBlock(block);
  delete self;
  log_print(kLogInfo, "windows_audio_destroy leave\n");
}

bool chat_playback_wait_opened(void* playback, std::chrono::milliseconds limit) {
  // True means the opening has ended, which includes one that failed.
  return playback && static_cast<ChatPlayback*>(playback)->stream->WaitOpened(limit);
}

KR_AudioBlock* chat_get_block(void*, int samples) {
  if (samples <= 0) return nullptr;
  KR_AudioBlock* block = NewAudioBlock(samples * 4, kChatRate, 1, samples);
  return block;
}

// Takes the block over in every case: without a playback it is freed here, so the caller never
// frees it after a push.
void chat_push_block(void* playback, KR_AudioBlock* block) {
  auto* self = static_cast<ChatPlayback*>(playback);
  if (!self || !block) {
    FreeAudioBlock(block);
    return;
  }
  std::lock_guard<std::mutex> hold(self->queue_lock);
  self->queue.push_back(block);
}

void chat_free_block(void*, KR_AudioBlock* block) {
  log_print(kLogDebug, "##windows_freeSamples");
  FreeAudioBlock(block);
}

}  // namespace avgate
