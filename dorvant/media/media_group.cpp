/*
 * Runs the voice group chat in the engine together with the local speaker in it. Most operations
 * are one MediaStep chain: is the wanted state already there, is what the call needs present, then
 * the engine call, and a change of state only when that succeeds. The handle and three flags hold
 * the state, and each later operation relies on them being true to the engine. The listener keeps
 * no state and only forwards actions for a user.
 */
#include "media_group.h"

#include "engine_calls.h"
#include "media_id.h"
#include "media_step.h"

namespace {

// The engine asks whether the local user may talk (0: yes, always) and says when talking ended.
int allowTalk(int, int) { return 0; }
void talkEnded() {}
// Naming the engine's own callback types makes the compiler check both signatures here.
const Vy_RequestTalkCallback kAllowTalk = allowTalk;
const Vy_TalkEndedCallback kTalkEnded = talkEnded;

}  // namespace

// This object is never deleted, so the destructor's teardown does not run for it; its users call
// the stopping steps themselves.
MediaGroupSpeaker* MediaGroupSpeaker::instance() {
  static MediaGroupSpeaker* const speaker = new MediaGroupSpeaker;
  return speaker;
}

MediaGroupSpeaker::MediaGroupSpeaker() : QObject(nullptr) {}

MediaGroupSpeaker::~MediaGroupSpeaker() {
  // The first three steps need the handle that destroy clears, so destroy comes last. Results are
  // dropped: a step that fails does not hold back the next.
  stopSpeaker();
  destroySpeaker();
  leaveRoom();
  destroy();
}

void MediaGroupSpeaker::setMicName(const QByteArray& name) { micName_ = name; }

bool MediaGroupSpeaker::create(void* context) {
  return MediaStep()
      .unlessAlready(handle_ != nullptr, QStringLiteral("Already Create GroupChat."))
      .run(
          [&] {
            handle_ = engineCalls().groupChatCreate(kAllowTalk, kTalkEnded, context, "");
            // The engine answers with a pointer while the step takes 0 as success, so the handle
            // is turned into such a code.
            return handle_ != nullptr ? 0 : -1;
          },
          QStringLiteral("Create GroupChat Failed."), QStringLiteral("Create GroupChat."));
}

bool MediaGroupSpeaker::createSpeaker() {
  // Without a microphone name this fails and changes nothing, so it can be called again once
  // setMicName has supplied one.
  return MediaStep()
      .unlessAlready(speakerCreated_, QStringLiteral("GroupSpeaker Already Create."))
      .needs(handle_ != nullptr, QStringLiteral("Create GroupSpeaker Failed,context is NULL."))
      .needs(!micName_.isEmpty(), QStringLiteral("Create GroupSpeaker Failed,AudioMicDevice is NULL."))
      .run([&] { return engineCalls().groupChatCreateSpeaker(handle_, micName_.constData()); },
           QStringLiteral("Create GroupSpeaker Failed!"), QStringLiteral("Create GroupSpeaker."),
           [&] {
             speakerCreated_ = true;
             // Started while its microphone waited for the device scan, it had nothing to start
             // in the engine then.
             if (speakerStarted_) {
               // With the flag still up, startSpeaker would first stop a speaker that has nothing
               // running, and give up if that stop failed. Lowering it makes this a plain first
               // start.
               speakerStarted_ = false;
               // The result is not passed on: a failed start shows in the log and in the flag,
               // which then stays down.
               startSpeaker();
             }
           });
}

bool MediaGroupSpeaker::enterRoom() {
  return MediaStep()
      .unlessAlready(inRoom_, QStringLiteral("Group Chat Already EnterRoom."))
      .needs(handle_ != nullptr, QStringLiteral("Group Chat EnterRoom Failed,context is NULL."))
      .run([&] { return engineCalls().groupChatEnterRoom(handle_); }, QStringLiteral("Group Chat EnterRoom Failed!"),
           QStringLiteral("Group Chat EnterRoom."), [&] { inRoom_ = true; });
}

bool MediaGroupSpeaker::leaveRoom() {
  return MediaStep()
      .unlessAlready(!inRoom_, QStringLiteral("Group Chat Already LeaveRoom."))
      .needs(handle_ != nullptr, QStringLiteral("Group Chat LeaveRoom Failed,context is NULL."))
      .run([&] { return engineCalls().groupChatLeaveRoom(handle_); }, QStringLiteral("Group Chat LeaveRoom Failed!"),
           QStringLiteral("Group Chat LeaveRoom."), [&] { inRoom_ = false; });
}

