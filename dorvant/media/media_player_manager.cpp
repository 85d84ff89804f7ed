/*
 * Owns the remote users' players and the one host, and turns requests by user id into operations
 * on them. A request looks up its object first: without a player it fails, while without a host
 * the starts fail and the stops succeed. Teardown runs from the streams inward to the engine
 * handle, because destroying a handle does not reset the running flags. The group chat calls go to
 * a speaker and a listener that are borrowed and not deleted here.
 */
#include "media_player_manager.h"

#include "engine_calls.h"
#include "gearbin/file_path_mgr.h"
#include "media_group.h"
#include "media_host.h"
#include "media_id.h"
#include "media_player.h"
#include "media_step.h"
#include "report_snapshots.h"
#include "stream_asks.h"

#include <QTimer>

// Never deleted, so the destructor does not run for this instance; closeAll is what ends its
// streams. The object belongs to the thread of the first call, and the sound checks run their
// slots on that thread, so the first call must come from the media thread.
MediaPlayerManager* MediaPlayerManager::instance() {
  static MediaPlayerManager* const manager = new MediaPlayerManager;
  return manager;
}

// The default folder functions ask the path service at each call, not here, so a report uses the
// folders as they are at that moment. A stream ask counts as answered yes when the engine returns
// 0.
MediaPlayerManager::MediaPlayerManager(MediaPlayerManagerParts parts)
    : QObject(nullptr),
      speaker_(parts.speaker != nullptr ? parts.speaker : MediaGroupSpeaker::instance()),
      listener_(parts.listener != nullptr ? parts.listener : MediaGroupListener::instance()),
      reportFolder_(parts.reportFolder ? parts.reportFolder
                                       : [] { return FilePathMgr::instance()->getUserInformHostPath(); }),
      dataRoot_(parts.dataRoot ? parts.dataRoot : [] { return FilePathMgr::instance()->getRootPath(); }),
      soundStartMs_(parts.soundStartMs),
      streamAsks_(
          std::make_unique<StreamAsks>([](int mediaId) { return engineCalls().getPlayerStream(mediaId) == 0; })) {}

MediaPlayerManager::~MediaPlayerManager() {
  destroyAllPlayers();
  destroyHost();
}

// --- Players ---------------------------------------------------------------------------------

void MediaPlayerManager::tearDown(MediaPlayer& player) {
  // The results are dropped so that one failed stop does not keep the later steps from running. A
  // player whose create failed passes the stops, as nothing runs, and destroy then just logs the
  // missing handle.
  player.stopAudio();
  player.stopVideo();
  player.stop();
  player.stopMp4();
  player.destroy();
}

bool MediaPlayerManager::createPlayer(quint64 userId, void* window, const QByteArray& speakerName) {
  // The old player's engine handle is given up before the new one is made, so the user never has
  // two here. The result is dropped, since having no old player is fine.
  destroyPlayer(userId);
  auto player = std::make_unique<MediaPlayer>(userId, window, speakerName);
  player->create();
  players_[userId] = std::move(player);
  return true;
}

bool MediaPlayerManager::destroyPlayer(quint64 userId) {
  const auto found = players_.find(userId);
  if (found == players_.end()) return false;
  tearDown(*found->second);
  players_.erase(found);
  return true;
}

bool MediaPlayerManager::destroyAllPlayers() {
  for (auto& entry : players_) tearDown(*entry.second);
  players_.clear();
  return true;
}

// Keeps the players, their handles and a running MP4 recording, so they can be started again;
// destroyAllPlayers ends those too.
bool MediaPlayerManager::stopAllPlayers() {
  for (auto& entry : players_) {
    entry.second->stopAudio();
    entry.second->stopVideo();
    entry.second->stop();
  }
  return true;
}

MediaPlayer* MediaPlayerManager::getPlayer(quint64 userId) const {
  const auto found = players_.find(userId);
  return found != players_.end() ? found->second.get() : nullptr;
}

bool MediaPlayerManager::withPlayer(quint64 userId, bool (MediaPlayer::*operation)()) {
  MediaPlayer* player = getPlayer(userId);
  return player != nullptr && (player->*operation)();
}

bool MediaPlayerManager::startPlayer(quint64 userId) { return withPlayer(userId, &MediaPlayer::start); }
bool MediaPlayerManager::startPlayerAudio(quint64 userId) {
  MediaPlayer* player = getPlayer(userId);
  return player != nullptr && startSound(*player);
}

