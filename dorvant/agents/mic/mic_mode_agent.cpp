// The microphone agent's media connection, the microphone state it is handed, the network
// check after a break, its settings and windows, closing and the choice of the role.
#include "mic_mode_agent.h"

#include "agent_thread_mgr.h"
#include "anchor_mic_impl.h"
#include "audience_mic_impl.h"
#include "connecter_mic_impl.h"
#include "device_scan_ahead.h"
#include "engine_calls.h"
#include "gearbin/logger.h"
#include "manager_mic_impl.h"
#include "media_device_setting.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_room_port.h"
#include "webmule/webmule.h"

#include <QHostInfo>
#include <QUrl>

#include <utility>

namespace {

void logError(const QString& text) { Logger::instance()->LogError(text); }
void logDebug(const QString& text) { Logger::instance()->LogDebug(text); }

std::atomic<bool> processDevicesListed{false};

IMicModeAgentImpl* builtRole(int kind, const MicRoleParts& parts) {
  switch (kind) {
    case AnchorRole: return new AnchorMicImpl(parts);
    case AudienceRole: return new AudienceMicImpl(parts);
    case LinkMicPartnerRole: return new ConnecterMicImpl(parts);
    case ManagerRole: return new ManagerMicImpl(parts);
    default: return nullptr;
  }
}

// The live API's host: the service's web host, which answers while the network is there.
QString liveApiHost() { return QUrl(Webmule::instance()->serverBases().liveApi).host(); }

void lookUpWithQt(const QString& host, QObject* context, std::function<void(bool)> done) {
  QHostInfo::lookupHost(host, context, [done = std::move(done)](const QHostInfo& info) {
    done(info.error() == QHostInfo::NoError && !info.addresses().isEmpty());
  });
}

// The parts with the process's in place of the missing ones; the media objects, which start the
// engine, are left to their first use on the media thread, where the agent and its role live.
MicAgentParts resolved(MicAgentParts parts) {
  MicRoleParts& role = parts.role;
  if (role.status == nullptr) role.status = MicModelStatus::instance();
  if (role.settings == nullptr) role.settings = MediaDeviceSetting::instance();
  if (role.room == nullptr) role.room = MicRoomPort::facade();
  role.clock = role.clock.orSystem();
  if (!parts.liveWebHost) parts.liveWebHost = liveApiHost;
  if (!parts.lookUpHost) parts.lookUpHost = lookUpWithQt;
  if (parts.devicesListed == nullptr) parts.devicesListed = &processDevicesListed;
  if (!parts.makeRole) parts.makeRole = builtRole;
  return parts;
}

}  // namespace

MicModeAgent::MicModeAgent(const MicAgentParts& parts, QThread* home)
    : BaseMicAgent(parts.hub), parts_(resolved(parts)) {
  checkTimer_ = parts_.role.clock.makeTimer(this, [this] { slot_checkNetWork(); });
  connect(&players(), &MediaPlayerManager::sig_soundCannotStart, this, [this] {
    if (retired_ || std::exchange(soundCannotStartTold_, true)) return;
    status().showPromptBox(QStringLiteral("扬声器无法打开，听不到声音。请检查声音设备后重新进入房间。"));
  });
  chooseRoleByLevel(currentLevel());
  if (role_) role_->moveToThread(home != nullptr ? home : AgentThreadMgr::getMediaThread());
  settleOn(home);
}

MicModeAgent::~MicModeAgent() {
  if (role_ && !retired_) role_->retire();
  delete role_.data();
}

void MicModeAgent::retire() {
  retired_ = true;
  disconnectHub();
  checkTimer_->stop();
  dropDeferredSteps();
  if (role_) role_->retire();
}

MicModelStatus& MicModeAgent::status() const { return *parts_.role.status; }
MediaDeviceSetting& MicModeAgent::settings() const { return *parts_.role.settings; }
MediaManager& MicModeAgent::media() const {
  return parts_.role.media != nullptr ? *parts_.role.media : *MediaManager::instance();
}
MediaPlayerManager& MicModeAgent::players() const {
  return parts_.role.players != nullptr ? *parts_.role.players : *media().playerManager();
}
MicRoomPort& MicModeAgent::room() const { return *parts_.role.room; }

