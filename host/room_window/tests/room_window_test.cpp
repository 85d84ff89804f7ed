// Our room window over the facade's agents on the view rig: it shows the room as plain text,
// hands its video targets and its own window (the group chat's and the mixer's) to the room agent
// when it is made and takes them back when it closes, sends what its buttons and menus say, shows
// and copies the share addresses without opening them, follows the favourite list, prompts and
// closes on a refusal, and leaves the channel when it closes; the manager keeps one window, checks
// another channel while the user stays in hers, and leaves the current channel before entering one
// that takes her.
#include "beside_window.h"
#include "dorvant/hubs/room_mic_mode_sig_sender.h"
#include "glimra/confirm_box.h"
#include "held_key.h"
#include "mic_queue_list.h"
#include "poolrix/shared_view_sig_sender.h"
#include "qt_test_support.h"
#include "room_chat_pane.h"
#include "room_side_column.h"
#include "room_title.h"
#include "room_window_mgr.h"
#include "room_window_rig.h"
#include "stagery/channel_notice_view.h"
#include "video_panel.h"
#include "vy_room_window.h"
#include "vy_video_widget.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QTest>

#include <tuple>
#include <vector>

namespace {

using namespace room_window_rig;

template <typename W>
W* part(QWidget* window, const char* name) {
  return window->findChild<W*>(QLatin1String(name));
}

QString text(QWidget* window, const char* name) {
  if (auto* label = part<QLabel>(window, name)) return label->text();
  if (auto* edit = part<QLineEdit>(window, name)) return edit->text();
  if (auto* button = part<QAbstractButton>(window, name)) return button->text();
  return QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// The room agent's requests the window's views emit, one line each, in order.
class RoomRequests {
 public:
  RoomRequests() {
    RoomAgent* agent = room();
    const auto on = [&](auto signal, auto line) {
      QObject::connect(agent, signal, &context_, line, Qt::DirectConnection);
    };
    on(&RoomAgent::enterChannel, [this](quint64 channel) { add(QStringLiteral("enter %1").arg(channel)); });
    on(&RoomAgent::setExitChannel, [this](quint64 by, quint64 channel, quint64 who, uint type) {
      add(QStringLiteral("exit %1 %2 %3 %4").arg(by).arg(channel).arg(who).arg(type));
    });
    on(&RoomAgent::sendControlMicQueueRequest,
       [this](MicControlType_e type, int action) { add(QStringLiteral("queue %1 %2").arg(int(type)).arg(action)); });
    on(&RoomAgent::sendControlMicMenuRequest, [this](ControlMicMenuAction action, quint64 user) {
      add(QStringLiteral("menu %1 %2").arg(int(action)).arg(user));
    });
    on(&RoomAgent::clickPreview, [this](bool start) { add(QStringLiteral("preview %1").arg(start)); });
    on(&RoomAgent::openAudio, [this] { add(QStringLiteral("audio open")); });
    on(&RoomAgent::closeAudio, [this] { add(QStringLiteral("audio close")); });
    on(&RoomAgent::saveHostWnd, [this](void* window) { add(QStringLiteral("host %1").arg(quintptr(window))); });
    on(&RoomAgent::saveLinkerWnd, [this](void* window) { add(QStringLiteral("linker %1").arg(quintptr(window))); });
    on(&RoomAgent::saveGroupChatWnd,
       [this](void* window) { add(QStringLiteral("group chat %1").arg(quintptr(window))); });
    on(&RoomAgent::saveMicVolumeWnd,
       [this](void* window) { add(QStringLiteral("mic volume %1").arg(quintptr(window))); });
  }
  QStringList take() { return std::exchange(lines_, {}); }

 private:
  void add(const QString& line) { lines_ << line; }
  QObject context_;
  QStringList lines_;
};

class RoomWindowTest : public ::testing::Test {
 protected:
  ~RoomWindowTest() override {
    delete window_.data();
    rig_.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A window on the room, entered.
  VyRoomWindow* enteredWindow(quint64 channel = kRoom) {
    window_ = new VyRoomWindow(channel);
    window_->show();
    window_->enter();
    EXPECT_TRUE(server_.enter(channel));
    rig_.settle();
    return window_;
  }

  void flushDeletes() {
    rig_.settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  ViewRig rig_{bob(), {{kAlice, QStringLiteral("Alice")}}};
  RoomServer server_{rig_};
  RoomRequests requests_;
  QPointer<VyRoomWindow> window_;
};

// The agents draw into the two video targets, and make the voice group chat and attach the
// mixer on the window's own native window: without the last two no room had free voice.
TEST_F(RoomWindowTest, ItHandsItsWindowsToTheAgentsWhenMadeAndTakesThemBackWhenItCloses) {
  window_ = new VyRoomWindow(kRoom);
  VideoPanel* video = window_->videoPanel();
  const QString own = QString::number(window_->winId());
  ASSERT_NE(window_->winId(), WId(0));
  EXPECT_EQ(requests_.take(), (QStringList{QStringLiteral("host %1").arg(quintptr(video->hostVideo()->target())),
                                           QStringLiteral("linker %1").arg(quintptr(video->linkerVideo()->target())),
                                           "group chat " + own, "mic volume " + own}));
  window_->show();
  window_->enter();
  ASSERT_TRUE(server_.enter(kRoom));
  rig_.settle();
  requests_.take();

  window_->close();
  const QStringList sent = requests_.take();
  for (const char* handed : {"host 0", "linker 0", "group chat 0", "mic volume 0"})
    EXPECT_TRUE(sent.contains(QLatin1String(handed))) << handed << " in " << sent.join('\n').toStdString();
}

TEST_F(RoomWindowTest, ItShowsTheRoomAsPlainText) {
  window_ = new VyRoomWindow(kRoom);
  requests_.take();
  SignalRecorder entered(window_.data(), &VyRoomWindow::sig_entered);
  window_->show();
  window_->enter();
  EXPECT_EQ(requests_.take(), QStringList{QStringLiteral("enter %1").arg(kRoom)});
  ASSERT_TRUE(server_.enter(kRoom));
  ASSERT_TRUE(entered.waitFor());

  const QString hostile = QStringLiteral("<b>x</b><img src=http://127.0.0.1:1/p>");
  ASSERT_TRUE(server_.channelInformation(kRoom, 801, QStringLiteral("<i>Alice's stage</i>")));
  ASSERT_TRUE(server_.notice(kRoom, hostile));
  setQueue({{kAlice, QStringLiteral("Alice")}});
  ASSERT_TRUE(server_.anchor(kAlice, QStringLiteral("<u>Alice</u>")));
  ASSERT_TRUE(waitUntil([&] {
    return text(window_, "lbl_roomName") == QStringLiteral("<i>Alice's stage</i>") &&
           text(window_, "lbl_notice") == hostile && text(window_, "lbl_roomAnchor") == QStringLiteral("<u>Alice</u>");
  })) << text(window_, "lbl_roomName").toStdString()
      << " / " << text(window_, "lbl_notice").toStdString();
  EXPECT_EQ(text(window_, "lbl_roomShortId"), QStringLiteral("801"));
  for (const char* name : {"lbl_roomName", "lbl_roomAnchor", "lbl_notice"})
    EXPECT_EQ(part<QLabel>(window_, name)->textFormat(), Qt::PlainText) << name;
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("<i>Alice's stage</i>"));
  EXPECT_FALSE(part<QWidget>(window_, "btn_startLive")->isVisible()) << "not Bob's show";
  EXPECT_EQ(entered.count(), 1u);
  // The right-hand column holds the room's lists and chat and its red packets; the gift messages
  // are beside the video.
  for (const char* name : {"roomListTabs", "pane_public", "pane_private", "textEdit_roomChat", "redPacketPanel"})
    EXPECT_NE(window_->rightColumn()->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
  EXPECT_NE(part<QWidget>(window_, "skinBackdrop")->findChild<QWidget*>("txt_roomMessages"), nullptr);
}

// A room without a short number is shown by its own number beside its name, as the channel
// lists show it.
TEST_F(RoomWindowTest, ARoomWithoutAShortNumberShowsItsOwnNumber) {
  enteredWindow();
  ASSERT_TRUE(server_.channelInformation(kRoom, 0, QStringLiteral("Carol 的咖啡馆")));
  ASSERT_TRUE(waitUntil([&] { return text(window_, "lbl_roomName") == QStringLiteral("Carol 的咖啡馆"); }));
  EXPECT_EQ(text(window_, "lbl_roomShortId"), QString::number(kRoom));
}

// The yellow band under the title is there while the room has a notice, and only then.
TEST_F(RoomWindowTest, TheNoticeBandShowsOnlyWhileThereIsANotice) {
  enteredWindow();
  auto* band = part<QLabel>(window_, "lbl_notice");
  EXPECT_FALSE(band->isVisible());
  ASSERT_TRUE(server_.notice(kRoom, QStringLiteral("今晚八点")));
  ASSERT_TRUE(waitUntil([&] { return band->isVisible(); }));
  EXPECT_EQ(band->text(), QStringLiteral("今晚八点"));
  emit window_->findChild<ChannelNoticeView*>()->sig_ChannelNotice(QStringLiteral("  "));
  EXPECT_FALSE(band->isVisible());
}

// The rank lists and a member's card open beside the room window, whole on its screen; where
// neither side has room, over its stage: under its title strip (the title's buttons and menu) and
// against its right-hand column, never over either.
TEST(BesideWindow, ASmallWindowOpensBesideItsRoomWindowElseOverItsStageWholeOnTheScreen) {
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const int sw = screen.width(), sh = screen.height();
  const struct {
    QRect room;  // from the screen's top left; a 40-pixel title strip, a 100-pixel column
    QPoint opens;
  } cases[] = {
      {{50, 40, 300, 200}, {350, 40}},                       // to its right
      {{sw - 350, 40, 300, 200}, {sw - 550, 40}},            // no room there: to its left
      {{0, 40, sw - 100, 300}, {sw - 400, 80}},              // no room either side: over the stage
      {{0, 0, sw, sh}, {sw - 300, 40}},                      // the whole screen
      {{50, sh - 60, 300, 200}, {350, sh - 100}},            // its foot on the screen
      {{0, sh - 130, sw - 100, 200}, {sw - 400, sh - 100}},  // over the stage, its foot on the screen
  };
  for (const auto& c : cases) {
    QWidget room;
    room.setGeometry(c.room.translated(screen.topLeft()));
    auto* title = new QWidget(&room);
    title->setGeometry(0, 0, c.room.width(), 40);
    auto* column = new QWidget(&room);
    column->setGeometry(c.room.width() - 100, 40, 100, c.room.height() - 40);
    QWidget small(&room, Qt::Popup);
    small.resize(200, 100);
    placeBeside(&small, column);
    EXPECT_EQ(small.pos(), c.opens + screen.topLeft()) << c.room.x() << "," << c.room.y() << " " << c.room.width();
  }
}

TEST_F(RoomWindowTest, TheMicrophoneButtonsSendWhatTheySayAndManagersGetTheQueuesMenu) {
  enteredWindow();
  requests_.take();
  auto* grab = part<QAbstractButton>(window_, "btn_grabMic");
  grab->click();
  EXPECT_EQ(requests_.take(), QStringList{"queue 3 0"});
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  emit micSide->sig_setUIRobMicBtn(QueueMicLeave, QStringLiteral("下麦 & go"), true, true);
  emit micSide->sig_setUIControlMicBtn(ControlMicRelease, QStringLiteral("放麦"), true, true);
  emit micSide->sig_setUIForbidMicBtn(ForbidMicOpen, QStringLiteral("开麦"), true, true);
  ASSERT_TRUE(waitUntil([&] { return part<QWidget>(window_, "btn_forbidMic")->isVisible(); }));
  EXPECT_EQ(grab->text(), QStringLiteral("下麦 && go"));
  grab->click();
  part<QAbstractButton>(window_, "btn_controlMic")->click();
  part<QAbstractButton>(window_, "btn_forbidMic")->click();
  EXPECT_EQ(requests_.take(), (QStringList{"queue 3 1", "queue 4 1", "queue 5 1"}));

  auto* queue = part<MicQueueList>(window_, "list_micQueue");
  setQueue({{kCarol, QStringLiteral("<i>Carol</i>")}, {kViewRigUser, QStringLiteral("Bob")}});
  ASSERT_TRUE(waitUntil([&] { return queue->count() == 2; }));
  EXPECT_EQ(queue->item(0)->text(), QStringLiteral("1. <i>Carol</i> (%1)").arg(kCarol));
  EXPECT_FALSE(queue->managesQueue());

  SHOW_USER_INFO me;
  VyClient::instance()->getUserInfoAgent()->getCurrentUserInfo(me);
  me.manageLevel = 5;
  VyClient::instance()->getUserInfoAgent()->setCurrentUserInfo(me);
  setQueue({{kCarol, QStringLiteral("<i>Carol</i>")}});
  ASSERT_TRUE(waitUntil([&] { return queue->count() == 1 && queue->managesQueue(); }));
  QMenu menu;
  queue->buildMenu(menu, 0);
  for (QAction* action : menu.actions())
    if (action->text() == QStringLiteral("移出麦序") || action->text() == QStringLiteral("清空麦序")) action->trigger();
  EXPECT_EQ(requests_.take(),
            (QStringList{QStringLiteral("menu 6 %1").arg(kCarol), QStringLiteral("menu 5 %1").arg(kViewRigUser)}));
}

// The controls the microphone side greys, times and opens say so: why grabbing is greyed, the
// first microphone's time counting down from each value the room gives, and the user talking
// while he holds the voice button or F2.
TEST_F(RoomWindowTest, TheMicrophoneControlsSayWhyWhenAndWhileTheyAct) {
  enteredWindow();
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  auto* grab = part<QAbstractButton>(window_, "btn_grabMic");
  emit micSide->sig_setUIRobMicBtn(QueueMicGrab, QStringLiteral("抢麦"), false, true);
  ASSERT_TRUE(waitUntil([&] { return !grab->isEnabled(); }));
  EXPECT_EQ(grab->toolTip(), QStringLiteral("你在本房间没有抢麦的权限"));
  emit micSide->sig_setUIForbidMicBtn(ForbidMicOpen, QStringLiteral("开麦"), false, true);
  ASSERT_TRUE(waitUntil([&] { return grab->toolTip() == QStringLiteral("管理员已禁止抢麦"); }));
  emit micSide->sig_setUIRobMicBtn(QueueMicGrab, QStringLiteral("抢麦"), true, true);
  ASSERT_TRUE(waitUntil([&] { return grab->isEnabled(); }));
  EXPECT_EQ(grab->toolTip(), QString());

  emit micSide->sig_setUIHideMicTimeLabel(true, false, 300);
  ASSERT_TRUE(waitUntil([&] { return text(window_, "lbl_micTime") == QStringLiteral("剩余 300 秒"); }));
  EXPECT_TRUE(waitUntil([&] { return text(window_, "lbl_micTime") == QStringLiteral("剩余 299 秒"); }, 5000));
  emit micSide->sig_setUIHideMicTimeLabel(true, false, 2);
  EXPECT_TRUE(waitUntil([&] { return text(window_, "lbl_micTime") == QStringLiteral("剩余 0 秒"); }, 8000))
      << "counts from each new value, down to 0";
  emit micSide->sig_setUIHideMicTimeLabel(true, true, 300);
  ASSERT_TRUE(waitUntil([&] { return text(window_, "lbl_micTime") == QStringLiteral("控麦中"); }));

  // Until the microphone side says what the voice button is, it is off: in a mode or a role
  // that cannot speak, a hold asked for a voice the server then granted.
  auto* voice = part<QAbstractButton>(window_, "btn_audio");
  EXPECT_FALSE(voice->isEnabled());
  requests_.take();
  QTest::mousePress(voice, Qt::LeftButton);
  QTest::mouseRelease(voice, Qt::LeftButton);
  QTest::keyPress(window_.data(), Qt::Key_F2);
  QTest::keyRelease(window_.data(), Qt::Key_F2);
  QTest::qWait(2 * HeldKey::kRepeatGapMs);  // the user's next press, not a repeat of this one
  EXPECT_EQ(requests_.take(), QStringList()) << "nothing before the caption";
  emit micSide->sig_setUIVoiceBtn(true, QStringLiteral("按F2说话"));
  ASSERT_TRUE(waitUntil([&] { return voice->text() == QStringLiteral("按F2说话"); }));
  EXPECT_TRUE(voice->isEnabled());
  QTest::mousePress(voice, Qt::LeftButton);
  EXPECT_EQ(voice->text(), QStringLiteral("说话中…"));
  EXPECT_EQ(requests_.take(), QStringList{"audio open"});
  QTest::mouseRelease(voice, Qt::LeftButton);
  EXPECT_EQ(voice->text(), QStringLiteral("按F2说话"));
  EXPECT_EQ(requests_.take(), QStringList{"audio close"});
  QTest::keyPress(window_.data(), Qt::Key_F2);
  EXPECT_EQ(voice->text(), QStringLiteral("说话中…"));
  QTest::keyRelease(window_.data(), Qt::Key_F2);
  ASSERT_TRUE(waitUntil([&] { return voice->text() == QStringLiteral("按F2说话"); }));
  EXPECT_EQ(requests_.take(), (QStringList{"audio open", "audio close"}));
  // F2 held down on a loaded desktop: the window system's repeats can come as plain releases and
  // presses, one right behind the other; they are the one hold they stand for.
  QTest::keyPress(window_.data(), Qt::Key_F2);
  for (int repeat = 0; repeat < 5; ++repeat) {
    QTest::keyRelease(window_.data(), Qt::Key_F2);
    QTest::keyPress(window_.data(), Qt::Key_F2);
  }
  QTest::keyRelease(window_.data(), Qt::Key_F2);
  ASSERT_TRUE(waitUntil([&] { return voice->text() == QStringLiteral("按F2说话"); }));
  EXPECT_EQ(requests_.take(), (QStringList{"audio open", "audio close"}));
  // Speaking freely he is shown talking; a click ends it.
  emit micSide->sig_setUIVoiceBtn(true, QStringLiteral("自由发言"));
  ASSERT_TRUE(waitUntil([&] { return voice->text() == QStringLiteral("自由发言"); }));
  EXPECT_TRUE(voice->styleSheet().contains(QStringLiteral("#2e9d5b")));
  voice->click();
  EXPECT_EQ(requests_.take(), QStringList{"audio close"});
}

// The chat panes are tall enough to read: five lines each at least.
TEST_F(RoomWindowTest, TheChatPanesShowSeveralLinesEach) {
  enteredWindow();
  auto* column = window_->findChild<RoomSideColumn*>();
  ASSERT_NE(column, nullptr);
  rig_.settle();
  EXPECT_GE(column->publicPane()->height(), column->publicPane()->heightForLines(5));
  EXPECT_GE(column->privatePane()->height(), column->privatePane()->heightForLines(5));
  EXPECT_GE(column->privatePane()->heightForLines(5), 5 * QFontMetrics(column->privatePane()->font()).lineSpacing())
      << "a line is no shorter than the pane's own text";
}

// The level tips: the user's own level in the title, the anchor's on his name, as the service's
// cards give them.
TEST_F(RoomWindowTest, TheTitleShowsTheUsersLevelAndTheAnchorsLevelTips) {
  enteredWindow();
  auto* own = part<QLabel>(window_, "lbl_myLevel");
  ASSERT_NE(own, nullptr);
  ASSERT_TRUE(waitUntil([&] { return own->isVisible(); }));
  EXPECT_EQ(own->text(), QStringLiteral("Lv1"));
  EXPECT_EQ(own->toolTip(), QStringLiteral("用户等级 1\n经验 0，距下一级还差 0"));
  setQueue({{kAlice, QStringLiteral("Alice")}});
  ASSERT_TRUE(server_.anchor(kAlice, QStringLiteral("Alice")));
  auto* anchor = part<QLabel>(window_, "lbl_roomAnchor");
  ASSERT_TRUE(waitUntil([&] { return !anchor->toolTip().isEmpty(); }));
  EXPECT_EQ(anchor->toolTip(), QStringLiteral("主播等级 0\n主播经验 0，距下一级还差 0"));
}

TEST_F(RoomWindowTest, ShareAddressesAreShownAndCopiedAsTheyCame) {
  enteredWindow();
  setQueue({{kAlice, QStringLiteral("Alice")}});
  ASSERT_TRUE(server_.anchor(kAlice, QStringLiteral("Alice")));
  ASSERT_TRUE(waitUntil([&] { return text(window_, "lbl_roomAnchor") == QStringLiteral("Alice"); }));
  part<QAbstractButton>(window_, "btn_share")->click();
  ASSERT_TRUE(waitUntil([&] { return !text(window_, "edt_shareVideo").isEmpty(); }));
  const QString base = QString::fromStdString(rig_.http().baseUrl());
  EXPECT_EQ(text(window_, "edt_shareVideo"), base + QStringLiteral("/live/play/%1.flv").arg(kRoom));
  EXPECT_EQ(text(window_, "edt_shareScreen"), base + QStringLiteral("/image/share_%1.png").arg(kRoom));
  EXPECT_EQ(rig_.http().queries("/live/index/shareurl").at(0).find("anchorid")->second, std::to_string(kAlice));
  part<QAbstractButton>(window_, "btn_copyScreen")->click();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), base + QStringLiteral("/image/share_%1.png").arg(kRoom));
  // Only the share request reached the image host's side: nothing was opened.
  for (const std::string& request : rig_.http().requests()) EXPECT_EQ(request.find("/image/share"), std::string::npos);

  rig_.http().setShareRefused(true);
  part<QAbstractButton>(window_, "btn_share")->click();
  ASSERT_TRUE(waitUntil([&] { return text(window_, "edt_shareVideo").isEmpty(); }));
  EXPECT_FALSE(text(window_, "lbl_shareNote").isEmpty());
}

TEST_F(RoomWindowTest, TheFavouriteButtonFollowsTheFavouriteList) {
  enteredWindow();
  auto* favourite = part<QAbstractButton>(window_, "btn_favourite");
  EXPECT_FALSE(favourite->isChecked());
  favourite->click();
  EXPECT_TRUE(favourite->isChecked());
  EXPECT_EQ(favourite->text(), QStringLiteral("已收藏"));
  ASSERT_TRUE(waitUntil([&] { return rig_.http().queries("/live/channel/fav").size() == 1; }));
  EXPECT_EQ(rig_.http().queries("/live/channel/fav")[0].find("op")->second, "add");
  favourite->click();
  EXPECT_FALSE(favourite->isChecked());
  ASSERT_TRUE(waitUntil([&] { return rig_.http().queries("/live/channel/fav").size() == 2; }));
}

TEST_F(RoomWindowTest, TheAnchorMayStartTheShow) {
  enteredWindow();
  setQueue({{kViewRigUser, QStringLiteral("Bob")}});
  ASSERT_TRUE(server_.anchor(kViewRigUser, QStringLiteral("Bob")));
  auto* start = part<QAbstractButton>(window_, "btn_startLive");
  ASSERT_TRUE(waitUntil([&] { return start->isVisible(); }));
  requests_.take();
  start->click();
  ASSERT_TRUE(waitUntil([&] { return text(window_, "lbl_playState") == QStringLiteral("已开始直播"); }));
  EXPECT_EQ(rig_.http().queries("/live/MobileAnchor/startLive").at(0).find("type")->second, "1");
  EXPECT_EQ(requests_.take(), (QStringList{"queue 0 0", "audio open"})) << "her video and her voice";
}

// The stage is the first microphone's: its holder is the anchor the title names (by the room's
// record of him once it names him) and the show is Bob's exactly while he holds it, whatever an
// anchor record or his role still say after he left it; while his video runs the button stops
// the show.
TEST_F(RoomWindowTest, TheShowIsTheUsersWhileHeHoldsTheFirstMicrophoneAndHeMayStartAndStopIt) {
  enteredWindow();
  auto* start = part<QAbstractButton>(window_, "btn_startLive");
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  const auto anchorRecord = [](quint64 id, const QString& name) {
    ANCHOR_INFO anchor;
    anchor.anchorId = id;
    anchor.anchorAlias = name;
    room()->setCurrentAnchorInfo(anchor);
    emit room()->sig_updateShowActAnchorInfo(QVariant::fromValue(anchor));
  };
  const auto shows = [&](const QString& anchor, bool own) {
    flushDeletes();
    return waitUntil([&] {
      return text(window_, "lbl_roomAnchor") == anchor &&
             text(window_, "lbl_anchorCaption") == (anchor.isEmpty() ? QString() : QStringLiteral("主播")) &&
             start->isVisible() == own;
    });
  };
  setQueue({{kAlice, QStringLiteral("Alice")}});
  ASSERT_TRUE(server_.anchor(kAlice, QStringLiteral("<u>Alice</u>")));
  EXPECT_TRUE(shows(QStringLiteral("<u>Alice</u>"), false)) << "the room's record names her";
  setQueue({});
  EXPECT_TRUE(shows(QString(), false)) << "she left: her record no longer puts her on the stage";

  // He takes the empty first microphone: the queue names him, before any record and role do...
  setQueue({{kViewRigUser, QStringLiteral("Bob")}, {kCarol, QStringLiteral("Carol")}});
  EXPECT_TRUE(shows(QStringLiteral("Bob"), true));
  // ...then the room's record and the microphone side.
  anchorRecord(kViewRigUser, QStringLiteral("Bob 的名字"));
  emit micSide->sig_setCurUserRole(AnchorRole);
  EXPECT_TRUE(shows(QStringLiteral("Bob 的名字"), true));
  EXPECT_EQ(start->text(), QStringLiteral("开始直播"));
  emit micSide->sig_setUIPlayerControl(true, true, QStringLiteral("结束视频"), false, QString());
  ASSERT_TRUE(waitUntil([&] { return start->text() == QStringLiteral("结束直播"); }));
  requests_.take();
  start->click();
  EXPECT_EQ(requests_.take(), (QStringList{"queue 0 1", "audio close"}));
  emit micSide->sig_setUIPlayerControl(true, false, QStringLiteral("开始视频"), false, QStringLiteral("开始预览"));
  ASSERT_TRUE(waitUntil([&] { return start->text() == QStringLiteral("开始直播"); }));

  // The preview button does what it says, whatever it was pressed for before the show.
  auto* preview = part<QAbstractButton>(window_, "btn_preview");
  emit micSide->sig_setUIPlayerControl(true, true, QStringLiteral("开始视频"), true, QStringLiteral("结束预览"));
  ASSERT_TRUE(waitUntil([&] { return preview->isVisible() && preview->text() == QStringLiteral("结束预览"); }));
  requests_.take();
  preview->click();
  emit micSide->sig_setUIPlayerControl(true, true, QStringLiteral("开始视频"), true, QStringLiteral("开始预览"));
  ASSERT_TRUE(waitUntil([&] { return preview->text() == QStringLiteral("开始预览"); }));
  emit micSide->sig_setUIPlayerControl(true, true, QStringLiteral("结束视频"), false, QString());
  emit micSide->sig_setUIPlayerControl(true, false, QStringLiteral("开始视频"), true, QStringLiteral("开始预览"));
  ASSERT_TRUE(waitUntil([&] { return preview->isVisible(); }));
  preview->click();
  EXPECT_EQ(requests_.take(), (QStringList{"preview 0", "preview 1"}));

  // He leaves it: his record and his role stay, his show and his title go; Carol is next.
  setQueue({{kCarol, QStringLiteral("Carol")}});
  EXPECT_TRUE(shows(QStringLiteral("Carol"), false)) << "by her entry until the room names her";
  setQueue({});
  EXPECT_TRUE(shows(QString(), false));
  emit micSide->sig_setCurUserRole(AnchorRole);
  emit room()->sig_gotAnchorInfo();
  EXPECT_TRUE(shows(QString(), false)) << "nothing but the first microphone makes the show his";
}

// His show ends with his first microphone, whatever the microphone side last said of his video
// (a mode that ended the queue, his leaving): taking the microphone again offers the preview and
// the start of a new show, not the stop of the one that is gone, and the start starts it.
TEST_F(RoomWindowTest, AShowEndedWithHisFirstMicrophoneIsNotHisWhenHeTakesItAgain) {
  enteredWindow();
  auto* start = part<QAbstractButton>(window_, "btn_startLive");
  auto* preview = part<QAbstractButton>(window_, "btn_preview");
  setQueue({{kViewRigUser, QStringLiteral("Bob")}});
  emit RoomMicModeSigSender::instance()->sig_setUIPlayerControl(true, true, QStringLiteral("结束视频"), false,
                                                                QString());
  ASSERT_TRUE(waitUntil([&] { return start->isVisible() && start->text() == QStringLiteral("结束直播"); }));
  EXPECT_FALSE(preview->isVisible());
  setQueue({});
  ASSERT_TRUE(waitUntil([&] { return !start->isVisible(); }));
  setQueue({{kViewRigUser, QStringLiteral("Bob")}});
  ASSERT_TRUE(waitUntil([&] { return start->isVisible(); }));
  EXPECT_EQ(start->text(), QStringLiteral("开始直播"));
  EXPECT_TRUE(preview->isVisible());
  EXPECT_EQ(preview->text(), QStringLiteral("开始预览"));
  requests_.take();
  start->click();
  EXPECT_EQ(requests_.take(), (QStringList{"queue 0 0", "audio open"}));
}

// Free and chairman modes end the queue, and a live show with it: while one is live (his own, or
// the one he watches) the switch asks first, over the room window; "取消" keeps the room's mode,
// "确定" switches. With no live show the switch goes at once.
TEST_F(RoomWindowTest, AModeSwitchThatWouldEndALiveShowAsksFirst) {
  enteredWindow();
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  auto* modes = part<QComboBox>(window_, "cmb_micMode");
  const auto choose = [&](ChooseMicModeAction mode) {
    modes->setCurrentIndex(mode);
    emit modes->activated(mode);
  };
  // The question shown now: the choice asks at once.
  const auto question = []() -> ConfirmBox* {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<ConfirmBox*>(top); box != nullptr && box->isVisible()) return box;
    return nullptr;
  };
  const auto press = [](ConfirmBox* box, const char* button) {
    QTest::mouseClick(box->findChild<QAbstractButton*>(QLatin1String(button)), Qt::LeftButton);
  };
  setQueue({{kViewRigUser, QStringLiteral("Bob")}});
  emit micSide->sig_setUIPlayerControl(true, true, QStringLiteral("结束视频"), false, QString());
  ASSERT_TRUE(waitUntil([&] { return text(window_, "btn_startLive") == QStringLiteral("结束直播"); }));
  requests_.take();

  choose(FreeMicMode);
  ConfirmBox* box = question();
  ASSERT_NE(box, nullptr) << "his own show is live";
  EXPECT_EQ(box->question(), QStringLiteral("切换到自由模式将结束正在进行的直播并清空麦序。\n确定切换吗？"));
  EXPECT_LE((box->frameGeometry().center() - window_->frameGeometry().center()).manhattanLength(), 2)
      << "over the middle of the room window";
  EXPECT_EQ(requests_.take(), QStringList());
  press(box, "cancelButton");
  EXPECT_EQ(modes->currentIndex(), int(QueueMicMode)) << "the room's mode again";
  EXPECT_EQ(requests_.take(), QStringList());
  choose(ChairmanMicMode);
  ASSERT_NE(box = question(), nullptr);
  press(box, "confirmButton");
  EXPECT_EQ(requests_.take(), QStringList{"queue 2 1"});

  // Another's show he watches is live too; nobody's show, nothing to ask.
  emit micSide->sig_changeMode(QueueMicMode);
  setQueue({{kAlice, QStringLiteral("Alice")}});
  emit micSide->sig_setUIChangePlayStack(PlayStackVideo, false);
  ASSERT_TRUE(waitUntil([&] { return !part<QWidget>(window_, "btn_startLive")->isVisible(); }));
  choose(FreeMicMode);
  ASSERT_NE(box = question(), nullptr) << "Alice's show is live";
  press(box, "confirmButton");
  EXPECT_EQ(requests_.take(), QStringList{"queue 2 0"});
  emit micSide->sig_setUIChangePlayStack(PlayStackNoMedia, false);
  emit micSide->sig_changeMode(QueueMicMode);
  rig_.settle();
  choose(ChairmanMicMode);
  EXPECT_EQ(requests_.take(), QStringList{"queue 2 1"}) << "at once";
  rig_.settle();
  EXPECT_EQ(question(), nullptr);
}

// A show or a preview that ended, or a partner off the microphone, leaves no picture: the video
// area shows its state alone.
TEST_F(RoomWindowTest, AnEndedShowOrPreviewAndAPartnerOffTheMicrophoneLeaveNoPicture) {
  enteredWindow();
  VideoPanel* video = window_->videoPanel();
  RoomMicModeSigSender* micSide = RoomMicModeSigSender::instance();
  const struct {
    PlayStack stack;
    const char* state;
  } ends[] = {
      {PlayStackNoMedia, "暂无视频"}, {PlayStackAudioOnly, "音频直播中"}, {PlayStackMediaFailed, "媒体连接失败"}};
  for (const auto& end : ends) {
    SCOPED_TRACE(end.state);
    emit micSide->sig_setUIChangePlayStack(PlayStackVideo, false);
    ASSERT_TRUE(waitUntil([&] { return text(window_, "lbl_playState").isEmpty(); }));
    presentStage(video->hostVideo());
    ASSERT_FALSE(video->hostVideo()->currentPicture().isNull());
    emit micSide->sig_setUIChangePlayStack(end.stack, false);
    ASSERT_TRUE(waitUntil([&] { return text(window_, "lbl_playState") == QString::fromUtf8(end.state); }));
    EXPECT_TRUE(video->hostVideo()->currentPicture().isNull());
  }

  emit micSide->sig_setUIShowLinderWnd(true);
  ASSERT_TRUE(waitUntil([&] { return video->linkerVideo()->isVisible(); }));
  presentStage(video->linkerVideo());
  emit micSide->sig_setUIShowLinderWnd(false);
  ASSERT_TRUE(waitUntil([&] { return !video->linkerVideo()->isVisible(); }));
  EXPECT_TRUE(video->linkerVideo()->currentPicture().isNull());

  // The videos handed back on closing are not the window's to show any more, nor to touch once gone.
  QPointer<VyVideoWidget> linker = video->linkerVideo();
  window_->close();
  emit micSide->sig_setUIShowLinderWnd(true);
  emit micSide->sig_setUIChangePlayStack(PlayStackVideo, false);
  rig_.settle();
  EXPECT_TRUE(linker.isNull() || !linker->isVisible()) << "no partner's video as a window of its own";
  flushDeletes();
  emit micSide->sig_setUIShowLinderWnd(true);
  rig_.settle();
}

TEST_F(RoomWindowTest, ARefusedEnterPromptsWithTheServicesTextAndLeavesNoWindow) {
  RoomWindowMgr windows;
  SignalRecorder refused(&windows, &RoomWindowMgr::sig_roomRefused);
  windows.open(kRoom);
  window_ = windows.window();
  ASSERT_TRUE(server_.enter(kRoom, "403"));
  ASSERT_TRUE(refused.waitFor());
  const QString text = std::get<1>(refused.last());
  EXPECT_TRUE(text.startsWith(QStringLiteral("您被踢出此频道"))) << text.toStdString();
  flushDeletes();
  EXPECT_TRUE(window_.isNull());
  QWidget* prompt = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("roomRefusal") && top->isVisible()) prompt = top;
  ASSERT_NE(prompt, nullptr);
  EXPECT_NE(prompt->findChildren<QLabel*>().size(), 0);
  delete prompt;
}

