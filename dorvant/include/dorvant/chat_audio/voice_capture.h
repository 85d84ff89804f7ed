// A voice message's sound: the mono capture of a microphone through the media engine's module,
// the device layer the rooms record with too. The module is loaded and the microphone opened and
// closed on the chat audio thread (sound_player.h), so that no call here waits for a device; a
// microphone that does not open is told from there. Free of Qt.
//
// Threads: the members on the owner's thread; the samples on the device's thread and a failure on
// the chat audio thread, neither once stop() returned.
#pragma once

#include "dorvant/chat_audio/sound_player.h"
#include "dorvant/export.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace chat_audio {

class DORVANT_EXPORT VoiceCapture {
 public:
  using Samples = std::function<void(const int16_t* pcm, size_t count)>;
  using Failed = std::function<void(const std::string& why)>;

  // On the process's chat audio thread and the media engine.
  VoiceCapture();
  VoiceCapture(AudioThread& thread, Engine engine);
  ~VoiceCapture();
  VoiceCapture(const VoiceCapture&) = delete;
  VoiceCapture& operator=(const VoiceCapture&) = delete;

  // Ends a capture that runs, then captures the named microphone (the default one when the name
  // is empty or not listed) in blocks of blockSamples; instead of any samples, `failed` is told
  // once when it cannot be opened.
  void start(const std::string& microphone, int sampleRate, int blockSamples, Samples samples, Failed failed);
  // Ends the capture at once; the microphone is closed on the chat audio thread.
  void stop();

 private:
  struct Session;
  std::shared_ptr<Session> session_;
  AudioThread& thread_;
  const Engine engine_;
};

}  // namespace chat_audio
