#include "dorvant/chat_audio/sound_player.h"

#include <mutex>
#include <utility>

#include "audio_thread.h"
#include "engine_calls.h"
#include "wav_file.h"

namespace chat_audio {

namespace {

// The last block stays in the output after it left the queue: a sound is let go by the clock,
// with the output's latency after its end.
constexpr std::chrono::milliseconds kOutputTail{300};

}  // namespace

// What plays lives on the chat audio thread; the events are taken away under the lock when the
// player goes, so that none is told after that.
struct SoundPlayer::State : std::enable_shared_from_this<State> {
  State(Events e, AudioThread& t, Engine en) : events(std::move(e)), thread(t), engine(en) {}

  std::mutex eventsLock;  // events, gone
  Events events;
  bool gone = false;  // the player went: what it asked before plays no more
  AudioThread& thread;
  const Engine engine;
  // The chat audio thread's alone.
  Vy_Sound* sound = nullptr;
  std::string path;
  uint64_t played = 0;  // counts the sounds begun, so that an earlier one's end leaves a later one

  void play(const std::string& file) {
    finish();
    if (playerGone()) return;
    PcmSound pcm;
    const std::string unreadable = readWav(file, &pcm);
    if (!unreadable.empty()) return failed(file, unreadable);
    sound = engine().chat.soundStart(nullptr, pcm.channels, pcm.sampleRate, pcm.samples.data(),
                                     static_cast<int>(pcm.samples.size() / static_cast<size_t>(pcm.channels)));
    if (sound == nullptr) return failed(file, "no speaker can be opened");
    path = file;
    const uint64_t mine = ++played;
    tell([&] {
      if (events.playing) events.playing(file, pcm.milliseconds());
    });
    thread.postAt(AudioThread::Clock::now() + std::chrono::milliseconds(pcm.milliseconds()) + kOutputTail,
                  [self = shared_from_this(), mine] {
                    if (self->played == mine) self->finish();
                  });
  }

  // Lets go of the speaker; the sound ended.
  void finish() {
    if (sound == nullptr) return;
    engine().chat.soundStop(sound);
    sound = nullptr;
    tell([&] {
      if (events.ended) events.ended(path);
    });
  }

  void failed(const std::string& file, const std::string& why) {
    tell([&] {
      if (events.failed) events.failed(file, why);
    });
  }

  bool playerGone() {
    std::lock_guard<std::mutex> hold(eventsLock);
    return gone;
  }

  template <typename Telling>
  void tell(Telling telling) {
    std::lock_guard<std::mutex> hold(eventsLock);
    telling();
  }
};

SoundPlayer::SoundPlayer(Events events, AudioThread& thread, Engine engine)
    : state_(std::make_shared<State>(std::move(events), thread, engine)), thread_(thread) {}

SoundPlayer::~SoundPlayer() {
  {
    std::lock_guard<std::mutex> hold(state_->eventsLock);
    state_->events = Events();
    state_->gone = true;
  }
  stop();
}

void SoundPlayer::play(const std::string& path) {
  thread_.post([state = state_, path] { state->play(path); });
}

void SoundPlayer::stop() {
  thread_.post([state = state_] { state->finish(); });
}

}  // namespace chat_audio
