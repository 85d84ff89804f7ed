// The room's media objects in one place: one player per remote user (by user id), the user's
// own host, and the voice group chat. The microphone roles drive every stream through it.
//
// createPlayer replaces a player the user has. The All* operations walk the players in user-id
// order and stop at the first failure, leaving the players after it untouched. The report
// snapshots go to the user's report folder, which is emptied of earlier snapshots first.
//
// Threads: the thread of the microphone agents (the media thread) only; the stream asks on their
// own.
#pragma once

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class MediaGroupListener;
class MediaGroupSpeaker;
class MediaHost;
class MediaPlayer;
class StreamAsks;

// Where the manager finds its collaborators; null ones are the process's.
struct MediaPlayerManagerParts {
  MediaGroupSpeaker* speaker = nullptr;
  MediaGroupListener* listener = nullptr;
  std::function<QString()> reportFolder;  // the path service's report folder
  std::function<QString()> dataRoot;      // the path service's private root
  // How long a player's speaker has, from its sound's start, to play before the user is told.
  int soundStartMs = 5000;
};

class MediaPlayerManager : public QObject {
  Q_OBJECT
 public:
  static MediaPlayerManager* instance();
  explicit MediaPlayerManager(MediaPlayerManagerParts parts = MediaPlayerManagerParts());
  // Tears down the players and the host.
  ~MediaPlayerManager() override;

  // Players. window: where the video is drawn; speakerName: the playback device (UTF-8), empty
  // for the default one. createPlayer keeps the player even when the engine refused it, so
  // that destroyPlayer removes it cleanly; it returns true.
  bool createPlayer(quint64 userId, void* window, const QByteArray& speakerName);
  bool destroyPlayer(quint64 userId);
  bool destroyAllPlayers();
  bool stopAllPlayers();
  MediaPlayer* getPlayer(quint64 userId) const;
  // Whether the media server holds the user's stream, so that a player made now starts at once
  // (the engine's player otherwise waits seconds for it on the calling thread): one request,
  // asked on a thread of its own (stream_asks.h); cancelling the future withdraws it. False at
  // once for an id the engine cannot take.
  QFuture<bool> askStream(quint64 userId);
  bool startPlayer(quint64 userId);
  // A sound whose speaker does not play within the parts' soundStartMs (it could not be opened,
  // or still opens) is told with sig_soundCannotStart, unless the sound was stopped or the
  // player went meanwhile.
  bool startPlayerAudio(quint64 userId);
  bool startPlayerVideo(quint64 userId);
  bool stopPlayer(quint64 userId);
  bool stopPlayerAudio(quint64 userId);
  bool stopPlayerVideo(quint64 userId);
  // Start (or stop) playback, audio and video whatever each gives; false only without a player.
  bool startPlayerAll(quint64 userId);
  bool stopPlayerAll(quint64 userId);
  bool startAllMp4(const QString& filePath);
  bool stopAllMp4();
  // The volume is the user's: kept for the players made later, which get it back with
  // restoreVolume once their sound starts.
  static constexpr int kStartVolume = 30;
  bool setAllVolume(int percent);
  bool restoreVolume();
  // Empties the report folder of earlier snapshots and has every player save new ones, named
  // "Report_<user id>_" + two digits + ".jpg". False, with nothing deleted, when the folder is
  // empty or outside the user's private root.
  bool reportAllPlayers();

  // The host. createHost makes it when there is none, then creates and starts it; when either
  // fails the host is stopped, destroyed and deleted. The user id is not used. createVoiceHost
  // does the same with a host of the microphone alone (neither camera nor preview), for a voice
  // before any show or preview; createHost replaces such a host, which can show no camera, and
  // the voice it carried goes on in the new one. destroyHost stops what runs, destroys the
  // engine's host if it still has one and forgets it. The stops and destroyHostHandle succeed
  // without a host (or without its engine handle), the starts fail.
  bool createHost(quint64 userId, void* previewWindow, const QByteArray& cameraName, const QByteArray& micName);
  bool createVoiceHost(quint64 userId, const QByteArray& micName);
  bool destroyHost();
  bool destroyHostHandle();
  bool startHost();
  bool startHostAudio();
  bool startHostPreview();
  bool startHostVideo();
  bool stopHost();
  bool stopHostAudio();
  bool stopHostPreview();
  bool stopHostVideo();
  // True without a host.
  bool setHostConnectMic(int type);
  bool hasHost() const { return host_ != nullptr; }
  bool hostCarriesVoiceAlone() const;
  bool hostAudioOn() const;

  // The voice group chat. setGroupMicName: the speaker's capture device (UTF-8), before it is
  // made.
  bool createGroupChat(void* context);
  void setGroupMicName(const QByteArray& name);
  bool createGroupSpeaker();
  bool startGroupSpeaker();
  bool stopGroupSpeaker();
  bool destroyGroupChat();
  bool destroyGroupSpeaker();
  bool groupChatEnterRoom();
  bool groupChatLeaveRoom();
  bool setGroupAction(int action, quint64 userId);

  // Every player and the host torn down, the group chat's speaker stopped and destroyed, its
  // room left and the chat destroyed: no stream of the engine runs any more.
  void closeAll();

 signals:
  void sig_soundCannotStart(quint64 userId);

 private:
  bool startSound(MediaPlayer& player);
  // The player's operation, or false without a player.
  bool withPlayer(quint64 userId, bool (MediaPlayer::*operation)());
  bool withHost(bool (MediaHost::*operation)());
  // Creates and starts the host made; one that fails either is stopped, destroyed and forgotten.
  bool openHost();
  // Each player's operation in turn; false at the first failure.
  bool everyPlayer(const std::function<bool(MediaPlayer&)>& operation);
  void tearDown(MediaPlayer& player);

  MediaGroupSpeaker* const speaker_;
  MediaGroupListener* const listener_;
  const std::function<QString()> reportFolder_;
  const std::function<QString()> dataRoot_;
  const int soundStartMs_;
  std::map<quint64, std::unique_ptr<MediaPlayer>> players_;
  std::unique_ptr<MediaHost> host_;
  int volume_ = kStartVolume;
  std::unique_ptr<StreamAsks> streamAsks_;
};
