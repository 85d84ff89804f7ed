// The audience's players and media: making them, rebuilding after a break, closing, one user's
// audio or video, volume, recording and reports.
#include "audience_mic_impl.h"

#include "gearbin/logger.h"
#include "media_device_setting.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_report.h"
#include "mic_room_port.h"

namespace {

// Players are built from the stored microphone state, the first microphone's before the link
// partner's, and later changes to one user's audio or video start or stop a stream and then record
// it in that state. A media state is 0 for nothing, 1 for video, 2 for audio and 3 for both. After
// a break the players are destroyed and the media server reconnected, but the new players come
// only with the answer to a state request. The int methods return 0 for success and 1 for failure.
void logError(const QString& text) { Logger::instance()->LogError(text); }
void logDebug(const QString& text) { Logger::instance()->LogDebug(text); }

const QString kWho = QStringLiteral("AudienceMicImpl");

}  // namespace

AudienceMicImpl::AudienceMicImpl(const MicRoleParts& parts) : IMicModeAgentImpl(parts) {}

QByteArray AudienceMicImpl::freshSpeaker() {
  // The names are refreshed on every call, so a player made now gets the current first speaker and
  // not one remembered from an earlier call.
  refreshSpeakerNames(speakerNames_);
  return firstOf(speakerNames_);
}

// --- Making the players ----------------------------------------------------------------------

void AudienceMicImpl::createPlayerMedia() { makePlayers(); }

// A player whose audio would not start keeps its video: the player stays.
int AudienceMicImpl::makePlayers() {
  MicModelStatus& store = status();
  MediaPlayerManager& p = players();
  const QString prefix = QStringLiteral("AudienceMicImpl::createPlayerMedia()-->");
  // It destroys only the named user's player and returns 1, so a caller can log, tidy up and leave
  // in one return. When the partner's player fails, the first microphone's goes on playing.
  const auto failed = [&](quint64 user, const char* what) {
    p.destroyPlayer(user);
    logError(prefix + QLatin1String(what));
    return 1;
  };
  // The partner's window starts hidden and is shown again only once his video has started, so a
  // failure on the way leaves no empty window.
  store.setUIShowLinderWnd(false);
  void* hostWindow = getHostWnd();
  void* linkerWindow = getLinkerWnd();
  const QByteArray speaker = freshSpeaker();
  // The choices below rest on this one copy of the state, which is not read again while the
  // players are being made.
  const MicStateInfo state = store.getMicStateInfo();
  const quint64 first = state.currentFirstUpMicId;
  if (!p.createPlayer(first, hostWindow, speaker)) return failed(first, "createPlayer Failed!");
  if (!p.startPlayer(first)) return failed(first, "playerStart Failed!");
  const int media = state.firstIdMediaState;
  // With a state of 3 both this branch and the next run: the view shows audio only at first and
  // changes to video once the picture has started.
  if (media == 2 || media == 3) {
    if (p.startPlayerAudio(first)) {
      store.setUIChangePlayStack(PlayStackAudioOnly, false);
      p.setAllVolume(kStartVolume);
    } else {
      logError(prefix + QStringLiteral("playerStartAudio Failed!"));
    }
  }
  if (media == 1 || media == 3) {
    if (!p.startPlayerVideo(first)) {
      logError(prefix + QStringLiteral("playerStartVedio Failed!"));
      // The player is deliberately not put through failed here: sound that has already started
      // goes on. The partner is not tried in this case.
      return 1;
    }
    store.setUIChangePlayStack(PlayStackVideo, false);
  }
  const quint64 link = state.currentLinkMicId;
  const bool linkVideo = state.linkIdMediaState == 1 || state.linkIdMediaState == 3;
  // The partner gets a player only while linked, still in the queue and sending video. One whose
  // state is 2, audio alone, gets none here.
  if (state.currentLinkMicMode && link != 0 && store.isUserInMicList(link) && linkVideo) {
    if (!p.createPlayer(link, linkerWindow, speaker)) return failed(link, "createLinkPlayer Failed!");
    if (!p.startPlayer(link)) return failed(link, "LinkplayerStart Failed!");
    // The partner's sound is asked whatever his state says; without it his video still plays.
    if (p.startPlayerAudio(link))
      p.setAllVolume(kStartVolume);
    else
      logError(prefix + QStringLiteral("LinkplayerStartAudio Failed!"));
    // Unlike the first microphone, a partner without video loses his player, sound included, and
    // his window stays hidden.
    if (!p.startPlayerVideo(link)) return failed(link, "LinkplayerStartVedio Failed!");
    store.setUIShowLinderWnd(true);
    store.setUIChangePlayStack(PlayStackVideo, false);
  }
  if (!state.currentLinkMicMode) store.setUIShowLinderWnd(false);
  return 0;
}

