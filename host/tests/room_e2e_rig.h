// The fixture of the room window's end-to-end tests: Bob is vy-host-driven, whose hall program
// (the hall stand-in) asks to open Alice's room as a click in the hall would; Alice is the agent
// driver; both against the stand-in service of the test process, on virtual devices. A test
// starts them, then asks Bob's client what his windows show.
#pragma once

#include "driver_process.h"
#include "host_client.h"
#include "qt_test_support.h"

#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

inline constexpr quint64 kAliceRoom = 80001;
inline constexpr int kRoomMs = 60000;

class RoomEndToEndRig : public testing::Test {
 protected:
  RoomEndToEndRig() {
    QSettings client(home_.path() + "/data/config_home/vy/client.ini", QSettings::IniFormat);
    client.setValue("hallProgram", VY_HALL_STANDIN);
  }
  ~RoomEndToEndRig() override { stopClients(); }

  // The clients go before the service; a fixture with servers of its own stops them first too.
  void stopClients() {
    alice_.reset();
    bob_.reset();
  }

  // Bob signs in; his hall program then asks to open Alice's room unless told not to. The hall
  // stand-in records what it hears in the home folder's "hall.txt".
  void bobSignsIn(bool hallOpensAlicesRoom = true) {
    bobSignsInAndTheHallSends(hallOpensAlicesRoom ? QStringLiteral("openchannelid:%1").arg(kAliceRoom) : QString());
  }
  // The hall stand-in's texts, ";" between them, as the user's clicks in the hall would send them;
  // env: further environment of Bob's client (on virtual devices unless it says otherwise).
  void bobSignsInAndTheHallSends(const QString& texts, QProcessEnvironment env = QProcessEnvironment()) {
    if (!env.contains("VY_MEDIA_DEVICES")) env.insert("VY_MEDIA_DEVICES", "virtual");
    if (!texts.isEmpty()) env.insert("VY_HALL_STANDIN_SEND", texts);
    env.insert("VY_HALL_STANDIN_RECORD", home_.path() + "/hall.txt");
    bob_ = std::make_unique<Client>(home_.path(), demo_.config, false, env);
    ASSERT_FALSE(bob_->waitLine("login window shown", kStartMs).isEmpty()) << bob_->lines().join("\n");
    signIn(*bob_, "bob", "bob123", false, false);
    ASSERT_EQ(bob_->waitLine("signed in as", kAnswerMs), "signed in as Bob (10002)") << bob_->lines().join("\n");
  }

  // Alice, the agent driver, enters her room, takes its empty microphone, previews, then opens her
  // video and audio, each confirmed by the room (whose microphone she may grab, beside a media relay);
  // env: her client's further environment.
  void aliceHosts(const QProcessEnvironment& env = QProcessEnvironment()) {
    alice_ = std::make_unique<DriverProcess>(home_, QString::fromStdString(demo_.http.baseUrl()), "alice",
                                             QStringList{"--scan-pause", "0"}, env);
    alice_->does(QStringLiteral("r-enter %1").arg(kAliceRoom));
    ASSERT_TRUE(alice_->says(QStringLiteral("room entered %1").arg(kAliceRoom))) << alice_->unread();
    ASSERT_TRUE(alice_->says("mic role 3")) << alice_->unread();
    alice_->does("r-mic 3 0");
    ASSERT_TRUE(alice_->says("mic role 3")) << alice_->unread();
    alice_->does("r-preview 1");
    ASSERT_TRUE(alice_->says("mic role 0")) << alice_->unread();
    ASSERT_TRUE(alice_->says("mic stack 2 0")) << alice_->unread();
    alice_->does("r-mic 0 0");
    ASSERT_TRUE(alice_->says("mic tools 0 1")) << alice_->unread();
    alice_->does("r-mic 1 0");
    ASSERT_TRUE(alice_->says("mic voice 1")) << alice_->unread();
  }

  // The reply of Bob's client to a query: the next line beginning with `reply`, by default with
  // the query's first two words.
  QString ask(const QString& command, const QString& reply) {
    bob_->send(command);
    return bob_->waitNext(reply, kRoomMs);
  }
  QString ask(const QString& command) {
    return ask(command, command.section(' ', 0, 0) + ' ' + command.section(' ', 1, 1));
  }
  // Asks until the reply passes; false (the last reply in the failure) when it never does.
  template <typename Passes>
  bool showsThat(const QString& command, Passes passes) {
    QString last;
    const bool shown = waitUntil(
        [&] {
          last = ask(command);
          return passes(last);
        },
        kRoomMs);
    if (!shown) ADD_FAILURE() << command.toStdString() << " gave " << last.toStdString();
    return shown;
  }
  bool shows(const QString& command, const QString& expected) {
    return showsThat(command, [&](const QString& reply) { return reply == expected; });
  }

  QTemporaryDir home_;
  DemoService demo_{home_.path()};
  std::unique_ptr<DriverProcess> alice_;
  std::unique_ptr<Client> bob_;
};
