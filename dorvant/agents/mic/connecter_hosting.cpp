// The link-mic partner's own publishing: preview, the server's confirmations of his video and
// audio, stopping, closing and the rebuild after a media break.
#include "connecter_mic_impl.h"
#include "gearbin/logger.h"
#include "media_device_setting.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_room_port.h"

namespace {

void logError(const QString& text) { Logger::instance()->LogError(text); }
void logDebug(const QString& text) { Logger::instance()->LogDebug(text); }

// Button captions shown to the user: start video, end video, start preview, end preview. Each
// names what the next click does, so a running preview shows the end caption.
const QString kStartVideo = QStringLiteral("开始视频");
const QString kEndVideo = QStringLiteral("结束视频");
const QString kStartPreview = QStringLiteral("开始预览");
const QString kEndPreview = QStringLiteral("结束预览");

// Media state: 0 nothing, 1 video, 2 audio, 3 both. State 3 therefore passes both tests.
bool hasVideo(int mediaState) { return mediaState == 1 || mediaState == 3; }
bool hasAudio(int mediaState) { return mediaState == 2 || mediaState == 3; }

}  // namespace

ConnecterMicImpl::ConnecterMicImpl(const MicRoleParts& parts) : IMicModeAgentImpl(parts) {}

// Acts on all players, so on what he hears; setMicVolume goes to the device settings instead.
void ConnecterMicImpl::setVolume(int volume) { players().setAllVolume(volume); }
void ConnecterMicImpl::setMicVolume(int volume) { settings().setMicVolume(volume); }
// Action 0 asks for the audio to be opened and 1 for it to be closed. Only the request goes out
// here; the host's audio is switched in responseAudio.
void ConnecterMicImpl::openAudio() { room().sendControlMicQueueRequest(audio_mode, 0); }
void ConnecterMicImpl::closeAudio() { room().sendControlMicQueueRequest(audio_mode, 1); }

// --- Accepting and preview -------------------------------------------------------------------

void ConnecterMicImpl::acceptLinkMic(bool accept) {
  // Accepting sends nothing to the server, it only offers the video and preview buttons. Refusing
  // cancels the link under his own id.
  if (accept)
    status().setUIPlayerControl(true, true, kStartVideo, true, kStartPreview);
  else
    room().sendControlMicMenuRequest(CancelLink, currentUserId());
}

void ConnecterMicImpl::clickPreview(bool start) {
  MicModelStatus& store = status();
  if (!start) {
    // The window is hidden whether or not the preview stops, but the start captions come back only
    // after a stop that worked.
    store.setUIShowLinderWnd(false);
    if (players().stopHostPreview()) store.setUIPlayerControl(true, true, kStartVideo, true, kStartPreview);
    return;
  }
  QByteArray camera, microphone;
  getHostDeviceNames(camera, microphone);
  players().createHost(currentUserId(), getLinkerWnd(), camera, microphone);
  // A failed start leaves the buttons and the window as they were, so the user can click again.
  if (!players().startHostPreview()) return;
  store.setUIPlayerControl(true, true, kStartVideo, true, kEndPreview);
  store.setUIShowLinderWnd(true);
}

// --- The server's confirmations --------------------------------------------------------------

void ConnecterMicImpl::responseOpenVedio(quint64 userId) {
  MicModelStatus& store = status();
  store.setUIShowLinderWnd(true);
  QByteArray camera, microphone;
  getHostDeviceNames(camera, microphone);
  MediaPlayerManager& host = players();
  // His picture cannot be shown: the link is cancelled at the server, the host goes.
  const auto giveUp = [&](const char* why) {
    // A null reason skips the log entry but not the rest of the clean-up.
    if (why != nullptr) logError(QStringLiteral("ConnecterMicImpl::responseOpenVedio()-->error,") + QLatin1String(why));
    room().sendControlMicMenuRequest(CancelLink, userId);
    store.setUIShowLinderWnd(false);
    tearDownHost();
  };
  // This failure also switches the video play stack off before giving up; the two later ones leave
  // it alone.
  if (!host.createHost(userId, getLinkerWnd(), camera, microphone)) {
    store.setUIChangePlayStack(PlayStackVideo, false);
    giveUp(nullptr);
    return;
  }
  if (!host.startHostPreview()) return giveUp("Start Preview Failed!");
  if (!host.startHostVideo()) return giveUp("Start Vedio Failed!");
  host.setHostConnectMic(1);
  store.updateVoiceBtn(LinkMicPartnerRole);
  store.setUIPlayerControl(true, true, kEndVideo, false, QString());
  // A copy is read, changed and written back; without setMicStateInfo the change would be lost.
  MicStateInfo state = store.getMicStateInfo();
  // Adds video and keeps the audio: 2 becomes 3, 0 becomes 1, and 1 and 3 stay.
  state.linkIdMediaState = hasAudio(state.linkIdMediaState) ? 3 : 1;
  store.setMicStateInfo(state);
  // Free voice ends: his linked audio takes its place.
  if (store.isUserInVoiceList(userId)) {
    // Free voice is released before the linked audio is asked for, so the requests go out in that
    // order.
    room().sendFreeVoiceRequest(FreeVoiceRelease);
    room().sendControlMicQueueRequest(audio_mode, 0);
  }
  logDebug(QStringLiteral("ConnecterMicImpl::responseOpenVedio()-->Linker Start Vedio!"));
}

void ConnecterMicImpl::responseCloseVedio() {
  status().setUIPlayerControl(false, false, kStartVideo, false, kStartPreview);
  stopHosting();
}

