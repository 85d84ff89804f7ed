// The main panel's routing end to end: Bob is vy-host-driven, Alice the agent driver, against the
// stand-in service of this process. Alice's text to Bob, whose window is closed, waits at the
// flashing tray and opens in her window, once, on a click; busy, Bob answers her two texts with
// one automatic reply; a text of a group whose window is closed waits as a notice, then opens in
// the group's window.
#include "driver_process.h"
#include "host_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr quint64 kBob = 10002;
constexpr int kWaitMs = 60000;

class PanelEndToEnd : public testing::Test {
 protected:
  void signInBoth() {
    bob_ = std::make_unique<Client>(home_.path(), demo_.config, false);
    ASSERT_FALSE(bob_->waitLine("login window shown", kStartMs).isEmpty()) << bob_->lines().join("\n");
    signIn(*bob_, "bob", "bob123", false, false);
    ASSERT_EQ(bob_->waitLine("signed in as", kAnswerMs), "signed in as Bob (10002)") << bob_->lines().join("\n");
    ASSERT_FALSE(bob_->waitLine("friends loaded", kAnswerMs).isEmpty()) << bob_->lines().join("\n");
    ASSERT_EQ(bob_->waitLine("groups loaded", kAnswerMs), "groups loaded 2") << bob_->lines().join("\n");
    alice_ = std::make_unique<DriverProcess>(home_, QString::fromStdString(demo_.http.baseUrl()), "alice");
    ASSERT_EQ(alice_->line(), "login 0 10001 880001");
    alice_->does("load");
    ASSERT_TRUE(alice_->says("friends ", kWaitMs)) << alice_->unread();
  }

  QString ask(const QString& command, const QString& prefix) {
    bob_->send(command);
    return bob_->waitNext(prefix, kWaitMs);
  }
  // The texts Bob's transcript of a window shows ("query 10001", "gquery 70001").
  QStringList shown(const QString& prefix) {
    bob_->send(prefix +
               " live (function(){var b=document.getElementsByClassName('bubbleContent'),out=[];"
               "for(var i=0;i<b.length;i++)out.push(b[i].textContent);return JSON.stringify(out);})()");
    const QString line = bob_->waitNext("query ", kWaitMs);
    const QJsonValue result = QJsonDocument::fromJson(line.mid(6).toUtf8()).array().at(0);
    QStringList texts;
    for (const QJsonValue& text : QJsonDocument::fromJson(result.toString().toUtf8()).array()) texts << text.toString();
    return texts;
  }

  QTemporaryDir home_;
  DemoService demo_{home_.path()};
  std::unique_ptr<Client> bob_;
  std::unique_ptr<DriverProcess> alice_;
};

TEST_F(PanelEndToEnd, MessagesWaitAtTheTrayOpenOnceAndABusyBobAnswersOnce) {
  signInBoth();
  bob_->send("click minButton");
  alice_->does("text 10002 are you there?");
  ASSERT_FALSE(bob_->waitNext("message from 10001 kind 0", kWaitMs).isEmpty()) << bob_->lines().join("\n");
  EXPECT_EQ(ask("tray", "tray "), "tray 1 Alice (1)");
  EXPECT_EQ(ask("window 10001", "window "), "window 10001 1 0") << "kept hidden with the text in it";

  bob_->send("tray-click");
  EXPECT_EQ(ask("window 10001", "window "), "window 10001 1 1");
  EXPECT_EQ(ask("tray", "tray "), "tray 0");
  EXPECT_TRUE(waitUntil([&] { return shown("query 10001") == QStringList{"are you there?"}; }, kWaitMs))
      << shown("query 10001").join('|').toStdString();

  // Busy, with his window closed: two texts, one automatic reply.
  bob_->send("auto-reply Busy, back soon");
  bob_->send("state 3");
  ASSERT_FALSE(bob_->waitNext("state shown 3", kWaitMs).isEmpty());
  bob_->send("close BuddyChatMain");
  ASSERT_EQ(ask("window 10001", "window "), "window 10001 1 0");
  for (int i = 1; i <= 2; ++i) {
    alice_->does(QStringLiteral("text 10002 ping %1").arg(i));
    ASSERT_FALSE(bob_->waitNext("message from 10001 kind 0", kWaitMs).isEmpty()) << bob_->lines().join("\n");
  }
  ASSERT_TRUE(alice_->says(QStringLiteral("recv %1 0 ").arg(kBob), kWaitMs)) << alice_->unread();
  EXPECT_TRUE(alice_->line().endsWith("Busy, back soon")) << alice_->line().toStdString();
  EXPECT_FALSE(alice_->says(QStringLiteral("recv %1 ").arg(kBob), 3000)) << "one reply only";
  EXPECT_EQ(ask("tray", "tray "), "tray 1 Alice (2)");

  // A group whose window is closed: a notice only, then the group's window.
  alice_->does("g-text 70001 hello group");
  ASSERT_FALSE(bob_->waitNext("group message from 10001 in 70001 kind 0", kWaitMs).isEmpty());
  EXPECT_EQ(ask("gwindow 70001", "gwindow "), "gwindow 70001 0");
  const QString tray = ask("tray", "tray ");
  EXPECT_TRUE(tray.startsWith("tray 1 Alice (2)|")) << tray.toStdString();
  bob_->send("tray-click");  // Alice's two, the oldest
  bob_->send("tray-click");  // the group's
  EXPECT_EQ(ask("tray", "tray "), "tray 0");
  EXPECT_EQ(ask("gwindow 70001", "gwindow "), "gwindow 70001 1");
  EXPECT_TRUE(waitUntil([&] { return shown("gquery 70001") == QStringList{"hello group"}; }, kWaitMs))
      << shown("gquery 70001").join('|').toStdString();
  // Her three texts and Bob's automatic reply, which may come before or after her second.
  const auto sorted = [](QStringList texts) {
    texts.sort();
    return texts;
  };
  const QStringList expected = sorted({"are you there?", "ping 1", "ping 2", "Busy, back soon"});
  EXPECT_TRUE(waitUntil([&] { return sorted(shown("query 10001")) == expected; }, kWaitMs))
      << shown("query 10001").join('|').toStdString();
}

}  // namespace