// A channel the server does not hold: its black list is answered with a bare 404.
TEST_F(RoomWindowTest, AChannelWhoseEnteringFailsAtAnyStepPromptsAndLeavesNoWindow) {
  RoomWindowMgr windows;
  SignalRecorder refused(&windows, &RoomWindowMgr::sig_roomRefused);
  windows.open(kRoom);
  window_ = windows.window();
  ASSERT_TRUE(server_.blackList(kRoom, "404"));
  ASSERT_TRUE(refused.waitFor());
  EXPECT_EQ(std::get<1>(refused.last()), QStringLiteral("进入频道失败！"));
  flushDeletes();
  EXPECT_TRUE(window_.isNull());
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("roomRefusal")) delete top;
}

TEST_F(RoomWindowTest, AChannelThatWouldNotTakeTheUserIsToldAndHerRoomStays) {
  RoomWindowMgr windows;
  SignalRecorder refused(&windows, &RoomWindowMgr::sig_roomRefused);
  windows.open(kRoom);
  ASSERT_TRUE(server_.enter(kRoom));
  rig_.settle();
  QPointer<VyRoomWindow> first = windows.window();
  requests_.take();

  windows.open(kOtherRoom);
  ASSERT_TRUE(server_.blackList(kOtherRoom, "404"));
  ASSERT_TRUE(refused.waitFor());
  EXPECT_EQ(std::get<0>(refused.last()), kOtherRoom);
  EXPECT_EQ(std::get<1>(refused.last()), QStringLiteral("进入频道失败！"));
  flushDeletes();
  EXPECT_EQ(requests_.take(), QStringList()) << "neither left nor entered";
  ASSERT_FALSE(first.isNull());
  EXPECT_EQ(windows.window(), first.data());
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(room()->isInRoom());
  QWidget* prompt = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == QStringLiteral("roomRefusal") && top->isVisible()) prompt = top;
  ASSERT_NE(prompt, nullptr);
  delete prompt;
}

