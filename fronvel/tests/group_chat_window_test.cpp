// The group chat window and its manager over the facade's agents (the view rig), offscreen: the
// title area and its name tip, what a send leaves on the wire, in the transcript and in the
// input, received messages with the members' names, the history panel and its pages, a window
// without a chat view, the group menu, recordings kept apart from a friend's of the same id,
// and one window per group that follows the group's events.
#include "dorvant/agents/chat_agent.h"
#include "dorvant/agents/group_chat_agent.h"
#include "dorvant/vy_client.h"
#include "fronvel/chat/audio_recorder.h"
#include "fronvel/chat/buddy_chat_main.h"
#include "fronvel/chat/chat_web_view.h"
#include "fronvel/chat/chat_window_parts.h"
#include "fronvel/chat/group_base_menu.h"
#include "fronvel/chat/group_chat_main.h"
#include "fronvel/chat/group_chat_main_mgr.h"
#include "fronvel/chat/tip_grp_chat_main_grp_name.h"
#include "fronvel/groups/group_create.h"
#include "fronvel/groups/group_user_list_view.h"
#include "gearbin/chat_content.h"
#include "gearbin/common_fun.h"
#include "gearbin/file_path_mgr.h"
#include "group_window_test.h"
#include "kitvel/full_screen_label.h"
#include "title_buttons.h"

#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QWebElement>
#include <QWebFrame>

namespace {

using namespace group_test;

// Upper limit handed to the waits on the web pages, the pictures and the simulated server's
// answers, which finish at their own pace.
constexpr int kWait = 15000;
// Messages and echoes carry their time as ready text. The title checks expect it back unchanged
// behind the name.
const QString kTime = QStringLiteral("2024-05-06 07:08:09");

// Fixture for the tests below. Its helpers open a window, press its controls through their object
// names, read the transcripts back out of the page's DOM and answer the requests that reach the
// simulated server.
class GroupChatWindowTest : public GroupWindowTest {
 protected:
  // The group listed with its views, its window made the way the manager makes it, its pages
  // loaded.
  GroupChatMain* openGroup(quint64 groupId = kGroup) {
    // The live transcript and the history are two web views that load separately, so both are
    // waited for before a test reads either. The checks are EXPECT because a gtest ASSERT cannot
    // stand in a function that returns a value.
    GroupChatMain* window = GroupChatMainMgr::instance()->open(groupId, true);
    EXPECT_TRUE(waitUntil([&] { return chatWebView(window->transcript())->isPageReady(); }, kWait));
    EXPECT_TRUE(waitUntil([&] { return chatWebView(window->historyTranscript())->isPageReady(); }, kWait));
    return window;
  }

  // The members as the service lists them, known to the group's member view.
  void knowMembers(const std::vector<Member>& members) {
    // The recorder is attached before the request goes out, so the answer cannot slip by unseen.
    // The ASSERT at the end leaves only this helper; the calling test runs on.
    SignalRecorder<GetGroupUsersInfoResponse_UI> known(groups_->createGroupUsersView(kGroup),
                                                       &GroupUsersView::sig_onGetGroupUsersInfo);
    groups_->createGroupUsersView(kGroup)->getGroupUsersInfo();
    answerMembers(members);
    ASSERT_TRUE(known.waitFor());
  }

  static QTextEdit* input(QWidget* window) { return window->findChild<QTextEdit*>(QStringLiteral("textEdit_chat")); }
  static QPushButton* button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QLatin1String(name));
  }
  // Sending goes through a real Return key press in the input, so the input's key handling is
  // tested along with the sending itself.
  static void send(QWidget* window) { QTest::keyClick(input(window), Qt::Key_Return); }

  // The texts of what a transcript shows, in order.
  static QStringList shown(ChatWebView* view, const char* selector = ".bubbleContent") {
    // Elements come in document order, which is the order of the transcript. toPlainText gives
    // rendered text, so an emoticon image adds nothing: "hi [微笑] [nosuch]" reads as "hi
    // [nosuch]", with both spaces left around the picture.
    QStringList out;
    for (const QWebElement& e : view->page()->mainFrame()->findAllElements(QLatin1String(selector)))
      out << e.toPlainText();
    return out;
  }
  // Title rows with runs of whitespace folded to one space, so that they compare with "name time"
  // however the page lays the two parts out.
  static QStringList titles(ChatWebView* view) {
    QStringList out;
    for (const QString& t : shown(view, ".commonChatTitle")) out << t.simplified();
    return out;
  }

  // The contents of the group texts sent so far.
  std::vector<QString> sentContents() {
    // Each content is decoded by the length in the request. It still holds the font header in
    // front of the text, which chat_content::splitHeader takes apart.
    std::vector<QString> out;
    for (const UplinkGroupMessageRequest_s& wire : rig_.requests<UplinkGroupMessageRequest_s>("UplinkGroupMessage"))
      out.push_back(QString::fromUtf8(wire.message, int(wire.message_length)));
    return out;
  }
  // Replies to the waiting send under the same cseq the request came with. In these tests code 0
  // means accepted and any other code refused.
  void answerSend(int code) {
    answerNext("UplinkGroupMessage", [&](IKorvoCallBackNotify& server, int cseq) {
      server.RecvMsg_RecvSendGroupMsgResponse(bytes(result(code)), cseq);
    });
  }

  // Builds a message as the agents hand it to a window. Kind 0 is text, 1 a picture and 2 voice;
  // for the last two the content is a file path. spare stays 0 except for a picture whose download
  // failed.
  static RecvGroupMessage_UI received(quint64 groupId, quint64 sender, int kind, const QString& content,
                                      const QString& header = QString(), qint64 seconds = 0, int spare = 0) {
    RecvGroupMessage_UI message;
    message.spare = spare;
    message.groupId = groupId;
    message.senderId = sender;
    message.time = kTime;
    message.msgType = kind;
    message.content = content;
    message.fontHeader = header;
    message.duration = seconds;
    return message;
  }
};

