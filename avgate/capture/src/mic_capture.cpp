/*
 * Cuts a microphone's 16-bit sound into blocks of a fixed size and hands each to a callback with a
 * wall clock time. audio_capture_create returns while the device may still be opening, and
 * audio_capture_opened tells how that went. Frames then run from the device thread through
 * OnFrames and the accumulator to the callback for as long as running is set. A capture has to be
 * stopped before it is destroyed, except that a failed stream start destroys it on the spot.
 */
#include "avgate/capture/mic_capture.h"

#include <chrono>
#include <memory>
#include <mutex>

#include "avgate/capture/audio_devices.h"
#include "avgate/media_log.h"
#include "opening_stream.h"
#include "wall_clock.h"

namespace avgate {

// block_bytes must be above zero: Push steps by it and would never end.
BlockAccumulator::BlockAccumulator(size_t block_bytes, size_t max_waiting_bytes)
    : block_bytes_(block_bytes), max_waiting_bytes_(max_waiting_bytes) {}

void BlockAccumulator::Push(const uint8_t* bytes, size_t size,
                            const std::function<void(const uint8_t* block)>& deliver) {
  waiting_.append(reinterpret_cast<const char*>(bytes), size);
  size_t at = 0;
  // With blocks of 640 bytes and pushes of 500, the first push delivers nothing, and the second
  // makes 1000, delivers one block and keeps 360. The pointer given to deliver lasts only for that
  // call.
  for (; waiting_.size() - at >= block_bytes_; at += block_bytes_) {
    deliver(reinterpret_cast<const uint8_t*>(waiting_.data() + at));
  }
  // Erased once after the loop, so the blocks delivered above stay in place and the rest moves
  // only once.
  waiting_.erase(0, at);
  // Less than one block is left here, so the limit matters only when it is smaller than a block.
  // With a limit of 600 and 630 bytes left, the oldest 30 go and are added to dropped_.
  if (waiting_.size() > max_waiting_bytes_) {
    const size_t excess = waiting_.size() - max_waiting_bytes_;
    waiting_.erase(0, excess);
    dropped_ += excess;
  }
}

struct MicCapture {
  std::mutex lock;  // held by the stream's callback: a stop never cuts one in the middle
  bool running = false;
  int channels = 0;
  // Runs with lock held, so it must not call start, stop or destroy on its own capture.
  MicBlockCallback callback = nullptr;
  void* context = nullptr;
  std::unique_ptr<BlockAccumulator> accumulator;
  std::shared_ptr<OpeningStream> stream;

  void OnFrames(const int16_t* pcm, size_t frames) {
    std::lock_guard<std::mutex> hold(lock);
    if (!running) {
      log_print(kLogError, "pjmedia_cap_cb exit\n");
      return;
    }
    accumulator->Push(reinterpret_cast<const uint8_t*>(pcm), frames * static_cast<size_t>(channels) * 2,
                      [&](const uint8_t* block) {
                        KR_Frame frame{};
                        // Lent from the accumulator for the length of the callback.
                        frame.data[0] = const_cast<uint8_t*>(block);
                        frame.linesize[0] = static_cast<int32_t>(kCaptureBlockBytes);
                        frame.format = 1;  // signed 16-bit
                        // The time of delivery, not of recording: two blocks out of one push get
                        // nearly the same pts.
                        frame.pts = WallMicros();
                        callback(&frame, context);
                      });
  }
};

MicCapture* audio_capture_create(const char* device, int sample_rate, int channels, int, MicBlockCallback callback,
                                 void* context) {
  if (!callback || sample_rate <= 0 || channels <= 0) {
    log_print(kLogError, "[pjmedia_audio_capture_create] pjmedia_aud_dev_default_param error\n");
    return nullptr;
  }
  auto capture = std::make_unique<MicCapture>();
  capture->channels = channels;
  capture->callback = callback;
  capture->context = context;
  // Two bytes a sample: 16000 Hz in mono gives 32000.
  const size_t one_second = static_cast<size_t>(sample_rate) * static_cast<size_t>(channels) * 2;
  capture->accumulator = std::make_unique<BlockAccumulator>(kCaptureBlockBytes, one_second);
  StreamParams params;
  params.device = device ? device : "";
  params.sample_rate = sample_rate;
  params.channels = channels;
  // 20 ms of frames, rounded down: 882 at 44100 Hz, 220 at 11025 Hz.
  params.frames_per_buffer = sample_rate * 20 / 1000;
  params.latency_seconds = 0.1;
  MicCapture* self = capture.get();
  // Opened off the caller (the media thread, which the anchor's picture goes through): a device
  // that is slow to open, or never does, holds back her voice alone. Its callback runs once the
  // stream started, which one whose capture is gone never is.
  capture->stream = OpeningStream::Begin(
      [params, self] {
        return ProcessAudioDevices().OpenCapture(
            params, [self](const int16_t* pcm, size_t frames) { self->OnFrames(pcm, frames); });
      },
      "the microphone \"" + params.device + "\"");
  log_print(kLogError, "[pjmedia_audio_capture_create] audio capture create ok\n");
  return capture.release();
}

bool audio_capture_opened(MicCapture* capture, int wait_ms) {
  // False covers both a device still opening after wait_ms and one that failed; a wait of 0 just
  // asks.
  if (!capture || !capture->stream->WaitOpened(std::chrono::milliseconds(wait_ms))) return false;
  return capture->stream->phase() != OpeningStream::Phase::kFailed;
}

int audio_capture_start(MicCapture* capture) {
  if (!capture) return -1;
  {
    std::lock_guard<std::mutex> hold(capture->lock);
    // This -1 leaves the capture alive, while the one after a failed stream start comes with the
    // capture deleted, and its pointer must not be used again.
    if (capture->running) return -1;
    capture->running = true;  // before the stream's first callback
  }
  if (!capture->stream->Start()) {
    {
      std::lock_guard<std::mutex> hold(capture->lock);
      // Cleared before the destroy below, which refuses a running capture.
      capture->running = false;
    }
    log_print(kLogError, "[pjmedia_audio_capture_start] pjmedia_aud_stream_start error\n");
    audio_capture_destroy(capture);  // its owner forgets it and makes a new one
    return -1;
  }
  log_print(kLogError, "[pjmedia_audio_capture_start] audio capture start ok\n");
  return 0;
}

int audio_capture_stop(MicCapture* capture) {
  if (!capture) return -1;
  {
    std::lock_guard<std::mutex> hold(capture->lock);
    if (!capture->running) return -1;
    // Once this is cleared under the lock, no more blocks reach the callback. The lock is let go
    // before the stream's Stop, which waits for a callback that may want it.
    capture->running = false;
  }
  capture->stream->Stop();
  log_print(kLogError, "[pjmedia_audio_capture_stop] audio capture stop ok\n");
  return 0;
}

int audio_capture_destroy(MicCapture* capture) {
  if (!capture) return -1;
  {
    std::lock_guard<std::mutex> hold(capture->lock);
    if (capture->running) {
      log_print(kLogError,
                "[pjmedia_audio_capture_destroy] audio capture destroy error, please stop the capture first\n");
      // The capture is still whole here and stays with the caller, who stops it and calls again.
      return -1;
    }
  }
  // Ends the device's callbacks before the memory they use goes away.
  capture->stream->Close();
  delete capture;
  log_print(kLogError, "[pjmedia_audio_capture_destroy] audio capture destroy ok\n");
  return 0;
}

}  // namespace avgate
