// Two switches of the microphone queue against the engine alone, in alternating rounds with the
// device-scan pause at 0:
// - the link: Bob (an agent driver, a star anchor) accepts a link and opens his video and audio,
//   to Carol's first picture of him in her linker and her first sound of his 660 Hz tone; against
//   a bare host started by a raw client (avgate_e2e_peer) to a bare player of it in Carol's
//   process;
// - free voice: Dave (an agent driver, queued) asks to speak, to Carol's first sound of his
//   880 Hz tone; against a bare group-chat speaker started by a raw client, to its 1000 Hz tone.
// Carol is this process, signed in through the facade's agents, a manager of the room so that
// she links and unlinks Bob herself; Alice is a raw client hosting the first microphone. The
// stand-in service, its HTTP API and the media relay run in this process.
// The goal: each p50 and each p99 within 200 ms of the engine alone, over 20 rounds.
// Then Carol's waits for Bob's stream, as her log tells them (their length and asks): in the
// link rounds, where his host announces it within milliseconds of the room telling of his
// video, and in rounds where the relay hides it for 1.5 s and for 5 s (past the wait's 4 s
// deadline). The goal: at most 20 asks a second over a wait of those.
#include <QGuiApplication>
#include <QMetaObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api_at_stand_in.h"
#include "avgate/capture/device_lists.h"
#include "avgate/capture/tone_meter.h"
#include "avgate/capture/virtual_audio.h"
#include "avgate/engine/vy_engine.h"
#include "avgate/render/render_target.h"
#include "avgate/render/stamp_target.h"
#include "client_home.h"
#include "directory_profiles.h"
#include "dorvant/agents/login_agent.h"
#include "dorvant/agents/room_agent.h"
#include "dorvant/vy_client.h"
#include "event_loop_until.h"
#include "gearbin/logger.h"
#include "http_stand_in.h"
#include "interleaved.h"
#include "media/media_relay.h"
#include "peer_process.h"
#include "signalling/features/room_hall.h"
#include "signalling/signalling_stand_in.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr quint64 kCarol = 10003;
constexpr quint64 kDave = 10004;
constexpr int kRawHost = 10005;
constexpr int kRawTalker = 10006;
constexpr quint64 kStage = 80001;
constexpr int kRounds = 20;
constexpr double kGoalMs = 200;
const char* const kSpeaker = "vy:speaker:0";
const char* const kGroupSink = "";

using vybench::Until;
using vybench::WallMicros;

// When the sink first played the tone since begun (wall clock, microseconds); 0 while it has not.
int64_t FirstToneSince(const char* sink, int rate, int channels, int hz, int64_t begun) {
  for (const avgate::PlayedBuffer& buffer : avgate::VirtualAudio::Instance().Played(sink)) {
    if (buffer.wall_us < begun) continue;
    if (avgate::ToneShare({buffer}, rate, hz, channels) > 0.3) return buffer.wall_us;
  }
  return 0;
}

// vy-agent-driver signed in as account, in folders of its own under home.
class Driver {
 public:
  Driver(const QTemporaryDir& home, const QString& http, const QString& account, const QStringList& devices) {
    QProcessEnvironment environment = client_home::secondClientEnvironment(home, account + "-");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VY_MEDIA_DEVICES", "virtual");
    process_.setProcessEnvironment(environment);
    process_.start(VY_AGENT_DRIVER, QStringList{"--http", http, "--account", account, "--password", account + "123",
                                                "--scan-pause", "0"} +
                                        devices);
  }
  ~Driver() {
    process_.write("quit\n");
    process_.closeWriteChannel();
    if (!process_.waitForFinished(20000)) process_.kill();
    process_.waitForFinished();
  }
  void send(const QString& command) { process_.write((command + "\n").toUtf8()); }
  // Waits until a line after the ones read so far holds text.
  bool says(const QString& text, std::chrono::milliseconds limit = 30s) {
    return Until(
        [&] {
          said_ += QString::fromUtf8(process_.readAllStandardOutput());
          const int at = said_.indexOf(text, read_);
          if (at < 0) return false;
          read_ = at + text.size();
          return true;
        },
        limit);
  }

