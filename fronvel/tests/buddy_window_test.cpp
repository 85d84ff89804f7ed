// The one-to-one chat window and its manager over the facade's agents (the view rig), offscreen:
// the title area, send keys, what a send leaves in the input, failures, the automatic reply, the
// history panel and its pages, received messages, and one window per friend.
#include "dorvant/agents/chat_agent.h"
#include "dorvant/vy_client.h"
#include "fronvel/chat/audio_recorder.h"
#include "fronvel/chat/buddy_chat_base_menu.h"
#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/buddy_chat_main_mgr.h"
#include "fronvel/chat/chat_web_view.h"
#include "gearbin/common_fun.h"
#include "gearbin/user_settings_ini.h"
#include "hall_view_test.h"
#include "kitvel/full_screen_label.h"
#include "kitvel/head_widgets.h"
#include "paneva/friend_list_view.h"
#include "title_buttons.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QWebElement>
#include <QWebFrame>

namespace {

using namespace hall_test;

// The ids need more than 32 bits: this one is 7 * 4294967296 + 3003 = 30064774075. The cast comes
// before the shift because an int cannot be shifted by 32.
constexpr quint64 kCarol = (quint64(7) << 32) + 3003;
constexpr quint64 kDan = (quint64(7) << 32) + 4004;
constexpr quint64 kEve = (quint64(7) << 32) + 5005;
constexpr int kWait = 15000;

// Each test starts with four friends loaded through the facade. open gives a window ready to be
// looked at, type, key and press act as the user, shown reads what a transcript displays, and
// sentTexts and answerSend stand on the server's side.
class BuddyWindowTest : public HallViewTest {
 protected:
  BuddyWindowTest() {
    // The recorder is attached before the request goes out, so the answer cannot be missed. Bob's
    // remark name holds markup and "%1" to catch a title that treats it as HTML or as a format;
    // the others have an empty one.
    FriendListView friends;
    SignalRecorder<Vy_GetBranchListResponse> loaded(&friends, &FriendListView::sig_getBranchListAndDetailInfo);
    friends.getBranchListAndDetailInfo();
    answerLoad({{1, "Friends", {{kBob, "<i>Bobby</i> %1"}, {kCarol, ""}, {kDan, ""}, {kEve, ""}}}},
               {{kBob, "Bob"}, {kCarol, "Carol"}, {kDan, "Dan"}, {kEve, "Eve"}});
    // EXPECT, because a fatal gtest assertion returns from its function and cannot be used in a
    // constructor.
    EXPECT_TRUE(loaded.waitFor());
  }

  // A window made the way the manager makes it, its pages loaded.
  BuddyChatMain* open(quint64 friendId) {
    // Both web views are waited for: until a page is ready, looking up its elements would tell
    // nothing about the messages.
    BuddyChatMain* window = BuddyChatMainMgr::instance()->open(friendId, true);
    EXPECT_TRUE(waitUntil([&] { return chatWebView(window->transcript())->isPageReady(); }, kWait));
    EXPECT_TRUE(waitUntil([&] { return chatWebView(window->historyTranscript())->isPageReady(); }, kWait));
    return window;
  }

  static QTextEdit* input(BuddyChatMain* window) {
    return window->findChild<QTextEdit*>(QStringLiteral("textEdit_chat"));
  }
  // Inserts at the cursor and keeps what is there, without any key event. The tests of the send
  // keys go through key instead.
  static void type(BuddyChatMain* window, const QString& text) { input(window)->insertPlainText(text); }
  static void key(BuddyChatMain* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(input(window), Qt::Key(key), modifiers);
  }
  // Clicks in code, so the button need not be visible or uncovered; the title button test uses
  // pressWhereSeen for that. The name must exist below the given widget.
  static void press(QWidget* window, const char* name) {
    window->findChild<QPushButton*>(QLatin1String(name))->click();
  }

  // The texts of what a transcript shows, in order.
  static QStringList shown(ChatWebView* view, const char* selector = ".bubbleContent") {
    // Only text is returned: a picture or an emoticon adds nothing, so a bubble with "21" and an
    // emoticon reads "21".
    QStringList out;
    for (const QWebElement& e : view->page()->mainFrame()->findAllElements(QLatin1String(selector)))
      out << e.toPlainText();
    return out;
  }

