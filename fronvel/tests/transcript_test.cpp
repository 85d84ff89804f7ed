// The transcript on its real page, offscreen, read back from the page's document: hostile texts,
// titles and font values stay inert text, the page asks for nothing it was not given, items wait
// for the page that loads, pictures get their display size and a voice item plays only a file of
// the user's voice folders, showing while it plays and that it ended.
#include "fronvel/chat/chat_web_view.h"
#include "fronvel/chat/voice_player.h"
#include "gearbin/file_path_mgr.h"

#include "widget_test_support.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebElement>
#include <QWebFrame>

namespace {

// Milliseconds. The spies stop waiting as soon as the signal comes, so only a load that never
// finishes costs the full 15 seconds.
constexpr int kWait = 15000;

// A voice player whose news the test tells.
class FakeVoicePlayer : public VoicePlayer {
 public:
  // The list is borrowed, not owned: it is the fixture's, so a test can read what was played
  // without asking the player.
  explicit FakeVoicePlayer(QStringList* played) : played_(played) {}
  // Records the path and emits nothing. A test that needs the voice to start, end or fail emits
  // the player's signals itself.
  void play(const QString& path) override { *played_ << path; }

 private:
  QStringList* played_;
};

// Fills every font field with a well-formed value, so a test replaces just the fields it wants to
// spoil. The size is a bare number without a unit; the page is expected to show it as 14px.
ChatContentInfo text(const QString& content, const QString& title = QStringLiteral("  bob  2024-05-06 07:08:09")) {
  ChatContentInfo info;
  info.title = title;
  info.content = content;
  info.fontSize = QStringLiteral("14");
  info.fontFamily = QStringLiteral("宋体");
  info.color = QStringLiteral("#112233");
  info.fontStyle = QStringLiteral("normal");
  info.fontWeight = QStringLiteral("bold");
  info.textDecoration = QStringLiteral("none");
  return info;
}

// Each test gets a new fixture, and so its own folder, view and player. Items may be appended
// before load(); a test that looks into the page calls load() first, because the helpers below
// read the live document.
class Transcript : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before getUserChatAudioPath() is asked, since the path manager is a shared
    // instance and would otherwise not point into this test's folder. The id is 2^32 + 1, so it
    // needs a 64-bit type.
    FilePathMgr::instance()->initFileSys(4294967297ull, root.path());
    view.resize(600, 400);
    // Passes the load's result on to the view. It is connected ahead of any spy, so pageLoaded()
    // has already run when a spy's wait returns and the page can be checked at once.
    QObject::connect(&view, &QWebView::loadFinished, &view, [this](bool ok) { view.pageLoaded(ok); });
    // The plain pointer is kept only to emit the player's signals; the fixture must not delete it.
    player = new FakeVoicePlayer(&played);
    view.setVoicePlayer(player);
  }

  void load() {
    // The spy is set up before the load starts, so the signal cannot slip by unseen. A failed
    // ASSERT leaves only this function, not the test that called it.
    QSignalSpy loaded(&view, &QWebView::loadFinished);
    view.loadChatPage();
    ASSERT_TRUE(loaded.wait(kWait));
    ASSERT_TRUE(view.isPageReady());
  }

  QVariant run(const QString& script) { return view.page()->mainFrame()->evaluateJavaScript(script); }
  // The searches start at the body, so elements in the page's head are never counted or checked.
  QWebElement body() { return view.page()->mainFrame()->documentElement().findFirst(QStringLiteral("body")); }
  QWebElementCollection all(const char* selector) { return body().findAll(QLatin1String(selector)); }
  // The texts of the bubbles and titles in page order.
  QStringList texts(const char* selector) {
    QStringList out;
    // toPlainText() gives the text as shown: a tag that became a real element would be missing
    // from it, and an emoticon picture adds no characters.
    for (const QWebElement& e : all(selector)) out << e.toPlainText();
    return out;
  }

  // Writes a one-colour picture of exactly this size. The format is passed explicitly, so the
  // suffix has no say and a JPEG can be stored under any name.
  QString picture(const char* name, QSize size, const char* format = "PNG") {
    const QString path = root.filePath(QLatin1String(name));
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    EXPECT_TRUE(image.save(path, format));
    return path;
  }

  // A voice file in the user's voice folder, and its item in the transcript.
  QString voiceItem(const char* name, quint64 seconds) {
    // QFile creates no folders, so the voice folder has to exist by now; otherwise open() fails
    // and the expectation below reports it.
    const QString voice = FilePathMgr::instance()->getUserChatAudioPath() + QLatin1String(name);
    QFile file(voice);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Four bytes are enough, because the fake player never reads the file.
    file.write("RIFF");
    file.close();
    view.appendOtherVoice({QStringLiteral("t"), QString::number(seconds), voice}, seconds);
    return voice;
  }
  // What each voice item says of its voice, and how it is drawn: "<state>|<classes>|<band's width>".
  QStringList voiceStates() {
    // The class collection is not an array, so map is borrowed from Array.prototype. An item not
    // touched yet reads "|voicebg|": no state text and no width set on its band.
    return run(QStringLiteral("Array.prototype.map.call(document.getElementsByClassName('voicebg'), function (v) {"
                              "  return v.parentNode.getElementsByClassName('voiceState')[0].textContent + '|' +"
                              "    v.className + '|' + v.getElementsByClassName('playbg')[0].style.width; })"))
        .toStringList();
  }

  // Declared first and therefore destroyed last, so the folder is removed only after the view that
  // uses its files is gone.
  QTemporaryDir root;
  ChatWebView view;
  QStringList played;
  FakeVoicePlayer* player = nullptr;  // the view's
};