// --- The title area -----------------------------------------------------------------------------

TEST_F(GroupChatWindowTest, ALongNameIsCutAndItsTipShowsItWholeOverTheName) {
  listGroup();
  GroupChatMain* window = openGroup();
  auto* name = button(window, "groupName");
  // Measured with the button's own font, since the cut depends on the width that font gives.
  const QFontMetrics metrics(name->font());
  // The markup and the %1 are part of the name and no arg() fills them in. A tip that read either
  // as more than plain text would no longer match the name.
  const QString longName = QStringLiteral("周末羽毛球俱乐部·城东体育馆三号场固定活动群 <b>%1</b>");
  const struct {
    QString name;
    bool cut;
  } cases[] = {{QStringLiteral("Alice's friends"), false}, {longName, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    window->setGroupInfo(c.name, 12345, QString(), QString());
    EXPECT_EQ(name->text() != c.name, c.cut);
    // The limit covers the text as shown, ellipsis included.
    EXPECT_LE(metrics.horizontalAdvance(name->text()), GroupChatMain::kNameWidth);
    if (c.cut) {
      EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    }
    // The pointer's coming and going is played with plain events, as the test runs offscreen
    // without a real cursor.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(name, &enter);
    // The tip learns the name in both cases but appears only when the title had to cut it.
    EXPECT_EQ(window->nameTip()->isVisible(), c.cut);
    EXPECT_EQ(window->nameTip()->groupName(), c.name);
    if (c.cut) {
      auto* tipLabel = window->nameTip()->findChild<QLabel*>(QStringLiteral("m_groupName"));
      EXPECT_EQ(tipLabel->textFormat(), Qt::PlainText);
      EXPECT_EQ(tipLabel->text(), c.name);
      // The expected spot is (103, 20) in the window's coordinates, turned into screen coordinates
      // because the tip's position is compared on the screen.
      EXPECT_EQ(window->nameTip()->pos(), window->mapToGlobal(QPoint(88 + 15, 20))) << "just over the name row";
    }
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(name, &leave);
    EXPECT_FALSE(window->nameTip()->isVisible());
  }
  EXPECT_EQ(button(window, "groupNum")->text(), QStringLiteral("(12345)"));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("群组聊天"));
}

// The window draws the group with the picture its settings and its row show.
TEST_F(GroupChatWindowTest, TheTitleShowsTheGroupsPictureOnceItIsFetched) {
  // The image base is pointed at the rig's own HTTP server before the group is listed, so that the
  // picture named in the setup can be found there.
  CommonFun::setImageServerBase(QString::fromStdString(rig_.http().baseUrl()) + "/image/");
  rig_.http().putImage("group_blue.png", pngOf(60, 60, Qt::blue).toStdString(), 1);
  GroupSetup blue;
  blue.avatar = QStringLiteral("group_blue.png");
  listGroup(blue);
  GroupChatMain* window = openGroup();
  auto* head = button(window, "btn_headPic");
  // The icon stays null until the picture has come over HTTP, so the head is polled rather than
  // read at once.
  ASSERT_TRUE(waitUntil([&] { return !head->icon().isNull(); }, kWait));
  // The button is grabbed to check what is painted, not merely that an icon was set. The picture
  // is one plain colour, so scaling does not change the sampled pixel.
  EXPECT_EQ(head->grab().toImage().pixelColor(30, 30), QColor(Qt::blue));
}

TEST_F(GroupChatWindowTest, TheTitleButtonsAreSeenAndEachDoesItsJob) {
  listGroup();
  GroupChatMain* window = openGroup();
  // Lets pending layout and show events run first, because the presses below go by where a button
  // is seen.
  QCoreApplication::processEvents();
  const auto press = [&](const char* name) {
    // The press returns the widget that was really hit. Comparing it with the named button catches
    // one that is clipped or lies under another widget.
    QWidget* hit = title_buttons::pressWhereSeen(window, name);
    EXPECT_EQ(hit, button(window, name)) << name << " is clipped or covered";
  };
  press("btn_min");
  EXPECT_TRUE(window->isMinimized());
  // A minimised window has to be restored before its other buttons can be pressed.
  window->showNormal();
  press("btn_max");
  EXPECT_TRUE(window->isMaximized());
  press("btn_max");
  EXPECT_FALSE(window->isMaximized());
  // This comes last because the manager forgets the window here. The lambda still looks the button
  // up after the press, which works because the window is deleted later and not inside the click.
  press("btn_close");
  EXPECT_FALSE(GroupChatMainMgr::instance()->hasWidget(kGroup));
}

