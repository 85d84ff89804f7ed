// The client's sounds end to end: Bob is vy-host-driven started from a working folder of his own,
// which holds no sounds, on virtual devices; Alice is the agent driver hosting her room beside the
// media relay of this process. Her message to Bob's closed chat window is heard on his speaker;
// his voice recorder records his microphone, and her room plays; all of it on the one device
// layer of the media engine's module, as the record of his speakers in his media log shows.
#include "host_client.h"
#include "media/media_relay.h"
#include "qt_test_support.h"
#include "room_e2e_rig.h"
#include "signalling/features/room_hall.h"
#include "speaker_records.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

// The loudest sample of a 16-bit mono WAV file's data; -1 when it cannot be read.
int loudest(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  const int data = bytes.indexOf("data", 12);
  if (data < 0) return -1;
  int peak = 0;
  for (int at = data + 8; at + 1 < bytes.size(); at += 2)
    peak = std::max(peak, std::abs(int(qint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8))));
  return peak;
}

class SoundsEndToEnd : public RoomEndToEndRig {
 protected:
  SoundsEndToEnd() {
    devserver::SetGrabPower(demo_.service.directory(), kAliceRoom, 1);
    demo_.http.setMediaAddress("127.0.0.1", relay_.Start(0));
  }
  ~SoundsEndToEnd() override { stopClients(); }

  // Bob signs in from his own folder; his logs, the media engine's among them, go to bobLogs().
  void bobSignsInElsewhere() {
    QProcessEnvironment env;
    env.insert("VY_MEDIA_DEVICES", "virtual");
    env.insert("VY_LOG_DIR", bobLogs());
    bob_ = std::make_unique<Client>(home_.path(), demo_.config, false, env, SecretStore::Unlocked, Folders::DataDir,
                                    elsewhere_.path());
    ASSERT_FALSE(bob_->waitLine("login window shown", kStartMs).isEmpty()) << bob_->lines().join("\n");
    signIn(*bob_, "bob", "bob123", false, false);
    ASSERT_EQ(bob_->waitLine("signed in as", kAnswerMs), "signed in as Bob (10002)") << bob_->lines().join("\n");
    ASSERT_FALSE(bob_->waitLine("friends loaded", kAnswerMs).isEmpty()) << bob_->lines().join("\n");
  }
  QString bobLogs() const { return home_.path() + "/bob-logs"; }
  QString mediaLog() const { return mediaLogIn(bobLogs()); }
  // What Bob's speakers recorded, each "<speaker> <ms played> <ms of sound>", in the order they stopped.
  QStringList speakerRecords() const {
    QStringList records;
    for (const SpeakerRecord& r : speakerRecordsIn(bobLogs()))
      records << QStringLiteral("%1 %2 %3").arg(r.speaker).arg(r.playedMs).arg(r.soundMs);
    return records;
  }

  QTemporaryDir elsewhere_;
  devserver::MediaRelay relay_;
};

TEST_F(SoundsEndToEnd, AMessageToAClosedWindowIsHeardWhereverBobStartedAndOneDeviceLayerServesSoundsVoiceAndRoom) {
  aliceHosts();
  bobSignsInElsewhere();

  alice_->does("text 10002 hello");
  ASSERT_FALSE(bob_->waitNext("message from 10001 kind 0", kRoomMs).isEmpty()) << bob_->lines().join("\n");
  // The message sound (about a quarter of a second) played on Bob's default speaker.
  ASSERT_TRUE(waitUntil([&] { return !speakerRecords().isEmpty(); }, kRoomMs)) << mediaLog().toStdString();
  const QStringList notice = speakerRecords().first().split(' ');
  EXPECT_EQ(notice.value(0), "") << "the default speaker";
  EXPECT_GE(notice.value(2).toInt(), 200) << speakerRecords().join('\n').toStdString();

  // His recorder records his microphone, the first listed: its tone reaches Alice.
  bob_->send("record 10001 1");
  ASSERT_FALSE(bob_->waitNext("recorded 10001", kRoomMs).isEmpty()) << bob_->lines().join("\n");
  ASSERT_TRUE(alice_->says("recv 10002 2 ", kRoomMs)) << alice_->unread();
  EXPECT_GT(loudest(alice_->line().section(' ', 4)), 1000) << alice_->line().toStdString();

  // Her room plays on his speakers too.
  bob_->send(QStringLiteral("open %1").arg(kAliceRoom));
  ASSERT_EQ(bob_->waitLine("room ", kRoomMs), QStringLiteral("room %1 entered").arg(kAliceRoom));
  EXPECT_TRUE(waitUntil([&] { return ask("video hostVideo", "video hostVideo") != "video hostVideo 0x0"; }, kRoomMs));
  bob_->quit();

  const QStringList records = speakerRecords();
  EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                          [](const QString& record) {
                            const QStringList fields = record.split(' ');
                            return !fields.value(0).isEmpty() && fields.value(1).toInt() > 0;
                          }))
      << "a player of the room played: " << records.join('\n').toStdString();
  EXPECT_EQ(mediaLog().count("virtual sound devices in use"), 1) << "one device layer";
  QFile clientLog(home_.path() + "/client.log");  // its standard error: every line it logged
  ASSERT_TRUE(clientLog.open(QIODevice::ReadOnly));
  EXPECT_FALSE(clientLog.readAll().contains("cannot be played"));
}

}  // namespace
