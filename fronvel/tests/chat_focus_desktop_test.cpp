// The chat windows' input keeps the keyboard through what the user opens beside it, on a desktop
// (Xvfb and the fluxbox window manager), with the mouse and the keyboard of the X server: after an
// emoticon picked from the popup, a switch and the colour dialog of its font row, the tool row's
// font bar, the recording bar, the picture dialog and the screenshot tool, what he types goes
// into the input, in the one-to-one and the group window alike, and a window he turned to while
// the popup was open keeps what he types there. The popup is a tool window of its chat window
// and takes no taskbar entry.
#include "desktop_input.h"
#include "fed_voice_source.h"
#include "fronvel/chat/audio_recorder.h"
#include "fronvel/chat/audio_recorder_widget.h"
#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/chat/chat_composer.h"
#include "fronvel/chat/chat_web_view.h"
#include "fronvel/chat/group_chat_main.h"
#include "fronvel/chat/group_chat_main_mgr.h"
#include "group_window_test.h"
#include "kitvel/chat_emoticons.h"
#include "kitvel/chat_font_and_emoticons.h"
#include "kitvel/full_screen_label.h"
#include "kitvel/rich_text_edit_ex.h"
#include "paneva/friend_list_view.h"
#include "window_manager_hints.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using namespace group_test;

constexpr int kWait = 20000;

using widgettest::xdotool;

// A left click (or another button) in the middle of the widget, as the user makes it.
bool click(QWidget* widget, int button = 1) {
  return widgettest::clickAt(widget->mapToGlobal(widget->rect().center()), button);
}

bool type(const QString& text) { return xdotool({"type", "--delay", "30", text}); }

// Clicks a button that opens a modal dialog of ours and closes the dialog with Escape once it is
// the active window, as the user does, again each second while it stays (a loaded desktop may
// hand the key to the dialog late). The dialog runs a loop of its own, in which the caller's wait
// cannot end: past the deadline it is closed here, and the step fails.
bool escapeTheDialogOf(QWidget* button) {
  bool pressed = false;
  bool gaveUp = false;
  QElapsedTimer since;
  QElapsedTimer sincePress;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = QApplication::activeModalWidget();
    if (dialog == nullptr) return;
    if (since.elapsed() > kWait) {
      gaveUp = true;
      if (auto* box = qobject_cast<QDialog*>(dialog))
        box->reject();
      else
        dialog->close();
      return;
    }
    if (!dialog->isActiveWindow() || (pressed && sincePress.elapsed() < 1000)) return;
    pressed = xdotool({"key", "Escape"});
    sincePress.start();
  });
  since.start();
  poll.start(50);
  const bool closed =
      click(button) && waitUntil([&] { return pressed && QApplication::activeModalWidget() == nullptr; }, kWait);
  return closed && !gaveUp;
}

class ChatFocusOnADesktop : public GroupWindowTest {
 protected:
  QWidget* openBuddy() {
    FriendListView friends;
    SignalRecorder<Vy_GetBranchListResponse> loaded(&friends, &FriendListView::sig_getBranchListAndDetailInfo);
    friends.getBranchListAndDetailInfo();
    answerLoad({{1, "Friends", {{kBob, ""}}}}, {{kBob, "Bob"}});
    EXPECT_TRUE(loaded.waitFor());
    BuddyChatMain* window = BuddyChatMainMgr::instance()->open(kBob, true);
    EXPECT_TRUE(waitUntil([&] { return chatWebView(window->transcript())->isPageReady(); }, kWait));
    return window;
  }

  QWidget* openGroup() {
    listGroup();
    GroupChatMain* window = GroupChatMainMgr::instance()->open(kGroup, true);
    EXPECT_TRUE(waitUntil([&] { return chatWebView(window->transcript())->isPageReady(); }, kWait));
    return window;
  }

  // The popup the face button opened: active, and standing where it was put, its bottom-left
  // corner at the button's (the window manager may place a new window first).
  static bool popupOpened(ChatComposer* composer, QWidget* face) {
    return waitUntil(
        [&] {
          const ChatFontAndEmoticons* popup = composer->popup();
          return popup != nullptr && popup->isActiveWindow() &&
                 popup->geometry().bottomLeft() + QPoint(0, 1) == face->mapToGlobal(QPoint(0, 0));
        },
        kWait);
  }

  // Types a text and waits for the message the window would send to read `expected`.
  static bool typedInto(ChatComposer* composer, const QString& text, const QString& expected) {
    return type(text) && waitUntil([&] { return composer->messageText() == expected; }, kWait);
  }

