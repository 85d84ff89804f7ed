// A listener's players and media: making them, rebuilding after a break, closing, one user's
// audio or video, volume, recording and reports.
#include "listener_mic_impl.h"

#include "gearbin/logger.h"
#include "media_device_setting.h"
#include "media_manager.h"
#include "media_player_manager.h"
#include "mic_model_status.h"
#include "mic_report.h"
#include "mic_room_port.h"

namespace {

void logError(const QString& text) { Logger::instance()->LogError(text); }
void logDebug(const QString& text) { Logger::instance()->LogDebug(text); }

}  // namespace

ListenerMicImpl::ListenerMicImpl(UserRole kind, const QString& name, const MicRoleParts& parts)
    : IMicModeAgentImpl(parts), kind_(kind), name_(name) {}

// Builds the start of a log line, for example "AudienceMicImpl::openAudio():". The text is read as
// UTF-8 because some callers pass Chinese literals.
QString ListenerMicImpl::prefix(const char* operation) const {
  return name_ + QStringLiteral("::") + QString::fromUtf8(operation);
}

// The list is scanned again for each player, so a device change since the last one is noticed.
QByteArray ListenerMicImpl::freshSpeaker() {
  refreshSpeakerNames(speakerNames_);
  return firstOf(speakerNames_);
}

// --- Making the players ----------------------------------------------------------------------

void ListenerMicImpl::createPlayerMedia() { makePlayers(); }

// A player whose audio would not start keeps its video: the player stays.
int ListenerMicImpl::makePlayers() {
  // Works from one snapshot of the microphone state, in which a media state of 1 means video, 2
  // voice and 3 both. The first microphone's player is made before the partner's, and a failure
  // that returns 1 ends the whole run.
  MicModelStatus& store = status();
  MediaPlayerManager& p = players();
  const QString where = prefix("createPlayerMedia()-->");
  // Removes the half-made player of that user only, so a partner's failure leaves the first
  // microphone playing even though the result is 1.
  const auto failed = [&](quint64 user, const char* what) {
    p.destroyPlayer(user);
    logError(where + QLatin1String(what));
    return 1;
  };
  // Hidden at the start so that every early return leaves no empty linker window; it is shown
  // again only once the partner's video runs.
  store.setUIShowLinderWnd(false);
  void* hostWindow = getHostWnd();
  void* linkerWindow = getLinkerWnd();
  const QByteArray speaker = freshSpeaker();
  const MicStateInfo state = store.getMicStateInfo();
  const quint64 first = state.currentFirstUpMicId;
  if (!p.createPlayer(first, hostWindow, speaker)) return failed(first, "createPlayer Failed!");
  if (!p.startPlayer(first)) return failed(first, "playerStart Failed!");
  const int media = state.firstIdMediaState;
  // State 3 passes both this test and the video one below, and the video's play stack then
  // replaces the audio one. State 0 passes neither, which leaves a started player without sound or
  // picture.
  if (media == 2 || media == 3) {
    if (p.startPlayerAudio(first)) {
      store.setUIChangePlayStack(PlayStackAudioOnly, false);
      p.restoreVolume();
    } else {
      logError(where + QStringLiteral("playerStartAudio Failed!"));
    }
  }
  if (media == 1 || media == 3) {
    // Unlike the failures above, this one keeps the player, so a voice already started goes on;
    // the partner's player is not attempted.
    if (!p.startPlayerVideo(first)) {
      logError(where + QStringLiteral("playerStartVedio Failed!"));
      return 1;
    }
    store.setUIChangePlayStack(PlayStackVideo, false);
  }
  const quint64 link = state.currentLinkMicId;
  const bool linkVideo = state.linkIdMediaState == 1 || state.linkIdMediaState == 3;
  // A partner needs link mode, a nonzero id, a place in the queue and a video. One with voice only
  // (state 2) gets no player here.
  if (state.currentLinkMicMode && link != 0 && store.isUserInMicList(link) && linkVideo) {
    if (!p.createPlayer(link, linkerWindow, speaker)) return failed(link, "createLinkPlayer Failed!");
    if (!p.startPlayer(link)) return failed(link, "LinkplayerStart Failed!");
    // The partner's sound is asked whatever his state says; without it his video still plays.
    if (p.startPlayerAudio(link))
      p.restoreVolume();
    else
      logError(where + QStringLiteral("LinkplayerStartAudio Failed!"));
    if (!p.startPlayerVideo(link)) return failed(link, "LinkplayerStartVedio Failed!");
    store.setUIShowLinderWnd(true);
    store.setUIChangePlayStack(PlayStackVideo, false);
  }
  if (!state.currentLinkMicMode) store.setUIShowLinderWnd(false);
  return 0;
}

