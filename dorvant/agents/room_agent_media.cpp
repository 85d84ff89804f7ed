// The room agent's side of the room's media: requests forwarded to the microphone agent, media
// and network breaks, switching the microphone mode, and the media engine's device lists.
#include "device_names.h"
#include "dorvant/agents/room_agent.h"
#include "mic/mic_mode_agent.h"
#include "thread_check.h"

void RoomAgent::slot_clickAcceptLinkMic(bool accept) {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->acceptLinkMic(accept);
}

void RoomAgent::slot_clickPreview(bool start) {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->clickPreview(start);
}

void RoomAgent::slot_closeAudio() {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->closeAudio();
}

void RoomAgent::slot_openAudio() {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->openAudio();
}

void RoomAgent::slot_setVolume(int nValue) {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->setVolume(nValue);
}

void RoomAgent::slot_setMicVolume(int nValue) {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->setMicVolume(nValue);
}

void RoomAgent::slot_recordMP4(bool bStartRecord, QString strFilePath) {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->recordMP4(bStartRecord, strFilePath);
}

void RoomAgent::slot_reportHost(qulonglong nUserID, QString strFilePath, int nType, int nFlag) {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->reportHost(nUserID, strFilePath, nType, nFlag);
}

void RoomAgent::slot_showReportDlg() {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->showReportWidget();
}

void RoomAgent::slot_resetRole() {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->resetCurUserRole();
}

void RoomAgent::slot_saveMediaInfo(MEDIA_INFO mediaInfo) {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->saveMediaInfo(mediaInfo);
}

void RoomAgent::slot_saveAduioInfo(AUDIO_INFO audionInfo) {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->saveAduioInfo(audionInfo);
}

void RoomAgent::slot_manualReOpenMedia() {
  VY_ASSERT_THREAD(thread());
  if (micAgent_ != nullptr) emit micAgent_->manualReOpenMedia();
}

// A signalling connection that is up again ends the break: media breaks reach the
// microphone agent again.
void RoomAgent::slot_onConnectHandler(int error, QString errorDesc, QString addr) {
  VY_ASSERT_THREAD(thread());
  if (error == 0) networkBreaks_ = false;
  if (micAgent_ != nullptr) emit micAgent_->sig_onConnectHandler(error, errorDesc, addr);
}

// While the signalling connection is down the room is re-entered anyway; the microphone agent
// is not told about media breaks meanwhile.
void RoomAgent::slot_networkBreaks() {
  VY_ASSERT_THREAD(thread());
  networkBreaks_ = true;
}

void RoomAgent::slot_mediaNetbroken(bool broken) {
  VY_ASSERT_THREAD(thread());
  emit sig_MediaNetBroken(broken);
  if (networkBreaks_) return;
  if (micAgent_ != nullptr) emit micAgent_->mediaNetbroken();
}

void RoomAgent::slot_mediaNetbrokenTest(bool broken) { slot_mediaNetbroken(broken); }

void RoomAgent::slot_changeMicMode(ChooseMicModeAction micMode) {
  VY_ASSERT_THREAD(thread());
  replaceMicAgent(micMode, true);
  emit sig_changeMode(micMode);
}

const MediaDeviceLists& RoomAgent::deviceLists() const {
  return devices_ != nullptr ? *devices_ : engineCalls().devices;
}

// A list may wait for a device scan (and for the engine's module): it is read on the
// microphone agents' thread, and the list leaves from there.
void RoomAgent::slot_getAudioDeviceStringList() {
  VY_ASSERT_THREAD(thread());
  onMicHome([this] { emit sig_setAudioDeviceStringList(deviceNames(deviceLists().capture)); });
}

void RoomAgent::slot_getAudioSpeakerDevicStringList() {
  VY_ASSERT_THREAD(thread());
  onMicHome([this] { emit sig_setAudioSpeakerDeviceStringList(deviceNames(deviceLists().playback)); });
}

void RoomAgent::slot_getVideoDeviceStringList() {
  VY_ASSERT_THREAD(thread());
  onMicHome([this] { emit sig_setVideoDeviceStringList(deviceNames(deviceLists().cameras)); });
}
