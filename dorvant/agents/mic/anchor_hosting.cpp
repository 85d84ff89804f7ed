// The anchor's own publishing, the partner's player, the heartbeat, closing and rebuilding.
#include "anchor_mic_impl.h"

#include "gearbin/logger.h"
#include "media_device_setting.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_room_port.h"

namespace {

void logError(const QString& text) { Logger::instance()->LogError(text); }
void logDebug(const QString& text) { Logger::instance()->LogDebug(text); }
void logInfo(const QString& text) { Logger::instance()->LogInfo(text); }

// Button captions. Each names what the next click does, so a running preview shows the caption for
// ending it.
const QString kStartVideo = QStringLiteral("开始视频");
const QString kEndVideo = QStringLiteral("结束视频");
const QString kStartPreview = QStringLiteral("开始预览");
const QString kEndPreview = QStringLiteral("结束预览");

// Video is part of a media state (1 video, 3 both); audio too (2 audio, 3 both).
bool hasVideo(int mediaState) { return mediaState == 1 || mediaState == 3; }
bool hasAudio(int mediaState) { return mediaState == 2 || mediaState == 3; }

}  // namespace

AnchorMicImpl::AnchorMicImpl(const MicRoleParts& parts)
    : IMicModeAgentImpl(parts), heartbeat_(clock().makeTimer(this, [this] { heartBeat(); })) {}

void AnchorMicImpl::retire() {
  // Left running, the timer would go on reporting a show for a role that has been given up.
  heartbeat_->stop();
  players().destroyAllPlayers();
}

// --- Preview, volumes and the audio requests -------------------------------------------------

void AnchorMicImpl::clickPreview(bool start) {
  MicModelStatus& store = status();
  // Cleared for a start and a stop alike, ahead of the steps that can fail and return.
  store.setUIChangePlayStack(PlayStackVideoStarting, false);
  if (!start) {
    // If no preview was stopped, the buttons and the area stay as they are.
    if (!players().stopHostPreview()) return;
    store.setUIPlayerControl(true, true, kStartVideo, true, kStartPreview);
    store.setUIChangePlayStack(PlayStackNoMedia, true);
    return;
  }
  QByteArray camera, microphone;
  getHostDeviceNames(camera, microphone);
  players().createHost(currentUserId(), getHostWnd(), camera, microphone);
  // A failed start returns before the buttons change, so the row still offers to start the
  // preview.
  if (!players().startHostPreview()) return;
  store.setUIPlayerControl(true, true, kStartVideo, true, kEndPreview);
  store.setUIChangePlayStack(PlayStackVideo, false);
}

// The audio starts and stops when the server confirms it.
void AnchorMicImpl::openAudio() { room().sendControlMicQueueRequest(audio_mode, 0); }
// The last argument is 1 to close and 0 to open. The host's audio is left alone until the
// confirmation reaches responseAudio().
void AnchorMicImpl::closeAudio() { room().sendControlMicQueueRequest(audio_mode, 1); }

void AnchorMicImpl::setVolume(int volume) { players().setAllVolume(volume); }
void AnchorMicImpl::setMicVolume(int volume) { settings().setMicVolume(volume); }

// --- The server's confirmations --------------------------------------------------------------