// What peers may send as a text, a title or a font value.
const char* const kHostile[] = {
    "<script>window.vyHacked = 1</script>",
    "<img src=x onerror=\"window.vyHacked = 1\">",
    "<iframe src=\"javascript:window.parent.vyHacked = 1\"></iframe>",
    "<meta http-equiv=\"refresh\" content=\"0; url=http://evil.example/\">",
    "<a href=\"javascript:window.vyHacked = 1\">click</a>",
    "<svg onload=\"window.vyHacked = 1\"></svg>",
    "<style>body { background: url(http://evil.example/b.png) }</style>",
    "<base href=\"http://evil.example/\">",
    "<img src=\"http://evil.example/a.png\"><img src=\"data:image/png;base64,iVBORw0KGgo=\">",
    "'); window.vyHacked = 1; ('",
    "\"; window.vyHacked = 1; \"",
    "back\\slash \\' \\\"",
    "line\r\nbreak\rand\nmore",
    "sep\xe2\x80\xa8"
    "ara\xe2\x80\xa9tor",
    "%1 %2 %3",
    "[微笑] [no such] [[大笑]] ]["};

TEST_F(Transcript, HostileTextsTitlesAndFontsStayInertText) {
  load();
  QStringList sent;
  // Each string goes out twice, from the other side and from the user, and both times as text and
  // as title. That makes sent line up index by index with the bubbles and titles on the page.
  for (const char* raw : kHostile) {
    const QString hostile = QString::fromUtf8(raw);
    ChatContentInfo info = text(hostile, hostile);
    // Each spoiled value tries to close its own declaration and add a background whose url would
    // cause a request.
    info.fontFamily = QStringLiteral("x\"; background: url(http://evil.example/f.png); \"");
    info.color = QStringLiteral("red; background: url(http://evil.example/c.png)");
    info.fontSize = QStringLiteral("14px; background: url(http://evil.example/s.png)");
    info.fontWeight = QStringLiteral("bold; background: url(http://evil.example/w.png)");
    view.appendOtherBubbleFontEx(info);
    view.appendSelfBubbleFontEx(text(hostile, hostile));
    sent << hostile << hostile;
  }
  // One MiB of text. The page is expected to show its first 65536 characters followed by an
  // ellipsis, checked further down.
  const QString big(1024 * 1024, QLatin1Char('x'));
  view.appendOtherBubbleFontEx(text(big));
  // Gives the event loop time to run handlers and start requests, so that the checks below would
  // notice them.
  QTest::qWait(200);

  // typeof yields "undefined" for a name that was never set, where reading the name directly would
  // raise an error.
  EXPECT_EQ(run(QStringLiteral("typeof window.vyHacked")).toString(), QStringLiteral("undefined"));
  // The streamed part is evaluated only when the expectation fails, so first() is not called on an
  // empty list.
  EXPECT_TRUE(view.refusedRequests().isEmpty()) << view.refusedRequests().first().toString();
  // An unchanged address shows that neither the refresh nor a script link took the page elsewhere.
  EXPECT_EQ(view.page()->mainFrame()->url(), QUrl(QStringLiteral("qrc:/html/Resources/chathtml/test.html")));

  // Only the page's own elements: bubbles, titles, line breaks and the client's emoticons.
  for (const QWebElement& e : body().findAll(QStringLiteral("*"))) {
    const QString tag = e.tagName().toLower();
    EXPECT_TRUE(tag == QLatin1String("div") || tag == QLatin1String("span") || tag == QLatin1String("br") ||
                tag == QLatin1String("img"))
        << tag;
    // With only these three attributes allowed, an event handler such as onerror, or an href,
    // fails here even if it never fired.
    for (const QString& attribute : e.attributeNames()) {
      EXPECT_TRUE(attribute == QLatin1String("class") || attribute == QLatin1String("style") ||
                  attribute == QLatin1String("src"))
          << e.toOuterXml();
    }
    if (tag == QLatin1String("img")) {
      EXPECT_TRUE(e.attribute(QStringLiteral("src")).startsWith(QLatin1String("qrc:/exp/Resources/exp/")))
          << e.toOuterXml();
    }
  }

  // Every text reads back as it was sent: its line breaks as breaks, its tokens as the pictures.
  auto shown = [](QString t) {
    // The pair must be replaced before the single \r, or "\r\n" would turn into two line breaks.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Known tokens are cut out because pictures have no plain text, while "[no such]" stays.
    // "[[大笑]]" is thus expected to read "[]".
    return t.replace(QStringLiteral("[微笑]"), QString()).replace(QStringLiteral("[大笑]"), QString());
  };
  const QStringList bubbles = texts(".bubbleContent");
  const QStringList titles = texts(".commonChatTitle");
  // Fatal on a mismatch, because the loop below indexes both lists by the position in sent.
  ASSERT_EQ(bubbles.size(), sent.size() + 1);
  for (int i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(bubbles.at(i), shown(sent.at(i))) << sent.at(i);
    // simplified() folds line breaks and runs of spaces, so titles are compared by their words.
    // Their tokens are expected to stay as text, unlike those in bubbles.
    EXPECT_EQ(titles.at(i).simplified(), sent.at(i).simplified()) << sent.at(i);
  }
  EXPECT_EQ(bubbles.last(), big.left(64 * 1024) + QChar(0x2026));
  const QWebElementCollection emoticons = all("img");
  // Two known tokens in one string, shown in two bubbles; the titles add none.
  ASSERT_EQ(emoticons.count(), 2 * 2);
  EXPECT_EQ(emoticons.at(0).attribute(QStringLiteral("src")), QStringLiteral("qrc:/exp/Resources/exp/10.gif"));
  EXPECT_EQ(emoticons.at(1).attribute(QStringLiteral("src")), QStringLiteral("qrc:/exp/Resources/exp/01.gif"));

  // Font values out of their forms leave the page's own look; no request followed from them.
  const QWebElement hostileFont = all(".otherChatBubble .bubbleContent").at(0);
  EXPECT_EQ(hostileFont.styleProperty(QStringLiteral("color"), QWebElement::ComputedStyle),
            QStringLiteral("rgb(255, 0, 0)"));
  // 30px, not the 14px the spoiled value begins with: the value is dropped whole, not cut at its
  // semicolon.
  EXPECT_EQ(hostileFont.styleProperty(QStringLiteral("font-size"), QWebElement::ComputedStyle), QStringLiteral("30px"));
  EXPECT_FALSE(hostileFont.attribute(QStringLiteral("style")).contains(QLatin1String("url")));
  // The counterpart with well-formed values, which must take effect: #112233 is rgb(17, 34, 51).
  const QWebElement ownFont = all(".selfChatBubble .bubbleContent").at(0);
  EXPECT_EQ(ownFont.styleProperty(QStringLiteral("color"), QWebElement::ComputedStyle),
            QStringLiteral("rgb(17, 34, 51)"));
  EXPECT_EQ(ownFont.styleProperty(QStringLiteral("font-size"), QWebElement::ComputedStyle), QStringLiteral("14px"));
  EXPECT_EQ(ownFont.styleProperty(QStringLiteral("font-weight"), QWebElement::ComputedStyle), QStringLiteral("bold"));
}