TEST_F(RoomWindowTest, OneWindowAtATimeAndAnotherChannelThatTakesTheUserLeavesTheCurrentOneFirst) {
  RoomWindowMgr windows;
  SignalRecorder left(&windows, &RoomWindowMgr::sig_roomLeft);
  SignalRecorder<> exits(SharedViewSigSender::instance(), &SharedViewSigSender::sig_exitChannel);
  emit SharedViewSigSender::instance()->sig_openChannel(0);
  EXPECT_EQ(windows.window(), nullptr);
  emit SharedViewSigSender::instance()->sig_openChannel(kRoom);
  QPointer<VyRoomWindow> first = windows.window();
  ASSERT_NE(first, nullptr);
  QPointer<VyVideoWidget> firstVideo = first->videoPanel()->hostVideo();
  emit SharedViewSigSender::instance()->sig_openChannel(kRoom);
  EXPECT_EQ(windows.window(), first.data());
  QStringList sent = requests_.take();
  EXPECT_EQ(sent.filter("enter").size(), 1);
  ASSERT_TRUE(server_.enter(kRoom));
  rig_.settle();

  emit SharedViewSigSender::instance()->sig_openChannel(kOtherRoom);
  EXPECT_TRUE(requests_.take().filter("exit").isEmpty()) << "the room stays until the other takes the user";
  ASSERT_TRUE(server_.blackList(kOtherRoom));
  rig_.settle();
  sent = requests_.take();
  const QString exit = QStringLiteral("exit %1 %2 %1 0").arg(kViewRigUser).arg(kRoom);
  ASSERT_TRUE(sent.contains(exit)) << sent.join('\n').toStdString();
  EXPECT_LT(sent.indexOf(exit), sent.indexOf(QStringLiteral("enter %1").arg(kOtherRoom)));
  ASSERT_TRUE(left.waitFor() && exits.waitFor());
  EXPECT_EQ(std::get<0>(left.last()), kRoom);
  flushDeletes();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(firstVideo.isNull()) << "the video goes once the room agent has left the room";
  ASSERT_NE(windows.window(), nullptr);
  EXPECT_EQ(windows.window()->channelId(), kOtherRoom);

  windows.window()->close();
  EXPECT_TRUE(requests_.take().contains(QStringLiteral("exit %1 %2 %1 0").arg(kViewRigUser).arg(kOtherRoom)));
  ASSERT_TRUE(left.waitFor(2) && exits.waitFor(2));
  flushDeletes();
  EXPECT_EQ(windows.window(), nullptr);
  EXPECT_EQ(exits.count(), 2u);
}

}  // namespace