void AnchorMicImpl::responseOpenVedio() {
  MicModelStatus& store = status();
  store.setUIChangePlayStack(PlayStackVideoStarting, false);
  QByteArray camera, microphone;
  getHostDeviceNames(camera, microphone);
  // His voice, while he holds the button, goes on in the show's fresh host.
  const bool talking = players().hostAudioOn();
  // The old host takes its audio with it, which is why talking was read first.
  players().destroyHost();
  players().destroyAllPlayers();
  players().createHost(currentUserId(), getHostWnd(), camera, microphone);
  if (talking) players().startHostAudio();
  // The video needs a running preview and is not tried without one. The two results are kept apart
  // so that the log can name the step that failed.
  const bool preview = players().startHostPreview();
  const bool video = preview && players().startHostVideo();
  if (!video) {
    logError(preview ? QStringLiteral("AnchorMicImpl::responseOpenVedio():error,Start Vedio Failed!")
                     : QStringLiteral("AnchorMicImpl::responseOpenVedio():error,Start Preview Failed!"));
    // The server believes the video is on: it is told it is not.
    room().sendControlMicQueueRequest(video_mode, 1);
    return;
  }
  // Started only now, so an opening that failed is never reported as a show.
  startHeartBeat();
  logInfo(QStringLiteral("AnchorMicImpl::responseOpenVedio():Start HeartBeat!"));
  store.updateVoiceBtn(AnchorRole);
  store.setUIPlayerControl(true, true, kEndVideo, false, QString());
  store.setUIPlayerTools(AnchorRole, true);
  store.setUIShowLinderWnd(false);
  store.setUIChangePlayStack(PlayStackVideo, false);
  MicStateInfo state = store.getMicStateInfo();
  // Adds video to what is already on: 0 becomes 1 and 2 becomes 3, while 1 and 3 stay. The second
  // test cannot catch the first one's result, which is 1.
  if (state.firstIdMediaState == 0) state.firstIdMediaState = 1;
  if (state.firstIdMediaState == 2) state.firstIdMediaState = 3;
  store.setMicStateInfo(state);
  logDebug(QStringLiteral("AnchorMicImpl::responseOpenVedio():Open vedio Succeed."));
}

void AnchorMicImpl::responseCloseVedio() {
  MicModelStatus& store = status();
  // The heartbeat and the player tools go first, because a video that does not stop ends the
  // method early and they must be gone by then.
  stopHeartBeat();
  logInfo(QStringLiteral("AnchorMicImpl::responseCloseVedio() Stop HeartBeat!"));
  store.setUIPlayerTools(AnchorRole, false);
  MicStateInfo state = store.getMicStateInfo();
  players().stopHostPreview();
  if (!players().stopHostVideo()) return;
  store.setUIChangePlayStack(PlayStackNoMedia, false);
  store.setUIShowLinderWnd(false);
  // Still on the first microphone, he may preview again before his next show.
  store.setUIPlayerControl(true, false, kStartVideo, true, kStartPreview);
  // His audio may outlast the video: 3 becomes 2, and other values become 0.
  state.firstIdMediaState = state.firstIdMediaState == 3 ? 2 : 0;
  state.linkIdMediaState = 0;
  store.setMicStateInfo(state);
  // A linked partner does not stay on after the show, so the server is asked to cancel the link.
  // The partner's id and the link mode are not cleared here.
  if (state.currentLinkMicId != 0 && state.currentLinkMicMode)
    room().sendControlMicMenuRequest(CancelLink, state.currentLinkMicId);
  logDebug(QStringLiteral("AnchorMicImpl::responseCloseVedio():Close Vedio Succeed."));
}

// His own audio as the server confirmed it: his entry shows it (8 or 9 while linked) and the
// first microphone's media state gains or loses its audio as the room's does, whether or not
// his video is on (the show's end closes the video first, then the audio). His voice before any
// show or preview has a host of his microphone alone, which goes when the voice stops; the area
// says meanwhile that his audio is live.
void AnchorMicImpl::responseAudio(bool open) {
  if (open && !players().hasHost()) hostVoiceAlone();
  // Asked after a voice host may have been made and before the audio changes, so the answer covers
  // a new host and is still valid once the voice has stopped.
  const bool voiceAlone = players().hostCarriesVoiceAlone();
  if (!(open ? players().startHostAudio() : players().stopHostAudio())) {
    if (voiceAlone) players().destroyHost();  // a voice host without the voice carries nothing
    return;
  }
  MicModelStatus& store = status();
  // During a show or preview the host also carries the camera, so it stays and the area keeps its
  // picture.
  if (voiceAlone) {
    if (!open) players().destroyHost();
    store.setUIChangePlayStack(open ? PlayStackAudioOnly : PlayStackNoMedia, false);
  }
  MicStateInfo state = store.getMicStateInfo();
  setMicUserIcon(currentUserId(), state.currentLinkMicMode ? (open ? 8 : 9) : (open ? 2 : 0));
  // Within 0 to 3 the state works as two bits, 1 for video and 2 for audio. Opening turns 0 into 2
  // and 1 into 3; closing turns 2 into 0 and 3 into 1. Values outside that range are left
  // untouched.
  if (state.firstIdMediaState >= 0 && state.firstIdMediaState <= 3) {
    state.firstIdMediaState = open ? state.firstIdMediaState | 2 : state.firstIdMediaState & 1;
    store.setMicStateInfo(state);
  }
  store.updateVoiceBtn(AnchorRole);
  logDebug(open ? QStringLiteral("AnchorMicImpl::responseOpenAudio():Open Vedio Succeed.")
                : QStringLiteral("AnchorMicImpl::responseCloseAudio():Close Audio Succeed."));
}