// The engine opens the speaker off this thread, so whether it plays is known only later; the
// check goes with the player (made on this thread) when it is destroyed first.
bool MediaPlayerManager::startSound(MediaPlayer& player) {
  // The check is armed even when the start fails, because startAudio has noted the wish by then.
  // With the default 5000 ms, a refused start is told after five seconds, and a sound stopped
  // after two is not told at all.
  const bool started = player.startAudio();
  auto* check = new QTimer(&player);
  check->setSingleShot(true);
  connect(check, &QTimer::timeout, this, [this, &player, check] {
    // The timer is the sender of the running slot, so it is deleted later from the event loop.
    // Without this, used timers would pile up under the player until it is destroyed.
    check->deleteLater();
    if (player.soundWanted() && !player.soundPlays()) emit sig_soundCannotStart(player.getUserId());
  });
  check->start(soundStartMs_);
  return started;
}
bool MediaPlayerManager::startPlayerVideo(quint64 userId) { return withPlayer(userId, &MediaPlayer::startVideo); }
bool MediaPlayerManager::stopPlayer(quint64 userId) { return withPlayer(userId, &MediaPlayer::stop); }
bool MediaPlayerManager::stopPlayerAudio(quint64 userId) { return withPlayer(userId, &MediaPlayer::stopAudio); }
bool MediaPlayerManager::stopPlayerVideo(quint64 userId) { return withPlayer(userId, &MediaPlayer::stopVideo); }

bool MediaPlayerManager::startPlayerAll(quint64 userId) {
  MediaPlayer* player = getPlayer(userId);
  if (player == nullptr) return false;
  player->start();
  // Goes through startSound and not straight to startAudio, so that a silent speaker is told here
  // too.
  startSound(*player);
  player->startVideo();
  return true;
}

bool MediaPlayerManager::stopPlayerAll(quint64 userId) {
  MediaPlayer* player = getPlayer(userId);
  if (player == nullptr) return false;
  player->stopAudio();
  player->stopVideo();
  player->stop();
  return true;
}

// With no players the answer is true, as nothing failed.
bool MediaPlayerManager::everyPlayer(const std::function<bool(MediaPlayer&)>& operation) {
  for (auto& entry : players_)
    if (!operation(*entry.second)) return false;
  return true;
}

bool MediaPlayerManager::startAllMp4(const QString& filePath) {
  const QByteArray fileName = filePath.toUtf8();
  return everyPlayer([&fileName](MediaPlayer& player) { return player.startMp4(fileName); });
}

bool MediaPlayerManager::stopAllMp4() {
  return everyPlayer([](MediaPlayer& player) { return player.stopMp4(); });
}

bool MediaPlayerManager::setAllVolume(int percent) {
  // Kept before the players are asked, so it holds even if one fails or there are none. After
  // setAllVolume(70) without players, restoreVolume gives a later player 70 and not the starting
  // 30.
  volume_ = percent;
  return restoreVolume();
}

bool MediaPlayerManager::restoreVolume() {
  return everyPlayer([this](MediaPlayer& player) { return player.setVolume(volume_); });
}

bool MediaPlayerManager::reportAllPlayers() {
  const QString folder = reportFolder_();
  // The folder is read once, so the one emptied is the one the players write to. The emptying must
  // come first, or it would remove the new snapshots.
  if (!clearReportFolder(folder, dataRoot_())) {
    MediaStep::log(MediaStep::Level::Error,
                   QStringLiteral("MediaPlayerManager::reportAllPlayers():the report folder \"%1\" is not the user's; "
                                  "nothing deleted.")
                       .arg(folder));
    return false;
  }
  return everyPlayer(
      [&folder](MediaPlayer& player) { return player.report(reportPrefix(folder, player.getUserId()).toUtf8()); });
}

QFuture<bool> MediaPlayerManager::askStream(quint64 userId) {
  int mediaId = 0;
  if (!toMediaId(userId, &mediaId)) {
    // An already finished future holding false lets the caller treat a refusal like any other
    // answer, without waiting. The future shares the result's state, so it outlives this local
    // object.
    QFutureInterface<bool> refused;
    refused.reportStarted();
    refused.reportResult(false);
    refused.reportFinished();
    return refused.future();
  }
  return streamAsks_->ask(mediaId);
}

// --- The host --------------------------------------------------------------------------------

bool MediaPlayerManager::createHost(quint64, void* previewWindow, const QByteArray& cameraName,
                                    const QByteArray& micName) {
  // Read before destroyHost, which stops the audio and deletes the host. A voice host with its
  // audio on gives true here, is replaced by a show host, and the microphone is started again at
  // the end.
  const bool talking = hostCarriesVoiceAlone() && host_->audioOn();
  if (hostCarriesVoiceAlone()) destroyHost();
  // A show host that exists is kept with the window and device names it was made with; the ones
  // passed now are not used. To change them, call destroyHost first.
  if (!host_) host_ = std::make_unique<MediaHost>(previewWindow, cameraName, micName);
  if (!openHost()) return false;
  // The result is dropped: the call returns true even if the microphone does not start again, and
  // hostAudioOn tells which it was.
  if (talking) host_->startAudio();
  return true;
}

