/*
 * Plays decoded blocks through a speaker stream that opens in the background. A block comes from
 * the pool or is newly made, is filled by the decoder, waits in the play queue, is copied into
 * device frames by the play callback and returns to the pool. Device frames and blocks differ in
 * size, so the bytes a frame cannot hold are carried over to the next one. Where locks nest, the
 * order is the stream's, the play queue's, then the pool's; the callback only tries the last two.
 */
#include "avgate/capture/audio_output.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "audio_blocks.h"
#include "avgate/capture/audio_devices.h"
#include "avgate/media_log.h"
#include "opening_stream.h"

namespace avgate {

namespace {

// A locked first-in first-out queue of blocks whose reader may only try the lock.
struct BlockQueue {
  std::mutex lock;
  std::deque<KR_AudioBlock*> blocks;

  void Append(KR_AudioBlock* block) {
    std::lock_guard<std::mutex> hold(lock);
    blocks.push_back(block);
  }
  void FreeAll() {
    std::lock_guard<std::mutex> hold(lock);
    for (KR_AudioBlock* block : blocks) FreeAudioBlock(block);
    blocks.clear();
  }
};

}  // namespace

struct AudioOutput {
  std::shared_ptr<OpeningStream> stream;  // its lock also guards the leftover
  int channel_id = -1;
  int channels = 0;
  int sample_rate = 0;
  std::atomic<int> volume{100};
  std::string leftover;  // bytes taken from a block that the last frame could not hold
  BlockQueue play_queue;
  BlockQueue pool;

  // Device thread: hands a block back to the pool without waiting; a busy pool frees it.
  void Recycle(KR_AudioBlock* block) {
    std::unique_lock<std::mutex> hold(pool.lock, std::try_to_lock);
    if (hold.owns_lock()) {
      pool.blocks.push_back(block);
    } else {
      FreeAudioBlock(block);
    }
  }