// Only what the host did shows: a failed start or stop keeps his entry and state.
void ConnecterMicImpl::responseAudio(bool open) {
  MediaPlayerManager& host = players();
  // The host acts first and the icon, state and button follow, so the room window does not show
  // audio that failed to start.
  const bool done = open ? host.startHostAudio() : host.stopHostAudio();
  const QString what =
      open ? QStringLiteral("responseOpenAudio()-->Open Audio") : QStringLiteral("responseCloseAudio()-->Close Audio");
  if (!done) {
    logError(QStringLiteral("ConnecterMicImpl::%1 Failed!").arg(what));
    return;
  }
  logDebug(QStringLiteral("ConnecterMicImpl::%1 Succeed!").arg(what));
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  setMicUserIcon(currentUserId(), open ? (state.currentLinkMicMode ? 8 : 2) : 9);
  int& media = state.linkIdMediaState;
  // Changes the audio part and keeps the video: opening turns 1 into 3 and 0 into 2, closing turns
  // 3 into 1 and 2 into 0.
  media = open ? (hasVideo(media) ? 3 : 2) : (hasVideo(media) ? 1 : 0);
  store.setMicStateInfo(state);
  store.updateVoiceBtn(LinkMicPartnerRole);
}

// --- Stopping --------------------------------------------------------------------------------

bool ConnecterMicImpl::tearDownHost() {
  // Every step runs even if an earlier one fails, because giveUp can call this with a host that
  // was only partly started. The streams stop first, then the host, then its handle and the host
  // itself go.
  MediaPlayerManager& host = players();
  const bool audioStopped = host.stopHostAudio();
  host.stopHostPreview();
  host.stopHostVideo();
  host.stopHost();
  host.destroyHostHandle();
  host.destroyHost();
  return audioStopped;
}

void ConnecterMicImpl::stopHosting() {
  tearDownHost();
  endLink(currentUserId());
  MicModelStatus& store = status();
  store.updateVoiceBtn(AudienceRole);
  store.updateRobMicBtn();
  // Comes last so that the role is picked with the host gone and the link already forgotten.
  store.resetCurUserRole();
}

void ConnecterMicImpl::linkEnded() {
  status().setUIChangePlayStack(PlayStackVideo, false);
  status().updateControlMicBtn(ControlMicHold);
  stopHosting();
}

// Leaving the room takes the players the audience made and the media room with it.
void ConnecterMicImpl::closeRoomCloseMedia(quint64 channelId) {
  // Set before the media go, so isClosing() is already true while they are torn down. A plain
  // logout does not set it.
  closing_ = true;
  logoutCloseMedia(channelId);
}

void ConnecterMicImpl::logoutCloseMedia(quint64 channelId) {
  // Unlike stopHosting, no buttons are updated and no role is picked. His host goes before the
  // media it publishes through.
  tearDownHost();
  endLink(currentUserId());
  closeMedia(channelId);
}

// --- Rebuilding ------------------------------------------------------------------------------

void ConnecterMicImpl::mediaNetbroken() {
  if (ReOpenHostMedia()) return;
  // Reached when the rebuild returned false: audio and video are closed at the server before the
  // link is cancelled.
  room().sendControlMicQueueRequest(audio_mode, 1);
  room().sendControlMicQueueRequest(video_mode, 1);
  room().sendControlMicMenuRequest(CancelLink, currentUserId());
}

bool ConnecterMicImpl::ReOpenHostMedia() {
  const quint64 user = currentUserId();
  const quint64 channel = currentChannelId();
  // Copied before anything stops, so the audio test at the end tells what was on before the break.
  const MicStateInfo state = status().getMicStateInfo();
  if (!hasVideo(state.firstIdMediaState)) return false;
  QByteArray camera, microphone;
  getHostDeviceNames(camera, microphone);
  MediaPlayerManager& host = players();
  MediaManager& server = media();
  const QString prefix = QStringLiteral("ConnecterMicImpl::ReOpenHostMedia()-->");
  // Hands ok back, so a step can stand in a condition and logs only when it fails.
  const auto step = [&](bool ok, const char* failed) {
    if (!ok) logError(prefix + QLatin1String(failed));
    return ok;
  };
  // The first failure ends the chain: if stopHost fails, the handle is not destroyed, the room is
  // not left, and the caller gives the link up.
  if (!step(host.stopHostPreview(), "hostStopPreview Failed!") ||
      !step(host.stopHostVideo(), "hostStopVedio Failed!") || !step(host.stopHostAudio(), "hostStopAudio Failed!") ||
      !step(host.stopHost(), "hostStop Failed!") || !step(host.destroyHostHandle(), "hostDestroy Failed!") ||
      !step(server.leaveRoom(channel), "leaveRoom Failed!") || !step(server.serverClose(), "disConnect Failed!"))
    return false;
  const bool connected = server.serverConnect(user, settings().getAVSrvIP().toLatin1(), settings().getAVSrvPort());
  // The flag is stored for both outcomes, before the failure check returns, so the room does not
  // keep an old value.
  room().setConnectFlag(connected);
  if (!step(connected, "connect Failed!") || !step(server.enterRoom(channel), "enterRoom Failed!")) return false;
  // The chain above destroyed only the handle; the host itself goes here, after the reconnection
  // worked, to be made anew.
  host.destroyHost();
  if (!step(host.createHost(user, getHostWnd(), camera, microphone), "createHost Failed!") ||
      !step(host.startHost(), "hostStart Failed!") || !step(host.startHostPreview(), "hostStartPreview Failed!") ||
      !step(host.startHostVideo(), "hostStartVedio Failed!"))
    return false;
  // A failure from here on is only logged: the video is already publishing, so the rebuild still
  // counts as done.
  step(host.setHostConnectMic(1), "setHostConnectMic Failed!");
  // His own audio comes back when it was on.
  if (hasAudio(state.linkIdMediaState)) step(host.startHostAudio(), "hostStartAudio Failed!");
  return true;
}