 private:
  QProcess process_;
  QString said_;
  int read_ = 0;

 public:
  QString unread() { return said_.mid(read_).right(3000); }
};

// Says which step of a round failed, with what the driver printed since.
bool Stage(const char* what, Driver& driver) {
  std::fprintf(stderr, "%s\n%s\n", what, driver.unread().toUtf8().constData());
  return false;
}

// A window that keeps when it was first shown a picture. The link-mic layout keeps the middle
// half of each picture, which cuts a synthetic camera's stamp off: any picture counts.
class FirstPicture {
 public:
  VyRenderTarget* target() { return &target_; }
  int64_t shownUs() const { return shown_us_.load(); }
  void Clear() { shown_us_ = 0; }

 private:
  static void Present(void* self, const uint8_t* const[3], const int[3], int, int, int64_t) {
    int64_t none = 0;
    static_cast<FirstPicture*>(self)->shown_us_.compare_exchange_strong(none, WallMicros());
  }
  std::atomic<int64_t> shown_us_{0};
  VyRenderTarget target_{Present, this, nullptr, nullptr};
};

struct Round {
  double picture_ms = 0;
  double sound_ms = 0;
};

void Report(const char* what, const std::vector<double>& ours, const std::vector<double>& raw) {
  const vybench::Percentiles a = vybench::Summarise(ours);
  const vybench::Percentiles b = vybench::Summarise(raw);
  const auto judged = [](double extra) { return extra <= kGoalMs ? "within 200 ms" : "MORE than 200 ms"; };
  std::printf(
      "%s: room p50 %.1f ms, p99 %.1f ms; engine alone p50 %.1f ms, p99 %.1f ms; p50 %+.1f ms (%s), p99 %+.1f ms "
      "(%s)\n",
      what, a.p50, a.p99, b.p50, b.p99, a.p50 - b.p50, judged(a.p50 - b.p50), a.p99 - b.p99, judged(a.p99 - b.p99));
}

// Carol's waits for a partner's stream, as her log tells their ends: how long each took and how
// many asks of the media server it made, kept under the phase of the rounds they belong to. Read
// on the client's threads.
class StreamWaits {
 public:
  void phase(const std::string& name) {
    std::lock_guard<std::mutex> hold(lock_);
    phase_ = name;
  }
  void read(const QString& line) {
    static const QRegularExpression end(
        QStringLiteral("The stream of \\d+ is (?:not )?on the media server after (\\d+) ms and (\\d+) asks"));
    const QRegularExpressionMatch found = end.match(line);
    if (!found.hasMatch()) return;
    std::lock_guard<std::mutex> hold(lock_);
    Waits& waits = phases_[phase_];
    waits.ms.push_back(found.captured(1).toDouble());
    waits.asks.push_back(found.captured(2).toDouble());
  }
  size_t count(const std::string& name) {
    std::lock_guard<std::mutex> hold(lock_);
    return phases_[name].ms.size();
  }
  // The waits of a phase, and the asks a second over a wait (all the asks over all the time
  // waited); judged against the goal of at most 20 when asked.
  void report(const std::string& name, const char* what, bool judged) {
    std::lock_guard<std::mutex> hold(lock_);
    const Waits& waits = phases_[name];
    double ms = 0, asks = 0;
    for (size_t i = 0; i < waits.ms.size(); ++i) {
      ms += waits.ms[i];
      asks += waits.asks[i];
    }
    const double perSecond = ms > 0 ? asks * 1000 / ms : 0;
    const vybench::Percentiles length = vybench::Summarise(waits.ms.empty() ? std::vector<double>{0} : waits.ms);
    std::printf("%s: %zu waits, p50 %.1f ms, p99 %.1f ms, %.1f asks each, %.1f asks a second over a wait%s\n", what,
                waits.ms.size(), length.p50, length.p99, waits.ms.empty() ? 0.0 : asks / double(waits.ms.size()),
                perSecond,
                !judged           ? ""
                : perSecond <= 20 ? " (at most 20)"
                                  : " (MORE than 20)");
  }