  // The texts of the sends so far (the part after each header).
  QStringList sentTexts() {
    // Rebuilt from all requests recorded so far, so the list grows through a test. The text is cut
    // by message_length, and the header with the font settings is split off.
    QStringList out;
    for (const UplinkMessageRequest_s& wire : rig_.requests<UplinkMessageRequest_s>("UplinkMessage")) {
      const QString content = QString::fromUtf8(wire.message, int(wire.message_length));
      out << chat_content::splitHeader(content).text;
    }
    return out;
  }
  // Answers the next send under its own sequence number. The tests use 0 for success and 5 for a
  // failure.
  void answerSend(int code) {
    answerNext("UplinkMessage", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_RecvSendMessageResponse(bytes(result(code)), cseq);
    });
  }
};

TEST_F(BuddyWindowTest, TheTitleAreaShowsTheFriendAsText) {
  BuddyChatMain* bob = open(kBob);
  EXPECT_EQ(bob->findChild<QPushButton*>(QStringLiteral("btn_buddyName"))->text(), QStringLiteral("<i>Bobby</i> %1"));
  EXPECT_EQ(bob->windowTitle(), QStringLiteral("<i>Bobby</i> %1"));
  auto* signature = bob->findChild<QLabel*>(QStringLiteral("lbl_buddyNickname"));
  EXPECT_EQ(signature->textFormat(), Qt::PlainText);
  // The friend has given no signature, so the window shows its stock line.
  EXPECT_EQ(signature->text(), QStringLiteral("（玲珑筛子安红豆，入骨相思知不知）")) << "no signature given";

  // This id has 3 in its upper half and is not in the loaded list, so the window falls back to a
  // general name.
  BuddyChatMain* stranger = open((quint64(3) << 32) + 9);
  EXPECT_EQ(stranger->findChild<QPushButton*>(QStringLiteral("btn_buddyName"))->text(), QStringLiteral("好友"));
  EXPECT_EQ(stranger->windowTitle(), QStringLiteral("好友"));
}

TEST_F(BuddyWindowTest, TheTitleButtonsAreSeenAndEachDoesItsJob) {
  BuddyChatMain* bob = open(kBob);
  // Lets the layout place the buttons before their positions are used.
  QCoreApplication::processEvents();
  const auto press = [&](const char* name) {
    // The click goes to a place on the screen and the widget hit there comes back, so a covered
    // button shows up as a different widget.
    QWidget* hit = title_buttons::pressWhereSeen(bob, name);
    EXPECT_EQ(hit, bob->findChild<QPushButton*>(QLatin1String(name))) << name << " is clipped or covered";
  };
  press("btn_min");
  EXPECT_TRUE(bob->isMinimized());
  bob->showNormal();
  press("btn_max");
  EXPECT_TRUE(bob->isMaximized());
  press("btn_max");
  EXPECT_FALSE(bob->isMaximized());
  press("btn_close");
  // The close button takes the window out of the manager, while a plain close() only hides it.
  EXPECT_FALSE(BuddyChatMainMgr::instance()->hasWidget(kBob));
}

// As the friend page shows him: his state greys the head (the default one, he has no picture),
// and a friend list read again brings his new name.
TEST_F(BuddyWindowTest, TheTitleAreaFollowsTheFriendsStateAndName) {
  BuddyChatMain* bob = open(kBob);
  auto* head = bob->findChild<QHeadEllipseBtn*>(QStringLiteral("btn_headPic"));
  const auto headIsGrey = [&] {
    const QImage image = head->getHeadPixmap().toImage();
    // One point stands for the disc: in an image of 60 x 60 it is (12, 30). Equal red, green and
    // blue mean grey.
    const QColor c = image.pixelColor(image.width() / 5, image.height() / 2);  // the disc beside the face
    return c.red() == c.green() && c.green() == c.blue();
  };
  // Shows that the point is coloured to begin with; otherwise the offline check would pass without
  // any change.
  EXPECT_FALSE(headIsGrey());
  const auto state = [&](quint16 onlineState) {
    FriendOnlineState_s notice{};
    notice.user_id = kBob;
    notice.online_state = onlineState;
    // The notice is played as coming from the server, so the whole way up to the open window is
    // covered.
    rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_FriendStateNotify(bytes(notice)); });
  };
  state(5);
  ASSERT_TRUE(waitUntil(headIsGrey, kWait)) << "offline";
  state(0);
  ASSERT_TRUE(waitUntil([&] { return !headIsGrey(); }, kWait)) << "online again";

  FriendListView friends;
  SignalRecorder<Vy_GetBranchListResponse> loaded(&friends, &FriendListView::sig_getBranchListAndDetailInfo);
  friends.getBranchListAndDetailInfo();
  // The remark name is now empty, so the title must fall back to the new nickname, in the window
  // that is already open.
  answerLoad({{1, "Friends", {{kBob, ""}}}}, {{kBob, "Robert"}}, 2);
  ASSERT_TRUE(loaded.waitFor());
  ASSERT_TRUE(waitUntil([&] { return bob->windowTitle() == QStringLiteral("Robert"); }, kWait)) << bob->windowTitle();
  EXPECT_EQ(bob->findChild<QPushButton*>(QStringLiteral("btn_buddyName"))->text(), QStringLiteral("Robert"));
}

