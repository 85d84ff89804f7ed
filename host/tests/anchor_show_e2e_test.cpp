// The anchor's own road through the room window, end to end: Alice is vy-host-driven, whose hall
// program (the hall stand-in) opens her room as a click in the hall would; Bob is the agent
// driver in the room; both on virtual devices against the stand-in service and the media relay
// of this process. She takes the empty first microphone, previews and starts her show from the
// window; Bob sees her camera's stamps and hears her microphone's tone; she stops it, her picture
// and his go; she leaves the microphone and the show is nobody's. A show started right after the
// grab, without a preview, is hers all the same. Before any show, and during her preview, Bob
// hears her while she holds her voice button. A mode switch during her show asks first and ends
// it; she starts a new one without entering again.
#include "driver_process.h"
#include "host_client.h"
#include "media/media_relay.h"
#include "qt_test_support.h"
#include "signalling/features/room_hall.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr quint64 kAlicesRoom = 80001;
constexpr int kShowMs = 60000;

// A camera stamp summary "COUNT SENDER RISING": at least `count` pictures with rising counters.
bool risingStamps(const QString& summary, int count) {
  const QStringList words = summary.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  return words.value(0).toInt() >= count && words.value(2) == QLatin1String("1");
}

class AnchorShowEndToEnd : public testing::Test {
 protected:
  AnchorShowEndToEnd() {
    QSettings client(home_.path() + "/data/config_home/vy/client.ini", QSettings::IniFormat);
    client.setValue("hallProgram", VY_HALL_STANDIN);
    devserver::SetGrabPower(demo_.service.directory(), kAlicesRoom, 1);
    demo_.http.setMediaAddress("127.0.0.1", relay_.Start(0));
  }
  ~AnchorShowEndToEnd() override {
    alice_.reset();
    bob_.reset();
  }

  // Alice signs in; her hall program then asks to open her room.
  void aliceOpensHerRoom() {
    QProcessEnvironment hall;
    hall.insert("VY_MEDIA_DEVICES", "virtual");
    hall.insert("VY_HALL_STANDIN_SEND", QStringLiteral("openchannelid:%1").arg(kAlicesRoom));
    hall.insert("VY_HALL_STANDIN_RECORD", home_.path() + "/hall.txt");
    alice_ = std::make_unique<Client>(home_.path(), demo_.config, false, hall);
    ASSERT_FALSE(alice_->waitLine("login window shown", kStartMs).isEmpty()) << alice_->lines().join("\n");
    signIn(*alice_, "alice", "alice123", false, false);
    ASSERT_EQ(alice_->waitLine("room ", kShowMs), QStringLiteral("room %1 entered").arg(kAlicesRoom))
        << alice_->lines().join("\n");
  }

  // Asks Alice's window until its reply to `command` is `expected`.
  bool aliceShows(const QString& command, const QString& expected) {
    QString last;
    const bool shown = waitUntil(
        [&] {
          alice_->send(command);
          last = alice_->waitNext(command.section(' ', 0, 1), kShowMs);
          return last == expected;
        },
        kShowMs);
    if (!shown) ADD_FAILURE() << command.toStdString() << " gave " << last.toStdString();
    return shown;
  }

  // Her title's anchor, the microphone button's caption and the start button's (empty: not
  // offered), asked until they are all so.
  bool aliceSees(const QString& anchor, const QString& grab, const QString& start) {
    const QString caption = anchor.isEmpty() ? QString() : QStringLiteral(" 主播");
    const QString expected[] = {
        "text lbl_roomAnchor " + anchor, "text lbl_anchorCaption" + caption, "text btn_grabMic " + grab,
        start.isEmpty() ? QStringLiteral("visible btn_startLive 0") : "text btn_startLive " + start};
    const QString asked[] = {
        "text lbl_roomAnchor", "text lbl_anchorCaption", "text btn_grabMic",
        start.isEmpty() ? QStringLiteral("visible btn_startLive") : QStringLiteral("text btn_startLive")};
    bool all = true;
    for (int i = 0; i < 4; ++i) all = aliceShows(asked[i], expected[i].trimmed()) && all;
    return all;
  }
  QString alicesPicture() {
    alice_->send("video hostVideo");
    return alice_->waitNext("video hostVideo", kShowMs);
  }

  QString bobsStamps() { return bob_->ask("r-stamps host", "stamps host").section(' ', 2); }

  // Bob's speaker plays her microphone's tone from now on, within the deadline.
  void bobHearsHer() {
    bob_->does("r-mark vy:speaker:0");
    ASSERT_TRUE(bob_->says("marked")) << bob_->unread();
    QStringList heard;
    EXPECT_TRUE(waitUntil(
        [&] {
          heard = bob_->ask("r-tone vy:speaker:0 48000 2", "tone vy:speaker:0").split(' ');
          return heard.value(3).toInt() > 20000;
        },
        kShowMs))
        << heard.join(' ').toStdString();
    EXPECT_NEAR(heard.value(2).toInt(), 440, 30) << "her microphone's tone";
  }

