// Waits on a media server that accepts and never answers (the relay's silent switch): while a
// viewer waits for a linked partner's stream, his other agents go on (a text to a friend has
// its answer, the room's chat arrives), leaving the room ends the wait at once, and a client in
// that state, with a device scan that never returns, quits within its bound and cleanly. An ask
// of the silent relay waits 3 s for its answer, and held the agent thread for it; the bounds
// below are far under that, and far over what loopback takes.
#include "MessageTransferServer.pb.h"
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/room_chat_agent.h"
#include "mic_road.h"

#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <thread>

namespace {

using namespace mic_road;

constexpr qint64 kAtOnceMs = 2000;
constexpr qint64 kQuitMs = 5000;
const QString kCarolCamera = QStringLiteral("vy:cam:yuy2:480x360@30:id=10003");

class MediaWaits : public MicRoad {
 protected:
  MediaWaits() {
    devserver::SetAnchorType(service_.directory(), kStage, kCarol, 2);  // a star: she may host when linked
    service_.directory().With([](devserver::DirectoryData& data) { data.Befriend(kBob, kAlice); });
  }

  // Alice hosts the first microphone and Carol queues; then the relay falls silent, and Alice
  // links Carol, who accepts and opens her video: whoever watches is told of it and waits for
  // her stream, which cannot come.
  void carolLinkedOnASilentRelay() {
    alice_ = driver("alice", {"--cameras", kAliceCamera, "--mics", "vy:mic:tone:440"});
    aliceHosts(*alice_);
    carol_ = driver("carol", {"--cameras", kCarolCamera, "--mics", "vy:mic:tone:660"});
    carol_->does(QStringLiteral("r-enter %1").arg(kStage));
    ASSERT_TRUE(carol_->says(QStringLiteral("room entered %1").arg(kStage))) << carol_->unread();
    carol_->does("r-mic 3 0");
    ASSERT_TRUE(carol_->says(QStringLiteral(",%1:0").arg(kCarol))) << "queued: " << carol_->unread();
  }
  void linkCarol() {
    relay_.SetSilent(true);
    alice_->does(QStringLiteral("r-menu 0 %1").arg(kCarol));
    ASSERT_TRUE(carol_->says("mic ask-link")) << carol_->unread();
    carol_->does("r-accept 1");
    carol_->does("r-mic 0 0");
  }
  // Waits until the user asks the relay for a stream once more than before.
  bool asksAgain(quint64 user, uint64_t before) {
    return waitUntil([&] { return relay_.Counters(static_cast<uint32_t>(user)).config_asks > before; }, 30000);
  }
  uint64_t asks(quint64 user) { return relay_.Counters(static_cast<uint32_t>(user)).config_asks; }

  std::unique_ptr<DriverProcess> alice_, carol_;
};

TEST_F(MediaWaits, AViewerWaitingOnASilentServerChatsAndLeavesAtOnce) {
  carolLinkedOnASilentRelay();
  bobSignsIn();
  bobEnters(kStage);
  ASSERT_TRUE(bobSees(kAlice)) << host_.Summary();
  auto dave = joins(kDave, "dave", kStage);
  const uint64_t before = asks(kBob);
  linkCarol();
  ASSERT_TRUE(asksAgain(kBob, before)) << "Bob waits for Carol's stream";

  // Right after his first ask went out, which the relay leaves unanswered: a text to Alice and
  // its answer, a line of Dave's in the room, and his leave. The wait lasts 4 s at most (and
  // then the engine's player asks for her stream's configuration itself).
  ChatAgent* chat = VyClient::instance()->getChatAgent();
  SignalRecorder sent(chat, &ChatAgent::sig_onSendChatMessage);
  QElapsedTimer clock;
  clock.start();
  emit chat->sendText(bobsText(kAlice, QStringLiteral("still here")));
  ASSERT_TRUE(sent.waitFor());
  EXPECT_LT(clock.elapsed(), kAtOnceMs) << "the text's round trip";
  EXPECT_EQ(std::get<0>(sent.last()).code, 0);

  RoomChatAgent* roomChat = VyClient::instance()->getRoomChatAgent();
  SignalRecorder heard(roomChat, &RoomChatAgent::sig_onNotifyRecvGroupMsg);
  vy_mts::UplinkGroupMessageRequest line;
  line.set_from_user_id(kDave);
  line.mutable_group_id()->set_number(kStage);
  line.mutable_group_id()->set_type(vy_im_group::COMPERE_GROUP_TYPE);
  line.set_message("hello room");
  line.set_message_type(0);
  clock.restart();
  taken(*dave, RawSignallingClient::Server::kMessageTransfer, vycmd::kUplinkGroupMessage, line);
  ASSERT_TRUE(heard.waitFor());
  EXPECT_LT(clock.elapsed(), kAtOnceMs) << "the room's chat";
  EXPECT_EQ(std::get<0>(heard.last()).text, QStringLiteral("hello room"));

  // He leaves at once, and asks no more, the relay answering again; no player of hers is left.
  clock.restart();
  emit room_->setExitChannel(kBob, kStage, kBob, 0);
  EXPECT_TRUE(waitUntil([&] { return !room_->isInRoom(); }, static_cast<int>(kAtOnceMs))) << "the leave";
  relay_.SetSilent(false);
  onMediaThread([] { return 0; });  // the room's media is closed
  const uint64_t left = asks(kBob);
  std::this_thread::sleep_for(1s);  // a wait still on would ask four times in a second
  EXPECT_EQ(asks(kBob), left);
  EXPECT_FALSE(bobPlays(kCarol));
}

// Dave watches, waiting for Carol's stream on the silent relay, while his device scan never
// returns (a pause of a day): his quit ends within the bound, with exit code 0 and nothing from
// the sanitizers, and his log tells what his end gave up.
TEST_F(MediaWaits, AClientWaitingOnASilentServerWithAScanThatNeverEndsQuitsCleanlyWithinItsBound) {
  carolLinkedOnASilentRelay();
  const QString logs = QDir(home_.path()).filePath("dave-log");
  qputenv("VY_LOG_DIR", logs.toUtf8());
  auto dave = std::make_unique<DriverProcess>(home_, httpBase(), "dave", QStringList{"--scan-pause", "86400000"});
  qunsetenv("VY_LOG_DIR");
  dave->does(QStringLiteral("r-enter %1").arg(kStage));
  ASSERT_TRUE(dave->says(QStringLiteral("room entered %1").arg(kStage))) << dave->unread();
  ASSERT_TRUE(dave->says(QStringLiteral("mic queue %1 ").arg(kStage)))
      << "in the room, his media connected: " << dave->unread();
  const uint64_t before = asks(kDave);
  linkCarol();
  ASSERT_TRUE(asksAgain(kDave, before)) << "Dave waits for Carol's stream: " << dave->unread();

  QElapsedTimer clock;
  clock.start();
  const int code = dave->end(true);
  EXPECT_LT(clock.elapsed(), kQuitMs) << "the quit";
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(dave->errors().contains(QLatin1String("Sanitizer")));
  QFile log(QDir(logs).filePath("vy.log"));
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(log.readAll())
                  .contains(QStringLiteral("given up: the media thread while waiting for the device lists' scan")));
}

}  // namespace
