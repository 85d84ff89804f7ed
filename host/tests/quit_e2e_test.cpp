// The client's quit with everything stuck at once: Bob is vy-host-driven in Alice's room (Alice
// the agent driver hosting it beside the media relay of this process), his sound devices never
// returning from a scan or an opening, the relay fallen silent, and a message's sound waiting for
// his speaker. His quit ends with exit code 0, and his log names each part his end gave up, what
// it was doing, and one moment for all of them: the media and chat audio ends ran side by side to
// the one deadline, where one after the other each waited out a bound of its own. How long the
// quit takes is quit_bench's to measure.
#include "host_client.h"
#include "media/media_relay.h"
#include "qt_test_support.h"
#include "room_e2e_rig.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {

// How far into the parts' ends each part given up was given up, by part.
QMap<QString, int> givenUp(const QString& log) {
  static const QRegularExpression line(
      QStringLiteral("given up: (the [a-z ]+ thread) while [^\\n]* \\((\\d+) ms into the end\\)"));
  QMap<QString, int> parts;
  for (auto match = line.globalMatch(log); match.hasNext();) {
    const QRegularExpressionMatch found = match.next();
    parts.insert(found.captured(1), found.captured(2).toInt());
  }
  return parts;
}

class QuitEndToEnd : public RoomEndToEndRig {
 protected:
  QuitEndToEnd() { demo_.http.setMediaAddress("127.0.0.1", relay_.Start(0)); }
  ~QuitEndToEnd() override { stopClients(); }

  QString bobLogs() const { return home_.path() + "/bob-logs"; }
  QString bobsLog() const {
    QFile file(bobLogs() + "/vy.log");
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }

  devserver::MediaRelay relay_;
};

TEST_F(QuitEndToEnd, WithTheRelaySilentAndTheDevicesNeverReturningTheQuitGivesUpTheStuckPartsAtOneDeadlineAndSaysSo) {
  aliceHosts();
  QProcessEnvironment env;
  env.insert("VY_MEDIA_DEVICES", "virtual");
  env.insert("VY_VIRTUAL_DEVICES_HANG", "scan,open");
  env.insert("VY_LOG_DIR", bobLogs());
  bob_ = std::make_unique<Client>(home_.path(), demo_.config, false, env);
  ASSERT_FALSE(bob_->waitLine("login window shown", kStartMs).isEmpty()) << bob_->lines().join("\n");
  signIn(*bob_, "bob", "bob123", false, false);
  ASSERT_EQ(bob_->waitLine("signed in as", kAnswerMs), "signed in as Bob (10002)") << bob_->lines().join("\n");
  ASSERT_FALSE(bob_->waitLine("friends loaded", kAnswerMs).isEmpty()) << bob_->lines().join("\n");

  // In the room his media connects while the relay answers, then it falls silent; the room's
  // scan and its player's speaker never return.
  bob_->send(QStringLiteral("open %1").arg(kAliceRoom));
  ASSERT_EQ(bob_->waitLine("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom))
      << bob_->lines().join("\n");
  ASSERT_TRUE(waitUntil([&] { return relay_.SessionCount() >= 2; }, kRoomMs)) << "Bob's media connected";
  relay_.SetSilent(true);
  // Alice's message sounds on his speaker, whose opening never returns.
  alice_->does("text 10002 hello");
  ASSERT_FALSE(bob_->waitNext("message from 10001 kind 0", kRoomMs).isEmpty()) << bob_->lines().join("\n");

  bob_->send("quit");
  EXPECT_TRUE(bob_->exits(kRoomMs)) << "exit code 0";
  const QString log = bobsLog();
  const QMap<QString, int> parts = givenUp(log);
  ASSERT_TRUE(parts.contains(QStringLiteral("the media thread"))) << log.toStdString();
  ASSERT_TRUE(parts.contains(QStringLiteral("the chat audio thread"))) << log.toStdString();
  EXPECT_EQ(parts.value(QStringLiteral("the media thread")), parts.value(QStringLiteral("the chat audio thread")))
      << "given up together";
  EXPECT_GE(parts.value(QStringLiteral("the media thread")), 1200) << "not before the deadline";
}

}  // namespace