TEST_F(GroupChatWindowTest, TheNumberAndTheNoticeShowWhatTheGroupHasAsText) {
  listGroup();
  GroupChatMain* window = openGroup();
  auto* notice = window->findChild<QTextEdit*>(QStringLiteral("textEdit_notice"));
  EXPECT_TRUE(notice->isReadOnly());
  EXPECT_EQ(notice->toPlainText(), QStringLiteral("notice"));
  EXPECT_EQ(button(window, "groupNum")->text(), QStringLiteral("(500001)"));
  // Passes two cases at once: a number of 0, which keeps the earlier one on show, and a notice
  // with tags, which has to appear letter for letter.
  window->setGroupInfo(QStringLiteral("x"), 0, QString(), QStringLiteral("<b>bold?</b><img src=x>"));
  EXPECT_EQ(notice->toPlainText(), QStringLiteral("<b>bold?</b><img src=x>"));
  EXPECT_EQ(button(window, "groupNum")->text(), QStringLiteral("(500001)")) << "a number of 0 changes nothing";
  // With an empty notice the field itself is empty and the placeholder speaks instead, so the
  // placeholder is never mistaken for notice text.
  window->setGroupInfo(QStringLiteral("x"), 0, QString(), QString());
  EXPECT_TRUE(notice->toPlainText().isEmpty());
  EXPECT_EQ(notice->placeholderText(), QStringLiteral("无"));
}

// --- Sending ------------------------------------------------------------------------------------

TEST_F(GroupChatWindowTest, AnOwnTextGoesWithItsHeaderAndComesBackAsText) {
  listGroup();
  GroupChatMain* window = openGroup();
  // One known emoticon code, one bracketed word that is no emoticon, and markup: the three kinds
  // of input the transcript has to tell apart.
  input(window)->insertPlainText(QStringLiteral("hi [微笑] [nosuch] <b>x</b>"));
  send(window);
  // The first message has no answer yet, so this press must not put a second request on the wire.
  send(window);
  rig_.settle();
  const std::vector<QString> sent = sentContents();
  ASSERT_EQ(sent.size(), 1u) << "a second press while it waits sends nothing";
  // What goes out is a JSON header followed by the text. The text part keeps the emoticon as its
  // code; the image is made only when the message is shown.
  const chat_content::Split split = chat_content::splitHeader(sent[0]);
  EXPECT_EQ(split.text, QStringLiteral("hi [微笑] [nosuch] <b>x</b>"));
  const QJsonObject header = QJsonDocument::fromJson(split.header.toUtf8()).object();
  for (const char* key : {"f", "c", "s", "b", "nickname", "vyid"}) EXPECT_TRUE(header.contains(key)) << key;
  EXPECT_EQ(rig_.requests<UplinkGroupMessageRequest_s>("UplinkGroupMessage")[0].group_number, kGroup);

  // Only the server's acceptance empties the input and puts the bubble into the transcript, so
  // both are waited for after the answer.
  answerSend(0);
  ASSERT_TRUE(waitUntil([&] { return input(window)->toPlainText().isEmpty(); }, kWait));
  ASSERT_TRUE(waitUntil([&] { return shown(chatWebView(window->transcript())).size() == 1; }, kWait));
  EXPECT_EQ(shown(chatWebView(window->transcript())).first(), QStringLiteral("hi  [nosuch] <b>x</b>"));
  const QWebElement bubble = chatWebView(window->transcript())
                                 ->page()
                                 ->mainFrame()
                                 ->findFirstElement(QStringLiteral(".selfChatBubble .bubbleContent"));
  const QWebElementCollection images = bubble.findAll(QStringLiteral("img"));
  ASSERT_EQ(images.count(), 1) << "the known emoticon only";
  EXPECT_EQ(images.at(0).attribute(QStringLiteral("src")), QStringLiteral("qrc:/exp/Resources/exp/10.gif"));
  // No b element means the typed tags were escaped and stand as visible text.
  EXPECT_TRUE(bubble.findAll(QStringLiteral("b")).count() == 0);
  EXPECT_TRUE(titles(chatWebView(window->transcript())).first().startsWith(QStringLiteral("Alice "))) << "the own name";

  // Refused: said so, the text stays and may go again.
  input(window)->setPlainText(QStringLiteral("refused"));
  send(window);
  rig_.settle();
  // A refusal adds a notice and no bubble, and it leaves the input filled. It also ends the
  // waiting, so the next press sends again.
  answerSend(5);
  ASSERT_TRUE(waitUntil([&] { return !shown(chatWebView(window->transcript()), ".chatNotice").isEmpty(); }, kWait));
  EXPECT_EQ(shown(chatWebView(window->transcript()), ".chatNotice"), QStringList{QStringLiteral("发送失败")});
  EXPECT_EQ(shown(chatWebView(window->transcript())).size(), 1);
  EXPECT_EQ(input(window)->toPlainText(), QStringLiteral("refused"));
  send(window);
  rig_.settle();
  // Three requests in all: the accepted text, the refused one and its repeat.
  EXPECT_EQ(sentContents().size(), 3u);
}

