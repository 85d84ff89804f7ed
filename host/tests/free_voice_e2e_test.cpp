// Free voice through the room window, end to end: Bob is vy-host-driven, a manager of Alice's
// room, whose hall program opens it; Alice, the agent driver, holds its first microphone and
// Carol, another agent driver, is queued behind her; all on virtual devices against the stand-in
// service and the media relay of this process. Bob queues too and holds his voice button: Carol's
// speaker plays his microphone's tone until he lets go. Carol speaks freely: Bob's speaker plays
// hers, as his media log's speaker records tell once he quit, and his quit ends his room's group
// chat within the media's bounded end.
#include "media/media_relay.h"
#include "room_e2e_rig.h"
#include "signalling/features/room_hall.h"
#include "speaker_records.h"

#include <QFile>
#include <QMap>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr quint64 kCarol = 10003;
constexpr int kBobsTone = 440;  // his client's first virtual microphone
constexpr int kCarolsTone = 550;
constexpr uint32_t kManager = 4;

class FreeVoiceEndToEnd : public RoomEndToEndRig {
 protected:
  FreeVoiceEndToEnd() {
    devserver::SetGrabPower(demo_.service.directory(), kAliceRoom, 1);
    devserver::SetManageLevel(demo_.service.directory(), kAliceRoom, kBob, kManager);
    demo_.http.setMediaAddress("127.0.0.1", relay_.Start(0));
  }
  ~FreeVoiceEndToEnd() override {
    stopClients();
    carol_.reset();
  }

  std::unique_ptr<DriverProcess> driver(const QString& account, const QStringList& options = {}) {
    return std::make_unique<DriverProcess>(home_, QString::fromStdString(demo_.http.baseUrl()), account,
                                           options + QStringList{"--scan-pause", "0"});
  }
  // A driver enters Alice's room and takes the microphone, queued behind whoever holds it.
  static void entersAndGrabs(DriverProcess& client, quint64 user) {
    client.does(QStringLiteral("r-enter %1").arg(kAliceRoom));
    ASSERT_TRUE(client.says(QStringLiteral("room entered %1").arg(kAliceRoom))) << client.unread();
    ASSERT_TRUE(client.says("mic role ")) << "her microphone agent is there: " << client.unread();
    client.does("r-mic 3 0");
    ASSERT_TRUE(client.says(QStringLiteral("%1:0").arg(user))) << "queued: " << client.unread();
  }
  static QString queueOf(DriverProcess& client) {
    return client.ask("r-queue", "now queue").section(QLatin1Char(' '), 3);
  }
  // What Carol's default speaker (the group chat's) played over the next second: how many of its
  // samples were audible, and the share of each voice's tone.
  struct Heard {
    long audible = 0;
    QMap<int, double> shares;
  };
  Heard carolHears() {
    carol_->does("r-mark -");
    if (!carol_->says("marked -")) return {};
    std::this_thread::sleep_for(1s);
    const QStringList words =
        carol_->ask(QStringLiteral("r-tone - 8000 1 %1 %2").arg(kBobsTone).arg(kCarolsTone), "tone -").split(' ');
    Heard heard;
    heard.audible = words.value(3).toLong();
    for (const QString& word : words.mid(4))
      heard.shares[word.section(':', 0, 0).toInt()] = word.section(':', 1).toDouble();
    return heard;
  }
  // Most of a second of Bob's voice.
  static bool bobsVoice(const Heard& heard) { return heard.audible > 4000 && heard.shares.value(kBobsTone) > 0.3; }
  QString bobLogs() const { return home_.path() + "/bob-logs"; }
  // His standard error: every line he logged.
  QByteArray bobLogged() const {
    QFile file(home_.path() + "/client.log");
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  devserver::MediaRelay relay_;
  std::unique_ptr<DriverProcess> carol_;
};

TEST_F(FreeVoiceEndToEnd, BobHoldsHisVoiceButtonAndCarolHearsHimThenCarolSpeaksFreelyAndBobHearsHer) {
  alice_ = driver("alice");
  entersAndGrabs(*alice_, kAlice);
  carol_ = driver("carol", {"--mics", QStringLiteral("vy:mic:tone:%1").arg(kCarolsTone)});
  entersAndGrabs(*carol_, kCarol);
  QProcessEnvironment logs;
  logs.insert("VY_LOG_DIR", bobLogs());
  bobSignsInAndTheHallSends(QStringLiteral("openchannelid:%1").arg(kAliceRoom), logs);
  ASSERT_EQ(bob_->waitLine("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
      << bob_->lines().join("\n");

  // Queued, the manager may hold the button to talk. He grabs once his window shows the queue, as
  // a user who sees the room: a grab answered before his microphone side had the queue would leave
  // his voice button as it was.
  ASSERT_TRUE(shows("items list_micQueue", "items list_micQueue 1. Alice (10001)|2. Carol (10003)"));
  bob_->send("click btn_grabMic");
  QString queue;
  ASSERT_TRUE(waitUntil([&] { return (queue = queueOf(*carol_)).contains(QStringLiteral(",%1:").arg(kBob)); }))
      << queue.toStdString();
  ASSERT_TRUE(shows("text btn_audio", "text btn_audio 按F2说话"));

  bob_->send("press btn_audio");
  EXPECT_TRUE(shows("text btn_audio", "text btn_audio 说话中…"));
  Heard heard;
  EXPECT_TRUE(waitUntil([&] { return bobsVoice(heard = carolHears()); }, kRoomMs))
      << "Carol hears Bob: " << heard.audible << " audible, " << heard.shares.value(kBobsTone) << " of his tone";
  bob_->send("release btn_audio");
  EXPECT_TRUE(shows("text btn_audio", "text btn_audio 按F2说话"));
  EXPECT_TRUE(waitUntil([&] { return (heard = carolHears()).audible == 0; }, kRoomMs))
      << "he let go: " << heard.audible << " audible";

  carol_->does("r-voice 1");
  ASSERT_TRUE(carol_->says(QStringLiteral(",%1:2").arg(kCarol))) << "her own speaker started: " << carol_->unread();
  // His speaker's record comes only once it stopped: she speaks for a while after he listens.
  ASSERT_TRUE(waitUntil(
      [&] { return bobLogged().contains(QStringLiteral("SetGroupAction,UserID:%1,action:1.").arg(kCarol).toLatin1()); },
      kRoomMs))
      << "Bob listens to Carol";
  std::this_thread::sleep_for(2s);
  carol_->does("r-voice 0");
  ASSERT_TRUE(carol_->says(QStringLiteral(",%1:0").arg(kCarol))) << carol_->unread();

  // His quit ends the group chat, whose speakers then record what they played.
  bob_->send("quit");
  EXPECT_TRUE(bob_->exits(kRoomMs));
  const QVector<SpeakerRecord> records = speakerRecordsIn(bobLogs());
  EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                          [](const SpeakerRecord& r) {
                            return r.speaker.isEmpty() && r.soundMs >= 200 && std::abs(r.hz - kCarolsTone) < 40;
                          }))
      << "his default speaker played Carol's voice:\n"
      << mediaLogIn(bobLogs()).toStdString();
  const QByteArray logged = bobLogged();
  ASSERT_FALSE(logged.isEmpty());
  EXPECT_FALSE(logged.contains("GroupChatWnd isnull"));
  EXPECT_TRUE(logged.contains("Group Chat Destroy.")) << "the end step took the group chat down";
  EXPECT_FALSE(logged.contains("the end of the process: given up")) << "nothing of it was given up";
}

}  // namespace