// --- Rebuilding and closing ------------------------------------------------------------------

bool AudienceMicImpl::ReOpenPlayerMedia() {
  logDebug(QStringLiteral("AudienceMicImpl::ReOpenPlayerMedia() Start."));
  MicUserList queue;
  status().getMicUserList(queue);
  // With nobody in the queue there is nothing to play. It returns before anything is torn down,
  // and the caller shows the failed view.
  if (queue.users.isEmpty()) return false;
  const SHOW_USER_INFO user = room().currentUser();
  const quint64 channel = room().currentChannel().channelId;
  const QString prefix = QStringLiteral("AudienceMicImpl::ReOpenPlayerMedia()-->");
  players().destroyAllPlayers();
  // The result is kept and tested only after the group chat has been left, so a failed leave does
  // not keep him in the chat.
  const bool left = media().leaveRoom(channel);
  players().groupChatLeaveRoom();
  if (!left) {
    logError(prefix + QStringLiteral("leaveRoom Failed!"));
    return false;
  }
  // The old connection has to be closed before a new one is made. If closing fails, no connection
  // is tried.
  if (!media().serverClose()) {
    logError(prefix + QStringLiteral("disConnect Failed!"));
    return false;
  }
  const bool connected =
      media().serverConnect(user.userId, settings().getAVSrvIP().toLatin1(), settings().getAVSrvPort());
  // The flag is set on failure as well, so the room does not go on believing in the connection
  // that was just closed.
  room().setConnectFlag(connected);
  if (!connected) {
    logDebug(prefix + QStringLiteral("connect Failed!"));
    return false;
  }
  logDebug(prefix + QStringLiteral("connect Successful!"));
  // The answer makes a fresh microphone agent, which enters the room and makes the players.
  room().askMicState(user.userId, channel);
  logDebug(
      QStringLiteral("AudienceMicImpl::ReOpenPlayerMedia()麦状态请求信号已发。%1，%2").arg(user.userId).arg(channel));
  // True means the state request was sent, not that anything is playing yet.
  return true;
}

void AudienceMicImpl::mediaNetbroken() {
  // False covers an empty queue as well as a failed leave, disconnect or connect, and all of them
  // end in the same failed view.
  if (!ReOpenPlayerMedia()) status().setUIChangePlayStack(PlayStackMediaFailed, false);
}

void AudienceMicImpl::manualReOpenMedia() {
  // The user's own retry makes the players again over the present connection. It neither leaves
  // the room nor reconnects, as the rebuild after a break does.
  if (makePlayers() != 0) status().setUIChangePlayStack(PlayStackMediaFailed, false);
}

bool AudienceMicImpl::closeMedia(quint64 channelId) {
  status().setUIShowLinderWnd(false);
  players().destroyAllPlayers();
  // A failed leave does not stop the closing: its result is not looked at, and the group chat is
  // left in either case. The value returned is that of setGroupAction alone.
  media().leaveRoom(channelId);
  players().groupChatLeaveRoom();
  return players().setGroupAction(3, 0);
}

void AudienceMicImpl::closeRoomCloseMedia(quint64 channelId) {
  // The flag is set before the teardown, so whatever runs during it already sees that he is
  // closing.
  closing_ = true;
  closeMedia(channelId);
}

void AudienceMicImpl::logoutCloseMedia(quint64 channelId) {
  closing_ = true;
  closeMedia(channelId);
}

// --- One user's audio or video ---------------------------------------------------------------

// The media state gains or loses its audio (1 and 3, 0 and 2); the entry shows it: the first
// microphone's 2 (8 while linked) or 0 (9 while linked), the partner's 8, or 9 or 0.
int AudienceMicImpl::micAudio(bool open, bool first, quint64 userId) {
  // The engine goes first: if it refuses, the state and the queue entry stay as they were and
  // still match what is playing.
  if (!(open ? players().startPlayerAudio(userId) : players().stopPlayerAudio(userId))) return 1;
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  // This refers into the local copy, so the change counts only once the copy is stored below.
  int& media = first ? state.firstIdMediaState : state.linkIdMediaState;
  // Opening turns 0 into 2 and 1 into 3, and closing turns 3 back into 1 and 2 into 0. The tests
  // make a repeated notice harmless: a 3 opened again stays 3.
  if (open && (media == 0 || media == 1)) media += 2;
  if (!open && (media == 2 || media == 3)) media -= 2;
  store.setMicStateInfo(state);
  const bool linked = state.currentLinkMicMode;
  const int icon = open ? (first && !linked ? 2 : 8) : (linked ? 9 : 0);
  // The entry is looked up by the id held in the state, chosen by first, and not by userId.
  setMicUserIcon(first ? state.currentFirstUpMicId : state.currentLinkMicId, icon);
  return 0;
}

