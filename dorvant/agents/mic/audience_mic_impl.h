// The role of a user who watches and listens (kind 2): a listener (listener_mic_impl.h) who,
// put first on the microphone, is offered the video and preview buttons.
//
// Threads: the media thread only (the microphone agents'), or one test's.
#pragma once

#include "listener_mic_impl.h"

class AudienceMicImpl final : public ListenerMicImpl {
  Q_OBJECT
 public:
  explicit AudienceMicImpl(const MicRoleParts& parts = MicRoleParts());

 protected:
  void showOwnFirstMic() override;
};