// --- The heartbeat ---------------------------------------------------------------------------

void AnchorMicImpl::startHeartBeat() {
  // Fixed for the whole show; each beat measures its length from here.
  liveStartTime_ = clock().nowSeconds();
  heartbeat_->start(kHeartBeatMs);
}

void AnchorMicImpl::stopHeartBeat() {
  // Callers need not know whether a show is on. Returning early keeps the log line for beats that
  // really stopped.
  if (!heartbeat_->isActive()) return;
  heartbeat_->stop();
  logDebug(QStringLiteral("send heart beat stop!"));
}

void AnchorMicImpl::heartBeat() {
  const quint64 now = clock().nowSeconds();
  // With a start of 1000 and a clock at 1090, the beat carries 1000 and 90.
  room().sendSetAnchorHeartBeat(liveStartTime_, now - liveStartTime_);
}

bool AnchorMicImpl::isHeartBeating() const { return heartbeat_->isActive(); }

// --- Closing ---------------------------------------------------------------------------------

// His show and his preview end with his host, whatever role he is given next: the row offers
// neither their stop nor a voice he no longer has.
void AnchorMicImpl::CloseHostMedia() {
  MicModelStatus& store = status();
  // One copy is read here, altered below and written back once. A change stored by other code in
  // between would be overwritten.
  MicStateInfo state = store.getMicStateInfo();
  store.setUIChangePlayStack(PlayStackNoMedia, false);
  // Kept for two later choices: the media state left after the video stops, and whether the voice
  // button needs updating.
  const bool audioStopped = players().stopHostAudio();
  players().stopHostPreview();
  // If the audio stopped as well, nothing is left and the state is 0; otherwise it is 2, audio
  // alone. If no video was stopped, the state stays as it was.
  if (players().stopHostVideo()) state.firstIdMediaState = audioStopped ? 0 : 2;
  // The link is dropped from the state without a request to the server, unlike in
  // responseCloseVedio().
  state.currentLinkMicMode = false;
  state.currentLinkMicId = 0;
  state.linkIdMediaState = 0;
  store.setMicStateInfo(state);
  if (audioStopped) store.updateVoiceBtn(AnchorRole);
  store.setUIPlayerControl(false, true, kStartVideo, true, kStartPreview);
  // The host is taken down only after its audio, preview and video: first stopped, then its handle
  // destroyed, then the host itself. ReOpenHostMedia() keeps the same order.
  players().stopHost();
  players().destroyHostHandle();
  players().destroyHost();
  players().destroyAllPlayers();
  room().hideAnchor();
  store.setUIHideMicTimeLabel(false, false, 0);
  store.updateRobMicBtn();
  store.updateControlMicBtn(ControlMicHold);
}

void AnchorMicImpl::closeRoomCloseMedia(quint64) {
  status().setUIShowLinderWnd(false);
  stopHeartBeat();
  logInfo(QStringLiteral("AnchorMicImpl::closeRoomCloseMedia() Stop HeartBeat!"));
  // Set before the teardown, so code that reads it on the way already sees the room closing.
  closing_ = true;
  CloseHostMedia();
}

void AnchorMicImpl::logoutCloseMedia(quint64) {
  status().setUIShowLinderWnd(false);
  CloseHostMedia();
}

// --- Rebuilding ------------------------------------------------------------------------------