TEST_F(BuddyWindowTest, TheSendKeyFollowsTheChosenMode) {
  BuddyChatMain* bob = open(kBob);
  auto* menu = bob->findChild<BuddyChatBaseMenu*>();
  ASSERT_NE(menu, nullptr);
  const QList<QAction*> modes = menu->actions();
  ASSERT_EQ(modes.size(), 2);
  // In mode 0 Ctrl stops Return but not the keypad's Enter. In mode 1 Return needs Ctrl, and a
  // plain keypad Enter does nothing.
  const struct {
    int mode;  // 0: Enter sends, 1: Ctrl+Enter sends
    int key;
    Qt::KeyboardModifiers modifiers;
    bool sends;
  } cases[] = {
      {0, Qt::Key_Return, Qt::NoModifier, true},
      {0, Qt::Key_Return, Qt::ControlModifier, false},
      {0, Qt::Key_Return, Qt::ShiftModifier, true},
      {0, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, true},
      {1, Qt::Key_Return, Qt::ControlModifier, true},
      {1, Qt::Key_Return, Qt::NoModifier, false},
      {1, Qt::Key_Enter, Qt::KeypadModifier, false},
  };
  // The sends expected so far. Requests add up over the rows, so a row that must not send is
  // checked by the total staying the same.
  int sends = 0;
  for (const auto& c : cases) {
    modes.at(c.mode)->trigger();
    EXPECT_TRUE(modes.at(c.mode)->isChecked());
    EXPECT_FALSE(modes.at(1 - c.mode)->isChecked());
    input(bob)->clear();
    // The number only labels the row. The first one types "case 5": no sends yet, mode 0, and
    // Key_Return (16777220) leaves 5 when divided by 7.
    type(bob, QStringLiteral("case %1").arg(sends + 100 * c.mode + c.key % 7));
    key(bob, c.key, c.modifiers);
    // Gives a wrong send the time to arrive before the count is taken.
    rig_.settle();
    if (c.sends) {
      ++sends;
      // Without an answer the window would still be waiting, and the next row's send would be held
      // back.
      answerSend(0);
    }
    EXPECT_EQ(rig_.count("UplinkMessage"), size_t(sends)) << c.key << " " << int(c.modifiers);
    EXPECT_FALSE(input(bob)->toPlainText().contains(QLatin1Char('\n'))) << "never a line break from the keys";
  }
  // The second trigger matters: a lone checkable action would lose its check mark, while one of
  // the two modes must stay chosen.
  modes.at(1)->trigger();
  modes.at(1)->trigger();
  EXPECT_TRUE(modes.at(1)->isChecked()) << "choosing the checked entry keeps it";
  EXPECT_FALSE(modes.at(0)->isChecked());
}