// A running speaker is stopped first; its flag stays set until the new start is known.
bool MediaGroupSpeaker::startSpeaker() {
  // Only the handle is asked for, not speakerCreated_: an early start goes to the engine, and if
  // it succeeds the raised flag makes createSpeaker start the speaker again.
  if (handle_ == nullptr) {
    MediaStep::log(MediaStep::Level::Error, QStringLiteral("GroupSpeaker Start Failed,context Is NULL."));
    return false;
  }
  if (speakerStarted_) {
    MediaStep::log(MediaStep::Level::Debug, QStringLiteral("GroupSpeaker Already Started.Close it First!"));
    // A refused stop ends the restart with the flag still up, since the speaker is taken to be
    // running.
    if (engineCalls().groupChatStopSpeaker(handle_) != 0) {
      MediaStep::log(MediaStep::Level::Debug, QStringLiteral("Vy_groupChatStopSpeaker Failed!"));
      return false;
    }
  }
  return MediaStep().run([&] { return engineCalls().groupChatStartSpeaker(handle_); },
                         QStringLiteral("GroupSpeaker Start Failed!"), QStringLiteral("GroupSpeaker Start."),
                         [&] { speakerStarted_ = true; });
}

bool MediaGroupSpeaker::stopSpeaker() {
  // The flag is looked at before the handle, so stopping what never started succeeds even with no
  // chat; leaveRoom and destroySpeaker work alike, which lets the destructor call them at any
  // stage.
  return MediaStep()
      .unlessAlready(!speakerStarted_, QStringLiteral("GroupSpeaker Already Stopped."))
      .needs(handle_ != nullptr, QStringLiteral("GroupSpeaker Stop Failed,context Is NULL."))
      .run([&] { return engineCalls().groupChatStopSpeaker(handle_); }, QStringLiteral("GroupSpeaker Stop Failed!"),
           QStringLiteral("GroupSpeaker Stop."), [&] { speakerStarted_ = false; });
}

bool MediaGroupSpeaker::destroySpeaker() {
  return MediaStep()
      .unlessAlready(!speakerCreated_, QStringLiteral("GroupSpeaker Already Destryed."))
      .needs(handle_ != nullptr, QStringLiteral("GroupSpeaker Destry Failed,context Is NULL."))
      .run([&] { return engineCalls().groupChatDestroySpeaker(handle_); },
           QStringLiteral("GroupSpeaker Destry Failed."), QStringLiteral("GroupSpeaker Destry."),
           [&] { speakerCreated_ = false; });
}

// The order callers keep matters here: were the room not left first, enterRoom on the next chat
// would find inRoom_ up and return true without the engine.
bool MediaGroupSpeaker::destroy() {
  return MediaStep()
      .unlessAlready(handle_ == nullptr, QStringLiteral("Group Chat Already Destroyed,context is NULL."))
      .run([&] { return engineCalls().groupChatDestroy(handle_); }, QStringLiteral("Group Chat Destroy Failed!"),
           QStringLiteral("Group Chat Destroy."), [&] { handle_ = nullptr; });
}

bool MediaGroupSpeaker::ForbidSomebodySpeak(int type, quint64 userId) {
  int mediaId = 0;
  const QString failed = QStringLiteral("ForbidSomebodySpeak Failed,UserID: %1,type:%2.").arg(userId).arg(type);
  // toMediaId fills mediaId while the chain is being built, before run makes the call; the lambda
  // holds it by reference and so sees the converted id.
  return MediaStep()
      .needs(handle_ != nullptr, QStringLiteral("ForbidSomebodySpeaker Failed,context Is NULL."))
      .needs(toMediaId(userId, &mediaId), idRefused(failed))
      .run([&] { return engineCalls().groupChatForbidAllowSomebody(handle_, type, mediaId); }, failed,
           QStringLiteral("ForbidSomebodySpeak,UserID: %1,type:%2.").arg(userId).arg(type));
}

MediaGroupListener* MediaGroupListener::instance() {
  static MediaGroupListener* const listener = new MediaGroupListener;
  return listener;
}

// An id that does not fit the engine fails as the engine's refusal would, without reaching it.
bool MediaGroupListener::SetGroupAction(int action, quint64 userId) {
  int mediaId = 0;
  const QString failed = QStringLiteral("SetGroupAction Failed,UserID:%1,action:%2.").arg(userId).arg(action);
  // No handle goes with an action, so this does not check that a group chat was created.
  return MediaStep()
      .needs(toMediaId(userId, &mediaId), idRefused(failed))
      .run([&] { return engineCalls().groupChatAction(action, mediaId); }, failed,
           QStringLiteral("SetGroupAction,UserID:%1,action:%2.").arg(userId).arg(action));
}
