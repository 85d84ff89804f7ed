// One voice message being recorded: the samples of a VoiceSource written to a new mono 8000 Hz
// 16-bit PCM WAV file (what the voice codec takes), at most a given length; the header's sizes
// are filled in when it stops. Free of Qt.
//
// Threads: start and stop on the owner's thread; progress is told on the source's thread after
// every block, and a source that failed once started on its thread, neither after stop has
// returned.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>

#include "voice_source.h"

namespace voice {

class VoiceRecording {
 public:
  // The length recorded so far; full once it reached the limit (later samples are dropped).
  using Progress = std::function<void(int64_t milliseconds, bool full)>;

  explicit VoiceRecording(VoiceSource& source) : source_(source) {}
  ~VoiceRecording();

  // Creates the file (owner-only; an existing file is an error, never overwritten) and starts
  // the source. Returns what went wrong, empty on success; a source that fails later is told to
  // `failed` (the owner then stops the recording).
  std::string start(const std::string& path, int64_t maxMilliseconds, Progress progress,
                    VoiceSource::Failed failed = nullptr);
  // Stops the source and completes the file; returns its length in milliseconds, 0 when none
  // runs and -1 when the file could not be written whole.
  int64_t stop();
  bool running() const { return running_; }

 private:
  void append(const int16_t* pcm, size_t count);

  VoiceSource& source_;
  bool running_ = false;
  std::mutex lock_;  // everything below
  std::FILE* file_ = nullptr;
  uint64_t samples_ = 0;
  uint64_t maxSamples_ = 0;
  bool writeFailed_ = false;
  Progress progress_;
};

// The 44-byte header of a mono 8000 Hz 16-bit PCM WAV file holding `samples` samples.
std::string wavHeader(uint32_t samples);

}  // namespace voice
