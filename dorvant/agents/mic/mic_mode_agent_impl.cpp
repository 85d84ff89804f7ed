#include "mic_mode_agent_impl.h"

#include "device_names.h"
#include "media_device_setting.h"
#include "mic_model_status.h"

namespace {

// The saved name when there is one (no scan), else the list's first, else name unchanged.
void savedOrFirst(const QString& saved, MediaDeviceList list, QByteArray& name) {
  if (!saved.isEmpty()) {
    name = saved.toUtf8();
    return;
  }
  const QByteArray first = firstDeviceName(list);
  if (!first.isEmpty()) name = first;
}

}  // namespace

IMicModeAgentImpl::IMicModeAgentImpl(MicModelStatus* status, MediaDeviceSetting* settings)
    : QObject(nullptr),
      status_(status != nullptr ? *status : *MicModelStatus::instance()),
      settings_(settings != nullptr ? *settings : *MediaDeviceSetting::instance()) {}

void IMicModeAgentImpl::getMicDeviceList(QStringList& names) const {
  names << deviceNames(engineCalls().devices.capture);
}

void IMicModeAgentImpl::getSpeakerDeviceList(QStringList& names) const {
  names << deviceNames(engineCalls().devices.playback);
}

void IMicModeAgentImpl::getVideoDeviceList(QStringList& names) const {
  names << deviceNames(engineCalls().devices.cameras);
}

void IMicModeAgentImpl::emitMicDeviceList() {
  QStringList names;
  getMicDeviceList(names);
  status_.setAudioDeviceStringList(names);
}

void IMicModeAgentImpl::emitSpeakerDeviceList() {
  QStringList names;
  getSpeakerDeviceList(names);
  status_.setAudioSpeakerDeviceStringList(names);
}

void IMicModeAgentImpl::emitVideoDeviceList() {
  QStringList names;
  getVideoDeviceList(names);
  status_.setVideoDeviceStringList(names);
}

void IMicModeAgentImpl::getSpeakerName(QByteArray& name) const {
  AUDIO_INFO audio;
  settings_.readAudioInfo(audio);
  savedOrFirst(audio.sSpeakerType, engineCalls().devices.playback, name);
}

void IMicModeAgentImpl::getHostDeviceNames(QByteArray& camera, QByteArray& microphone) const {
  MEDIA_INFO media;
  settings_.readMediaInfo(media);
  savedOrFirst(media.sMediaName, engineCalls().devices.cameras, camera);
  AUDIO_INFO audio;
  settings_.readAudioInfo(audio);
  savedOrFirst(audio.sMicType, engineCalls().devices.capture, microphone);
}

void* IMicModeAgentImpl::getHostWnd() const { return settings_.getHostWnd(); }

void* IMicModeAgentImpl::getLinkerWnd() const { return settings_.getLinkerWnd(); }

void IMicModeAgentImpl::updateMicUserLevel(quint64 userId, int level) {
  MicUserList queue;
  status_.getMicUserList(queue);
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid != userId) continue;
    entry.channelManageLevel = level;
    status_.setMicUserList(queue);
    return;
  }
}
