// The host's microphone: 20 ms device frames gathered into 4096-byte blocks (1024 stereo
// 16-bit frames, one AAC frame's input), each handed to the block callback with the wall-clock
// time of its delivery.
//
// The device opens on a thread of its own ("sound open"): create returns at once, a start asked
// while it opens takes effect once it is open, and a device that never opens holds back nothing
// but its own blocks.
//
// Threads: create, start, stop and destroy on the caller's thread; the block callback on the
// device's thread, under the capture's lock (stop waits for it).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "kestrap/kestrap.h"

namespace avgate {

constexpr size_t kCaptureBlockBytes = 4096;

// Cuts a byte stream into whole blocks: every full block goes out, in order, and at most one
// second of bytes waits for the next; beyond that the oldest bytes are dropped.
class BlockAccumulator {
 public:
  BlockAccumulator(size_t block_bytes, size_t max_waiting_bytes);
  // Appends bytes; calls deliver(block) for every block that is full.
  void Push(const uint8_t* bytes, size_t size, const std::function<void(const uint8_t* block)>& deliver);
  size_t waiting() const { return waiting_.size(); }
  uint64_t dropped() const { return dropped_; }

 private:
  const size_t block_bytes_;
  const size_t max_waiting_bytes_;
  std::string waiting_;
  uint64_t dropped_ = 0;
};

using MicBlockCallback = void (*)(KR_Frame* block, void* context);

struct MicCapture;

// A capture of the named device (unknown: the default one) in 20 ms frames with 100 ms input
// latency, its device opening; NULL for a bad parameter. frame_size is not used.
MicCapture* audio_capture_create(const char* device, int sample_rate, int channels, int frame_size,
                                 MicBlockCallback callback, void* context);
// Whether the device is open, after waiting up to wait_ms for its opening to end.
bool audio_capture_opened(MicCapture* capture, int wait_ms);
// 0; -1 for NULL, a running capture, or a device that could not be opened or would not start
// (the capture is then destroyed: its owner must forget it). A device still opening starts once
// open.
int audio_capture_start(MicCapture* capture);
// 0; -1 for NULL or a capture that is not running.
int audio_capture_stop(MicCapture* capture);
// 0; -1 for NULL or a running capture.
int audio_capture_destroy(MicCapture* capture);

}  // namespace avgate
