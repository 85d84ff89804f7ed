// The chat windows end to end: Bob is vy-host-driven with virtual microphones, Alice the agent
// driver, both against the stand-in service of this process. What Alice sends, to Bob or to their
// group, reaches Bob's window as she sent it (font, emoticon, inert text, picture, a voice that
// plays on his speaker and shows that it plays and that it ended), and what Bob composes, picks and records reaches
// Alice whole; Bob pages both windows' history, where every text stays text; when Alice puts Bob out of the group, his
// group window closes.
#include "directory_profiles.h"
#include "driver_process.h"
#include "host_client.h"
#include "http_stand_in.h"
#include "qt_test_support.h"
#include "signalling/demo_users.h"
#include "signalling/signalling_stand_in.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace {

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
constexpr int kMessageMs = 60000;
constexpr quint64 kGroup = 70001;  // the demo world's "Alice 的好友"

// A mono 8 kHz 16-bit WAV of a 440 Hz tone.
QByteArray toneWav(int seconds) {
  QByteArray samples;
  for (int i = 0; i < 8000 * seconds; ++i) {
    const qint16 s = qint16(6000 * std::sin(2 * M_PI * 440 * i / 8000.0));
    samples.append(char(s & 0xff)).append(char((s >> 8) & 0xff));
  }
  QByteArray wav("RIFF");
  const auto u32 = [&wav](quint32 v) {
    for (int b = 0; b < 4; ++b) wav.append(char((v >> (8 * b)) & 0xff));
  };
  const auto u16 = [&wav](quint16 v) { wav.append(char(v & 0xff)).append(char(v >> 8)); };
  u32(36 + quint32(samples.size()));
  wav.append("WAVEfmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  wav.append("data");
  u32(quint32(samples.size()));
  return wav + samples;
}

// Seconds of sound in a WAV file (its data chunk), -1 when it is no 8 kHz mono 16-bit WAV.
double wavSeconds(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  const QByteArray bytes = file.readAll();
  if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return -1;
  const auto u16 = [&](int at) { return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); };
  const auto u32 = [&](int at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
  if (u16(22) != 1 || u32(24) != 8000 || u16(34) != 16) return -1;
  const int data = bytes.indexOf("data", 12);
  return data < 0 ? -1 : double(bytes.size() - data - 8) / 16000.0;
}

// Bob's two seconds of microphone as Alice gets them. The driver stops the recording on a timer,
// which fires late on a loaded machine (2.16 s was seen with the suite running) and at most a
// little early; the length sent, rounded, says 2.
void expectTwoSecondsOfVoice(const QString& path) {
  const double seconds = wavSeconds(path);
  EXPECT_GE(seconds, 1.85) << path.toStdString();
  EXPECT_LT(seconds, 2.5) << path.toStdString();
}

class ChatEndToEnd : public testing::Test {
 protected:
  ~ChatEndToEnd() override {
    alice_.reset();
    bob_.reset();
  }

  void signInBoth() {
    QProcessEnvironment media;
    media.insert("VY_MEDIA_DEVICES", "virtual");
    bob_ = std::make_unique<Client>(home_.path(), demo_.config, false, media);
    ASSERT_FALSE(bob_->waitLine("login window shown", kStartMs).isEmpty()) << bob_->lines().join("\n");
    signIn(*bob_, "bob", "bob123", false, false);
    ASSERT_EQ(bob_->waitLine("signed in as", kAnswerMs), "signed in as Bob (10002)") << bob_->lines().join("\n");
    ASSERT_FALSE(bob_->waitLine("friends loaded", kAnswerMs).isEmpty()) << bob_->lines().join("\n");

    alice_ = std::make_unique<DriverProcess>(home_, QString::fromStdString(demo_.http.baseUrl()), "alice");
    ASSERT_EQ(alice_->line(), "login 0 10001 880001");
    aliceDoes("load");
    ASSERT_FALSE(aliceSays("friends ").isEmpty());
  }

  void aliceDoes(const QString& command) { alice_->does(command); }
  // The next line of Alice's that begins with the text.
  QString aliceSays(const QString& start) {
    if (alice_->says(start, kMessageMs)) return alice_->line();
    ADD_FAILURE() << "Alice did not say " << start.toStdString() << ":\n" << alice_->unread();
    return QString();
  }

  // What a script gives in Bob's transcript of Alice, or (prefix "gquery 70001") of the group;
  // its history with the view "history".
  QJsonValue query(const QString& script, const QString& prefix = "query 10001", const QString& view = "live") {
    bob_->send(prefix + " " + view + " " + script);
    const QString line = bob_->waitNext("query ", kMessageMs);
    return QJsonDocument::fromJson(line.mid(6).toUtf8()).array().at(0);
  }

  // The rows Bob's history of a window ("" Alice's, "g" the group's, as the window commands begin)
  // shows, each "<sender>: <text>", " (with elements)" after a text holding any; no script ran.
  QStringList historyRows(const QString& kind, quint64 id) {
    const QJsonObject page =
        QJsonDocument::fromJson(
            query(
                "(function(){var t=document.getElementsByClassName('commonChatTitle'),"
                "b=document.getElementsByClassName('bubbleContent'),out=[];for(var i=0;i<b.length;i++)out.push("
                "t[i].textContent.trim().split(' ')[0]+': '+b[i].textContent+(b[i].getElementsByTagName('*')"
                ".length?' (with elements)':''));return JSON.stringify({rows:out,hacked:typeof window.vyHacked});})()",
                QStringLiteral("%1query %2").arg(kind).arg(id), "history")
                .toString()
                .toUtf8())
            .object();
    EXPECT_EQ(page["hacked"].toString(), "undefined");
    QStringList rows;
    for (const QJsonValue& row : page["rows"].toArray()) rows << row.toString();
    return rows;
  }

  // Bob opens the history of a window: it shows the newest page, and a page back the one before.
  void expectHistoryPages(const QString& kind, quint64 id, const QStringList& newest, const QStringList& before) {
    bob_->send(QStringLiteral("%1history %2").arg(kind).arg(id));
    EXPECT_TRUE(waitUntil([&] { return historyRows(kind, id) == newest; }, kMessageMs))
        << historyRows(kind, id).join('\n').toStdString();
    bob_->send(QStringLiteral("%1turn %2 prev").arg(kind).arg(id));
    EXPECT_TRUE(waitUntil([&] { return historyRows(kind, id) == before; }, kMessageMs))
        << historyRows(kind, id).join('\n').toStdString();
  }

  // Alice's numbered texts "line <from>" to "line <to>", each said by Bob's client on arrival.
  void aliceSendsLines(int from, int to, const QString& command, const QString& arrived) {
    for (int i = from; i <= to; ++i) {
      aliceDoes(command + QStringLiteral(" line %1").arg(i));
      ASSERT_FALSE(bob_->waitNext(arrived, kMessageMs).isEmpty()) << bob_->lines().join("\n").toStdString();
    }
  }
  static QStringList alicesLines(int from, int to) {
    QStringList lines;
    for (int i = from; i <= to; ++i) lines << QStringLiteral("Alice: line %1").arg(i);
    return lines;
  }

  // Alice's greeting (a header and "[微笑]"), her hostile text, her picture and her two seconds of
  // voice, as Bob's live transcript (of `prefix`) shows them: the voice plays.
  void expectAlicesFourItems(const QString& prefix) {
    const QJsonObject page =
        QJsonDocument::fromJson(
            query("(function(){var out=[];var b=document.getElementsByClassName('bubbleContent');"
                  "for(var i=0;i<b.length;i++){var s=getComputedStyle(b[i]);out.push({text:"
                  "b[i].textContent,family:s.fontFamily,color:s.color,size:s.fontSize,weight:"
                  "s.fontWeight,images:Array.prototype.map.call(b[i].getElementsByTagName('img'),"
                  "function(m){return m.getAttribute('src')+' '+m.naturalWidth;}),voices:"
                  "b[i].getElementsByClassName('voicebg').length});}var t=Array.prototype.map.call("
                  "document.getElementsByClassName('otherChatTitle'),function(e){return e.textContent;});"
                  "return JSON.stringify({items:out,titles:t,hacked:typeof window.vyHacked});})()",
                  prefix)
                .toString()
                .toUtf8())
            .object();
    EXPECT_EQ(page["hacked"].toString(), "undefined");
    const QJsonArray items = page["items"].toArray();
    ASSERT_EQ(items.size(), 4) << QJsonDocument(page).toJson().toStdString();
    for (const QJsonValue& title : page["titles"].toArray())
      EXPECT_TRUE(title.toString().simplified().startsWith("Alice ")) << title.toString().toStdString();
    const QJsonObject greeting = items[0].toObject();
    EXPECT_EQ(greeting["text"].toString(), "hello ");
    EXPECT_TRUE(greeting["family"].toString().startsWith("宋体")) << greeting["family"].toString().toStdString();
    EXPECT_EQ(greeting["color"].toString(), "rgb(255, 0, 0)");
    EXPECT_EQ(greeting["size"].toString(), "18px");
    EXPECT_EQ(greeting["weight"].toString(), "bold");
    EXPECT_EQ(greeting["images"].toArray().at(0).toString().section(' ', 0, 0), "qrc:/exp/Resources/exp/10.gif");
    EXPECT_EQ(items[1].toObject()["text"].toString(), kHostile);
    const QString shownPicture = items[2].toObject()["images"].toArray().at(0).toString();
    EXPECT_TRUE(shownPicture.startsWith("file://")) << shownPicture.toStdString();
    EXPECT_TRUE(shownPicture.endsWith(" 600")) << "the picture loads: " << shownPicture.toStdString();
    EXPECT_EQ(items[3].toObject()["voices"].toInt(), 1);

    // Clicked, the voice plays on Bob's (virtual) speaker; its item says so while it plays, and
    // that it was played once it ended.
    EXPECT_EQ(query("document.getElementsByClassName('voiceState')[0].textContent", prefix).toString(), "");
    query("document.getElementsByClassName('voicebg')[0].click()", prefix);
    const QString played = bob_->waitNext("played ", kMessageMs).mid(7);
    EXPECT_NEAR(wavSeconds(played), 2.0, 0.1) << played.toStdString();
    EXPECT_EQ(bob_->waitNext("voice shows ", kMessageMs), "voice shows 正在播放");
    EXPECT_EQ(bob_->waitNext("voice ended ", kMessageMs), "voice ended " + played) << bob_->lines().join("\n");
    EXPECT_EQ(bob_->waitNext("voice shows ", kMessageMs), "voice shows 已播放");
  }

  // A plain picture in the test's folder: Alice's is 600 pixels wide.
  QString picture(const char* name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = home_.path() + "/" + name;
    EXPECT_TRUE(image.save(path));
    return path;
  }
  QString alicesPicture() { return picture("alice_picture.png", {600, 400}, QColor(30, 120, 200)); }
  QString bobsPicture() { return picture("bob_picture.png", {320, 200}, QColor(200, 60, 30)); }
  static bool sameFile(const QString& one, const QString& other) {
    QFile a(one), b(other);
    return a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll();
  }

  static constexpr const char* kGreeting =
      R"({"f":"宋体","c":"#ff0000","s":"18","b":"100","nickname":"Alice"}hello [微笑])";
  static constexpr const char* kHostile =
      R"(<img src=x onerror="window.vyHacked=1"><script>window.vyHacked=2</script>'%1\)";

  QString file(const char* name, const QByteArray& bytes) {
    const QString path = home_.path() + "/" + name;
    QFile out(path);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    return path;
  }

  QTemporaryDir home_;
  DemoService demo_{home_.path()};
  std::unique_ptr<Client> bob_;
  std::unique_ptr<DriverProcess> alice_;
};

TEST_F(ChatEndToEnd, AlicesMessagesShowInBobsWindowAsSentAndBobsReachHerWhole) {
  signInBoth();
  aliceDoes(QStringLiteral("text 10002 ") + kGreeting);
  ASSERT_FALSE(bob_->waitNext("message from 10001 kind 0", kMessageMs).isEmpty()) << bob_->lines().join("\n");
  aliceDoes(QStringLiteral("text 10002 ") + kHostile);
  ASSERT_FALSE(bob_->waitNext("message from 10001 kind 0", kMessageMs).isEmpty());
  aliceDoes("picture 10002 " + alicesPicture());
  ASSERT_FALSE(bob_->waitNext("message from 10001 kind 1", kMessageMs).isEmpty()) << bob_->lines().join("\n");
  aliceDoes("voice 10002 2 " + file("alice_voice.wav", toneWav(2)));
  ASSERT_FALSE(bob_->waitNext("message from 10001 kind 2", kMessageMs).isEmpty()) << bob_->lines().join("\n");
  // Her messages wait in his window, kept hidden behind a tray notice, without the web engine;
  // opened, it shows them once its page has loaded.
  bob_->send("mapped libQt5WebKit");
  EXPECT_EQ(bob_->waitNext("mapped ", kMessageMs), "mapped libQt5WebKit 0");
  EXPECT_TRUE(waitUntil(
      [&] { return query("document.getElementsByClassName('bubbleContent').length").toDouble() == 4; }, kMessageMs));

  expectAlicesFourItems("query 10001");
  bob_->send("mapped libQt5WebKit");
  EXPECT_EQ(bob_->waitNext("mapped ", kMessageMs), "mapped libQt5WebKit 1");

  // Bob answers in bold red with an emoticon, then a picture, then two seconds of his microphone.
  bob_->send("font 10001 bold 1");
  bob_->send("font 10001 color #ff0000");
  bob_->send("type 10001 red and bold ");
  bob_->send("emoticon 10001 微笑");
  bob_->send("send 10001");
  const QString text = aliceSays("recv 10002 0 ").section(' ', 4);
  const int headerEnd = text.indexOf("}") + 1;
  const QJsonObject header = QJsonDocument::fromJson(text.left(headerEnd).toUtf8()).object();
  EXPECT_TRUE(header["b"].toString().startsWith('1')) << text.toStdString();
  EXPECT_EQ(header["c"].toString(), "#ff0000");
  EXPECT_EQ(header["nickname"].toString(), "Bob");
  for (const char* key : {"f", "s", "chatPersonPic", "vipLevel", "nmanagelel", "gender", "noblelel", "vyid", "avater"})
    EXPECT_TRUE(header.contains(key)) << key;
  EXPECT_EQ(text.mid(headerEnd), "red and bold [微笑]");

  const QString bobPicture = bobsPicture();
  bob_->send("picture 10001 " + bobPicture);
  const QString received = aliceSays("recv 10002 1 ").section(' ', 4);
  EXPECT_TRUE(sameFile(received, bobPicture)) << received.toStdString();

  bob_->send("record 10001 2");
  ASSERT_FALSE(bob_->waitNext("recorded 10001", kMessageMs).isEmpty());
  const QString voice = aliceSays("recv 10002 2 ");
  EXPECT_EQ(voice.section(' ', 3, 3), "2");
  expectTwoSecondsOfVoice(voice.section(' ', 4));

  // Bob's own messages stand in his transcript too.
  EXPECT_TRUE(waitUntil(
      [&] { return query("document.getElementsByClassName('selfChatBubble').length").toDouble() == 3; }, kMessageMs));

  // Eight more of Alice's texts give Bob's stored conversation two pages (fifteen rows, pictures and
  // voice among them): the newest holds her last five, the page before the first texts, each under
  // its sender's name, emoticons as pictures and markup kept as text.
  aliceSendsLines(1, 8, "text 10002", "message from 10001 kind 0");
  expectHistoryPages("", kAlice, alicesLines(4, 8),
                     QStringList{QStringLiteral("Alice: hello  (with elements)"), QStringLiteral("Alice: ") + kHostile,
                                 QStringLiteral("Bob: red and bold  (with elements)")} +
                         alicesLines(1, 3));
}

TEST_F(ChatEndToEnd, TheGroupsMessagesGoBothWaysAndBeingPutOutClosesTheWindow) {
  signInBoth();
  // Alice 的好友 and his own band.
  ASSERT_EQ(bob_->waitLine("groups loaded", kAnswerMs), "groups loaded 2") << bob_->lines().join("\n");
  // Bob's window is open, its members known, before Alice writes: the titles name her.
  bob_->send("gchat 70001");
  ASSERT_FALSE(bob_->waitNext("gchat 70001 open", kMessageMs).isEmpty());
  ASSERT_TRUE(waitUntil(
      [&] {
        bob_->send("gname 70001 10001");
        return bob_->waitNext("gname 70001 10001", kMessageMs) == "gname 70001 10001 Alice";
      },
      kMessageMs));

  aliceDoes(QStringLiteral("g-text 70001 ") + kGreeting);
  ASSERT_FALSE(bob_->waitNext("group message from 10001 in 70001 kind 0", kMessageMs).isEmpty())
      << bob_->lines().join("\n");
  aliceDoes(QStringLiteral("g-text 70001 ") + kHostile);
  ASSERT_FALSE(bob_->waitNext("group message from 10001 in 70001 kind 0", kMessageMs).isEmpty());
  aliceDoes("g-picture 70001 " + alicesPicture());
  ASSERT_FALSE(bob_->waitNext("group message from 10001 in 70001 kind 1", kMessageMs).isEmpty())
      << bob_->lines().join("\n");
  aliceDoes("g-voice 70001 2 " + file("alice_voice.wav", toneWav(2)));
  ASSERT_FALSE(bob_->waitNext("group message from 10001 in 70001 kind 2", kMessageMs).isEmpty())
      << bob_->lines().join("\n");
  expectAlicesFourItems("gquery 70001");

  // Bob answers the group in bold red with an emoticon, then a picture, then two seconds of voice.
  bob_->send("gfont 70001 bold 1");
  bob_->send("gfont 70001 color #ff0000");
  bob_->send("gtype 70001 red and bold ");
  bob_->send("gemoticon 70001 微笑");
  bob_->send("gsend 70001");
  const QString text = aliceSays("group NotifyRecvGroupTextMessage 70001 10002 ").section(' ', 4);
  const QString headerText = text.section('|', 0, 0);
  const QJsonObject header = QJsonDocument::fromJson(headerText.toUtf8()).object();
  EXPECT_TRUE(header["b"].toString().startsWith('1')) << text.toStdString();
  EXPECT_EQ(header["c"].toString(), "#ff0000");
  EXPECT_EQ(header["nickname"].toString(), "Bob");
  EXPECT_EQ(text.section('|', 1), "red and bold [微笑]");

  const QString bobPicture = bobsPicture();
  bob_->send("gpicture 70001 " + bobPicture);
  const QString picture = aliceSays("group NotifyRecvGroupPictureMessage 70001 10002 ");
  EXPECT_TRUE(sameFile(picture.section("path=", 1).section(" name=", 0, 0), bobPicture)) << picture.toStdString();

  bob_->send("grecord 70001 2");
  ASSERT_FALSE(bob_->waitNext("grecorded 70001", kMessageMs).isEmpty());
  const QString voice = aliceSays("group NotifyRecvGroupVoiceMessage 70001 10002 ");
  EXPECT_EQ(voice.section(' ', 4, 4), "2") << voice.toStdString();
  expectTwoSecondsOfVoice(voice.section("path=", 1).section(" name=", 0, 0));

  // Bob's own three stand in his group transcript under his name.
  EXPECT_TRUE(waitUntil(
      [&] { return query("document.getElementsByClassName('selfChatBubble').length", "gquery 70001").toDouble() == 3; },
      kMessageMs));
  EXPECT_EQ(query("Array.prototype.map.call(document.getElementsByClassName('selfChatTitle'),"
                  "function(e){return e.textContent.trim().split(' ')[0];}).join(',')",
                  "gquery 70001")
                .toString(),
            "Bob,Bob,Bob");

  // Eight more of Alice's texts give Bob's stored group history two pages: her ten texts, his text
  // and his picture. It opens on the newest page; the page before holds the first texts, each under
  // its sender's name, emoticons as pictures and markup kept as text.
  aliceSendsLines(1, 8, "g-text 70001", "group message from 10001 in 70001 kind 0");
  expectHistoryPages("g", kGroup, alicesLines(7, 8),
                     QStringList{QStringLiteral("Alice: hello  (with elements)"), QStringLiteral("Alice: ") + kHostile,
                                 QStringLiteral("Bob: red and bold  (with elements)")} +
                         alicesLines(1, 6));

  // Alice puts Bob out: his group window closes.
  aliceDoes(QStringLiteral("g-kick 70001 10002"));
  ASSERT_FALSE(bob_->waitNext("put out of group 70001", kMessageMs).isEmpty()) << bob_->lines().join("\n");
  bob_->send("gwindow 70001");
  EXPECT_EQ(bob_->waitNext("gwindow 70001", kMessageMs), "gwindow 70001 0");
}

}  // namespace
