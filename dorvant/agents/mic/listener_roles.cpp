// What the audience and a manager do differently.
#include "audience_mic_impl.h"
#include "manager_mic_impl.h"
#include "mic_model_status.h"

// The kind given here is the one refreshButtons() passes on for the voice button.
AudienceMicImpl::AudienceMicImpl(const MicRoleParts& parts)
    : ListenerMicImpl(AudienceRole, QStringLiteral("AudienceMicImpl"), parts) {}

void AudienceMicImpl::showOwnFirstMic() {
  status().setUIPlayerControl(true, true, QStringLiteral("开始视频"), true, QStringLiteral("开始预览"));
}

ManagerMicImpl::ManagerMicImpl(const MicRoleParts& parts)
    : ListenerMicImpl(ManagerRole, QStringLiteral("ManagerMicImpl"), parts) {}

void ManagerMicImpl::showOwnFirstMic() { status().setUIChangePlayStack(PlayStackNoMedia, true); }
// Reached from someoneGrabbed() when a push leaves a single user queued.
void ManagerMicImpl::firstMicTaken() { status().setUIControlMicBtnBefor(true); }
// Reached from applyQueueAction() on control action 1, after setMicControl(false).
void ManagerMicImpl::micTimeReleased() { status().setUIHideMicTimeLabel(true, false, 0); }
