// The role of a manager (kind 3: manage level 4 and up, neither on the first microphone nor
// linked with it): a listener (listener_mic_impl.h) whose requests steer the queue, the link,
// the mode, the microphone's time and grabbing, and whose views follow those a manager sees:
// the control button is his once someone holds the first microphone, the time label hides
// when the time runs again, and, put first on the microphone himself, the video panel opens.
//
// Threads: the media thread only (the microphone agents'), or one test's.
#pragma once

#include "listener_mic_impl.h"

class ManagerMicImpl final : public ListenerMicImpl {
  Q_OBJECT
 public:
  explicit ManagerMicImpl(const MicRoleParts& parts = MicRoleParts());

 protected:
  void showOwnFirstMic() override;
  void firstMicTaken() override;
  void micTimeReleased() override;
};
