// The one-to-one chat window as a user sees it: a conversation in two fonts with an emoticon, a
// picture, a voice message and a hostile text shown as text; its history; the send-mode menu;
// the recording bar at 15 seconds; a voice message playing; the input after an emoticon was
// picked.
#include "dorvant/agents/chat_agent.h"
#include "dorvant/vy_client.h"
#include "fronvel/chat/audio_recorder.h"
#include "fronvel/chat/audio_recorder_widget.h"
#include "fronvel/chat/buddy_chat_base_menu.h"
#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/chat_composer.h"
#include "fronvel/chat/chat_web_view.h"
#include "fronvel/chat/chat_window_parts.h"
#include "fronvel/chat/voice_player.h"
#include "gearbin/file_path_mgr.h"
#include "kitvel/chat_emoticons.h"
#include "kitvel/chat_font_and_emoticons.h"
#include "screenshot_main.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWebFrame>

#include <vector>

namespace {

constexpr quint64 kAlice = 10001;
constexpr quint64 kBob = 10002;
const QString kTime = QStringLiteral("2024-05-06 07:08:09");

void waitForPages(BuddyChatMain* window) {
  QElapsedTimer waited;
  waited.start();
  while (
      (!chatWebView(window->transcript())->isPageReady() || !chatWebView(window->historyTranscript())->isPageReady()) &&
      waited.elapsed() < 15000)
    QTest::qWait(20);
}

ChatContentInfo text(const QString& title, const QString& content, const char* family, const char* color,
                     const char* size, bool bold, bool italic) {
  ChatContentInfo info;
  info.title = title;
  info.content = content;
  info.fontFamily = QString::fromUtf8(family);
  info.color = QString::fromLatin1(color);
  info.fontSize = QString::fromLatin1(size);
  info.fontWeight = bold ? QStringLiteral("bold") : QStringLiteral("normal");
  info.fontStyle = italic ? QStringLiteral("italic") : QStringLiteral("normal");
  info.textDecoration = QStringLiteral("none");
  return info;
}

QString picture() {
  static QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("sunset.png"));
  QImage image(200, 120, QImage::Format_RGB32);
  QPainter painter(&image);
  QLinearGradient sky(0, 0, 0, 120);
  sky.setColorAt(0, QColor(255, 170, 90));
  sky.setColorAt(1, QColor(120, 60, 140));
  painter.fillRect(image.rect(), sky);
  painter.setBrush(QColor(255, 230, 120));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPoint(100, 90), 26, 26);
  painter.end();
  image.save(path);
  return path;
}

// A chat window with Bob as the title shows him: the agents run, but nobody signs in.
BuddyChatMain* bobsWindow() {
  static QTemporaryDir home;  // the user's files (history, recordings) stay out of the real home
  static const bool agents =
      (FilePathMgr::instance()->initFileSys(kAlice, home.path()), VyClient::instance()->initConnect(), true);
  Q_UNUSED(agents);
  auto* window = new BuddyChatMain(kBob, nullptr);
  window->findChild<QPushButton*>(QStringLiteral("btn_buddyName"))->setText(QStringLiteral("Bob"));
  window->findChild<QLabel*>(QStringLiteral("lbl_buddyNickname"))->setText(QStringLiteral("Hello from Bob"));
  window->move(60, 40);
  window->show();
  waitForPages(window);
  return window;
}

}  // namespace

VY_SCREENSHOT(chat_window) {
  BuddyChatMain* window = bobsWindow();
  window->setGeometry(60, 10, 620, 740);  // tall enough for the whole conversation
  ChatWebView* view = chatWebView(window->transcript());
  const QString bob = QStringLiteral("  Bob  ") + kTime;
  const QString alice = QStringLiteral("  Alice  ") + kTime;
  view->appendOtherBubbleFontEx(
      text(bob, QStringLiteral("晚上好！看今天的日落 [微笑]"), "宋体", "#c0392b", "16", true, false));
  view->appendSelfBubbleFontEx(
      text(alice, QStringLiteral("好漂亮 [大笑][OK]\n发给我看看"), "微软雅黑", "#1f5fa8", "14", false, true));
  view->appendOtherBubble({bob, picture()});
  view->appendOtherVoice({bob, QStringLiteral("4"), QStringLiteral("/nonexistent/bob.wav")}, 4);
  view->appendOtherBubbleFontEx(text(bob, QStringLiteral("<script>alert(1)</script><img src=x onerror=alert(2)>"),
                                     "宋体", "#000000", "14", false, false));
  view->appendNotice(QStringLiteral("发送失败"));
  QTest::qWait(300);
  return window;
}

// A voice message playing, a band running across it for its four seconds, beside one played
// before.
VY_SCREENSHOT(chat_window_voice_playing) {
  class Shown : public VoicePlayer {
   public:
    void play(const QString&) override {}
  };
  BuddyChatMain* window = bobsWindow();
  ChatWebView* view = chatWebView(window->transcript());
  auto* player = new Shown;
  view->setVoicePlayer(player);
  const QString bob = QStringLiteral("  Bob  ") + kTime;
  const QString earlier = QStringLiteral("/nonexistent/earlier.wav");
  const QString playing = QStringLiteral("/nonexistent/playing.wav");
  view->appendOtherVoice({bob, QStringLiteral("2"), earlier}, 2);
  view->appendOtherBubbleFontEx(text(bob, QStringLiteral("再听这一条"), "宋体", "#000000", "14", false, false));
  view->appendOtherVoice({bob, QStringLiteral("4"), playing}, 4);
  QTest::qWait(300);
  emit player->sig_playing(earlier, 2000);
  emit player->sig_ended(earlier);
  emit player->sig_playing(playing, 4000);
  QTest::qWait(1500);
  return window;
}