TEST_F(GroupChatWindowTest, PicturesAndVoiceAreHandedToTheGroupAndEchoedWithTheirFiles) {
  listGroup();
  GroupChatMain* window = openGroup();
  GroupChatAgent* agent = VyClient::instance()->getGroupChatAgent();
  QSignalSpy pictures(agent, &GroupChatAgent::sendGroupPictureMessage);
  const QString picture = QDir(rig_.home()).filePath(QStringLiteral("p.png"));
  ASSERT_TRUE(writeFile(picture, pngOf(8, 8, Qt::red)));
  // Stands in for the file dialog and returns a fixed path. It refers to a local variable, so it
  // must be replaced before this test ends, which the next asker does.
  chat_window::setPictureAsker([&](QWidget*) { return picture; });
  button(window, "btn_pic")->click();
  // An empty path is how the asker reports a cancelled choice; the click after it must send
  // nothing.
  chat_window::setPictureAsker([](QWidget*) { return QString(); });
  button(window, "btn_pic")->click();  // cancelled
  // The screenshot signal is shared by all windows and names the one it is meant for. A window
  // takes the picture only when it is the one named.
  emit fullScreenLabel::instance()->sigShotPixmapToWindow(window, picture);
  emit fullScreenLabel::instance()->sigShotPixmapToWindow(nullptr, picture);  // another window's
  // One from the chosen file and one from the screenshot. The cancelled choice and the other
  // window's shot add none.
  ASSERT_EQ(pictures.size(), 2);
  for (const QList<QVariant>& call : pictures) {
    const auto request = call.at(0).value<GroupPictureMessage>();
    EXPECT_EQ(request.groupId, kGroup);
    EXPECT_EQ(request.localFile, picture);
  }

  // The recorder hands its file over as group voice: friend and group of one id stay apart.
  class Silent : public voice::VoiceSource {
    bool hasInput() override { return true; }
    // Delivers everything before it returns: three blocks of 8000 samples. The recording is
    // expected to last 3, which makes one block one second.
    bool start(Samples samples, Failed) override {
      const std::vector<int16_t> second(8000, 0);
      for (int i = 0; i < 3; ++i) samples(second.data(), second.size());
      return true;
    }
    void stop() override {}
  };
  // Replaces the microphone, so the test needs no audio hardware and the length of the recording
  // is fixed.
  AudioRecorder::instance()->setSource(std::make_unique<Silent>());
  // Both windows are alive with the same number while the recording runs, so the id alone cannot
  // tell whose it is. The recorder's kind has to decide.
  BuddyChatMain twin(kGroup);  // a friend whose id is the group's
  QSignalSpy voices(agent, &GroupChatAgent::sig_encodWAVFile);
  QSignalSpy friendVoices(VyClient::instance()->getChatAgent(), &ChatAgent::sendSound);
  button(window, "btn_micphone")->click();
  EXPECT_EQ(AudioRecorder::instance()->recorderKind(), AudioRecorder::GroupKind);
  EXPECT_EQ(AudioRecorder::instance()->recorderId(), kGroup);
  ASSERT_TRUE(
      waitUntil([&] { return window->findChild<QWidget*>(QStringLiteral("widget_record"))->isVisible(); }, kWait));
  QTest::qWait(200);
  // Looked up inside the recording strip, so that a button of the same name elsewhere in the
  // window cannot be taken by mistake.
  button(window->findChild<QWidget*>(QStringLiteral("widget_record")), "btn_send")->click();
  ASSERT_TRUE(waitUntil([&] { return voices.size() == 1; }, kWait));
  const auto voice = voices.at(0).at(0).value<GroupVoiceMessage>();
  EXPECT_EQ(voice.groupId, kGroup);
  EXPECT_EQ(voice.duration, 3u);
  // The file has to lie under the user's group audio path, which keeps it apart from recordings
  // made for friends.
  EXPECT_TRUE(voice.wavFile.startsWith(FilePathMgr::instance()->getUserGroupChatAudioPath()))
      << voice.wavFile.toStdString();
  EXPECT_EQ(friendVoices.size(), 0);
  // The recorder is a singleton that outlives the test, so the silent source is taken out again.
  AudioRecorder::instance()->setSource(nullptr);

  // Echoes: a sent picture and voice stand as own items; a refused one is told.
  ASSERT_TRUE(QMetaObject::invokeMethod(
      window, "slot_onSendGroupPicture",
      Q_ARG(GroupPictureMessage_UI, (GroupPictureMessage_UI{0, kGroup, kViewRigUser, kTime, picture, "n", ""}))));
  ASSERT_TRUE(QMetaObject::invokeMethod(
      window, "slot_onSendGroupAudio",
      Q_ARG(GroupAudioMessage_UI, (GroupAudioMessage_UI{0, kGroup, kViewRigUser, kTime, "/v.wav", 3, "n", ""}))));
  // The first number is the result: 7 is a refusal and leaves a notice, where the 0 of the two
  // echoes before it gives an item.
  ASSERT_TRUE(QMetaObject::invokeMethod(
      window, "slot_onSendGroupAudio",
      Q_ARG(GroupAudioMessage_UI, (GroupAudioMessage_UI{7, kGroup, kViewRigUser, kTime, "/v.wav", 3, "n", ""}))));
  ChatWebView* view = chatWebView(window->transcript());
  // The refused voice was handed in last, so once its notice stands the picture and the voice
  // before it are in the page too.
  ASSERT_TRUE(waitUntil([&] { return !shown(view, ".chatNotice").isEmpty(); }, kWait));
  EXPECT_EQ(view->page()->mainFrame()->findAllElements(QStringLiteral(".selfChatBubble img")).count(), 1);
  EXPECT_EQ(view->page()->mainFrame()->findFirstElement(QStringLiteral("#voicebgf")).toPlainText(),
            QStringLiteral("3"));
  EXPECT_EQ(shown(view, ".chatNotice"), QStringList{QStringLiteral("发送失败")});
}