  void typesIntoTheInputAfterEachPopup(QWidget* window) {
    ASSERT_NE(window, nullptr);
    AudioRecorder::instance()->setSource(std::make_unique<FedVoiceSource>());
    window->move(300, 60);
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    auto* input = window->findChild<RichTextEditEx*>(QStringLiteral("textEdit_chat"));
    auto* composer = window->findChild<ChatComposer*>();
    ASSERT_NE(input, nullptr);
    ASSERT_NE(composer, nullptr);
    ASSERT_TRUE(click(input));
    ASSERT_TRUE(typedInto(composer, "hi ", "hi "));

    // The emoticon button takes the focus when it is clicked; the pick hands it back.
    auto* face = window->findChild<QPushButton*>(QStringLiteral("btn_face"));
    ASSERT_TRUE(click(face));
    ASSERT_TRUE(popupOpened(composer, face));
    ChatFontAndEmoticons* popup = composer->popup();
    ASSERT_TRUE(click(popup->findChild<ChatMovieGifLable*>()));
    ASSERT_TRUE(waitUntil([&] { return !popup->isVisible(); }, kWait));
    const QString emoticon = QLatin1Char('[') + kitvel::emoticonName(1) + QLatin1Char(']');
    EXPECT_TRUE(typedInto(composer, "abc", "hi " + emoticon + "abc")) << composer->messageText();
    QString typed = "hi " + emoticon + "abc";

    // A switch of the popup's font row: the text goes bold, and what follows into the input.
    ASSERT_TRUE(click(face));
    ASSERT_TRUE(popupOpened(composer, face));
    ASSERT_TRUE(click(popup->findChild<QPushButton*>(QStringLiteral("btn_fontBold"))));
    ASSERT_TRUE(waitUntil([&] { return !popup->isVisible() && window->isActiveWindow(); }, kWait));
    EXPECT_TRUE(typedInto(composer, "bold", typed += "bold")) << composer->messageText();
    EXPECT_TRUE(composer->bold());

    // Its colour dialog, closed without a colour.
    ASSERT_TRUE(click(face));
    ASSERT_TRUE(popupOpened(composer, face));
    ASSERT_TRUE(escapeTheDialogOf(popup->findChild<QPushButton*>(QStringLiteral("btn_fontColor"))));
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }, kWait));
    EXPECT_TRUE(typedInto(composer, "tint", typed += "tint")) << composer->messageText();

    // The tool row's font bar: its switches style the text and the input keeps the keyboard.
    auto* fontButton = window->findChild<QPushButton*>(QStringLiteral("btn_font"));
    ASSERT_NE(fontButton, nullptr);
    ASSERT_TRUE(click(fontButton));
    auto* bar = window->findChild<ChatFont*>(QStringLiteral("widget_font"));
    ASSERT_NE(bar, nullptr);
    auto* barBold = bar->findChild<QPushButton*>(QStringLiteral("btn_fontBold"));
    // Shown, and laid out in the input area.
    ASSERT_TRUE(waitUntil([&] { return bar->isVisible() && bar->width() == bar->parentWidget()->width(); }, kWait));
    ASSERT_TRUE(click(barBold));
    EXPECT_TRUE(waitUntil([&] { return !composer->bold(); }, kWait)) << "both font rows show one font";
    ASSERT_TRUE(click(bar->findChild<QPushButton*>(QStringLiteral("btn_fontItalic"))));
    EXPECT_TRUE(typedInto(composer, "thin", typed += "thin")) << composer->messageText();
    EXPECT_TRUE(composer->format().fontItalic());
    ASSERT_TRUE(escapeTheDialogOf(bar->findChild<QPushButton*>(QStringLiteral("btn_fontColor"))));
    EXPECT_TRUE(typedInto(composer, "hue", typed += "hue")) << composer->messageText();

    // A voice message begun and cancelled on the recording bar.
    ASSERT_TRUE(click(window->findChild<QPushButton*>(QStringLiteral("btn_micphone"))));
    auto* recording = window->findChild<AudioRecorderWidget*>(QStringLiteral("widget_record"));
    ASSERT_TRUE(waitUntil([&] { return recording->isVisible() && recording->width() > 0; }, kWait));
    ASSERT_TRUE(click(recording->findChild<QPushButton*>(QStringLiteral("btn_cancel"))));
    ASSERT_TRUE(waitUntil([&] { return !recording->isVisible(); }, kWait));
    EXPECT_TRUE(typedInto(composer, "rec", typed += "rec")) << composer->messageText();

    // The picture dialog, closed without a picture.
    ASSERT_TRUE(escapeTheDialogOf(window->findChild<QPushButton*>(QStringLiteral("btn_pic"))));
    EXPECT_TRUE(typedInto(composer, "def", typed += "def")) << composer->messageText();

    // The screenshot tool, left with a right click.
    ASSERT_TRUE(click(window->findChild<QPushButton*>(QStringLiteral("btn_screenCapture"))));
    fullScreenLabel* tool = fullScreenLabel::instance();
    ASSERT_TRUE(waitUntil([&] { return tool->isVisible() && tool->isActiveWindow(); }, kWait));
    ASSERT_TRUE(click(tool, 3));
    ASSERT_TRUE(waitUntil([&] { return !tool->isVisible(); }, kWait));
    EXPECT_TRUE(typedInto(composer, "xyz", typed += "xyz")) << composer->messageText();
  }
};