TEST_F(BuddyWindowTest, TheEchoClearsOnlyWhatWasSentAndAFailureSaysSo) {
  BuddyChatMain* bob = open(kBob);
  type(bob, QStringLiteral("one"));
  key(bob, Qt::Key_Return);
  key(bob, Qt::Key_Return);
  rig_.settle();
  EXPECT_EQ(sentTexts(), QStringList{QStringLiteral("one")}) << "a second press while it waits sends nothing";
  answerSend(0);
  // The input is emptied by the answer and not by the key press, hence the wait.
  ASSERT_TRUE(waitUntil([&] { return input(bob)->toPlainText().isEmpty(); }, kWait));
  EXPECT_EQ(shown(chatWebView(bob->transcript())), QStringList{QStringLiteral("one")});

  type(bob, QStringLiteral("two"));
  key(bob, Qt::Key_Return);
  rig_.settle();
  // Typed between the send and its answer, so the input no longer equals the text sent and must
  // not be cleared.
  type(bob, QStringLiteral(" and more"));
  answerSend(0);
  // Two bubbles, "one" and "two", show that the answer has been handled before the input is looked
  // at.
  ASSERT_TRUE(waitUntil([&] { return shown(chatWebView(bob->transcript())).size() == 2; }, kWait));
  EXPECT_EQ(input(bob)->toPlainText(), QStringLiteral("two and more")) << "the draft typed since stays";

  input(bob)->clear();
  type(bob, QStringLiteral("three"));
  key(bob, Qt::Key_Return);
  rig_.settle();
  // A failing code must leave a notice in the transcript and the text in the input, so that the
  // same key press can send it again.
  answerSend(5);
  ASSERT_TRUE(waitUntil([&] { return !shown(chatWebView(bob->transcript()), ".chatNotice").isEmpty(); }, kWait));
  EXPECT_EQ(shown(chatWebView(bob->transcript()), ".chatNotice"), QStringList{QStringLiteral("发送失败")});
  EXPECT_EQ(input(bob)->toPlainText(), QStringLiteral("three"));
  key(bob, Qt::Key_Return);
  rig_.settle();
  EXPECT_EQ(sentTexts().last(), QStringLiteral("three")) << "a failed text can go again";

  // Spaces and a line break alone count as empty.
  input(bob)->setPlainText(QStringLiteral("  \n  "));
  // The search starts at inputBottom, so a button of the same name elsewhere in the window cannot
  // be taken.
  press(bob->findChild<QWidget*>(QStringLiteral("inputBottom")), "btn_send");
  // Found right after the click, so the message box must be opened without blocking the caller.
  auto* box = bob->findChild<QMessageBox*>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(), QStringLiteral("发送内容不能为空！"));
  EXPECT_EQ(box->windowTitle(), QStringLiteral("提示"));
}