TEST_F(Transcript, ItemsWaitInOrderForThePageThatLoads) {
  ChatPicInfo pic{QStringLiteral("p1"), picture("a.png", {10, 10})};
  ChatVoiceInfo voice{QStringLiteral("v1"), QStringLiteral("3"), root.filePath(QStringLiteral("v.wav"))};
  // Before the first load: own and other people's items alike.
  view.appendOtherBubbleFontEx(text(QStringLiteral("one"), QStringLiteral("t1")));
  view.appendSelfBubbleFontEx(text(QStringLiteral("two"), QStringLiteral("t2")));
  view.appendOtherBubble(pic);
  view.appendOtherVoice(voice, 3);
  load();
  // One order across both sides and across texts, pictures and voices, just as they were appended.
  EXPECT_EQ(texts(".commonChatTitle"),
            (QStringList{QStringLiteral("t1"), QStringLiteral("t2"), QStringLiteral("p1"), QStringLiteral("v1")}));
  EXPECT_EQ(all(".voicebg #voicebgf").at(0).toPlainText(), QStringLiteral("3"));
  EXPECT_EQ(all(".voicebg span").at(0).toPlainText(), QStringLiteral("3″")) << "the seconds with their unit";

  // During a reload: what was shown goes with the old page, what comes now waits for the new one.
  QSignalSpy loaded(&view, &QWebView::loadFinished);
  view.loadChatPage();
  view.appendSelfBubbleFontEx(text(QStringLiteral("three"), QStringLiteral("t3")));
  view.appendOtherBubbleFontEx(text(QStringLiteral("four"), QStringLiteral("t4")));
  // Checked before the event loop runs again, so it is loadChatPage() itself that makes the page
  // count as not ready.
  EXPECT_FALSE(view.isPageReady());
  ASSERT_TRUE(loaded.wait(kWait));
  EXPECT_EQ(texts(".commonChatTitle"), (QStringList{QStringLiteral("t3"), QStringLiteral("t4")}));
  EXPECT_EQ(texts(".bubbleContent"), (QStringList{QStringLiteral("three"), QStringLiteral("four")}));
  EXPECT_EQ(all(".selfChatBubble").count(), 1);
  EXPECT_EQ(all(".otherChatBubble").count(), 1);

  // A failed load keeps what waits for the next one.
  view.pageLoaded(false);
  view.appendOtherBubbleFontEx(text(QStringLiteral("five"), QStringLiteral("t5")));
  view.pageLoaded(true);
  EXPECT_EQ(texts(".bubbleContent").last(), QStringLiteral("five"));
}

