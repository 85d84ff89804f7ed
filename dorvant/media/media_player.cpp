/*
 * Drives one engine player through its handle and remembers which of its parts run. An operation
 * is a MediaStep chain that looks at the remembered state, then at the handle, then calls the
 * engine, and changes the state from the success callback. create must come first to give the
 * handle, and the stops must come before destroy, which clears the handle but none of the running
 * flags. The wish for sound is kept apart from the engine's answer, so that a later check can
 * compare the two.
 */
#include "media_player.h"

#include "engine_calls.h"
#include "media_id.h"
#include "media_step.h"

MediaPlayer::MediaPlayer(quint64 userId, void* window, const QByteArray& speakerName)
    : QObject(nullptr), userId_(userId), window_(window), speakerName_(speakerName) {}

// Fills %1 with the user id. A %2 in the text stays for the caller's own arg: for user 1001 at 30
// percent, setVolume logs "Player 1001 setVolume[30]!".
QString MediaPlayer::line(const char* text) const { return QString::fromUtf8(text).arg(userId_); }

// On failure, whether the id does not fit or the engine gives no handle, handle_ stays null and
// the later starts fail at their handle check.
bool MediaPlayer::create() {
  int mediaId = 0;
  return MediaStep()
      .unlessAlready(handle_ != nullptr, line("Player %1 Already Created."))
      .needs(toMediaId(userId_, &mediaId), idRefused(line("Player %1 Create Failed.")))
      .run(
          [&] {
            // The engine gets the address of streamFlags_ and writes into it, so the flags are a
            // member and not a local. soundWanted reads bit 0: the initial 3 counts as sound, a
            // written 2 does not.
            handle_ =
                engineCalls().playerCreate(mediaId, &streamFlags_, window_, window_, nullptr, speakerName_.constData());
            // run takes 0 as success, so the pointer is turned into a code of that kind.
            return handle_ != nullptr ? 0 : -1;
          },
          line("Player %1 Create Failed."), line("Player %1 Create."));
}

// Unlike the stops, a repeated destroy fails, since a missing handle is an unmet need here and not
// a state already reached. A failed engine call keeps the handle, so destroy can be called again.
bool MediaPlayer::destroy() {
  return MediaStep()
      .needs(handle_ != nullptr, line("Player %1  Already Destroyed! context is NULL."))
      .run([&] { return engineCalls().playerDestroy(handle_); }, line("Player %1 Destroy Failed!"),
           line("Player %1 Destroy!"), [&] { handle_ = nullptr; });
}

bool MediaPlayer::start() {
  return MediaStep()
      .unlessAlready(started_, line("Player %1 Already Start!"), MediaStep::Level::Error)
      .needs(handle_ != nullptr, line("Player %1 Started Failed! context is NULL."))
      .run([&] { return engineCalls().playerStart(handle_); }, line("Player %1 Started Failed!"),
           line("Player %1 Started!"), [&] { started_ = true; });
}

bool MediaPlayer::startAudio() {
  // Set before the step, so the wish stands even when the engine refuses the start; the manager's
  // delayed check then finds sound wanted but not playing.
  soundAsked_ = true;
  return MediaStep()
      .unlessAlready(audioStarted_, line("Player %1 Already Started Audio!"))
      .needs(handle_ != nullptr, line("Player %1 Started Audio Failed! context is NULL."))
      .run([&] { return engineCalls().playerStartAudio(handle_); }, line("Player %1 Audio Start Failed!"),
           line("Player %1 Audio Start!"), [&] { audioStarted_ = true; });
}

bool MediaPlayer::startVideo() {
  return MediaStep()
      .unlessAlready(videoStarted_, line("Player %1 Already Started Vedio!"))
      .needs(handle_ != nullptr, line("Player %1 Started Vedio Failed! context is NULL."))
      .run([&] { return engineCalls().playerStartVideo(handle_); }, line("Player %1 Vedio Start Failed!"),
           line("Player %1 Vedio Start!"), [&] { videoStarted_ = true; });
}

