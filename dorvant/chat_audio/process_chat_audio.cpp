// The process's chat audio thread and the media engine it reaches through the agent library's
// table: the players and captures the chat windows make without naming either.
#include "audio_thread.h"
#include "dorvant/chat_audio/sound_player.h"
#include "dorvant/chat_audio/voice_capture.h"
#include "engine_calls.h"
#include "gearbin/client_end.h"

namespace chat_audio {

namespace {

AudioThread& processThread();

// What the thread still holds at the end of the process (a sound playing, a microphone open) is
// closed, beside the other parts' ends and within the process's deadline: a device that does not
// return is given up on there.
void endAtExit(process_end::Progress& progress) {
  progress.stage("closing the speakers and microphones it holds");
  // No limit of its own: the process's end bounds it, and gives it up.
  while (!processThread().end(std::chrono::hours(1))) {
  }
}

// Never destroyed: the process's end ends it.
AudioThread& processThread() {
  static AudioThread* const thread = [] {
    client_end::atEnd(QStringLiteral("the chat audio thread"), &endAtExit);
    return new AudioThread;
  }();
  return *thread;
}

const VyEngineCalls& mediaEngine() { return engineCalls(); }

}  // namespace

SoundPlayer::SoundPlayer(Events events) : SoundPlayer(std::move(events), processThread(), &mediaEngine) {}

VoiceCapture::VoiceCapture() : VoiceCapture(processThread(), &mediaEngine) {}

}  // namespace chat_audio
