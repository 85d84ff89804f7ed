// One client of the media control's two-client tests, in a process of its own: the media
// wrappers over the engine with virtual devices, its settings and data in its own home.
//
//   dorvant_media_peer --port P --uid U --room R --home DIR [--cameras NAME,...] [--mics NAME,...]
//
// Commands on standard input, one a line; each answers one line that starts with its name:
//   connect | enter | host | linkmic N | play UID | stamps | volume PERCENT | group | speak
//   | action ACTION USER | report | mp4 PATH | mp4stop | mark SINK | tone SINK RATE CHANNELS | quit
// "host" publishes the camera and microphone its settings file names; "play" draws the user's
// stream into a target that reads each picture's stamp and plays it on the first speaker;
// "stamps" answers "stamps COUNT SENDER RISING"; "tone" answers "tone HZ AUDIBLE" for what the
// sink played since its mark ("-" is the default sink, the group chat's). A lost media connection
// prints "broken 0" (or 1) as the views are told.
#include "avgate/capture/camera.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/tone_meter.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/render/stamp_target.h"
#include "device_names.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "gearbin/file_path_mgr.h"
#include "media_device_setting.h"
#include "media_group.h"
#include "media_manager.h"
#include "media_player_manager.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1)
    parts.push_back(text.substr(from, at - from));
  parts.push_back(text.substr(from));
  return parts;
}

// "-" names the default sink, the group chat's.
std::string sinkOf(const std::string& word) { return word == "-" ? std::string() : word; }

struct Options {
  int port = 0;
  quint64 uid = 0;
  quint64 room = 0;
  std::string home;
  std::vector<std::string> cameras;
  std::vector<std::string> mics;
};

class Peer {
 public:
  explicit Peer(const Options& options) : options_(options) {}

  void run(const std::string& line) {
    const std::vector<std::string> words = split(line, ' ');
    const std::string& command = words[0];
    MediaPlayerManager& players = *MediaManager::instance()->playerManager();
    const auto result = [&](bool ok) { say(command + " " + (ok ? "1" : "0")); };
    if (command == "connect") {
      result(MediaManager::instance()->serverConnect(options_.uid, "127.0.0.1", options_.port));
    } else if (command == "enter") {
      result(MediaManager::instance()->enterRoom(options_.room));
    } else if (command == "host") {
      MEDIA_INFO media;
      AUDIO_INFO audio;
      MediaDeviceSetting::instance()->readMediaInfo(media);
      MediaDeviceSetting::instance()->readAudioInfo(audio);
      result(players.createHost(options_.uid, preview_.target(), media.sMediaName.toUtf8(), audio.sMicType.toUtf8()) &&
             players.startHostAudio() && players.startHostVideo());
    } else if (command == "linkmic") {
      result(players.setHostConnectMic(std::atoi(words.at(1).c_str())));
    } else if (command == "play") {
      const quint64 user = std::strtoull(words.at(1).c_str(), nullptr, 10);
      const QStringList speakers = deviceNames(engineCalls().devices.playback);
      const QByteArray speaker = speakers.isEmpty() ? QByteArray() : speakers.first().toUtf8();
      players.createPlayer(user, player_.target(), speaker);
      say("play " + std::string(players.startPlayerAll(user) ? "1 " : "0 ") + speaker.toStdString());
    } else if (command == "stamps") {
      say("stamps " + player_.Summary());
    } else if (command == "volume") {
      result(players.setAllVolume(std::atoi(words.at(1).c_str())));
    } else if (command == "group") {
      result(players.createGroupChat(&groupWindow_) && players.groupChatEnterRoom());
    } else if (command == "speak") {
      MediaGroupSpeaker::instance()->setMicName(firstDeviceName(engineCalls().devices.capture));
      result(players.createGroupSpeaker() && players.startGroupSpeaker());
    } else if (command == "action") {
      result(players.setGroupAction(std::atoi(words.at(1).c_str()), std::strtoull(words.at(2).c_str(), nullptr, 10)));
    } else if (command == "report") {
      result(players.reportAllPlayers());
    } else if (command == "mp4") {
      result(players.startAllMp4(QString::fromStdString(words.at(1))));
    } else if (command == "mp4stop") {
      result(players.stopAllMp4());
    } else if (command == "mark") {
      sinks_.Mark(sinkOf(words.at(1)));
      say("mark");
    } else if (command == "tone") {
      const avgate::SinkMeter::Heard heard =
          sinks_.Since(sinkOf(words.at(1)), std::atoi(words.at(2).c_str()), std::atoi(words.at(3).c_str()));
      say("tone " + std::to_string(heard.hz) + " " + std::to_string(heard.audible));
    } else {
      say(command + " unknown");
    }
  }

 private:
  const Options options_;
  avgate::StampTarget preview_;
  avgate::StampTarget player_;
  int groupWindow_ = 0;
  avgate::SinkMeter sinks_;
};

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const std::string value = argv[i + 1];
    if (flag == "--port") options.port = std::atoi(value.c_str());
    if (flag == "--uid") options.uid = std::strtoull(value.c_str(), nullptr, 10);
    if (flag == "--room") options.room = std::strtoull(value.c_str(), nullptr, 10);
    if (flag == "--home") options.home = value;
    if (flag == "--cameras") options.cameras = split(value, ',');
    if (flag == "--mics") options.mics = split(value, ',');
  }
  // Everything of this client lives in its home: settings, data (reports) and logs.
  ::setenv("XDG_CONFIG_HOME", (options.home + "/config").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (options.home + "/data").c_str(), 1);
  ::setenv("VY_LOG_DIR", (options.home + "/log").c_str(), 1);
  ::setenv("VY_MEDIA_DEVICES", "virtual", 1);
  QCoreApplication app(argc, argv);
  avgate::SetDeviceScanPause(std::chrono::milliseconds(0));
  if (!options.cameras.empty()) avgate::SetSyntheticCameras(options.cameras);
  if (!options.mics.empty()) avgate::VirtualAudio::Instance().SetCaptureNames(options.mics);
  FilePathMgr::instance()->initFileSys(options.uid, QString());

  QObject::connect(RoomMicModeSigSender::instance(), &RoomMicModeSigSender::sig_MediaNetBroken, &app,
                   [](bool broken) { say(std::string("broken ") + (broken ? "1" : "0")); });
  MediaManager::instance();  // starts the engine
  Peer peer(options);
  std::string pending;
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
    char buffer[512];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got <= 0) {
      app.quit();
      return;
    }
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (line == "quit") {
        app.quit();
        return;
      }
      if (!line.empty()) peer.run(line);
    }
  });
  say("ready");
  app.exec();
  MediaPlayerManager* players = MediaManager::instance()->playerManager();
  players->destroyAllPlayers();
  players->destroyHost();
  players->stopGroupSpeaker();
  players->groupChatLeaveRoom();
  players->destroyGroupSpeaker();
  players->destroyGroupChat();
  MediaManager::instance()->leaveRoom(options.room);
  MediaManager::instance()->serverClose();
  return 0;
}
