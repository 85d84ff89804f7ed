// The process's chat audio thread and the media engine it reaches through the agent library's
// table: the players and captures the chat windows make without naming either.
#include "audio_thread.h"
#include "dorvant/chat_audio/sound_player.h"
#include "dorvant/chat_audio/voice_capture.h"
#include "engine_calls.h"
#include "gearbin/logger.h"

#include <QCoreApplication>

namespace chat_audio {

namespace {

// What the thread still holds at the end of the process (a sound playing, a microphone open)
// is closed before the engine's objects go; a device that does not return is given up on.
constexpr std::chrono::seconds kEndDeadline{1};

AudioThread& processThread();

void endAtExit() {
  if (!processThread().end(kEndDeadline))
    Logger::instance()->LogError(
        QStringLiteral("chat audio: a device did not close within 1 s at the end; left to it"));
}

// Never destroyed: the process's end ends it.
AudioThread& processThread() {
  static AudioThread* const thread = [] {
    qAddPostRoutine(&endAtExit);
    return new AudioThread;
  }();
  return *thread;
}

const VyEngineCalls& mediaEngine() { return engineCalls(); }

}  // namespace

SoundPlayer::SoundPlayer(Events events) : SoundPlayer(std::move(events), processThread(), &mediaEngine) {}

VoiceCapture::VoiceCapture() : VoiceCapture(processThread(), &mediaEngine) {}

}  // namespace chat_audio
