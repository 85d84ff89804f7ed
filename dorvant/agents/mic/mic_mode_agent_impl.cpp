#include "mic_mode_agent_impl.h"

#include "device_names.h"
#include "media_device_setting.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_queue.h"
#include "mic_room_port.h"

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

IMicModeAgentImpl::IMicModeAgentImpl(const MicRoleParts& parts)
    : QObject(nullptr),
      status_(parts.status != nullptr ? *parts.status : *MicModelStatus::instance()),
      settings_(parts.settings != nullptr ? *parts.settings : *MediaDeviceSetting::instance()),
      media_(parts.media),
      players_(parts.players),
      room_(parts.room),
      clock_(parts.clock.orSystem()) {}

// The process's media objects are made on first use (the engine starts with them).
MediaManager& IMicModeAgentImpl::media() const { return media_ != nullptr ? *media_ : *MediaManager::instance(); }

MediaPlayerManager& IMicModeAgentImpl::players() const {
  return players_ != nullptr ? *players_ : *MediaPlayerManager::instance();
}

MicRoomPort& IMicModeAgentImpl::room() const { return room_ != nullptr ? *room_ : *MicRoomPort::facade(); }

void IMicModeAgentImpl::getMicDeviceList(QStringList& names) const {
  names << deviceNames(engineCalls().devices.capture);
}

void IMicModeAgentImpl::getSpeakerDeviceList(QStringList& names) const {
  names << deviceNames(engineCalls().devices.playback);
}

void IMicModeAgentImpl::refreshSpeakerNames(QStringList& names) const {
  names.clear();
  getSpeakerDeviceList(names);
}

QByteArray IMicModeAgentImpl::firstOf(const QStringList& names) {
  return names.isEmpty() ? QByteArray() : names.first().toUtf8();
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

void IMicModeAgentImpl::setMicUserIcon(quint64 userId, int icon) {
  MicUserList queue;
  status_.getMicUserList(queue);
  for (MicUserInfo& entry : queue.users)
    if (entry.uid == userId) entry.mediaState = icon;
  status_.setMicUserList(queue);
}

bool IMicModeAgentImpl::endLink(quint64 userId) {
  status_.setUIShowLinderWnd(false);
  players().setHostConnectMic(0);
  const bool hadPlayer = players().destroyPlayer(userId);
  MicStateInfo state = status_.getMicStateInfo();
  MicUserList queue;
  status_.getMicUserList(queue);
  for (MicUserInfo& entry : queue.users) {
    if (entry.uid == state.currentFirstUpMicId) mic_queue::relinkFirst(entry, state.firstIdMediaState, false);
    if (entry.uid == userId) {
      entry.linkFlag = false;
      entry.mediaState = 0;
    }
  }
  status_.setMicUserList(queue);
  state.currentLinkMicId = 0;
  state.currentLinkMicMode = false;
  state.linkIdMediaState = 0;
  status_.setMicStateInfo(state);
  return hadPlayer;
}
