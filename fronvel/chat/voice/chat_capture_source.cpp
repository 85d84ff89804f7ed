/*
 * Feeds microphone audio to a receiver as mono 16-bit samples in fixed blocks. Starting picks a
 * device, stores the receiver and then creates the capture, which calls back into block with this
 * object as its context. The receiver is shared between the caller and the capture's callback, so
 * it is touched only under the lock. Stopping ends the capture first and drops the receiver
 * afterwards.
 */
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "avgate/capture/audio_devices.h"
#include "avgate/capture/chat_audio.h"
#include "voice_source.h"

namespace voice {

namespace {

// 20 ms blocks.
constexpr int kBlockSamples = kSampleRate / 50;

class ChatCaptureSource final : public VoiceSource {
 public:
  explicit ChatCaptureSource(std::string device) : device_(std::move(device)) {}
  ~ChatCaptureSource() override { stop(); }

  bool hasInput() override { return !chosenDevice().empty(); }

  bool start(Samples samples) override {
    // A second start replaces the running capture instead of leaking it.
    stop();
    const std::string device = chosenDevice();
    if (device.empty()) return false;
    {
      std::lock_guard<std::mutex> hold(lock_);
      // Stored before the capture exists, so the first block already finds its receiver.
      samples_ = std::move(samples);
    }
    capture_ =
        avgate::chat_capture_create(device.c_str(), kSampleRate, 1, kBlockSamples, &ChatCaptureSource::block, this);
    if (!capture_) return false;
    avgate::chat_capture_start(capture_);
    return true;
  }

  void stop() override {
    if (!capture_) return;
    // Must run before the lock is taken: it waits for the thread, and a block in progress needs
    // that lock to finish.
    avgate::chat_capture_destroy(capture_);  // returns once its thread delivers no more
    capture_ = nullptr;
    std::lock_guard<std::mutex> hold(lock_);
    samples_ = nullptr;
  }

 private:
  static int block(void* context, KR_Frame* frame) {
    auto* self = static_cast<ChatCaptureSource*>(context);
    // Held during the receiver's call too, so the receiver must not call start or stop from there.
    std::lock_guard<std::mutex> hold(self->lock_);
    if (self->samples_ && frame->samples > 0)
      self->samples_(reinterpret_cast<const int16_t*>(frame->data[0]), static_cast<size_t>(frame->samples));
    return 0;
  }

  // The set device while it is listed, else the first listed; empty without any.
  std::string chosenDevice() const {
    // Listed anew on each call, so a device unplugged since the last start falls back to the first
    // one present.
    std::vector<std::string> names;
    if (!avgate::ProcessAudioDevices().CaptureNames(&names) || names.empty()) return {};
    if (!device_.empty() && std::find(names.begin(), names.end(), device_) != names.end()) return device_;
    return names.front();
  }

  const std::string device_;
  void* capture_ = nullptr;
  std::mutex lock_;  // samples_
  Samples samples_;
};

}  // namespace

std::unique_ptr<VoiceSource> chatCaptureSource(std::string device) {
  return std::make_unique<ChatCaptureSource>(std::move(device));
}

}  // namespace voice