// --- Received messages --------------------------------------------------------------------------

TEST_F(GroupChatWindowTest, MessagesOfItsGroupShowUnderTheirSendersNamesAndOthersDoNot) {
  listGroup();
  // Bob's name holds markup to show that titles are escaped as well. Carol is left out on purpose,
  // for the message from someone unknown.
  knowMembers({{kViewRigUser, QStringLiteral("Alice"), 0}, {kBob, QStringLiteral("<i>Bob</i>"), 2}});
  GroupChatMain* window = openGroup();
  const QString picture = QDir(rig_.home()).filePath(QStringLiteral("bob.png"));
  // 600 by 400 is larger than the transcript shows. It is drawn 300 wide, so the height must come
  // out as 400 * 300 / 600 = 200.
  ASSERT_TRUE(writeFile(picture, pngOf(600, 400, Qt::blue)));
  window->recvGroupMessage(received(kGroup, kBob, 0, QStringLiteral("hi [微笑] <script>x</script>"),
                                    QStringLiteral(R"({"f":"宋体","c":"#ff0000","s":"18","b":"100"})")));
  // Both messages go to the same window, which has to drop this one by its group id.
  window->recvGroupMessage(received(kGroupTwin, kBob, 0, QStringLiteral("the twin group's")));
  window->recvGroupMessage(received(kGroup, kBob, 1, picture));
  window->recvGroupMessage(received(kGroup, kBob, 2, QStringLiteral("/v.wav"), QString(), 7));
  // With no name known for the sender, the title holds the time alone.
  window->recvGroupMessage(received(kGroup, kCarol, 0, QStringLiteral("from someone not listed yet")));
  // A picture marked as failed becomes a notice and no bubble, although it names a file.
  window->recvGroupMessage(
      received(kGroup, kBob, 1, QStringLiteral("/lost.png"), QString(), 0, kGroupFileDownloadFailed));
  window->recvGroupMessage(received(kGroup, kBob, 5, QStringLiteral("a kind this client cannot show")));
  ChatWebView* view = chatWebView(window->transcript());
  // The notice comes from the lost picture, which follows every message that shows a bubble, so
  // the four bubbles can be read once it stands.
  ASSERT_TRUE(waitUntil([&] { return shown(view, ".chatNotice").size() == 1; }, kWait));
  const QString bob = QStringLiteral("<i>Bob</i> ") + kTime;
  EXPECT_EQ(titles(view).mid(0, 4), (QStringList{bob, bob, bob, kTime}));
  const QStringList texts = shown(view);
  // Bob's text, picture and voice, then Carol's text. The twin group's message, the lost picture
  // and the unknown kind leave no bubble.
  ASSERT_EQ(texts.size(), 4);
  EXPECT_EQ(texts.at(0), QStringLiteral("hi  <script>x</script>"));
  EXPECT_EQ(texts.at(3), QStringLiteral("from someone not listed yet"));
  const QWebElement text = view->page()->mainFrame()->findFirstElement(QStringLiteral(".bubbleContent"));
  // Read as computed styles, so the values show that the colour and the weight from the header
  // really took effect on the page.
  EXPECT_EQ(text.styleProperty(QStringLiteral("color"), QWebElement::ComputedStyle), QStringLiteral("rgb(255, 0, 0)"));
  EXPECT_EQ(text.styleProperty(QStringLiteral("font-weight"), QWebElement::ComputedStyle), QStringLiteral("bold"));
  EXPECT_EQ(view->page()->mainFrame()->findFirstElement(QStringLiteral("img[width='300']")).attribute("height"),
            QStringLiteral("200"));
  EXPECT_EQ(view->page()->mainFrame()->findFirstElement(QStringLiteral("#voicebgf")).toPlainText(),
            QStringLiteral("7"));
  EXPECT_TRUE(shown(view, ".chatNotice").first().endsWith(QStringLiteral("图片接收失败")));
  EXPECT_TRUE(view->refusedRequests().isEmpty());
}

TEST_F(GroupChatWindowTest, TheMemberPanelListsTheMembersTheWindowAskedForOnce) {
  listGroup();
  GroupChatMain* window = openGroup();
  // Answers the request the window made on opening. This test does not call knowMembers, because
  // that would send a request of its own.
  answerMembers({{kViewRigUser, QStringLiteral("Alice"), 0}, {kBob, QStringLiteral("Bob"), 2}});
  auto* members = window->findChild<GroupUserListView*>();
  ASSERT_NE(members, nullptr);
  ASSERT_TRUE(waitUntil([&] { return members->userIds().size() == 2; }, kWait));
  EXPECT_EQ(members->userIds(), (QList<quint64>{kViewRigUser, kBob}));
  EXPECT_EQ(window->memberName(kBob), QStringLiteral("Bob"));
  // Gives a second request time to turn up before the count is taken.
  rig_.settle();
  EXPECT_EQ(rig_.count("GetGroupUserList"), 1u) << "the panel's request names the senders too";
}

// --- The right panel and the history ------------------------------------------------------------

TEST_F(GroupChatWindowTest, TheHistoryPanelSetsOneSizeInEveryState) {
  listGroup();
  GroupChatMain* window = openGroup();
  auto* panel = window->findChild<QStackedWidget*>(QStringLiteral("stackedWidget_right"));
  EXPECT_EQ(window->size(), QSize(600, 508));
  const struct {
    bool maximised;
    // The right panel grows from 208 to 399, so the window grows from 600 to 600 - 208 + 399 =
    // 791. From a maximised window the result is the same, since opening the history leaves that
    // state.
    QSize opened;
  } cases[] = {{false, {791, 508}}, {true, {791, 508}}};
  for (const auto& c : cases) {
    if (c.maximised) button(window, "btn_max")->click();
    EXPECT_EQ(window->isMaximized(), c.maximised);
    button(window, "btn_record")->click();
    EXPECT_EQ(panel->currentIndex(), 1);
    EXPECT_EQ(panel->width(), 399);
    EXPECT_EQ(window->size(), c.opened);
    button(window, "btn_chatLogClose")->click();
    EXPECT_EQ(panel->currentIndex(), 0);
    EXPECT_EQ(panel->width(), 208);
    EXPECT_EQ(window->size(), QSize(600, 508));
  }
  QCoreApplication::processEvents();
  // With the panel closed 600 - 208 = 392 remain for the left side, so the 389 asked for just
  // fits.
  EXPECT_GE(window->findChild<QWidget*>(QStringLiteral("leftArea"))->width(), 389);
}

TEST_F(GroupChatWindowTest, HistoryPagesShowTextRowsWholeInTheDefaultFont) {
  listGroup();
  GroupChatAgent* agent = VyClient::instance()->getGroupChatAgent();
  const QDateTime start(QDate(2024, 5, 6), QTime(7, 0, 0));
  // 25 rows, every fifth a picture, each text with an emoticon; own rows and others' alike.
  for (int i = 1; i <= 25; ++i) {
    // Even rows are the user's own and odd ones Bob's.
    const bool own = i % 2 == 0;
    // Rows are stored through the agent's signal, without any window. Rows 5, 10, 15, 20 and 25
    // are pictures and must not show up among the texts of a page.
    emit agent->addMessageToDatabase(
        kGroup, own ? kViewRigUser : kBob, own ? QStringLiteral("Alice") : QStringLiteral("Bob"), i % 5 == 0 ? 1 : 0,
        i % 5 == 0 ? QStringLiteral("p.png") : QStringLiteral("%1[微笑]").arg(i), start.addSecs(i));
  }
  // A row of another group. Whether rows are ordered by time or by insertion, it would land on a
  // page checked below if the group were ignored.
  emit agent->addMessageToDatabase(kGroupTwin, kBob, QStringLiteral("Bob"), 0, QStringLiteral("not ours"), start);
  // The text starts like a font header but is not valid JSON as a whole. It has to be shown
  // complete, with nothing split off.
  emit agent->addMessageToDatabase(kGroup, kBob, QStringLiteral("Bob"), 0, QStringLiteral(R"({"s":"25"}braced)"),
                                   start.addSecs(30));
  // Lets the rows reach the database before the window counts and reads them.
  rig_.settle();

  GroupChatMain* window = openGroup();
  auto* total = window->findChild<QLabel*>(QStringLiteral("label_totalPage"));
  button(window, "btn_record")->click();
  // With the braced text there are 26 rows, ten to a page: rows 1 to 10, 11 to 20 and 21 to 26.
  // The history opens on the last page, where picture row 25 is missing from the texts.
  const QStringList newest{QStringLiteral("21"), QStringLiteral("22"), QStringLiteral("23"), QStringLiteral("24"),
                           QStringLiteral(R"({"s":"25"}braced)")};
  ASSERT_TRUE(waitUntil([&] { return shown(chatWebView(window->historyTranscript())) == newest; }, kWait))
      << shown(chatWebView(window->historyTranscript())).join(",").toStdString();
  EXPECT_EQ(total->text(), QStringLiteral("页/共3页"));
  EXPECT_EQ(window->pager().currentPage(), 3);
  QWebFrame* frame = chatWebView(window->historyTranscript())->page()->mainFrame();
  EXPECT_EQ(frame->findAllElements(QStringLiteral(".selfChatBubble")).count(), 0) << "own rows look like others'";
  // Four, one for each of the rows 21 to 24. Row 25 is a picture and the braced text has no
  // emoticon.
  EXPECT_EQ(frame->findAllElements(QStringLiteral(".bubbleContent img[src=\"qrc:/exp/Resources/exp/10.gif\"]")).count(),
            4)
      << "the emoticons show as in the live transcript";
  EXPECT_EQ(frame->findFirstElement(QStringLiteral(".bubbleContent"))
                .styleProperty(QStringLiteral("font-size"), QWebElement::ComputedStyle),
            QStringLiteral("14px"));
  // Row 21 is odd and so Bob's, 21 seconds after the start at 07:00:00.
  EXPECT_EQ(titles(chatWebView(window->historyTranscript())).first(), QStringLiteral("Bob 2024-05-06 07:00:21"));

  // Two turns at once: only the page turned to last is shown; a count asked elsewhere turns none.
  button(window, "btn_chatLog_prev")->click();
  // Pressed without waiting for page 2. Its rows may still arrive, but only those of page 1 may
  // end up on show.
  button(window, "btn_chatLog_prev")->click();
  const QStringList oldest{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                           QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9")};
  ASSERT_TRUE(waitUntil([&] { return shown(chatWebView(window->historyTranscript())) == oldest; }, kWait))
      << shown(chatWebView(window->historyTranscript())).join(",").toStdString();
  // The answer to this count reaches the open window as well. It must not be taken for the
  // window's own request, which would turn to the newest page.
  emit agent->getDBMessageCount(kGroup);
  rig_.settle();
  EXPECT_EQ(window->pager().currentPage(), 1);
  EXPECT_EQ(shown(chatWebView(window->historyTranscript())), oldest);
}

TEST_F(GroupChatWindowTest, AWindowWithoutAChatViewSendsAndAsksNothing) {
  // No group list: the groups view has no chat view for the group.
  GroupChatMain* window = openGroup((quint64(3) << 32) + 12);
  GroupChatAgent* agent = VyClient::instance()->getGroupChatAgent();
  QSignalSpy pictures(agent, &GroupChatAgent::sendGroupPictureMessage);
  QSignalSpy counts(agent, &GroupChatAgent::getDBMessageCount);
  EXPECT_EQ(button(window, "groupName")->text(), QString()) << "an unknown group has no name";
  // The number is 0 for an unknown group, and 0 changes nothing, so the button's first caption
  // stays.
  EXPECT_EQ(button(window, "groupNum")->text(), QStringLiteral("Num"));
  input(window)->insertPlainText(QStringLiteral("into the void"));
  send(window);
  // A path is returned, so it is the missing chat view and not a cancelled choice that keeps the
  // picture from being sent.
  chat_window::setPictureAsker([](QWidget*) { return QStringLiteral("/p.png"); });
  button(window, "btn_pic")->click();
  emit fullScreenLabel::instance()->sigShotPixmapToWindow(window, QStringLiteral("/p.png"));
  button(window, "btn_record")->click();
  button(window, "btn_chatLog_prev")->click();
  rig_.settle();
  EXPECT_EQ(rig_.count("UplinkGroupMessage"), 0u);
  EXPECT_EQ(pictures.size(), 0);
  EXPECT_EQ(counts.size(), 0);
  // The text was not sent, so it is not cleared either.
  EXPECT_EQ(input(window)->toPlainText(), QStringLiteral("into the void"));
}

// --- The group menu -----------------------------------------------------------------------------

TEST_F(GroupChatWindowTest, TheGroupMenuHasThreeEntriesAndEachChoiceOpensANewDialog) {
  listGroup();
  GroupChatMain* window = openGroup();
  // The window owns two menus and neither is fetched by name; the group menu is recognised by its
  // three entries.
  QList<GroupBaseMenu*> menus = window->findChildren<GroupBaseMenu*>();
  ASSERT_EQ(menus.size(), 2);
  QStringList captions;
  GroupBaseMenu* groupMenu = nullptr;
  for (GroupBaseMenu* menu : menus)
    if (menu->actions().size() == 3) groupMenu = menu;
  ASSERT_NE(groupMenu, nullptr);
  for (QAction* action : groupMenu->actions()) captions << action->text();
  EXPECT_EQ(captions, (QStringList{QStringLiteral("查看群资料"), QStringLiteral("群消息设置"),
                                   QStringLiteral("创建一个万人群")}));
  // Counts over the whole application, as the dialogs are top-level windows. Hidden ones do not
  // count.
  const auto dialogs = [] {
    int n = 0;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (qobject_cast<GroupCreate*>(top) && top->isVisible()) ++n;
    return n;
  };
  groupMenu->actions().at(2)->trigger();
  // The same entry is chosen twice while the first dialog is still open. Two visible dialogs show
  // that the first is not reused.
  groupMenu->actions().at(2)->trigger();
  EXPECT_EQ(dialogs(), 2);
}

// --- The manager --------------------------------------------------------------------------------

TEST_F(GroupChatWindowTest, TheManagerKeepsOneWindowPerGroupAndFollowsTheGroupsEvents) {
  GroupSetup twin;
  twin.groupId = kGroupTwin;
  twin.name = QStringLiteral("Twin");
  listGroup();
  listGroup(twin);
  GroupChatMainMgr* manager = GroupChatMainMgr::instance();
  // Opened with false, the window is made and registered but not shown. Later calls for the same
  // group have to find this one.
  GroupChatMain* hidden = manager->open(kGroup, false);
  EXPECT_FALSE(hidden->isVisible());
  CGroups::instance()->updateGroupNotice(kGroup, QStringLiteral("changed"));
  GroupChatMain* shownWindow = manager->open(kGroup, true);
  EXPECT_EQ(shownWindow, hidden);
  EXPECT_TRUE(shownWindow->isVisible());
  EXPECT_EQ(shownWindow->findChild<QTextEdit*>(QStringLiteral("textEdit_notice"))->toPlainText(),
            QStringLiteral("changed"))
      << "every opening refreshes";
  shownWindow->showMaximized();
  // Opening a window that is already maximised also puts it back to its normal size.
  manager->open(kGroup, true);
  EXPECT_FALSE(shownWindow->isMaximized());

  // Two groups' windows, each with its own messages.
  GroupChatMain* other = openGroup(kGroupTwin);
  // This window was opened through the manager directly, without openGroup's wait for its page.
  ASSERT_TRUE(waitUntil([&] { return chatWebView(shownWindow->transcript())->isPageReady(); }, kWait));
  // Both windows get both messages, so each must pick its own by the group id.
  for (GroupChatMain* w : {shownWindow, other}) {
    w->recvGroupMessage(received(kGroup, kBob, 0, QStringLiteral("to A")));
    w->recvGroupMessage(received(kGroupTwin, kBob, 0, QStringLiteral("to twin")));
  }
  ASSERT_TRUE(waitUntil([&] { return shown(chatWebView(other->transcript())).size() == 1; }, kWait));
  ASSERT_TRUE(waitUntil([&] { return shown(chatWebView(shownWindow->transcript())).size() == 1; }, kWait));
  EXPECT_EQ(shown(chatWebView(shownWindow->transcript())), QStringList{QStringLiteral("to A")});
  EXPECT_EQ(shown(chatWebView(other->transcript())), QStringList{QStringLiteral("to twin")});

  // An information notice retitles the group's window at once and makes none for another group.
  UpdateGroupInfoNotify_s info{};
  info.user_id = kBob;
  info.group_id = kGroup;
  put(info.group_name, QStringLiteral("Renamed"));
  put(info.group_notice, QStringLiteral("new notice"));
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_UpdateGroupInfoNotify(bytes(info)); });
  ASSERT_TRUE(waitUntil([&] { return button(shownWindow, "groupName")->text() == QStringLiteral("Renamed"); }, kWait));
  EXPECT_EQ(shownWindow->findChild<QTextEdit*>(QStringLiteral("textEdit_notice"))->toPlainText(),
            QStringLiteral("new notice"));
  // A group without a window. The notice must not create one, and since there is no event to wait
  // for, the rig is settled before the check.
  info.group_id = (quint64(4) << 32) + 1;
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_UpdateGroupInfoNotify(bytes(info)); });
  rig_.settle();
  EXPECT_FALSE(manager->hasWidget(info.group_id));

  // Closed by the system: only hidden, the same window comes back.
  shownWindow->close();
  EXPECT_FALSE(shownWindow->isVisible());
  EXPECT_TRUE(manager->hasWidget(kGroup));
  EXPECT_EQ(manager->open(kGroup, true), shownWindow);

  // Its own close button: cleared, forgotten, deleted later; a new one comes next time.
  input(shownWindow)->setPlainText(QStringLiteral("draft"));
  QSignalSpy closed(shownWindow, &GroupChatMain::sig_closeGroupChatWidget);
  // Turns null by itself when the window is destroyed, which a bare pointer would not reveal.
  QPointer<GroupChatMain> closing(shownWindow);
  button(shownWindow, "btn_close")->click();
  ASSERT_EQ(closed.size(), 1);
  EXPECT_EQ(closed.at(0).at(0).toULongLong(), kGroup);
  // The window may still be read after the click, because its deletion is only queued.
  EXPECT_TRUE(input(shownWindow)->toPlainText().isEmpty());
  EXPECT_FALSE(manager->hasWidget(kGroup));
  // Runs the queued deletion at once instead of leaving it to an event loop. After this
  // shownWindow dangles and must not be used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull());
  manager->slot_close(kGroup);  // nothing left to close

  // Leaving: a refused request keeps the window, a granted one closes it; so does being put out,
  // and only the user's own.
  GroupChatMain* again = manager->open(kGroup, true);
  // Result 5 is a refusal, so the window stays. The same signal with 0 then closes it.
  emit groups_->sig_onQuitGroup(QuitGroupResponse_UI{5, kGroup, kViewRigUser});
  EXPECT_TRUE(manager->hasWidget(kGroup));
  emit groups_->sig_onQuitGroup(QuitGroupResponse_UI{0, kGroup, kViewRigUser});
  EXPECT_FALSE(manager->hasWidget(kGroup));
  Q_UNUSED(again);
  KickoutGroupMemberNotify_s kick{};
  kick.group_id = kGroupTwin;
  // Bob is put out here, not the user. The manager has to compare the user id as well as the
  // group.
  kick.group_user_id = kBob;
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_KickoutGroupMemberNotify(bytes(kick)); });
  rig_.settle();
  EXPECT_TRUE(manager->hasWidget(kGroupTwin)) << "another member put out closes nothing";
  // The same notice naming the logged-in user now closes the group's window.
  kick.group_user_id = rig_.userId();
  rig_.play([&](IKorvoCallBackNotify& server) { server.RecvMsg_KickoutGroupMemberNotify(bytes(kick)); });
  ASSERT_TRUE(waitUntil([&] { return !manager->hasWidget(kGroupTwin); }, kWait));
}

}  // namespace
