// The room's voice group chat (free voice) in the media engine.
//
// MediaGroupSpeaker owns the process's one group chat and the local speaker: it creates and
// destroys the chat, enters and leaves its room, and creates, starts, stops and destroys the
// speaker. Every operation returns whether the wanted state holds now and logs one line; one
// that finds its state already there returns true without the engine. destroy clears only the
// handle, so callers stop the speaker, leave the room and destroy the speaker first (the
// destructor does all four). startSpeaker restarts a running speaker; a speaker started before
// it was created starts when it is.
//
// MediaGroupListener sends the group actions with which a user's free voice is heard or not:
// 1 the user speaks or is listened to, 2 no more, 3 (user 0) everyone is cleared.
//
// Threads: the media thread only (the microphone agents'), or one test's.
#pragma once

#include "avgate/engine/vy_engine.h"

#include <QByteArray>
#include <QObject>

class MediaGroupSpeaker : public QObject {
  Q_OBJECT
 public:
  static MediaGroupSpeaker* instance();
  MediaGroupSpeaker();
  ~MediaGroupSpeaker() override;

  // The capture device of the speaker (UTF-8), kept whole.
  void setMicName(const QByteArray& name);
  // context: the group-chat window the engine is handed.
  bool create(void* context);
  bool createSpeaker();
  bool enterRoom();
  bool leaveRoom();
  bool startSpeaker();
  bool stopSpeaker();
  bool destroySpeaker();
  bool destroy();
  // type 0 mutes that user's voice here, 1 lets it through again.
  bool ForbidSomebodySpeak(int type, quint64 userId);

 private:
  Vy_GroupChat* handle_ = nullptr;
  bool inRoom_ = false;
  bool speakerCreated_ = false;
  bool speakerStarted_ = false;
  QByteArray micName_;
};

class MediaGroupListener : public QObject {
  Q_OBJECT
 public:
  static MediaGroupListener* instance();

  bool SetGroupAction(int action, quint64 userId);
};