TEST_F(ChatFocusOnADesktop, TheOneToOneInputTakesWhatIsTypedAfterEachPopup) {
  typesIntoTheInputAfterEachPopup(openBuddy());
}

TEST_F(ChatFocusOnADesktop, TheGroupInputTakesWhatIsTypedAfterEachPopup) {
  typesIntoTheInputAfterEachPopup(openGroup());
}

// The popup belongs to the chat window it was opened from: a tool window of it (the window manager
// keeps it above that window) without a taskbar entry of its own, each time it opens.
TEST_F(ChatFocusOnADesktop, ThePopupTakesNoTaskbarEntry) {
  QWidget* window = openBuddy();
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  auto* composer = window->findChild<ChatComposer*>();
  auto* face = window->findChild<QPushButton*>(QStringLiteral("btn_face"));
  for (int opening = 1; opening <= 2; ++opening) {
    ASSERT_TRUE(click(face));
    ASSERT_TRUE(waitUntil([&] { return composer->popup() != nullptr && composer->popup()->isActiveWindow(); }, kWait));
    const widgettest::WindowManagerHints hints = widgettest::windowManagerHints(composer->popup());
    EXPECT_TRUE(hints.types.contains(QStringLiteral("_NET_WM_WINDOW_TYPE_UTILITY"))) << hints.types.join(' ');
    EXPECT_EQ(hints.transientFor, window->winId()) << opening;
    EXPECT_TRUE(hints.states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
        << opening << ": " << hints.states.join(' ');
    ASSERT_TRUE(click(window->findChild<RichTextEditEx*>(QStringLiteral("textEdit_chat"))));
    ASSERT_TRUE(waitUntil([&] { return !composer->popup()->isVisible(); }, kWait));
  }
}

// A composer on an input beside its emoticon button, as the room window holds one.
TEST_F(ChatFocusOnADesktop, AWindowTheUserTurnedToKeepsWhatHeTypes) {
  QWidget window;
  auto* face = new QPushButton(QStringLiteral("表情"), &window);
  auto* input = new RichTextEditEx(&window);
  input->setGeometry(0, 40, 300, 100);
  ChatComposer composer(input, &window);
  QObject::connect(face, &QPushButton::clicked, &composer,
                   [&] { composer.showPopup(face->mapToGlobal(QPoint(0, 0))); });
  window.resize(300, 140);
  window.move(400, 500);
  window.show();
  QLineEdit other;
  other.move(900, 100);
  other.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  ASSERT_TRUE(click(face));
  ASSERT_TRUE(waitUntil([&] { return composer.popup() != nullptr && composer.popup()->isActiveWindow(); }, kWait));
  ASSERT_TRUE(click(&other));
  ASSERT_TRUE(waitUntil([&] { return !composer.popup()->isVisible() && other.isActiveWindow(); }, kWait));
  ASSERT_TRUE(type("zz"));
  EXPECT_TRUE(waitUntil([&] { return other.text() == QStringLiteral("zz"); }, kWait)) << other.text();
  EXPECT_TRUE(other.isActiveWindow());
  EXPECT_EQ(composer.messageText(), QString());

  // Back in the window, the keyboard is the input's.
  ASSERT_TRUE(click(face));
  ASSERT_TRUE(popupOpened(&composer, face));
  ASSERT_TRUE(click(composer.popup()->findChild<ChatMovieGifLable*>()));
  ASSERT_TRUE(waitUntil([&] { return !composer.popup()->isVisible(); }, kWait));
  EXPECT_TRUE(typedInto(&composer, "ok", QLatin1Char('[') + kitvel::emoticonName(1) + QStringLiteral("]ok")))
      << composer.messageText();
}

}  // namespace