VY_SCREENSHOT(chat_window_history) {
  BuddyChatMain* window = bobsWindow();
  // 23 stored messages: the history opens on the third page, the three newest.
  ChatAgent* agent = VyClient::instance()->getChatAgent();
  const QDateTime start(QDate(2024, 5, 6), QTime(7, 0, 0));
  const char* const texts[] = {"早上好", "{\"f\":\"宋体\",\"c\":\"#c0392b\",\"s\":\"16\",\"b\":\"100\"}今天有空吗？",
                               "{\"c\":\"#1f5fa8\",\"s\":\"14\",\"b\":\"010\"}有的 [微笑]"};
  for (int i = 0; i < 23; ++i) {
    const bool own = i % 2;
    emit agent->addMessageToDatabase(kBob, own ? QStringLiteral("Alice") : QStringLiteral("Bob"), own, 0,
                                     QString::fromUtf8(texts[i % 3]), start.addSecs(90 * i));
  }
  window->findChild<QPushButton*>(QStringLiteral("btn_record"))->click();
  QTest::qWait(600);
  return window;
}

// The font bar and emoticons over the window, as the face button opens them.
VY_SCREENSHOT(chat_window_emoticons) {
  BuddyChatMain* window = bobsWindow();
  window->findChild<QPushButton*>(QStringLiteral("btn_face"))->click();
  QTest::qWait(300);
  return window;
}

// The tool row's font bar, opened by its button, bold and italic on, over a line written with them.
VY_SCREENSHOT(chat_window_font_bar) {
  BuddyChatMain* window = bobsWindow();
  window->findChild<QPushButton*>(QStringLiteral("btn_font"))->click();
  auto* bar = window->findChild<ChatFont*>(QStringLiteral("widget_font"));
  for (const char* name : {"btn_fontBold", "btn_fontItalic"})
    bar->findChild<QPushButton*>(QLatin1String(name))->click();
  window->findChild<QTextEdit*>(QStringLiteral("textEdit_chat"))->insertPlainText(QStringLiteral("周末一起去看电影吧"));
  QTest::qWait(200);
  return window;
}

// Typed text goes where the keyboard focus is: an emoticon picked from the popup, then the words
// after it, which are in the input beside it, its cursor after them.
VY_SCREENSHOT(chat_window_after_emoticon) {
  BuddyChatMain* window = bobsWindow();
  const auto typeWhereTheFocusIs = [](const QString& text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    if (QWidget* focused = QApplication::focusWidget()) QApplication::sendEvent(focused, &press);
  };
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) return window;
  QTest::mouseClick(window->findChild<QTextEdit*>(QStringLiteral("textEdit_chat"))->viewport(), Qt::LeftButton);
  typeWhereTheFocusIs(QStringLiteral("今晚见 "));
  QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btn_face")), Qt::LeftButton);
  QTest::qWait(300);
  auto* popup = window->findChild<ChatComposer*>()->popup();
  QTest::mouseClick(popup->findChildren<ChatMovieGifLable*>().value(29), Qt::LeftButton);
  QTest::qWait(300);
  typeWhereTheFocusIs(QStringLiteral(" 不见不散"));
  QTest::qWait(200);
  return window;
}

// The dialog of a picture to send, in Qt's Chinese and the user's pictures or home folder.
VY_SCREENSHOT(chat_picture_dialog) {
  QFileDialog* dialog = chat_window::pictureDialog(nullptr);
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  dialog->setGeometry(60, 40, 640, 420);
  dialog->show();
  QTest::qWait(300);
  return dialog;
}

VY_SCREENSHOT(chat_window_send_mode_menu) {
  BuddyChatMain* window = bobsWindow();
  auto* button = window->findChild<QPushButton*>(QStringLiteral("btn_sendMenu"));
  auto* menu = window->findChild<BuddyChatBaseMenu*>();
  // The menu runs modally; it is photographed while it is up.
  QTimer::singleShot(0, menu, [menu, button] { menu->popup(button->mapToGlobal(QPoint(button->width(), 0))); });
  QTest::qWait(200);
  return window;
}

VY_SCREENSHOT(chat_window_recording) {
  // A microphone that has given 15 seconds when the picture is taken.
  class Given : public voice::VoiceSource {
   public:
    bool hasInput() override { return true; }
    bool start(Samples samples, Failed) override {
      const std::vector<int16_t> block(8000, 0);
      for (int i = 0; i < 15; ++i) samples(block.data(), block.size());
      return true;
    }
    void stop() override {}
  };
  AudioRecorder::instance()->setSource(std::make_unique<Given>());
  BuddyChatMain* window = bobsWindow();
  window->findChild<QPushButton*>(QStringLiteral("btn_micphone"))->click();
  QTest::qWait(200);
  return window;
}