// --- Rebuilding and closing ------------------------------------------------------------------

bool ListenerMicImpl::ReOpenPlayerMedia() {
  logDebug(prefix("ReOpenPlayerMedia() Start."));
  MicUserList queue;
  status().getMicUserList(queue);
  // With nobody in the queue there is nothing to rebuild, so this returns before any player or
  // connection is touched.
  if (queue.users.isEmpty()) return false;
  const SHOW_USER_INFO user = room().currentUser();
  const quint64 channel = room().currentChannel().channelId;
  const QString where = prefix("ReOpenPlayerMedia()-->");
  players().destroyAllPlayers();
  // The result is kept rather than tested at once, so the group chat is left even when leaving the
  // media room failed.
  const bool left = media().leaveRoom(channel);
  players().groupChatLeaveRoom();
  if (!left) {
    logError(where + QStringLiteral("leaveRoom Failed!"));
    return false;
  }
  if (!media().serverClose()) {
    logError(where + QStringLiteral("disConnect Failed!"));
    return false;
  }
  const bool connected =
      media().serverConnect(user.userId, settings().getAVSrvIP().toLatin1(), settings().getAVSrvPort());
  // Stored for both outcomes, so a failed reconnect also clears the flag.
  room().setConnectFlag(connected);
  if (!connected) {
    logDebug(where + QStringLiteral("connect Failed!"));
    return false;
  }
  logDebug(where + QStringLiteral("connect Successful!"));
  // The answer makes a fresh microphone agent, which enters the room and makes the players.
  room().askMicState(user.userId, channel);
  logDebug(prefix("ReOpenPlayerMedia()麦状态请求信号已发。%1，%2").arg(user.userId).arg(channel));
  // True means only that the state was asked for; the players do not exist yet.
  return true;
}

void ListenerMicImpl::mediaNetbroken() {
  if (!ReOpenPlayerMedia()) status().setUIChangePlayStack(PlayStackMediaFailed, false);
}

void ListenerMicImpl::manualReOpenMedia() {
  // Makes the players again on the present connection, without the leaving and reconnecting that
  // mediaNetbroken() goes through.
  if (makePlayers() != 0) status().setUIChangePlayStack(PlayStackMediaFailed, false);
}

void ListenerMicImpl::closeRoomCloseMedia(quint64 channelId) {
  // Set before the teardown, because the stream callbacks below test it and must not make a player
  // for a room that is closing.
  closing_ = true;
  closeMedia(channelId);
}

void ListenerMicImpl::logoutCloseMedia(quint64 channelId) {
  closing_ = true;
  closeMedia(channelId);
}

// --- One user's audio or video ---------------------------------------------------------------

void ListenerMicImpl::startPlayerVedio(bool first, quint64 userId) {
  if (first) status().setUIChangePlayStack(PlayStackVideoStarting, false);
  // The callback may run much later, so it captures its values by copy and checks the roles again:
  // if the microphone or the link has passed to someone else meanwhile, nothing is played. The
  // voice follows the video, since playVideo() makes the player it needs.
  awaitStream(userId, [this, first, userId] {
    const MicStateInfo state = status().getMicStateInfo();
    if (closing_ || userId != (first ? state.currentFirstUpMicId : state.currentLinkMicId)) return;
    if (playVideo(first, userId) == 0 && audioAfterStream(userId)) openMicAudio(first, userId);
  });
}

int ListenerMicImpl::openMicAudio(bool first, quint64 userId) {
  // A player of his own is needed only when none exists and no stream is awaited; an awaited
  // stream brings the voice along. The 0 returned here means the wait has begun, and a later
  // failure is only logged.
  if (first && !awaitingStream(userId) && players().getPlayer(userId) == nullptr) {
    playVoiceAlone(userId);
    return 0;
  }
  return playerAudio(true, first, userId);
}

int ListenerMicImpl::closeMicAudio(bool first, quint64 userId) {
  if (playerAudio(false, first, userId) != 0) return 1;
  // The state is read after the voice was stopped. If it is still 1, his video plays and the
  // player must stay; a pending stream also forbids removing it. The partner's player is never
  // removed here.
  if (!first || awaitingStream(userId) || status().getMicStateInfo().firstIdMediaState != 0) return 0;
  // Neither voice nor video of his is left to play.
  players().destroyPlayer(userId);
  status().setUIChangePlayStack(PlayStackNoMedia, false);
  return 0;
}