TEST_F(BuddyWindowTest, AutomaticRepliesTakeTurnsAndAnswerEachFriendOnce) {
  {
    // The block ends the life of the QSettings object, which writes the values to the file before
    // any window reads them.
    QSettings file(UserSettingsIni::filePath(), QSettings::IniFormat);
    file.setValue(QStringLiteral("autoReply/use"), true);
    file.setValue(QStringLiteral("autoReply/list"),
                  QStringList{QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3")});
  }
  BuddyChatMain* bob = open(kBob);
  type(bob, QStringLiteral("draft"));
  // The turn is shared by all windows: with three replies the fourth friend gets r1 again. Bob's
  // second call adds nothing, since he has been answered.
  for (quint64 id : {kBob, kCarol, kDan, kEve}) open(id)->autoReply();
  bob->autoReply();
  rig_.settle();
  EXPECT_EQ(sentTexts(),
            (QStringList{QStringLiteral("r1"), QStringLiteral("r2"), QStringLiteral("r3"), QStringLiteral("r1")}));
  EXPECT_EQ(input(bob)->toPlainText(), QStringLiteral("draft"));
  // A change of the own state lets each friend be answered again but does not restart the turn, so
  // after r1, r2, r3, r1 Bob gets r2.
  BuddyChatMainMgr::instance()->slot_ownStateChanged();
  bob->autoReply();
  rig_.settle();
  EXPECT_EQ(sentTexts().last(), QStringLiteral("r2"));
  EXPECT_EQ(sentTexts().size(), 5);
}

TEST_F(BuddyWindowTest, TheHistoryPanelWidensTheWindowByItsWidth) {
  BuddyChatMain* bob = open(kBob);
  auto* left = bob->findChild<QWidget*>(QStringLiteral("leftArea"));
  auto* panel = bob->findChild<QStackedWidget*>(QStringLiteral("stackedWidget_right"));
  // Until the pending events are handled the left area does not have its final width.
  QCoreApplication::processEvents();
  const int before = left->width();
  press(bob, "btn_record");
  EXPECT_EQ(panel->currentIndex(), 1);
  // The window becomes the left area plus the panel, 406 wide when open and 140 when closed. The
  // minimum follows in the same way: 451 + 406 = 857, then 451 + 140 = 591.
  EXPECT_EQ(bob->width(), before + 406);
  EXPECT_EQ(bob->minimumWidth(), 451 + 406);
  QCoreApplication::processEvents();
  // Measured again, because the closed width is checked against the left area as it is now.
  const int now = left->width();
  press(bob, "btn_chatLogClose");
  EXPECT_EQ(panel->currentIndex(), 0);
  EXPECT_EQ(bob->width(), now + 140);
  EXPECT_EQ(bob->minimumWidth(), 451 + 140);
}

TEST_F(BuddyWindowTest, HistoryPagesShowTheirTextRowsAndOnlyTheLatestPage) {
  ChatAgent* agent = VyClient::instance()->getChatAgent();
  const QDateTime start(QDate(2024, 5, 6), QTime(7, 0, 0));
  // 25 rows, every fifth a picture; own rows with a "}" in the nickname, others with sizes and an
  // emoticon, which shows as in the live transcript.
  for (int i = 1; i <= 25; ++i) {
    // Even rows are the user's own. The brace inside their nickname checks that the header is not
    // cut at the first closing brace.
    const bool own = i % 2 == 0;
    const QString header = own ? QStringLiteral(R"({"nickname":"a}b","b":"101","s":"25"})")
                               : QStringLiteral(R"({"s":"30","c":"#00ff00"})");
    // Rows go in through the agent's own signal, one second apart, which fixes their order. Rows
    // 5, 10, 15, 20 and 25 are pictures and add no text to what shown returns.
    emit agent->addMessageToDatabase(
        kBob, own ? QStringLiteral("Alice") : QStringLiteral("Bob"), own, i % 5 == 0 ? 1 : 0,
        i % 5 == 0 ? QStringLiteral("/p.png") : header + QString::number(i) + (own ? "" : "[大笑]"), start.addSecs(i));
  }
  // Must stay out of Bob's history. It carries the earliest time, so it would turn up on his
  // oldest page.
  emit agent->addMessageToDatabase(kCarol, QStringLiteral("Carol"), false, 0, QStringLiteral("not bob's"), start);
  rig_.settle();

  BuddyChatMain* bob = open(kBob);
  auto* total = bob->findChild<QLabel*>(QStringLiteral("label_totalPage"));
  auto* spin = bob->findChild<QSpinBox*>(QStringLiteral("spinBox"));
  press(bob, "btn_record");
  // Ten rows make a page, so 25 rows give three; the last holds 21 to 25, and 25 is a picture.
  const QStringList newest{QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("24")};
  ASSERT_TRUE(waitUntil([&] { return shown(chatWebView(bob->historyTranscript())) == newest; }, kWait))
      << shown(chatWebView(bob->historyTranscript())).join(",");
  EXPECT_EQ(total->text(), QStringLiteral("页/共3页"));
  EXPECT_EQ(spin->value(), 3);
  const QWebElement own = chatWebView(bob->historyTranscript())
                              ->page()
                              ->mainFrame()
                              ->findFirstElement(QStringLiteral(".selfChatBubble .bubbleContent"));
  EXPECT_EQ(own.toPlainText(), QStringLiteral("22"));
  EXPECT_EQ(own.styleProperty(QStringLiteral("font-weight"), QWebElement::ComputedStyle), QStringLiteral("bold"));
  EXPECT_EQ(own.styleProperty(QStringLiteral("font-size"), QWebElement::ComputedStyle), QStringLiteral("25px"));
  const QWebElement other = chatWebView(bob->historyTranscript())
                                ->page()
                                ->mainFrame()
                                ->findFirstElement(QStringLiteral(".otherChatBubble .bubbleContent"));
  // The friend's header asks for size 30, yet his rows appear at 14 pixels, while own rows keep
  // their 25.
  EXPECT_EQ(other.styleProperty(QStringLiteral("font-size"), QWebElement::ComputedStyle), QStringLiteral("14px"));
  EXPECT_EQ(shown(chatWebView(bob->historyTranscript()), ".commonChatTitle").first(),
            QStringLiteral("Bob 2024-05-06 07:00:21"));
  EXPECT_EQ(chatWebView(bob->historyTranscript())
                ->page()
                ->mainFrame()
                ->findAllElements(QStringLiteral(".bubbleContent img[src=\"qrc:/exp/Resources/exp/01.gif\"]"))
                .count(),
            2)
      << "21 and 23";

  // Two turns at once: only the page turned to last is shown.
  press(bob, "btn_chatLog_prev");
  press(bob, "btn_chatLog_prev");
  EXPECT_EQ(spin->value(), 1);
  // Rows 1 to 10 without the pictures 5 and 10.
  const QStringList oldest{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
  ASSERT_TRUE(waitUntil([&] { return shown(chatWebView(bob->historyTranscript())) == oldest; }, kWait))
      << shown(chatWebView(bob->historyTranscript())).join(",");
  // Leaves time for a late answer for page 2; the second look makes sure that it did not replace
  // page 1.
  rig_.settle();
  EXPECT_EQ(shown(chatWebView(bob->historyTranscript())), oldest);
  press(bob, "btn_chatLog_first");
  press(bob, "btn_chatLog_prev");
  EXPECT_EQ(spin->value(), 1) << "nothing before the first page";
  emit agent->getDBMessageCount(kBob);  // asked elsewhere: every chat view hears the count
  rig_.settle();
  EXPECT_EQ(spin->value(), 1) << "a count the window did not ask for turns no page";
  EXPECT_EQ(shown(chatWebView(bob->historyTranscript())), oldest);
  press(bob, "btn_chatLog_last");
  EXPECT_EQ(spin->value(), 3);
  ASSERT_TRUE(waitUntil([&] { return shown(chatWebView(bob->historyTranscript())) == newest; }, kWait));
}

TEST_F(BuddyWindowTest, ReceivedMessagesOfItsFriendShowAndOthersDoNot) {
  BuddyChatMain* bob = open(kBob);
  const QString picture = QDir(rig_.home()).filePath(QStringLiteral("bob.png"));
  // Twice the width it is shown at: 600 x 400 is displayed 300 wide, and so 400 * 300 / 600 = 200
  // high.
  ASSERT_TRUE(writeFile(picture, pngOf(600, 400, Qt::blue)));
  const QString time = QStringLiteral("2024-05-06 07:08:09");
  bob->recvFriendMsg({kBob, rig_.userId(), time, 0, QStringLiteral(R"({"f":"宋体","c":"#ff0000"}hi [微笑])"), 0});
  // Handed to Bob's window but sent by another id, so it must be dropped: three titles are
  // expected from four calls.
  bob->recvFriendMsg({kBobTwin, rig_.userId(), time, 0, QStringLiteral("from the twin"), 0});
  bob->recvFriendMsg({kBob, rig_.userId(), time, 1, picture, 0});
  bob->recvFriendMsg({kBob, rig_.userId(), time, 2, QStringLiteral("/v.wav"), 7});
  // A fixed wait, since a message that must not appear gives no event to wait for.
  QTest::qWait(200);
  // Both sides are simplified, so differences in white space between the page and the helper do
  // not count.
  const QString title = CommonFun::getFriendChatTittle(time, QStringLiteral("<i>Bobby</i> %1")).simplified();
  QStringList titles;
  for (const QString& t : shown(chatWebView(bob->transcript()), ".commonChatTitle")) titles << t.simplified();
  EXPECT_EQ(titles, QStringList({title, title, title}));
  // The emoticon becomes an image without text; the space before it stays.
  EXPECT_EQ(shown(chatWebView(bob->transcript())).first(), QStringLiteral("hi "));
  ChatWebView* view = chatWebView(bob->transcript());
  EXPECT_EQ(view->page()->mainFrame()->findAllElements(QStringLiteral("img")).count(), 2) << "emoticon and picture";
  EXPECT_EQ(view->page()->mainFrame()->findFirstElement(QStringLiteral("img[width='300']")).attribute("height"),
            QStringLiteral("200"));
  EXPECT_EQ(view->page()->mainFrame()->findFirstElement(QStringLiteral("#voicebgf")).toPlainText(),
            QStringLiteral("7"));
}

TEST_F(BuddyWindowTest, TheManagerKeepsOneWindowPerFriend) {
  BuddyChatMainMgr* manager = BuddyChatMainMgr::instance();
  BuddyChatMain* hidden = manager->open(kBob, false);
  EXPECT_FALSE(hidden->isVisible());
  EXPECT_TRUE(manager->hasWidget(kBob));
  EXPECT_FALSE(manager->isWidgetVisible(kBob));
  // The message goes in while the window is hidden and must be there once it is shown.
  hidden->recvFriendMsg(
      {kBob, rig_.userId(), QStringLiteral("2024-05-06 07:08:09"), 0, QStringLiteral("while hidden"), 0});
  BuddyChatMain* shownWindow = manager->open(kBob, true);
  EXPECT_EQ(shownWindow, hidden);
  EXPECT_TRUE(manager->isWidgetVisible(kBob));
  ASSERT_TRUE(waitUntil(
      [&] { return shown(chatWebView(shownWindow->transcript())) == QStringList{QStringLiteral("while hidden")}; },
      kWait));

  // Opening again must bring the window back to its normal size, from maximised as well as from
  // minimised.
  shownWindow->showMaximized();
  EXPECT_EQ(manager->open(kBob, true), shownWindow);
  EXPECT_FALSE(shownWindow->isMaximized());
  shownWindow->showMinimized();
  manager->open(kBob, true);
  EXPECT_FALSE(shownWindow->isMinimized());

  shownWindow->close();  // as Alt+F4 on the frameless window
  EXPECT_FALSE(shownWindow->isVisible());
  EXPECT_TRUE(manager->hasWidget(kBob));
  EXPECT_EQ(manager->open(kBob, true), shownWindow);

  // The QPointer turns null when the window is really deleted, which tells deletion from hiding.
  QPointer<BuddyChatMain> closing(shownWindow);
  press(shownWindow, "btn_close");
  EXPECT_FALSE(manager->hasWidget(kBob));
  // A deleteLater waits for the event loop; this call carries out the deletions at once.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull());
  manager->slot_close(kBob);  // nothing left to close
  // After closing the manager must be able to make a new window for the same friend.
  EXPECT_NE(manager->open(kBob, false), nullptr);
}

TEST_F(BuddyWindowTest, OneRecordingAtATimeAndOnlyItsOwnIsSent) {
  BuddyChatMain* bob = open(kBob);
  BuddyChatMain* carol = open(kCarol);
  auto* bobBar = bob->findChild<QWidget*>(QStringLiteral("widget_record"));
  auto* carolBar = carol->findChild<QWidget*>(QStringLiteral("widget_record"));
  // Claims an input and starts without ever giving a sample, so the test needs no microphone.
  class Silent : public voice::VoiceSource {
    bool hasInput() override { return true; }
    bool start(Samples, Failed) override { return true; }
    void stop() override {}
  };
  AudioRecorder::instance()->setSource(std::make_unique<Silent>());
  press(bob, "btn_micphone");
  EXPECT_TRUE(bobBar->isVisible());
  EXPECT_EQ(AudioRecorder::instance()->recordState(), AudioRecorder::Recording);
  // The recorder is shared by all windows, so while Bob records Carol's button must not open her
  // bar.
  press(carol, "btn_micphone");
  EXPECT_FALSE(carolBar->isVisible()) << "another window's recording runs";
  press(bobBar, "btn_cancel");
  EXPECT_FALSE(bobBar->isVisible());
  rig_.settle();
  // A cancelled recording must not be sent.
  EXPECT_EQ(rig_.count("UplinkMessage"), 0u);
  AudioRecorder::instance()->setSource(nullptr);
}

TEST_F(BuddyWindowTest, AScreenshotIsSentByTheWindowThatAskedForIt) {
  BuddyChatMain* bob = open(kBob);
  BuddyChatMain* carol = open(kCarol);
  // Both windows use the same agent, so despite its name the spy counts the sends of either.
  QSignalSpy carolSends(VyClient::instance()->getChatAgent(), &ChatAgent::sendPicture);
  const QString shot = QDir(rig_.home()).filePath(QStringLiteral("shot.jpg"));
  ASSERT_TRUE(writeFile(shot, pngOf(8, 8, Qt::red)));
  // Raised as if the user had finished a shot. Both windows are open, but only the one named in
  // the signal may send it.
  emit fullScreenLabel::instance()->sigShotPixmapToWindow(bob, shot);
  // Carol's shot comes without a file and must send nothing, so the count stays at one.
  emit fullScreenLabel::instance()->sigShotPixmapToWindow(carol, QString());
  ASSERT_EQ(carolSends.size(), 1);
  // The signal's only checked argument is the request; its receiver and content show that Bob's
  // window sent the file.
  const auto request = carolSends.at(0).at(0).value<Vy_SendMsgRequest>();
  EXPECT_EQ(request.toUserId, kBob);
  EXPECT_EQ(request.content, shot);
}

}  // namespace