  // Bob's speaker plays nothing of hers any more: a second from a mark on is silent, within the
  // deadline (what was on its way when she let go may still play).
  void bobHearsHerNoMore() {
    QString heard;
    EXPECT_TRUE(waitUntil(
        [&] {
          bob_->does("r-mark vy:speaker:0");
          if (!bob_->says("marked")) return false;
          std::this_thread::sleep_for(1s);
          heard = bob_->ask("r-tone vy:speaker:0 48000 2", "tone vy:speaker:0");
          return heard.section(' ', 3, 3).toInt() == 0;
        },
        kShowMs))
        << heard.toStdString();
  }

  // She holds her voice button: Bob's area says her audio is live and he hears her; she lets go
  // and he hears her no more.
  void aliceTalksToBob() {
    ASSERT_TRUE(aliceShows("text btn_audio", "text btn_audio 按F2说话"));
    alice_->send("press btn_audio");
    EXPECT_TRUE(aliceShows("text btn_audio", "text btn_audio 说话中…"));
    EXPECT_TRUE(bob_->says("mic stack 3")) << "his area says her audio is live: " << bob_->unread();
    bobHearsHer();
    alice_->send("release btn_audio");
    EXPECT_TRUE(aliceShows("text btn_audio", "text btn_audio 按F2说话"));
    EXPECT_TRUE(bob_->says("mic stack 0")) << bob_->unread();
    bobHearsHerNoMore();
  }

  // Alice in her room, then Bob.
  void bothInHerRoom() {
    aliceOpensHerRoom();
    bob_ = std::make_unique<DriverProcess>(home_, QString::fromStdString(demo_.http.baseUrl()), "bob",
                                           QStringList{"--scan-pause", "0"});
    bob_->does(QStringLiteral("r-enter %1").arg(kAlicesRoom));
    ASSERT_TRUE(bob_->says(QStringLiteral("room entered %1").arg(kAlicesRoom))) << bob_->unread();
  }

  // She takes her microphone: Bob's views queue her whether the room's push told him or, when she
  // grabbed before his client listened to the room's pushes, the queue it asks for on entering.
  void aliceGrabs() {
    alice_->send("click btn_grabMic");
    ASSERT_TRUE(bob_->says(QStringLiteral("mic queue %1 10001:").arg(kAlicesRoom))) << bob_->unread();
  }

  // On her microphone, from its row: the preview, then the show, which Bob sees anew.
  void startsHerShow() {
    ASSERT_TRUE(aliceSees("Alice", "下麦", "开始直播"));
    ASSERT_TRUE(aliceShows("visible btn_preview", "visible btn_preview 1"));
    alice_->send("click btn_preview");
    EXPECT_TRUE(waitUntil([&] { return alicesPicture() != "video hostVideo 0x0"; }, kShowMs)) << "her preview shows";
    alice_->send("click btn_startLive");
    EXPECT_TRUE(aliceSees("Alice", "下麦", "结束直播"));
    bob_->does("r-clear host");
    ASSERT_TRUE(bob_->says("cleared host"));
    QString seen;
    EXPECT_TRUE(waitUntil([&] { return risingStamps(seen = bobsStamps(), 20); }, kShowMs)) << seen.toStdString();
  }

  QTemporaryDir home_;
  DemoService demo_{home_.path()};
  devserver::MediaRelay relay_;
  std::unique_ptr<Client> alice_;
  std::unique_ptr<DriverProcess> bob_;
};

