#include "dorvant/chat_audio/voice_capture.h"

#include <mutex>
#include <utility>

#include "audio_thread.h"
#include "engine_calls.h"

namespace chat_audio {

// One capture from its start to its stop. The owner closes it at once; the chat audio thread
// opens and closes the microphone, and skips the opening of a capture closed before.
struct VoiceCapture::Session {
  Session(Samples s, Failed f) : samples(std::move(s)), failed(std::move(f)) {}

  std::mutex lock;  // samples, failed
  Samples samples;
  Failed failed;
  Vy_VoiceCapture* capture = nullptr;  // the chat audio thread's alone

  bool open() {
    std::lock_guard<std::mutex> hold(lock);
    return samples != nullptr;
  }
  void close() {
    std::lock_guard<std::mutex> hold(lock);
    samples = nullptr;
    failed = nullptr;
  }
  void fail(const std::string& why) {
    std::lock_guard<std::mutex> hold(lock);
    if (failed) failed(why);
    samples = nullptr;
    failed = nullptr;
  }
  static void deliver(void* context, const short* pcm, int count) {
    auto* self = static_cast<Session*>(context);
    std::lock_guard<std::mutex> hold(self->lock);
    if (self->samples && count > 0) self->samples(pcm, static_cast<size_t>(count));
  }
};

VoiceCapture::VoiceCapture(AudioThread& thread, Engine engine) : thread_(thread), engine_(engine) {}

VoiceCapture::~VoiceCapture() { stop(); }

void VoiceCapture::start(const std::string& microphone, int sampleRate, int blockSamples, Samples samples,
                         Failed failed) {
  stop();
  session_ = std::make_shared<Session>(std::move(samples), std::move(failed));
  thread_.post([session = session_, engine = engine_, microphone, sampleRate, blockSamples] {
    if (!session->open()) return;
    session->capture =
        engine().chat.voiceCaptureStart(microphone.c_str(), sampleRate, blockSamples, &Session::deliver, session.get());
    if (session->capture == nullptr) session->fail("the microphone cannot be opened");
  });
}

void VoiceCapture::stop() {
  if (!session_) return;
  session_->close();
  thread_.post([session = std::move(session_), engine = engine_] {
    if (session->capture != nullptr) engine().chat.voiceCaptureStop(session->capture);
    session->capture = nullptr;
  });
  session_.reset();
}

}  // namespace chat_audio