void AnchorMicImpl::mediaNetbroken() {
  stopHeartBeat();
  logInfo(QStringLiteral("AnchorMicImpl::mediaNetbroken() Stop HeartBeat!"));
  // A break reported while a rebuild from here is still running ends at this line, so these
  // rebuilds do not nest. The heartbeat has been stopped by then in either case.
  if (reopenGuard_ != 0) return;
  ++reopenGuard_;
  // After a break, success implies that the video was on, because ReOpenHostMedia() turns down a
  // state without it. That is why the video area is the right one to show.
  if (ReOpenHostMedia(Reopen::AfterBreak)) {
    status().setUIChangePlayStack(PlayStackVideo, false);
  } else {
    // Also reached when the rebuild never began, for an empty queue or a state without video. The
    // server is asked to close both audio and video.
    room().sendControlMicQueueRequest(audio_mode, 1);
    room().sendControlMicQueueRequest(video_mode, 1);
    status().setUIChangePlayStack(PlayStackMediaFailed, false);
  }
  reopenGuard_ = 0;
}

void AnchorMicImpl::manualReOpenMedia() { ReOpenHostMedia(Reopen::Asked); }

bool AnchorMicImpl::hostAgain(bool video) {
  // The old host goes in either case. A rebuild of the voice alone then asks for no camera and no
  // window.
  players().destroyHost();
  if (!video) return hostVoiceAlone();
  QByteArray camera, microphone;
  getHostDeviceNames(camera, microphone);
  if (!players().createHost(currentUserId(), getHostWnd(), camera, microphone)) return false;
  return players().startHostPreview() && players().startHostVideo();
}

bool AnchorMicImpl::hostVoiceAlone() {
  QByteArray microphone;
  getHostMicName(microphone);
  // Only makes the host. The voice itself starts in responseAudio().
  return players().createVoiceHost(currentUserId(), microphone);
}

// After a break each failed stop is logged and the rebuild goes on; when he asked, the first
// failure ends it.
bool AnchorMicImpl::ReOpenHostMedia(Reopen why) {
  const bool asked = why == Reopen::Asked;
  MicUserList queue;
  status().getMicUserList(queue);
  if (queue.users.isEmpty()) return false;
  const quint64 user = currentUserId();
  const quint64 channel = currentChannelId();
  // Taken before the stops below: what was on now decides what is hosted again at the end.
  const MicStateInfo state = status().getMicStateInfo();
  const bool video = hasVideo(state.firstIdMediaState);
  const bool audio = hasAudio(state.firstIdMediaState);
  // After a break, audio alone is not rebuilt; when he asks, it is.
  if (!asked && !video) return false;
  const QString prefix = QStringLiteral("AnchorMicImpl::ReOpenHostMedia()-->");
  // Logs a failure, and returns false only if that failure also ends the rebuild. A failed stop
  // after a break therefore yields true and the chain goes on.
  const auto step = [&](bool ok, const char* failed, bool ends) {
    if (!ok) logError(prefix + QLatin1String(failed));
    return ok || !ends;
  };
  MediaPlayerManager& host = players();
  // The chain ends at the first false, so when he asked, the steps after a failed one are not
  // tried. After a break all five run.
  if (!step(host.stopHostPreview(), "hostStopPreview Failed!", asked) ||
      !step(host.stopHostVideo(), "hostStopVedio Failed!", asked) ||
      !step(host.stopHostAudio(), "hostStopAudio Failed!", asked) ||
      !step(host.stopHost(), "hostStop Failed!", asked) ||
      !step(host.destroyHostHandle(), "hostDestroy Failed!", asked))
    return false;
  // Leaving the room, connecting, entering and hosting must succeed in both cases, since the later
  // steps build on them. Only closing the connection may fail after a break, when it may already
  // be gone.
  if (!step(media().leaveRoom(channel), "leaveRoom Failed!", true)) return false;
  if (!step(media().serverClose(), "disConnect Failed!", asked)) return false;
  const bool connected = media().serverConnect(user, settings().getAVSrvIP().toLatin1(), settings().getAVSrvPort());
  // Set before the result is tested, so the room hears of a failed connection too.
  room().setConnectFlag(connected);
  if (!step(connected, "connect Failed!", true)) return false;
  if (!step(media().enterRoom(channel), "enterRoom Failed!", true)) return false;
  // With neither video nor audio on, only the connection is renewed and no host is made.
  if ((video || audio) && !step(hostAgain(video), "host Failed!", true)) return false;
  room().requestStartLive(channel, 1);
  // The voice is asked for, not started: the server's confirmation brings it back through
  // responseAudio().
  if (audio) room().sendControlMicQueueRequest(audio_mode, 0);
  return true;
}