int MicModeAgent::currentLevel() const { return room().currentUser().manageLevel; }
quint64 MicModeAgent::currentUserId() const { return room().currentUser().userId; }

// --- The role --------------------------------------------------------------------------------

void MicModeAgent::setRoleKind(int kind) {
  QMutexLocker lock(&roleKindMutex_);
  roleKind_ = kind;
}

int MicModeAgent::getRoleKind() const {
  QMutexLocker lock(&roleKindMutex_);
  return roleKind_;
}

void MicModeAgent::createRoleImpl() {
  if (role_) {
    role_->retire();
    role_->deleteLater();
    role_ = nullptr;
  }
  const int kind = getRoleKind();
  role_ = parts_.makeRole(kind, parts_.role);
  status().setCurUserRole(static_cast<UserRole>(kind));
}

void MicModeAgent::chooseRoleByLevel(int level) {
  const int kind = level >= 4 ? ManagerRole : AudienceRole;
  setRoleKind(kind);
  createRoleImpl();
  status().setUIControlMicBtnBefor(kind == ManagerRole);
  status().setUIForbidMicBtnBefor(kind == ManagerRole);
}

// A role that is his already is kept, with what it runs (the heartbeat of his show).
void MicModeAgent::checkMicHolderRole(quint64 userId) {
  if (userId != currentUserId()) return;
  const MicStateInfo state = status().getMicStateInfo();
  const int kind = state.currentFirstUpMicId == userId ? AnchorRole
                   : state.currentLinkMicId == userId  ? LinkMicPartnerRole
                                                       : -1;
  if (kind < 0 || (kind == getRoleKind() && role_)) return;
  setRoleKind(kind);
  createRoleImpl();
}

void MicModeAgent::checkLinkMicRole(quint64 userId) {
  if (userId != currentUserId()) return;
  if (status().getMicStateInfo().currentLinkMicId != userId) return;
  setRoleKind(LinkMicPartnerRole);
  createRoleImpl();
}

void MicModeAgent::acceptLinkMicRole(bool accept) {
  if (!accept) {
    chooseRoleByLevel(currentLevel());
    return;
  }
  setRoleKind(LinkMicPartnerRole);
  createRoleImpl();
}

// The role the first microphone gave him ended with it: his voice button says what the next
// one may do.
void MicModeAgent::onResetCurUserRole() {
  chooseRoleByLevel(currentLevel());
  status().updateVoiceBtn(getRoleKind());
}

// --- The media server ------------------------------------------------------------------------

void MicModeAgent::setMediaServerConnected(bool connected) {
  QMutexLocker lock(&connectedMutex_);
  connected_ = connected;
}

bool MicModeAgent::isMediaServerConnected() const {
  QMutexLocker lock(&connectedMutex_);
  return connected_;
}

int MicModeAgent::connectMediaServ(const std::function<void()>& speakerMissing) {
  const QByteArray address = settings().getAVSrvIP().toLatin1();
  const bool connected = media().serverConnect(currentUserId(), address, settings().getAVSrvPort());
  // The room agent keeps it for the next agent of this room.
  room().setConnectFlag(connected);
  if (!connected) {
    logError(QStringLiteral("MicModeAgent::connectMediaServ()-->Connect MediaServer error"));
    return 3;
  }
  setMediaServerConnected(true);
  void* window = settings().getGroupChatWnd();
  if (window == nullptr) {
    logError(QStringLiteral("MicModeAgent::connectMediaServ()-->GroupChatWnd isnull."));
    return 1;
  }
  if (!players().createGroupChat(window)) {
    logError(QStringLiteral("MicModeAgent::connectMediaServ()-->CreateGroupChat error"));
    setMediaServerConnected(false);
    return 1;
  }
  const DeviceScanAhead* scan = DeviceScanAhead::instance();
  if (scan != nullptr && scan->running()) {
    afterDeviceScan([this, speakerMissing] {
      if (!makeGroupSpeaker() && speakerMissing) speakerMissing();
    });
    return 0;
  }
  return makeGroupSpeaker() ? 0 : 2;
}