bool MediaPlayer::stop() {
  return MediaStep()
      .unlessAlready(!started_, line("Player %1 Already Stopped!"))
      .needs(handle_ != nullptr, line("Player %1 Stop Failed! context is NULL."))
      .run([&] { return engineCalls().playerStop(handle_); }, line("Player %1 Stop Failed!"), line("Player %1 Stop!"),
           [&] { started_ = false; });
}

bool MediaPlayer::stopAudio() {
  // Cleared whatever the engine answers, so a pending sound check stays quiet after a stop.
  soundAsked_ = false;
  return MediaStep()
      .unlessAlready(!audioStarted_, line("Player %1 Already Stopped Audio!"))
      .needs(handle_ != nullptr, line("Player %1 Stop Audio Failed! context is NULL."))
      .run([&] { return engineCalls().playerStopAudio(handle_); }, line("Player %1 Audio Stop Failed!"),
           line("Player %1 Audio Stopp!"), [&] { audioStarted_ = false; });
}

bool MediaPlayer::stopVideo() {
  return MediaStep()
      .unlessAlready(!videoStarted_, line("Player %1 Already Stopped Vedio!"))
      .needs(handle_ != nullptr, line("Player %1 Stop Vedio Failed! context is NULL."))
      .run([&] { return engineCalls().playerStopVideo(handle_); }, line("Player %1 Vedio Stop Failed!"),
           line("Player %1 Vedio Stop!"), [&] { videoStarted_ = false; });
}

bool MediaPlayer::stopMp4() {
  return MediaStep()
      .unlessAlready(!recording_, line("Player %1 MP4 Already Stopped!"))
      .needs(handle_ != nullptr, line("Stop  %1 MP4 Failed! context is NULL."))
      .run([&] { return engineCalls().playerStopMp4(handle_); }, line("Stop %1 Mp4 Failed!"), line("Stop %1 Mp4!"),
           [&] { recording_ = false; });
}

bool MediaPlayer::startMp4(const QByteArray& fileName) {
  if (handle_ == nullptr) {
    MediaStep::log(MediaStep::Level::Debug, line("Player %1 MP4 Context IS NULL!"));
    return false;
  }
  // The engine's running recording must end before another starts. If that stop fails, recording_
  // stays true and no new recording is begun.
  if (recording_ && !MediaStep().run([&] { return engineCalls().playerStopMp4(handle_); },
                                     line("Player %1 MP4 Already Started! Stop It Failed!"),
                                     line("Player %1 MP4 Already Started! Stop It!"), [&] { recording_ = false; }))
    return false;
  const QString name = QString::fromUtf8(fileName);
  // The name is checked after the running recording was stopped, so an empty name ends that
  // recording and then returns false.
  return MediaStep()
      .needs(!fileName.isEmpty(), QStringLiteral("Not Create MP4 File,filename is NULL."))
      .run([&] { return engineCalls().playerStartMp4(handle_, fileName.constData()); },
           QStringLiteral("startMp4 %1 Failed!").arg(name), QStringLiteral("startMp4 %1!").arg(name),
           [&] { recording_ = true; });
}

bool MediaPlayer::soundPlays() const { return handle_ != nullptr && engineCalls().playerSoundState(handle_) == 1; }

bool MediaPlayer::setVolume(int percent) {
  // With no handle check in the chain, the engine's own answer decides the result, also for a
  // player whose create failed.
  return MediaStep().run([&] { return engineCalls().playerSetVolume(handle_, percent); },
                         line("Player %1 setVolume[%2] Failed!").arg(percent),
                         line("Player %1 setVolume[%2]!").arg(percent));
}

bool MediaPlayer::report(const QByteArray& prefix) {
  return MediaStep()
      .needs(handle_ != nullptr, line("Report Player %1  Failed! context is NULL."))
      .needs(!prefix.isEmpty(), line("Player %1  has no Report File,filename is NULL."))
      .run([&] { return engineCalls().playerReport(handle_, prefix.constData()); }, line("Report Player %1 Failed!"),
           line("Report Player %1!"));
}