 private:
  struct Waits {
    std::vector<double> ms, asks;
  };
  std::mutex lock_;
  std::string phase_;
  std::map<std::string, Waits> phases_;
};

int Fail(const char* why) {
  std::fprintf(stderr, "%s\n", why);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QTemporaryDir home;
  client_home::liveIn(home, QStringLiteral("/nonexistent/hall"));
  qputenv("VY_MEDIA_DEVICES", "virtual");
  qputenv("VY_LOG_DIR", QDir(home.path()).filePath("log").toUtf8());
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Lines are made, not written; those that end Carol's waits for a stream are counted.
  StreamWaits waits;
  Logger::instance()->setSink([&waits](Logger::Level, const QString& line) { waits.read(line); });
  avgate::SetDeviceScanPause(0ms);

  // The service: Alice on the first microphone of her room, Bob a star anchor, Carol a manager.
  devserver::SignallingStandIn service;
  client_home::addUser(service.directory(), kAlice, 880001, "alice", "alice123", "Alice");
  client_home::addUser(service.directory(), kBob, 880002, "bob", "bob123", "Bob");
  client_home::addUser(service.directory(), kCarol, 880003, "carol", "carol123", "Carol");
  client_home::addUser(service.directory(), kDave, 880004, "dave", "dave123", "Dave");
  devserver::AddRoom(service.directory(), {kStage, kAlice, "Alice's stage", 801});
  devserver::SetMicState(service.directory(), kStage, 2, kAlice);
  devserver::SetGrabPower(service.directory(), kStage, 1);
  devserver::SetManageLevel(service.directory(), kStage, kCarol, 4);
  devserver::SetAnchorType(service.directory(), kStage, kBob, 2);
  service.Start();
  devserver::HttpStandIn http;
  devserver::ServeDirectoryCards(http, service.directory());
  if (http.start() <= 0) return Fail("no HTTP stand-in");
  devserver::MediaRelay relay;
  const int port = relay.Start(0);
  http.setLoginAddress(devserver::SignallingServer::kHost, service.tas().port());
  http.setMediaAddress("127.0.0.1", port);
  serveApiFrom(http);
  const QString httpBase = QString::fromStdString(http.baseUrl());

  const auto raw = [&](int uid, std::vector<std::string> what) {
    std::vector<std::string> args{AVGATE_E2E_PEER,     "--port", std::to_string(port),  "--uid",
                                  std::to_string(uid), "--room", std::to_string(kStage)};
    args.insert(args.end(), what.begin(), what.end());
    return std::make_unique<avgate::PeerProcess>(args);
  };
  auto alice = raw(kAlice, {"--host", "vy:cam:yuy2:480x360@30:id=10001", "vy:mic:tone:440"});
  auto rawHost = raw(kRawHost, {"--host", "vy:cam:yuy2:480x360@30:id=10005", "vy:mic:tone:660"});
  auto rawTalker = raw(kRawTalker, {"--talk", "vy:mic:tone:1000"});
  for (avgate::PeerProcess* peer : {alice.get(), rawHost.get(), rawTalker.get()})
    if (peer->WaitLine("ready") != "ready") return Fail("a raw client cannot host or talk");
  rawHost->Send("host off");
  rawTalker->Send("talk off");

  // Carol signs in and enters; Bob and Dave enter, and Dave queues.
  VyClient::instance()->initConnect();
  RoomAgent* room = VyClient::instance()->getRoomAgent();
  LoginAgent* login = VyClient::instance()->getLoginAgent();
  bool signedIn = false;
  QObject::connect(login, &LoginAgent::sig_loginResponse, &app,
                   [&](const LoginResponseData& answer) { signedIn = answer.nResult == 0; });
  emit login->getLogIp("carol", "carol123", 0);
  if (!Until([&] { return signedIn; })) return Fail("Carol cannot sign in");
  avgate::StampTarget host;
  FirstPicture linker;
  int groupWindow = 0;
  emit room->saveHostWnd(host.target());
  emit room->saveLinkerWnd(linker.target());
  emit room->saveGroupChatWnd(&groupWindow);
  bool linkerShown = false;
  QObject::connect(room, &RoomAgent::sig_setUIShowLinderWnd, &app, [&](bool shown) { linkerShown = shown; });
  emit room->enterChannel(kStage);
  if (!Until([&] { return host.FirstShownUs() != 0; })) return Fail("Carol does not see Alice");

  Driver bob(home, httpBase, "bob", {"--cameras", "vy:cam:yuy2:480x360@30:id=10002", "--mics", "vy:mic:tone:660"});
  Driver dave(home, httpBase, "dave", {"--mics", "vy:mic:tone:880"});
  for (Driver* driver : {&bob, &dave}) {
    if (!driver->says("login 0 ")) return Fail("a driver cannot sign in");
    driver->send(QStringLiteral("r-enter %1").arg(kStage));
    // In the room once the room's queue came, after the media connection.
    if (!driver->says("mic role 2") || !driver->says(QStringLiteral("mic queue %1 ").arg(kStage)))
      return Fail("a driver cannot enter");
  }
  dave.send("r-mic 3 0");
  if (!dave.says(",10004:0")) return Fail("Dave cannot queue");

  // Carol links Bob, who accepts and opens his video and audio; she unlinks him again.
  const auto linkThroughTheRoom = [&](Round* out) {
    linker.Clear();
    emit room->sendControlMicMenuRequest(LinkWithFirstMic, kBob);
    if (!bob.says("mic ask-link")) return Stage("Bob is not asked", bob);
    const int64_t begun = WallMicros();
    bob.send("r-accept 1");
    bob.send("r-mic 0 0");
    bob.send("r-mic 1 0");
    int64_t sound = 0;
    if (!Until([&] { return linker.shownUs() != 0 && (sound = FirstToneSince(kSpeaker, 48000, 2, 660, begun)) != 0; }))
      return Stage(linker.shownUs() == 0 ? "Carol's linker shows nothing" : "Carol hears nothing of him", bob);
    out->picture_ms = double(linker.shownUs() - begun) / 1000;
    out->sound_ms = double(sound - begun) / 1000;
    emit room->sendControlMicMenuRequest(CancelLink, kBob);
    return bob.says("mic role 2") && Until([&] { return !linkerShown; });
  };
  // The same with Bob's stream hidden at the relay for `late`: Carol's wait for it ends when it
  // comes, or at its deadline.
  const auto linkAnnouncedLate = [&](std::chrono::milliseconds late) {
    const size_t waited = waits.count(late < 4000ms ? "late" : "unannounced");
    relay.HideConfig(kBob);
    linker.Clear();
    emit room->sendControlMicMenuRequest(LinkWithFirstMic, kBob);
    if (!bob.says("mic ask-link")) return Stage("Bob is not asked", bob);
    bob.send("r-accept 1");
    bob.send("r-mic 0 0");
    const auto announced = Clock::now() + late;
    Until([&] { return Clock::now() >= announced; }, late + 1s);
    relay.HideConfig(kBob, false);
    if (!Until([&] { return linker.shownUs() != 0 && waits.count(late < 4000ms ? "late" : "unannounced") > waited; }))
      return Stage("Carol's linker shows nothing", bob);
    emit room->sendControlMicMenuRequest(CancelLink, kBob);
    return bob.says("mic role 2") && Until([&] { return !linkerShown; });
  };
  // A bare host started, and a bare player of it in this process.
  const auto linkEngineAlone = [&](Round* out) {
    FirstPicture window;
    const int64_t begun = WallMicros();
    rawHost->Send("host on");
    if (rawHost->WaitLine("host ") != "host 1") return false;
    int flags = 3;
    Vy_Player* player = Vy_playerCreate(kRawHost, &flags, window.target(), window.target(), nullptr, kSpeaker);
    Vy_playerStart(player);
    Vy_playerStartAudio(player);
    Vy_playerStartVideo(player);
    int64_t sound = 0;
    const bool ok =
        Until([&] { return window.shownUs() != 0 && (sound = FirstToneSince(kSpeaker, 48000, 2, 660, begun)) != 0; });
    out->picture_ms = double(window.shownUs() - begun) / 1000;
    out->sound_ms = double(sound - begun) / 1000;
    Vy_playerStopAudio(player);
    Vy_playerStopVideo(player);
    Vy_playerStop(player);
    Vy_playerDestroy(player);
    rawHost->Send("host off");
    return ok;
  };
  // Dave speaks freely, then stops.
  const auto freeVoiceThroughTheRoom = [&](double* out) {
    const int64_t begun = WallMicros();
    dave.send("r-voice 1");
    int64_t sound = 0;
    if (!Until([&] { return (sound = FirstToneSince(kGroupSink, 8000, 1, 880, begun)) != 0; })) return false;
    *out = double(sound - begun) / 1000;
    dave.send("r-voice 0");
    if (!dave.says(",10004:0")) return false;
    std::this_thread::sleep_for(500ms);  // what was queued plays out
    return true;
  };
  // A bare group-chat speaker started, and this process listening to him as a listener told of
  // him does.
  const auto freeVoiceEngineAlone = [&](double* out) {
    const int64_t begun = WallMicros();
    rawTalker->Send("talk on");
    if (rawTalker->WaitLine("talk ") != "talk 1") return false;
    Vy_groupChatAction(1, kRawTalker);
    int64_t sound = 0;
    const bool ok = Until([&] { return (sound = FirstToneSince(kGroupSink, 8000, 1, 1000, begun)) != 0; });
    *out = double(sound - begun) / 1000;
    Vy_groupChatAction(2, kRawTalker);
    rawTalker->Send("talk off");
    std::this_thread::sleep_for(500ms);
    return ok;
  };

  std::vector<double> ourPictures, ourSounds, rawPictures, rawSounds, ourVoices, rawVoices;
  waits.phase("prompt");
  for (int round = 0; round < kRounds; ++round) {
    Round ours, theirs;
    double ourVoice = 0, rawVoice = 0;
    if (!linkThroughTheRoom(&ours)) return Fail("a link round saw or heard nothing");
    if (!linkEngineAlone(&theirs)) return Fail("a bare host round saw or heard nothing");
    if (!freeVoiceThroughTheRoom(&ourVoice)) return Fail("a free-voice round heard nothing");
    if (!freeVoiceEngineAlone(&rawVoice)) return Fail("a bare speaker round heard nothing");
    ourPictures.push_back(ours.picture_ms);
    ourSounds.push_back(ours.sound_ms);
    rawPictures.push_back(theirs.picture_ms);
    rawSounds.push_back(theirs.sound_ms);
    ourVoices.push_back(ourVoice);
    rawVoices.push_back(rawVoice);
  }
  std::printf("device-scan pause 0 ms, %d rounds each, interleaved\n", kRounds);
  Report("link accepted to the partner's first picture", ourPictures, rawPictures);
  Report("link accepted to the partner's first sound", ourSounds, rawSounds);
  Report("free voice asked to the speaker's first sound", ourVoices, rawVoices);
  waits.report("prompt", "the viewer's waits for the partner's stream", false);
  // Bob's stream is on the relay 1.5 s, then 5 s, after the room told of his video: the first
  // waits until it comes, the second until its deadline (4 s).
  for (const auto late : {1500ms, 1500ms, 1500ms, 5000ms, 5000ms}) {
    waits.phase(late < 4000ms ? "late" : "unannounced");
    if (!linkAnnouncedLate(late)) return Fail("a late link round saw nothing");
  }
  waits.report("late", "a partner announced 1.5 s late", true);
  waits.report("unannounced", "a partner announced after the deadline", true);
  std::fflush(stdout);
  // Carol leaves, so no player draws into her windows once they are gone.
  emit room->setExitChannel(kCarol, kStage, kCarol, 0);
  Until([&] { return !room->isInRoom(); });
  QMetaObject::invokeMethod(
      room, [] {}, Qt::BlockingQueuedConnection);
  return 0;
}