bool MicModeAgent::makeGroupSpeaker() {
  QStringList microphones;
  if (role_) role_->getMicDeviceList(microphones);
  players().setGroupMicName(microphones.isEmpty() ? QByteArray() : microphones.first().toUtf8());
  if (players().createGroupSpeaker()) return true;
  logError(QStringLiteral("MicModeAgent::connectMediaServ()-->CreateGroupSpeaker error"));
  return false;
}

void MicModeAgent::afterDeviceScan(std::function<void()> step) {
  DeviceScanAhead* scan = DeviceScanAhead::instance();
  if (scan == nullptr || !scan->running()) {
    step();
    return;
  }
  auto once = std::make_shared<QMetaObject::Connection>();
  *once = connect(scan, &DeviceScanAhead::sig_scanned, this, [once, step = std::move(step)] {
    QObject::disconnect(*once);
    step();
  });
  deferred_.push_back(*once);
}

// A step left for after the scan would otherwise run in a room that is gone, or after the
// engine was ended.
void MicModeAgent::dropDeferredSteps() {
  for (const QMetaObject::Connection& step : deferred_) disconnect(step);
  deferred_.clear();
}

void MicModeAgent::enterRoom() {
  const quint64 channel = room().currentChannel().channelId;
  const QString failed = QStringLiteral("MicModeAgent::enterRoom()-->Vy_Enterroom error");
  if (!media().enterRoom(channel)) logError(failed);
  if (!players().groupChatEnterRoom()) logError(failed);
}

// Without a group chat there is no free voice, but the room plays: the state is stored, the
// media room entered and the queue asked as after a full connection.
void MicModeAgent::onConnAVSrv(const QString&, int, const MicStateInfo& state) {
  const int result = connectMediaServ([this] { playsWithoutFreeVoice(2); });
  if (result == 3) {
    // A refused server still leaves a room to show: its state and queue, the failure in the
    // video area, and a new connect by the network check, as after a reopen the user asked for.
    // Without its engine no connect can succeed: the network check would only try again.
    showMicState(state);
    status().setUIChangePlayStack(PlayStackMediaFailed, false);
    room().sendGetMicUserListRequest();
    if (!engineMissing()) onManualReOpenMedia();
    return;
  }
  if (result != 0) playsWithoutFreeVoice(result);
  onSaveMicStateInfo(state);
}

void MicModeAgent::playsWithoutFreeVoice(int result) {
  logError(QStringLiteral("MicModeAgent::onConnAVSrv():no %1; the room plays without free voice.")
               .arg(result == 1 ? QStringLiteral("group chat") : QStringLiteral("group chat speaker")));
}

// The room's connection flag is read here, where the agents before this one set it.
void MicModeAgent::onMicStateArrived(const QString& host, int port, const MicStateInfo& state) {
  if (!room().connectFlag()) {
    onConnAVSrv(host, port, state);
    return;
  }
  onSaveMicStateInfo(state);
  logDebug(QStringLiteral("Already Connected."));
}

void MicModeAgent::onSaveMicStateInfo(const MicStateInfo& state) {
  showMicState(state);
  enterRoom();
  room().sendGetMicUserListRequest();
}

void MicModeAgent::showMicState(const MicStateInfo& state) {
  MicModelStatus& store = status();
  store.setMicStateInfo(state);
  store.setUIHideMicTimeLabel(state.anchorRemainMicTime > 0, state.controlMicState,
                              static_cast<qulonglong>(static_cast<qint64>(state.anchorRemainMicTime)));
  store.updateRobMicBtn();
  store.updateForbidMicBtn(state.forbidMicState ? ForbidMicOpen : ForbidMicForbid);
  store.changeMode(static_cast<ChooseMicModeAction>(state.currentMicMode));
  store.setUIShowLinderWnd(state.currentLinkMicMode);
  const int media = state.firstIdMediaState;
  store.setUIChangePlayStack(media == 2                 ? PlayStackAudioOnly
                             : media == 1 || media == 3 ? PlayStackVideoStarting
                                                        : PlayStackNoMedia,
                             false);
}