TEST_F(Transcript, PicturesShowAtTheirDisplaySize) {
  load();
  QFile notPicture(root.filePath(QStringLiteral("broken.png")));
  ASSERT_TRUE(notPicture.open(QIODevice::WriteOnly));
  notPicture.write("not a picture");
  notPicture.close();
  // Wider pictures shrink to 300 and keep their proportions, rounded down: 301x100 gives 100 * 300
  // / 301 = 99.67, so 99. {0, 0} covers files without a readable picture; a missing size attribute
  // also reads as 0.
  const struct {
    QString path;
    QSize shown;
  } cases[] = {
      {picture("wide.png", {600, 400}), {300, 200}},
      {picture("odd.png", {301, 100}), {300, 99}},
      {picture("fits.png", {300, 100}), {300, 100}},
      {picture("misnamed.dat", {40, 20}, "JPEG"), {40, 20}},
      {root.filePath(QStringLiteral("broken.png")), {0, 0}},
      {root.filePath(QStringLiteral("missing.png")), {0, 0}},
      {picture("with space & 'quote'.png", {20, 10}), {20, 10}},
  };
  for (const auto& c : cases) view.appendOtherBubble({QStringLiteral("title"), c.path});
  // Appended last, so that image i still belongs to case i.
  view.appendSelfBubble({QStringLiteral("title"), cases[0].path});
  QTest::qWait(300);
  const QWebElementCollection images = all("img");
  ASSERT_EQ(images.count(), int(std::size(cases)) + 1);
  for (int i = 0; i < int(std::size(cases)); ++i) {
    const QWebElement image = images.at(i);
    EXPECT_EQ(
        QSize(image.attribute(QStringLiteral("width")).toInt(), image.attribute(QStringLiteral("height")).toInt()),
        cases[i].shown)
        << cases[i].path;
    // toLocalFile() undoes the URL's escaping, so the name with a space, an ampersand and quotes
    // must come back unchanged.
    EXPECT_EQ(QUrl(image.attribute(QStringLiteral("src"))).toLocalFile(), cases[i].path);
  }
  // The attribute says 300 while the natural width is 600: the file is loaded in full and only its
  // display is scaled.
  EXPECT_EQ(run(QStringLiteral("document.getElementsByTagName('img')[0].naturalWidth")).toInt(), 600)
      << "the picture itself loads";
  EXPECT_EQ(all(".selfChatBubble img").count(), 1);
  EXPECT_TRUE(view.refusedRequests().isEmpty());
}