bool MediaPlayerManager::createVoiceHost(quint64, const QByteArray& micName) {
  // A host of either mode is kept, so a show host with its camera is not replaced by one for the
  // voice alone.
  if (!host_) host_ = std::make_unique<MediaHost>(nullptr, QByteArray(), micName, MediaHost::VoiceMode);
  return openHost();
}

bool MediaPlayerManager::hostCarriesVoiceAlone() const { return host_ && host_->carriesVoiceAlone(); }
bool MediaPlayerManager::hostAudioOn() const { return host_ && host_->audioOn(); }

// Needs host_ set. On failure host_ is null again, also when the host was an older one that the
// caller reused, so callers must not touch it after false.
bool MediaPlayerManager::openHost() {
  const bool created = host_->create();
  const bool started = host_->start();
  if (created && started) return true;
  host_->stop();
  host_->destroy(0);
  host_.reset();
  return false;
}

// The host's stop does not end preview, video or audio, so each is stopped by its own call before
// the handle goes. Failures are passed over and the host is deleted in any case.
bool MediaPlayerManager::destroyHost() {
  if (!host_) return true;
  host_->stopPreview();
  host_->stopVideo();
  host_->stopAudio();
  host_->stop();
  if (host_->hasHandle()) host_->destroy(0);
  host_.reset();
  return true;
}

bool MediaPlayerManager::withHost(bool (MediaHost::*operation)()) { return host_ && (host_.get()->*operation)(); }

// Without a host (or its engine handle) what a stop wants holds already.
bool MediaPlayerManager::destroyHostHandle() { return !host_ || !host_->hasHandle() || host_->destroy(0); }
bool MediaPlayerManager::startHost() { return withHost(&MediaHost::start); }
bool MediaPlayerManager::startHostAudio() { return withHost(&MediaHost::startAudio); }
bool MediaPlayerManager::startHostPreview() { return withHost(&MediaHost::startPreview); }
bool MediaPlayerManager::startHostVideo() { return withHost(&MediaHost::startVideo); }
bool MediaPlayerManager::stopHost() { return !host_ || host_->stop(); }
bool MediaPlayerManager::stopHostAudio() { return !host_ || host_->stopAudio(); }
bool MediaPlayerManager::stopHostPreview() { return !host_ || host_->stopPreview(); }
bool MediaPlayerManager::stopHostVideo() { return !host_ || host_->stopVideo(); }

bool MediaPlayerManager::setHostConnectMic(int type) {
  if (!host_) return true;
  if (host_->setImagFlex(type)) return true;
  MediaStep::log(MediaStep::Level::Error, QStringLiteral("MediaPlayerManager::setHostConnectMic():Failed!"));
  return false;
}

// --- The voice group chat --------------------------------------------------------------------

bool MediaPlayerManager::createGroupChat(void* context) { return speaker_->create(context); }
void MediaPlayerManager::setGroupMicName(const QByteArray& name) { speaker_->setMicName(name); }
bool MediaPlayerManager::createGroupSpeaker() { return speaker_->createSpeaker(); }
bool MediaPlayerManager::startGroupSpeaker() { return speaker_->startSpeaker(); }
bool MediaPlayerManager::stopGroupSpeaker() { return speaker_->stopSpeaker(); }
bool MediaPlayerManager::destroyGroupChat() { return speaker_->destroy(); }
bool MediaPlayerManager::destroyGroupSpeaker() { return speaker_->destroySpeaker(); }
bool MediaPlayerManager::groupChatEnterRoom() { return speaker_->enterRoom(); }
bool MediaPlayerManager::groupChatLeaveRoom() { return speaker_->leaveRoom(); }

bool MediaPlayerManager::setGroupAction(int action, quint64 userId) {
  return listener_->SetGroupAction(action, userId);
}

// Results are dropped so that a failed step does not hold up the next ones. The speaker is stopped
// before it is destroyed, and the chat goes last, after its room is left. Stream asks still under
// way are not withdrawn here.
void MediaPlayerManager::closeAll() {
  destroyAllPlayers();
  destroyHost();
  speaker_->stopSpeaker();
  speaker_->destroySpeaker();
  speaker_->leaveRoom();
  speaker_->destroy();
}
