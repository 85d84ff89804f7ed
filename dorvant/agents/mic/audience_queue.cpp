// The audience's queue, link-mic and free-voice operations: logged, nothing done yet.
#include "audience_mic_impl.h"
#include "pending_mic_impl.h"

namespace {

// Puts the fixed class name before the operation's name, so each log entry tells which role was
// called. The name is typed by hand at every call and has to be changed together with the method.
void notYet(const char* operation) { logNotHandled(QStringLiteral("AudienceMicImpl"), operation); }

}  // namespace

// The payload parameters here have no names: the log entry carries the operation alone, none of
// the answer's values.
void AudienceMicImpl::onControlMenuMic(const ControlMenuMicResponse_s&) { notYet("onControlMenuMic"); }
void AudienceMicImpl::onNotifyMicControlMenu(const carried::MicControlMenuNotify_s&) {
  notYet("onNotifyMicControlMenu");
}
void AudienceMicImpl::onControlMicQueue(const ControlMicQueueResponse_s&) { notYet("onControlMicQueue"); }
void AudienceMicImpl::onNotifyControlMic(const carried::ControlMicNotify_s&) { notYet("onNotifyControlMic"); }
void AudienceMicImpl::onNotifyAnchorMicStarted(const AnchorMicStartedNotify_s&) { notYet("onNotifyAnchorMicStarted"); }
void AudienceMicImpl::onGetFreeVoiceUserList(const carried::GetFreeVoiceUserListResponse_s&) {
  notYet("onGetFreeVoiceUserList");
}
void AudienceMicImpl::onRequestFreeVoice(const carried::RequestFreeVoiceResponse_s&) { notYet("onRequestFreeVoice"); }
void AudienceMicImpl::onNotifyVoiceUserChanged(const carried::VoiceUserChangedNotify_s&) {
  notYet("onNotifyVoiceUserChanged");
}
void AudienceMicImpl::onNotifySetChannelInfo() { notYet("onNotifySetChannelInfo"); }
void AudienceMicImpl::onNotifySetChannelManager(quint64, int) { notYet("onNotifySetChannelManager"); }
// The flag is dropped too, so accepting and refusing leave the same log entry.
void AudienceMicImpl::acceptLinkMic(bool) { notYet("acceptLinkMic"); }
// Sends no request to the room server; the call ends at the log entry.
void AudienceMicImpl::closeAudio() { notYet("closeAudio"); }
void AudienceMicImpl::openAudio() { notYet("openAudio"); }