TEST_F(Transcript, AVoiceItemPlaysOnlyAFileOfTheUsersVoiceFolders) {
  view.show();
  load();
  const QString folder = FilePathMgr::instance()->getUserChatAudioPath();
  // Both kinds of quotes in the name would end a script string if the path were put into one
  // unescaped.
  const QString mine = folder + QStringLiteral("bob's \"voice\".wav");
  const QString outside = root.filePath(QStringLiteral("elsewhere.wav"));
  // Both files really exist, so the one outside is not refused merely for being missing.
  for (const QString& path : {mine, outside}) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
  }
  view.appendOtherVoice({QStringLiteral("t"), QStringLiteral("4"), mine}, 4);
  view.appendSelfVoice({QStringLiteral("t"), QStringLiteral("5"), outside}, 5);
  // This path begins with the voice folder yet leads out of it, so comparing the beginning of the
  // string would not be enough.
  view.appendSelfVoice({QStringLiteral("t"), QStringLiteral("6"), folder + QStringLiteral("../../../etc")}, 6);
  QTest::qWait(100);
  const QWebElementCollection items = all(".voicebg");
  ASSERT_EQ(items.count(), 3);
  for (const QWebElement& item : items) {
    // geometry() is in page coordinates, which match the view's as long as the page is not
    // scrolled.
    widgettest::click(&view, item.geometry().center());
    QTest::qWait(50);
  }
  EXPECT_EQ(played, QStringList{mine});
  // The page's one window object offers that call and nothing of the view.
  EXPECT_EQ(run(QStringLiteral("typeof QT_PlaySound.IMPlaySound")).toString(), QStringLiteral("function"));
  EXPECT_EQ(run(QStringLiteral("typeof QT_PlaySound.deleteLater")).toString(), QStringLiteral("undefined"));
  // Looks through the window's properties for any object with deleteLater, which a QObject exposed
  // whole would bring along.
  EXPECT_EQ(run(QStringLiteral("Object.getOwnPropertyNames(window).filter(function (name) {"
                               "  var v = window[name]; return v && typeof v.deleteLater === 'function'; }).length"))
                .toInt(),
            0);
  // Calls the function directly, without a click, as a script in the page could; the count must
  // stay at one.
  run(QStringLiteral("QT_PlaySound.IMPlaySound('") + outside + QStringLiteral("')"));
  EXPECT_EQ(played.size(), 1);
}