  void ApplyVolume(uint8_t* frame, size_t bytes) const {
    const int percent = volume.load();
    if (percent == 100) return;
    auto* samples = reinterpret_cast<int16_t*>(frame);
    // The product is computed as int, so it cannot overflow at 0 to 100 percent, and the division
    // rounds toward zero: 1001 at 50 percent becomes 500.
    for (size_t i = 0; i < bytes / 2; ++i) samples[i] = static_cast<int16_t>(samples[i] * percent / 100);
  }
};

// Fills one device frame, first from the leftover and then from queued blocks, holding the
// stream's lock throughout. With 3840-byte frames and 4096-byte blocks, the first frame leaves 256
// bytes over; the second takes those and 3584 bytes of the next block, leaving 512.
void audio_output_play(AudioOutput* output, uint8_t* frame, size_t bytes) {
  std::lock_guard<std::mutex> hold(output->stream->lock());
  if (!output->stream->running()) {
    std::memset(frame, 0, bytes);
    log_print(kLogError, "pjmedia_play_cb exit\n");
    return;
  }
  size_t filled = std::min(output->leftover.size(), bytes);
  std::memcpy(frame, output->leftover.data(), filled);
  output->leftover.erase(0, filled);
  while (filled < bytes) {
    // A queue whose lock is held by another thread at this moment counts as empty, so the device
    // thread does not wait.
    std::unique_lock<std::mutex> queue(output->play_queue.lock, std::try_to_lock);
    if (!queue.owns_lock() || output->play_queue.blocks.empty()) {
      // Underrun: what was gathered waits for the next frame; this one plays silence.
      output->leftover.assign(reinterpret_cast<const char*>(frame), filled);
      std::memset(frame, 0, bytes);
      return;
    }
    const size_t queued_before = output->play_queue.blocks.size();
    KR_AudioBlock* block = output->play_queue.blocks.front();
    output->play_queue.blocks.pop_front();
    // A negative size counts as 0: the block adds nothing, goes back to the pool, and the loop
    // moves on to the next.
    const size_t size = static_cast<size_t>(std::max(0, block->size));
    const size_t taken = std::min(size, bytes - filled);
    const auto* data = static_cast<const uint8_t*>(block->data);
    std::memcpy(frame + filled, data, taken);
    output->leftover.append(reinterpret_cast<const char*>(data) + taken, size - taken);
    filled += taken;
    // Comes after both copies, because the decoder's thread may take a pooled block and overwrite
    // it at once.
    output->Recycle(block);
    // The length is taken before the pop: with 21 blocks queued, one is played, 19 of the other 20
    // are recycled and the newest stays.
    if (queued_before > kMaxQueuedBlocks) {
      const size_t count = output->play_queue.blocks.size();
      std::printf("PCM queue is too long %d\n", static_cast<int>(count));
      std::fflush(stdout);
      for (size_t i = 0; i + 1 < count; ++i) {
        output->Recycle(output->play_queue.blocks.front());
        output->play_queue.blocks.pop_front();
      }
    }
  }
  output->ApplyVolume(frame, bytes);
}

AudioOutput* audio_output_open(const char* speaker, int channels, int sample_rate) {
  if (channels <= 0 || sample_rate <= 0) {
    log_print(kLogError, "[pjmedia_audio_create] pjmedia_aud_dev_default_param error\n");
    return nullptr;
  }
  // The id is claimed before the output is made, so running out of ids leaves nothing to undo.
  const int channel_id = malloc_channel_id();
  if (channel_id < 0) return nullptr;
  auto output = std::make_unique<AudioOutput>();
  output->channel_id = channel_id;
  output->channels = channels;
  output->sample_rate = sample_rate;
  StreamParams params;
  params.device = speaker ? speaker : "";
  params.sample_rate = sample_rate;
  params.channels = channels;
  // 20 ms of frames per channel, rounded down: 960 at 48000 Hz, 882 at 44100 Hz.
  params.frames_per_buffer = sample_rate * 20 / 1000;
  params.latency_seconds = 0.14;
  AudioOutput* self = output.get();
  // The callback runs only once the stream started, and a stream whose owner is gone never starts.
  output->stream = OpeningStream::Begin(
      [params, self, channels] {
        return ProcessAudioDevices().OpenPlayback(params, [self, channels](int16_t* pcm, size_t frames) {
          audio_output_play(self, reinterpret_cast<uint8_t*>(pcm), frames * static_cast<size_t>(channels) * 2);
        });
      },
      "the speaker \"" + params.device + "\"");
  return output.release();
}

AudioOutput* audio_output_create(const char* speaker, int channels, int sample_rate) {
  AudioOutput* output = audio_output_open(speaker, channels, sample_rate);
  if (output &&
      (!output->stream->WaitOpened(kNeededOpenDeadline) || output->stream->phase() == OpeningStream::Phase::kFailed)) {
    log_print(kLogError, "[pjmedia_audio_create] pjmedia_aud_stream_create error\n");
    // No start has been asked yet, so the stream is not running and destroy does not refuse; it
    // also gives back the channel id.
    audio_output_destroy(output);
    return nullptr;
  }
  if (output) log_print(kLogError, "[pjmedia_audio_create] audio player create ok\n");
  return output;
}

// A start asked while the speaker opens plays once it is open.
int audio_output_start(AudioOutput* output) {
  if (!output || !output->stream->Start()) {
    log_print(kLogError, "[pjmedia_audio_start] pjmedia_aud_stream_start error\n");
    return -1;
  }
  log_print(kLogError, "[pjmedia_audio_start] audio stream start ok\n");
  return 0;
}

// Queued blocks and the leftover stay as they are; destroying the output is what releases them.
int audio_output_stop(AudioOutput* output) {
  if (!output || !output->stream->Stop()) return -1;
  log_print(kLogError, "[pjmedia_audio_stop] audio stream stop ok\n");
  return 0;
}

int audio_output_destroy(AudioOutput* output) {
  if (!output) return -1;
  if (output->stream->phase() == OpeningStream::Phase::kRunning) {
    log_print(kLogError, "[pjmedia_audio_destroy] audio player is running, please stop first\n");
    return -1;
  }
  // The stream is closed before the queues are freed, since its callback uses them and the output
  // itself. No other thread may still be using the output here, as it is deleted below.
  output->stream->Close();
  output->play_queue.FreeAll();
  output->pool.FreeAll();
  free_channel_id(output->channel_id);
  delete output;
  log_print(kLogError, "[pjmedia_audio_destroy] audio player destroy ok\n");
  return 0;
}

int audio_output_state(AudioOutput* output) {
  if (!output) return -1;
  switch (output->stream->phase()) {
    case OpeningStream::Phase::kRunning: return 1;
    case OpeningStream::Phase::kOpening:
    case OpeningStream::Phase::kStopped: return 0;
    case OpeningStream::Phase::kFailed: return -1;
  }
  return -1;
}

bool audio_output_wait_opened(AudioOutput* output, std::chrono::milliseconds limit) {
  return output && output->stream->WaitOpened(limit);
}

KR_AudioBlock* audio_output_get_block(AudioOutput* output, const KR_AudioBlock* wanted) {
  if (!output || !wanted) return nullptr;
  // Room for 16-bit samples in the output's own channel count, not wanted's: 1024 samples in
  // stereo need 4096 bytes.
  const int32_t needed = wanted->samples * output->channels * 2;
  {
    // Only the oldest pooled block is looked at. If the pool is busy or empty, or that block is
    // too small, a new one is made.
    std::unique_lock<std::mutex> hold(output->pool.lock, std::try_to_lock);
    if (hold.owns_lock() && !output->pool.blocks.empty()) {
      KR_AudioBlock* block = output->pool.blocks.front();
      output->pool.blocks.pop_front();
      if (AudioBlockCapacity(block) >= needed) {
        block->samples = wanted->samples;
        // The size is set back to the full capacity because it held the byte count of the block's
        // last use. The data is not cleared.
        block->size = AudioBlockCapacity(block);
        block->fill = 0;
        return block;
      }
      FreeAudioBlock(block);  // too small for these samples
    }
  }
  return NewAudioBlock(needed, output->sample_rate, output->channels, wanted->samples);
}

// A speaker that does not play yet (still opening, or not started) keeps the latest blocks, as
// many as it would play: one that never opens holds no more.
void audio_output_push_block(AudioOutput* output, KR_AudioBlock* block) {
  if (!output || !block) return;
  const bool playing = output->stream->phase() == OpeningStream::Phase::kRunning;
  std::lock_guard<std::mutex> hold(output->play_queue.lock);
  output->play_queue.blocks.push_back(block);
  // While the speaker plays, the play callback does the trimming instead. Otherwise a 21st block
  // pushes out the oldest, which goes to the pool under the queue's lock.
  while (!playing && output->play_queue.blocks.size() > kMaxQueuedBlocks) {
    audio_output_recycle_block(output, output->play_queue.blocks.front());
    output->play_queue.blocks.pop_front();
  }
}

// Takes over the block: it is pooled for reuse, or freed when there is no output to keep it.
// Unlike the device thread's Recycle, this waits for the pool's lock.
void audio_output_recycle_block(AudioOutput* output, KR_AudioBlock* block) {
  if (!block) return;
  if (!output) {
    FreeAudioBlock(block);
    return;
  }
  output->pool.Append(block);
}

int audio_output_set_volume(AudioOutput* output, int percent) {
  if (!output) return -1;
  // Out-of-range values are clamped, so 150 becomes 100 and -5 becomes 0. The value is atomic and
  // is read once per completed frame, so a change needs no lock and never falls within a frame.
  output->volume = std::clamp(percent, 0, 100);
  return 0;
}

int audio_output_get_volume(AudioOutput* output) { return output ? output->volume.load() : -1; }

int audio_output_channel_id(const AudioOutput* output) { return output ? output->channel_id : -1; }

// Counts whole blocks only; bytes waiting in the leftover are not included.
size_t audio_output_queued(AudioOutput* output) {
  std::lock_guard<std::mutex> hold(output->play_queue.lock);
  return output->play_queue.blocks.size();
}

}  // namespace avgate