int AudienceMicImpl::startPlayerVedio(bool first, quint64 userId) {
  MicModelStatus& store = status();
  if (first) store.setUIChangePlayStack(PlayStackVideoStarting, false);
  void* window = first ? getHostWnd() : getLinkerWnd();
  const QByteArray speaker = freshSpeaker();
  MediaPlayerManager& p = players();
  if (!p.createPlayer(userId, window, speaker)) {
    logError(QStringLiteral("AudienceMicImpl::startPlayerVedio()-->createPlayer [%1] Failed").arg(userId));
    return 1;
  }
  if (!p.startPlayer(userId)) {
    logError(QStringLiteral("AudienceMicImpl::startPlayerVedio()-->[%1] playerStart Failed").arg(userId));
    return 1;
  }
  if (!p.startPlayerVideo(userId)) {
    logError(QStringLiteral("AudienceMicImpl::startvedio()-->Open %1 [%2] Vedio Failed.")
                 .arg(first ? QStringLiteral("FirstMic") : QStringLiteral("LinkMic"))
                 .arg(userId));
    return 1;
  }
  // The state is read and changed only after the video has started, so each failure above leaves
  // it as it was.
  MicStateInfo state = store.getMicStateInfo();
  int& media = first ? state.firstIdMediaState : state.linkIdMediaState;
  // Audio alone, 2, becomes 3, and a state of 0 becomes 1.
  media = media == 2 ? 3 : 1;
  store.setMicStateInfo(state);
  if (first) {
    store.setUIChangePlayStack(PlayStackVideo, false);
    logDebug(QStringLiteral("AudienceMicImpl::notifyOpenVedio():Open FirstMic [%1] Vedio Succeed.").arg(userId));
    return 0;
  }
  store.setUIShowLinderWnd(true);
  setMicUserIcon(state.currentLinkMicId, 9);
  logDebug(QStringLiteral("AudienceMicImpl::notifyOpenVedio():Open LinkMic[%1] Vedio Succeed.").arg(userId));
  return 0;
}

int AudienceMicImpl::closeMicVedio(bool first, quint64 userId) {
  MediaPlayerManager& p = players();
  if (!p.stopPlayerVideo(userId)) return 1;
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  if (first) {
    store.setUIPlayerTools(AudienceRole, false);
    // Only the video part goes: 3 becomes 2 and 1 becomes 0.
    if (state.firstIdMediaState == 3) {
      state.firstIdMediaState = 2;
      store.setUIChangePlayStack(PlayStackAudioOnly, false);
    } else if (state.firstIdMediaState == 1) {
      state.firstIdMediaState = 0;
      store.setUIChangePlayStack(PlayStackNoMedia, false);
    }
    store.setMicStateInfo(state);
    store.setUIShowLinderWnd(false);
    store.setUIChangePlayStack(PlayStackNoMedia, false);
    return 0;
  }
  // A partner's link does not outlive his video, so closing it ends the link as a whole instead of
  // adjusting his media state here.
  endLink(userId);
  return 0;
}

// --- Volumes, recording and reports ----------------------------------------------------------

void AudienceMicImpl::setVolume(int volume) { players().setAllVolume(volume); }
// The microphone's volume goes to the device settings, while setVolume above acts on the players.
void AudienceMicImpl::setMicVolume(int volume) { settings().setMicVolume(volume); }

void AudienceMicImpl::recordMP4(bool start, const QString& filePath) {
  if (start) {
    // The recording mark follows the manager's result, not the request: a start that fails leaves
    // it off, and a stop that fails leaves it on.
    if (players().startAllMp4(filePath)) status().setUIRecord(true);
  } else if (players().stopAllMp4()) {
    status().setUIRecord(false);
  }
}

void AudienceMicImpl::showReportWidget() {
  // The report window opens only if the players could be reported.
  if (players().reportAllPlayers()) status().setUIShowReport();
}

void AudienceMicImpl::reportHost(quint64 userId, const QString& filePath, int type, int flag) {
  mic_report::send(room(), userId, filePath, type, flag, kWho);
}