// While a voice plays its item says so, with a band running across it for the voice's length;
// once it ended, that it was played; one that cannot play says so, and the transcript too. Items
// of other voices stay as they were.
TEST_F(Transcript, AVoiceItemShowsThatItPlaysAndThatItEnded) {
  view.show();
  load();
  const QString voice = voiceItem("v.wav", 4);
  const QString other = voiceItem("w.wav", 2);
  QTest::qWait(100);
  EXPECT_EQ(voiceStates(), (QStringList{"|voicebg|", "|voicebg|"}));
  widgettest::click(&view, all(".voicebg").at(0).geometry().center());
  EXPECT_EQ(played, QStringList{voice});

  // The item is found by its path and the length is in milliseconds, 4000 for the 4 seconds given
  // above.
  emit player->sig_playing(voice, 4000);
  EXPECT_EQ(voiceStates(), (QStringList{"正在播放|voicebg voicePlaying|100%", "|voicebg|"}));
  // Compared up to "0." so that any partly transparent alpha passes, while a band without colour
  // fails.
  EXPECT_TRUE(run(QStringLiteral("getComputedStyle(document.getElementsByClassName('playbg')[0]).backgroundColor"))
                  .toString()
                  .startsWith(QStringLiteral("rgba(38, 143, 214, 0.")))
      << "the band shows";
  emit player->sig_ended(voice);
  EXPECT_EQ(voiceStates(), (QStringList{"已播放|voicebg voicePlayed|0px", "|voicebg|"}));
  EXPECT_TRUE(texts(".chatNotice").isEmpty());

  // This voice was never clicked, so its item goes straight to the failed state without the
  // playing or played class. The notice is expected to carry its own wording, not the reason
  // passed here.
  emit player->sig_failed(other, QStringLiteral("no speaker can be opened"));
  EXPECT_EQ(voiceStates(), (QStringList{"已播放|voicebg voicePlayed|0px", "无法播放|voicebg|0px"}));
  QTest::qWait(100);
  EXPECT_EQ(texts(".chatNotice"), QStringList{QStringLiteral("这条语音无法播放")});
}

TEST_F(Transcript, TheEndOfTheTranscriptStaysInView) {
  view.show();
  load();
  for (int i = 0; i < 40; ++i) view.appendOtherBubbleFontEx(text(QStringLiteral("line %1").arg(i)));
  QTest::qWait(100);
  QWebFrame* frame = view.page()->mainFrame();
  // Without an overflow both scroll values would be 0 and the comparison below would pass without
  // showing anything.
  ASSERT_GT(frame->scrollBarMaximum(Qt::Vertical), 0);
  EXPECT_EQ(frame->scrollBarValue(Qt::Vertical), frame->scrollBarMaximum(Qt::Vertical));
  // Scrolled back to the top by hand, so the next item has to bring the view down again rather
  // than find it there.
  frame->setScrollBarValue(Qt::Vertical, 0);
  view.appendSelfBubbleFontEx(text(QStringLiteral("last")));
  QTest::qWait(100);
  EXPECT_EQ(frame->scrollBarValue(Qt::Vertical), frame->scrollBarMaximum(Qt::Vertical));
}

}  // namespace