// --- Breaks and the network check ------------------------------------------------------------

void MicModeAgent::onMediaNetbroken() {
  reopenAfterBreak_ = true;
  if (!checkTimer_->isActive()) checkTimer_->start(kCheckIntervalMs);
}

void MicModeAgent::onManualReOpenMedia() {
  reopenAfterBreak_ = false;
  if (!checkTimer_->isActive()) checkTimer_->start(kCheckIntervalMs);
}

void MicModeAgent::onConnectHandler(int error, const QString&, const QString&) {
  QMutexLocker lock(&connectErrorMutex_);
  lastConnectError_ = error;
}

int MicModeAgent::getTalvikConnectErrNo() const {
  QMutexLocker lock(&connectErrorMutex_);
  return lastConnectError_;
}

// A look-up blocks for as long as the resolver takes: it runs beside the media thread, and a
// tick while one is under way waits for it.
void MicModeAgent::slot_checkNetWork() {
  if (lookUpPending_) return;
  lookUpPending_ = true;
  parts_.lookUpHost(parts_.liveWebHost(), this, [this](bool resolved) { hostLookedUp(resolved); });
}

void MicModeAgent::hostLookedUp(bool resolved) {
  lookUpPending_ = false;
  if (!checkTimer_->isActive()) return;  // the room was closed meanwhile
  if (!resolved) {
    logError(QStringLiteral("检测网络连接--未连接！"));
    return;
  }
  logDebug(QStringLiteral("检测网络连接--连接成功！"));
  if (getTalvikConnectErrNo() != 0) return;
  logDebug(QStringLiteral("IM连接成功！"));
  checkTimer_->stop();
  reconnectMedia(reopenAfterBreak_);
}

void MicModeAgent::reconnectMedia(bool afterBreak) {
  if (afterBreak) {
    if (role_) role_->mediaNetbroken();
    return;
  }
  // A speaker refused once the device scan ended is told after the players were made: the
  // media area keeps them.
  const int result = connectMediaServ([this] { reopenedWithoutFreeVoice(2); });
  if (result == 3) {
    status().setUIChangePlayStack(PlayStackMediaFailed, false);
    logDebug(QStringLiteral("重连媒体服务器失败！"));
    return;
  }
  if (result != 0) {
    status().setUIChangePlayStack(PlayStackNoMedia, false);
    reopenedWithoutFreeVoice(result);
  }
  enterRoom();
  if (role_) role_->manualReOpenMedia();
}

void MicModeAgent::reopenedWithoutFreeVoice(int result) {
  logDebug(result == 1 ? QStringLiteral("重连媒体服务器,CreateGroupChat失败！")
                       : QStringLiteral("重连媒体服务器,createSpeaker失败！"));
}

// --- Settings and windows --------------------------------------------------------------------

void MicModeAgent::onMediaServerInfo(const QString& host, int port) {
  settings().setAVSrvIP(host);
  settings().setAVSrvPort(port);
}

void MicModeAgent::onGetAVServerInfoFail() {
  logError(QStringLiteral("MicModeAgent::onGetAVServerInfoFail()-->获取媒体服务器端口和IP失败。"));
}

void MicModeAgent::onSaveAduioInfo(const AUDIO_INFO& info) { settings().writeAudioInfo(info); }
void MicModeAgent::onSaveMediaInfo(const MEDIA_INFO& info) { settings().writeMediaInfo(info); }
void MicModeAgent::onSaveHostWnd(void* window) { settings().setHostWnd(window); }
void MicModeAgent::onSaveLinkerWnd(void* window) { settings().setLinkerWnd(window); }
void MicModeAgent::onSaveGroupChatWnd(void* window) { settings().setGroupChatWnd(window); }
void MicModeAgent::onSaveMicVolumeWnd(void* window) { settings().setMicVolumeWnd(window); }

// --- Closing ---------------------------------------------------------------------------------

void MicModeAgent::closeRoomCloseMedia(quint64 channelId) {
  checkTimer_->stop();
  dropDeferredSteps();
  MicUserList empty;
  empty.init();
  status().setMicUserList(empty);
  if (role_) role_->closeRoomCloseMedia(channelId);
}