// The road 抢麦, 预览, 开始直播, 结束直播, 下麦, her title and buttons at each step: her show while she
// holds the first microphone, nobody's once she left it.
TEST_F(AnchorShowEndToEnd, AliceTakesHerMicrophoneStartsHerShowForBobStopsItAndLeavesTheMicrophone) {
  bothInHerRoom();
  EXPECT_TRUE(aliceSees(QString(), "抢麦", QString())) << "nobody's show yet";

  // Her own microphone: the window offers her show and names her its anchor.
  aliceGrabs();
  EXPECT_TRUE(aliceSees("Alice", "下麦", "开始直播"));
  alice_->send("click btn_preview");
  EXPECT_TRUE(waitUntil([&] { return alicesPicture() != "video hostVideo 0x0"; }, kShowMs)) << "her preview shows";
  EXPECT_TRUE(aliceSees("Alice", "下麦", "开始直播"));

  // She starts the show: Bob sees her camera and hears her microphone.
  alice_->send("click btn_startLive");
  EXPECT_TRUE(aliceSees("Alice", "下麦", "结束直播"));
  QString seen;
  EXPECT_TRUE(waitUntil([&] { return risingStamps(seen = bobsStamps(), 20); }, kShowMs)) << seen.toStdString();
  bobHearsHer();

  // She stops it: the button offers the start again, her last picture goes and Bob's stop coming.
  alice_->send("click btn_startLive");
  EXPECT_TRUE(aliceSees("Alice", "下麦", "开始直播"));
  EXPECT_TRUE(waitUntil([&] { return alicesPicture() == "video hostVideo 0x0"; }, kShowMs)) << alicesPicture();
  EXPECT_TRUE(aliceShows("text lbl_playState", "text lbl_playState 暂无视频"));
  EXPECT_TRUE(bob_->says("mic stack 0")) << "his video area shows no media: " << bob_->unread();
  bob_->does("r-clear host");
  ASSERT_TRUE(bob_->says("cleared host"));
  std::this_thread::sleep_for(2s);
  EXPECT_FALSE(risingStamps(bobsStamps(), 5)) << "no more pictures of hers";

  // She leaves her microphone: the show is nobody's, whatever her role still says.
  alice_->send("click btn_grabMic");
  EXPECT_TRUE(bob_->says("room queue \n")) << bob_->unread();
  EXPECT_TRUE(aliceSees(QString(), "抢麦", QString()));
}

// 开始直播 at once after 抢麦, without 预览: the show is the anchor's, her video and her audio
// hosted, and Bob sees and hears her (her audio had gone out as a request to speak freely).
TEST_F(AnchorShowEndToEnd, AShowStartedRightAfterTheGrabWithoutAPreviewIsSeenAndHeard) {
  bothInHerRoom();
  aliceGrabs();
  ASSERT_TRUE(aliceShows("visible btn_startLive", "visible btn_startLive 1"));
  alice_->send("click btn_startLive");
  EXPECT_TRUE(aliceSees("Alice", "下麦", "结束直播"));
  EXPECT_TRUE(aliceShows("text btn_audio", "text btn_audio 自由发言")) << "her voice is the show's";
  QString seen;
  EXPECT_TRUE(waitUntil([&] { return risingStamps(seen = bobsStamps(), 20); }, kShowMs)) << seen.toStdString();
  bobHearsHer();
}

// 抢麦, then the voice button held before any show: Bob's area says her audio is live and he hears
// her until she lets go (her voice, the show's audio from her grab on, had no host to carry it,
// and his client played the first microphone only with a video); during her preview the same,
// and her show then starts seen and heard.
TEST_F(AnchorShowEndToEnd, HerVoiceBeforeHerShowAndDuringHerPreviewIsHeardWhileSheHoldsTheButton) {
  bothInHerRoom();
  aliceGrabs();
  ASSERT_TRUE(aliceSees("Alice", "下麦", "开始直播"));
  aliceTalksToBob();

  alice_->send("click btn_preview");
  EXPECT_TRUE(waitUntil([&] { return alicesPicture() != "video hostVideo 0x0"; }, kShowMs)) << "her preview shows";
  aliceTalksToBob();

  alice_->send("click btn_startLive");
  EXPECT_TRUE(aliceSees("Alice", "下麦", "结束直播"));
  QString seen;
  EXPECT_TRUE(waitUntil([&] { return risingStamps(seen = bobsStamps(), 20); }, kShowMs)) << seen.toStdString();
  bobHearsHer();
}

// A mode switch during her show asks first; agreed, it ends the queue and her show with it,
// for Bob too. Back in the queue mode and on her microphone, her row offers the preview and the
// start again, not the stop of the show that ended, and her new show reaches Bob without her
// entering the room again.
TEST_F(AnchorShowEndToEnd, AModeSwitchAsksBeforeItEndsHerShowWhichSheStartsAgainWithoutEnteringAgain) {
  bothInHerRoom();
  aliceGrabs();
  startsHerShow();
  alice_->send("choose cmb_micMode 0");
  ASSERT_TRUE(aliceShows("visible confirmButton", "visible confirmButton 1")) << "the question comes first";
  EXPECT_TRUE(aliceSees("Alice", "下麦", "结束直播")) << "nothing ends before she agrees";
  alice_->send("click confirmButton");
  EXPECT_TRUE(aliceSees(QString(), "抢麦", QString()));
  EXPECT_TRUE(aliceShows("text lbl_playState", "text lbl_playState 暂无视频"));
  EXPECT_TRUE(bob_->says("room queue \n")) << bob_->unread();

  alice_->send("choose cmb_micMode 2");
  aliceGrabs();
  startsHerShow();
}

}  // namespace
