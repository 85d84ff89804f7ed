// Virtual sound devices that keep real time: each stream moves exactly rate x 20 ms of frames
// per tick of a steady clock, so tests hear and record what a sound card would without one.
// Tests may also stop the clocks and tick by hand.
//
// Capture device names pick their source:
//   vy:mic:silence           zeros
//   vy:mic:tone:HZ           a sine at HZ, amplitude 8000
//   vy:mic:wav:PATH          a 16-bit PCM WAV file, looped (silence when unreadable)
//   vy:mic:ring              what the test feeds with Feed(), silence when it runs dry
//   vy:mic:beeps:MS,MS,...   silence with 100 ms 1 kHz beeps starting at those times
// Playback devices (any name) record what they play buffer by buffer, with its play times: each
// keeps its latest kKeptBuffers (a minute of one stream, 11.5 MB of it at 48 kHz stereo) and counts
// every buffer it played, so that a process may play for as long as it runs and a reader's mark,
// a count, stays right once older buffers went. Each stream, once
// stopped, writes a line of its record into the media log: how long it played, how much of that
// was sound, its loudest sample and the tone its sound held (tone_meter.h's crossings, 0 for
// silence), so that a client's log tells whose voice it played. The devices say in the log that
// they are in use, once for each copy of them a process holds.
//
// VY_VIRTUAL_DEVICES_HANG, read when the process's devices are made, makes them a device layer
// that never returns, for the tests of what waits on one: "scan" (the lists, the default speaker)
// and "open" (every stream opened), or both, joined by a comma. VY_VIRTUAL_DEVICES_DRAIN=MS
// (SetDrain) makes a stopped playback play on for a while before its stop returns, as a sound
// card drains what it was given: 0, MS/4, MS/2, 3MS/4 and MS in turn, one stop after the other,
// so that what waits on a close meets the other threads in many orders.
//
// Threads: every function may be called from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "avgate/capture/audio_devices.h"

namespace avgate {

class VirtualAudioState;

struct PlayedBuffer {
  int64_t clock_us = 0;  // the stream's own time: ticks x 20 ms since it started
  int64_t wall_us = 0;   // the wall clock when it played
  std::vector<int16_t> pcm;
};

class VirtualAudio final : public AudioDevices {
 public:
  static constexpr std::chrono::milliseconds kTick{20};
  // What each playback device keeps of what it played: longer than any reader's wait.
  static constexpr size_t kKeptBuffers = std::chrono::minutes(1) / kTick;

  VirtualAudio();
  ~VirtualAudio() override;

  // The process's virtual devices (what ProcessAudioDevices() is in virtual mode).
  static VirtualAudio& Instance();

  bool CaptureNames(std::vector<std::string>* names) override;
  bool PlaybackNames(std::vector<std::string>* names) override;
  bool DefaultPlaybackName(std::string* name) override;
  uint64_t Generation() override;
  std::unique_ptr<AudioStream> OpenCapture(const StreamParams& params, CaptureCallback callback) override;
  std::unique_ptr<AudioStream> OpenPlayback(const StreamParams& params, PlaybackCallback callback) override;

  // The lists the devices report; listing fails while failing is set. Each changes the
  // devices' generation.
  void SetCaptureNames(std::vector<std::string> names);
  void SetPlaybackNames(std::vector<std::string> names);
  void SetListingFails(bool fails);

  // Streams opened from now on wait for Tick() instead of the steady clock.
  void SetManualClock(bool manual);
  // Moves every running stream one tick (manual clock only).
  void Tick(int ticks = 1);
  // Knobs: each tick of the paced clock comes up to jitter late (never early, and the clock
  // does not drift); every n-th capture tick delivers nothing (0: never).
  void SetJitter(std::chrono::milliseconds jitter);
  void SetUnderrunEvery(int n);
  // How long the playbacks stopped from now on play on at most (paced clock only).
  void SetDrain(std::chrono::milliseconds drain);

  // Interleaved frames for the named ring source.
  void Feed(const std::string& device, const std::vector<int16_t>& pcm);
  // How many buffers the named playback device played so far, the ones no longer kept
  // included: a reader's mark.
  uint64_t PlayedCount(const std::string& device);
  // What the named playback device played from its mark on (0: all it keeps), as far as it keeps it.
  std::vector<PlayedBuffer> Played(const std::string& device, uint64_t mark = 0);

 private:
  bool OpensHang();

  std::shared_ptr<VirtualAudioState> impl_;
};

}  // namespace avgate