// --- The link-mic partner's stream -----------------------------------------------------------

void AnchorMicImpl::notifyOpenVedio(quint64 userId) {
  if (userId != status().getMicStateInfo().currentLinkMicId) return;
  // The link may change while the stream is awaited, so the partner's id is tested again when the
  // callback runs.
  awaitStream(userId, [this, userId] {
    if (userId != status().getMicStateInfo().currentLinkMicId) return;
    playPartner(userId);
    // Audio announced during the wait was put aside by notifyOpenAudio(); it is started now that
    // there is a player for it.
    if (audioAfterStream(userId)) notifyOpenAudio(userId);
  });
}

void AnchorMicImpl::playPartner(quint64 userId) {
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  refreshSpeakerNames(speakerNames_);
  MediaPlayerManager& p = players();
  // A player left from an earlier stream of his goes first, so that the new one starts afresh.
  p.destroyPlayer(userId);
  const QString prefix = QStringLiteral("AnchorMicImpl::notifyOpenVedio()");
  if (!p.createPlayer(userId, getLinkerWnd(), firstOf(speakerNames_))) {
    logError(prefix + QStringLiteral("-->createPlayer [%1] Failed!").arg(userId));
    return;
  }
  if (!p.startPlayer(userId)) {
    logError(prefix + QStringLiteral("-->[%1] playerStart Failed!").arg(userId));
    return;
  }
  // Missing audio is only logged and the video still plays. A failed video, by contrast, returns
  // before the partner's window, state and icon change.
  if (!p.startPlayerAudio(userId)) logError(prefix + QStringLiteral("-->[%1] playerStartAudio Failed!").arg(userId));
  if (!p.startPlayerVideo(userId)) {
    logError(prefix + QStringLiteral(":Open %1 Vedio Failed!").arg(userId));
    return;
  }
  p.setHostConnectMic(1);
  store.setUIShowLinderWnd(true);
  // Video joins audio that is already on, so 2 becomes 3; from 0 the state becomes 1.
  state.linkIdMediaState = state.linkIdMediaState == 2 ? 3 : 1;
  store.setMicStateInfo(state);
  setMicUserIcon(userId, 9);
  logDebug(prefix + QStringLiteral(":Open %1 Vedio Succeed.").arg(userId));
}

void AnchorMicImpl::notifyOpenAudio(quint64 userId) {
  if (awaitingStream(userId)) {
    playerAudio(true, false, userId);  // kept for when he is played
    return;
  }
  if (!players().startPlayerAudio(userId)) {
    logError(QStringLiteral("AnchorMicImpl::notifyOpenAudio():Open %1 Audio Failed!.").arg(userId));
    return;
  }
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  setMicUserIcon(userId, state.currentLinkMicMode ? 8 : 9);
  // The counterpart for audio: 1 becomes 3, and from 0 the state becomes 2.
  state.linkIdMediaState = state.linkIdMediaState == 1 ? 3 : 2;
  store.setMicStateInfo(state);
  logDebug(QStringLiteral("AnchorMicImpl::notifyOpenAudio():Open %1 Audio Succeed.").arg(userId));
}

void AnchorMicImpl::notifyCloseAudio(quint64 userId) {
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  if (userId != state.currentLinkMicId) return;
  // If his audio could not be stopped, the icon and the state go on showing it.
  if (!players().stopPlayerAudio(userId)) return;
  setMicUserIcon(userId, state.currentLinkMicMode ? 9 : 0);
  // Takes the audio out: 3 falls back to 1, video alone, and 2 to 0.
  state.linkIdMediaState = state.linkIdMediaState == 3 ? 1 : 0;
  store.setMicStateInfo(state);
  logDebug(QStringLiteral("AnchorMicImpl::notifyCloseAudio():Close %1 Audio Succeed.").arg(userId));
}

void AnchorMicImpl::notifyCloseVedio(quint64 userId) {
  if (userId != status().getMicStateInfo().currentLinkMicId) return;
  // The end of his video goes through endLink() and so concerns the link as a whole, whereas the
  // end of his audio only changes icon and state.
  if (!endLink(userId))
    logDebug(QStringLiteral("AnchorMicImpl::notifyCloseVedio():Close %1 Vedio Failed!.").arg(userId));
}
