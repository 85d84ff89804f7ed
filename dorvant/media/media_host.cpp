/*
 * Drives one capture host in the engine. The preview window, camera, microphone and mode are fixed
 * at construction, and create turns them into the handle that the other calls need. The host
 * itself, its sound, its video and its preview are separate switches, each with its own flag,
 * changed only when the engine accepts the call. Starting the host or the sound twice does nothing
 * more, while starting video or preview again stops it and starts it afresh.
 */
#include "media_host.h"

#include "engine_calls.h"
#include "media_step.h"

namespace {

const QString kNoHandle = QStringLiteral("Host Context Is NULL!");

}  // namespace

MediaHost::MediaHost(void* previewWindow, const QByteArray& cameraName, const QByteArray& micName, Mode mode)
    : QObject(nullptr), previewWindow_(previewWindow), cameraName_(cameraName), micName_(micName), mode_(mode) {}

bool MediaHost::create() {
  return MediaStep()
      .unlessAlready(handle_ != nullptr, QStringLiteral("Host Already Created!"))
      .run(
          [&] {
            // The call takes its address, but nothing here reads it afterwards.
            int fps = -1;
            handle_ =
                engineCalls().hostCreate(previewWindow_, cameraName_.constData(), micName_.constData(), &fps, mode_);
            // A null handle becomes -1, so the step fails and a later create may try again.
            return handle_ != nullptr ? 0 : -1;
          },
          QStringLiteral("Host Create Failed!"), QStringLiteral("Host Create!"));
}

// A second call fails for want of a handle rather than counting as done. The flags are not
// touched, so stop the parts first: with videoOn_ still up, startVideo on a new handle would begin
// by stopping video there. The mode is the caller's, apart from the one given at construction.
bool MediaHost::destroy(int mode) {
  return MediaStep()
      .needs(handle_ != nullptr, QStringLiteral("Destroy Host Failed, Context Is NULL!"))
      .run([&] { return engineCalls().hostDestroy(handle_, mode); }, QStringLiteral("Destroy Host Failed!"),
           QStringLiteral("Destroy Host."), [&] { handle_ = nullptr; });
}

bool MediaHost::start() {
  return MediaStep()
      .unlessAlready(started_, QStringLiteral("MediaHost::start():Host Already Start!"))
      .needs(handle_ != nullptr, QStringLiteral("MediaHost::start():Host Context Is NULL!"))
      .run([&] { return engineCalls().hostStart(handle_); }, QStringLiteral("Host Start Failed!"),
           QStringLiteral("Host Start!"), [&] { started_ = true; });
}

bool MediaHost::startAudio() {
  return MediaStep()
      .unlessAlready(audioOn_, QStringLiteral("Host Already StartAudio!"))
      .needs(handle_ != nullptr, kNoHandle)
      .run([&] { return engineCalls().hostStartAudio(handle_); }, QStringLiteral("Host Start Audio Failed!"),
           QStringLiteral("Host Start Audio!"), [&] { audioOn_ = true; });
}

// Shared by video and preview: on refers to the member flag of the one asked for, so a change here
// is a change to the object. When it is down, the stop is skipped.
bool MediaHost::restart(bool& on, int (*engineStop)(Vy_Host*), int (*engineStart)(Vy_Host*), const char* stopFailed,
                        const char* startFailed, const char* started) {
  if (handle_ == nullptr) {
    MediaStep::log(MediaStep::Level::Error, kNoHandle);
    return false;
  }
  if (on) {
    // A refused stop leaves the flag up and does not try the start, as the old run is taken to go
    // on.
    if (engineStop(handle_) != 0) {
      MediaStep::log(MediaStep::Level::Error, QString::fromUtf8(stopFailed));
      return false;
    }
    // Lowered before the start is tried, so that a failure leaves the truth behind: if the stop
    // gives 0 and the start gives -1, the result is false with the flag down, and the next call
    // goes straight to the start.
    on = false;
  }
  return MediaStep().run([&] { return engineStart(handle_); }, QString::fromUtf8(startFailed),
                         QString::fromUtf8(started), [&] { on = true; });
}

bool MediaHost::startVideo() {
  // Both functions come from one table; restart decides whether the stop is called at all.
  const VyEngineCalls& engine = engineCalls();
  return restart(videoOn_, engine.hostStopVideo, engine.hostStartVideo, "Vy_hostStopVideo Failed!",
                 "Host Start Video Failed!", "Host Start Video!");
}

bool MediaHost::startPreview() {
  const VyEngineCalls& engine = engineCalls();
  return restart(previewOn_, engine.hostStopPreview, engine.hostStartPreview, "Vy_hostStopPreview Failed!",
                 "Host Start Preview Failed!", "Host Start Preview!");
}

bool MediaHost::stop() {
  // Touches started_ alone: sound, video and preview keep their flags and have stops of their own.
  return MediaStep()
      .unlessAlready(!started_, QStringLiteral("Host Already Stoped!"))
      .needs(handle_ != nullptr, kNoHandle)
      .run([&] { return engineCalls().hostStop(handle_); }, QStringLiteral("Host Stop Failed!"),
           QStringLiteral("Host Stop!"), [&] { started_ = false; });
}

bool MediaHost::stopAudio() {
  return MediaStep()
      .unlessAlready(!audioOn_, QStringLiteral("Host Audio  Already Stoped!"))
      .needs(handle_ != nullptr, kNoHandle)
      .run([&] { return engineCalls().hostStopAudio(handle_); }, QStringLiteral("Host Stop Audio Failed!"),
           QStringLiteral("Host Stop Audio!"), [&] { audioOn_ = false; });
}

bool MediaHost::stopVideo() {
  return MediaStep()
      .unlessAlready(!videoOn_, QStringLiteral("Host Vedio  Already Stoped!"))
      .needs(handle_ != nullptr, kNoHandle)
      .run([&] { return engineCalls().hostStopVideo(handle_); }, QStringLiteral("Host Stop Vedio Failed!"),
           QStringLiteral("Host Stop Vedio!"), [&] { videoOn_ = false; });
}

bool MediaHost::stopPreview() {
  // After a restart that stopped the preview but could not start it, the flag is down, so this
  // returns true without a second stop in the engine.
  return MediaStep()
      .unlessAlready(!previewOn_, QStringLiteral("Host Already Stop Preview!"))
      .needs(handle_ != nullptr, kNoHandle)
      .run([&] { return engineCalls().hostStopPreview(handle_); }, QStringLiteral("Host Stop Preview Failed!"),
           QStringLiteral("Host Stop Preview!"), [&] { previewOn_ = false; });
}

// No flag remembers the type, so the engine is called each time, even with the same value, and the
// type is passed on unchecked.
bool MediaHost::setImagFlex(int type) {
  return MediaStep()
      .needs(handle_ != nullptr, QStringLiteral("Set Imag Flex,Host Context Is NULL!"))
      .run([&] { return engineCalls().hostSetConnectMic(handle_, type); },
           QStringLiteral("Set Imag Flex Failed,type：%1!").arg(type),
           QStringLiteral("Set Imag Flex,type：%1.").arg(type));
}