// His host announces his voice to the media server as the room tells of it, as it does his
// video: the player is made once his stream is there, and plays his voice unless it stopped
// meanwhile (a video told meanwhile takes the wait over, and the voice starts with it).
void ListenerMicImpl::playVoiceAlone(quint64 userId) {
  awaitStream(userId, [this, userId] {
    // The wait may outlast his turn or his voice, so both are checked again before a player is
    // made.
    if (closing_ || userId != status().getMicStateInfo().currentFirstUpMicId || !audioAfterStream(userId)) return;
    MediaPlayerManager& p = players();
    const QString where = prefix("openMicAudio()-->");
    if (!p.createPlayer(userId, getHostWnd(), freshSpeaker()) || !p.startPlayer(userId)) {
      // A leftover player would make openMicAudio() take the ordinary path next time instead of
      // starting this one again, so each failed step removes it.
      p.destroyPlayer(userId);
      logError(where + QStringLiteral("[%1] playerStart Failed").arg(userId));
      return;
    }
    if (playerAudio(true, true, userId) != 0) {
      p.destroyPlayer(userId);
      logError(where + QStringLiteral("[%1] playerStartAudio Failed").arg(userId));
      return;
    }
    status().setUIChangePlayStack(PlayStackAudioOnly, false);
    p.restoreVolume();
  });
  playerAudio(true, true, userId);  // kept for when he is played
}

// Each failing step returns 1 before the stored state changes, and startPlayerVedio() then does
// not open the voice.
int ListenerMicImpl::playVideo(bool first, quint64 userId) {
  MicModelStatus& store = status();
  void* window = first ? getHostWnd() : getLinkerWnd();
  const QByteArray speaker = freshSpeaker();
  MediaPlayerManager& p = players();
  if (!p.createPlayer(userId, window, speaker)) {
    logError(prefix("startPlayerVedio()-->createPlayer [%1] Failed").arg(userId));
    return 1;
  }
  if (!p.startPlayer(userId)) {
    logError(prefix("startPlayerVedio()-->[%1] playerStart Failed").arg(userId));
    return 1;
  }
  if (!p.startPlayerVideo(userId)) {
    logError(prefix("startvedio()-->Open %1 [%2] Vedio Failed.")
                 .arg(first ? QStringLiteral("FirstMic") : QStringLiteral("LinkMic"))
                 .arg(userId));
    return 1;
  }
  MicStateInfo state = store.getMicStateInfo();
  // A reference into the local copy, so one line serves both roles; setMicStateInfo() must follow
  // for the change to count. Voice alone (2) becomes 3, and nothing (0) becomes 1.
  int& media = first ? state.firstIdMediaState : state.linkIdMediaState;
  media = media == 2 ? 3 : 1;
  store.setMicStateInfo(state);
  if (first) {
    store.setUIChangePlayStack(PlayStackVideo, false);
    store.setUIPlayerTools(kind_, true);
    logDebug(prefix("notifyOpenVedio():Open FirstMic [%1] Vedio Succeed.").arg(userId));
    return 0;
  }
  store.setUIShowLinderWnd(true);
  setMicUserIcon(state.currentLinkMicId, 9);
  logDebug(prefix("notifyOpenVedio():Open LinkMic[%1] Vedio Succeed.").arg(userId));
  return 0;
}

int ListenerMicImpl::closeMicVedio(bool first, quint64 userId) {
  // Comes first so that a video still waiting for its stream cannot start after it was closed,
  // even when there is no running video to stop.
  forgetStream(userId);
  MediaPlayerManager& p = players();
  if (!p.stopPlayerVideo(userId)) return 1;
  MicModelStatus& store = status();
  MicStateInfo state = store.getMicStateInfo();
  if (first) {
    store.setUIPlayerTools(kind_, false);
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
  // The partner's link rests on his video, so closing it ends the link as a whole.
  endLink(userId);
  return 0;
}

// --- Volumes, recording and reports ----------------------------------------------------------

void ListenerMicImpl::setVolume(int volume) { players().setAllVolume(volume); }
// Goes to the device settings, whereas setVolume() acts on the players.
void ListenerMicImpl::setMicVolume(int volume) { settings().setMicVolume(volume); }

// The recording display follows the players' result: a start or stop that fails leaves it as it
// was. The path matters only when starting.
void ListenerMicImpl::recordMP4(bool start, const QString& filePath) {
  if (start) {
    if (players().startAllMp4(filePath)) status().setUIRecord(true);
  } else if (players().stopAllMp4()) {
    status().setUIRecord(false);
  }
}

void ListenerMicImpl::showReportWidget() {
  if (players().reportAllPlayers()) status().setUIShowReport();
}

void ListenerMicImpl::reportHost(quint64 userId, const QString& filePath, int type, int flag) {
  mic_report::send(room(), userId, filePath, type, flag, name_);
}
