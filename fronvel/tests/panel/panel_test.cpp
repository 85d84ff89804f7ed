// The main panel over the facade's agents on the view rig: the head's edits, state and search,
// the body's tabs as drawn, the bottom bar, and the panel's frame.
#include "fronvel/login/online_state.h"
#include "fronvel/pages/local_channel_list.h"
#include "fronvel/panel/main_body.h"
#include "fronvel/panel/main_head.h"
#include "fronvel/panel/search_result_widget.h"
#include "fronvel/panel/vy_main_panel.h"
#include "fronvel/panel/vy_menu.h"
#include "gearbin/user_settings_ini.h"
#include "glimra/glimra_calls.h"
#include "glimra/system_setting_widget.h"
#include "glimra/user_info_card_widget.h"
#include "hall_view_test.h"
#include "paneva/main_head_view.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/site_addresses.h"

#include <QApplication>
#include <QEnterEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

namespace {

using namespace hall_test;

// Widget events as a person's pointer makes them (the widget helpers' stream operators clash with
// the rig's).
void hover(QWidget* widget, bool in) {
  if (in) {
    const QPointF global = widget->mapToGlobal(QPoint(2, 2));
    QEnterEvent event(QPointF(2, 2), global, global);
    QApplication::sendEvent(widget, &event);
  } else {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
  }
}
void click(QWidget* widget, QPoint at) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}
QColor pixel(QWidget* widget, QPoint at) { return widget->grab().toImage().pixelColor(at); }

class PanelTest : public HallViewTest {
 protected:
  PanelTest() { SiteAddresses::setBase(SiteAddresses::LiveApi, "https://api.vy.test/live"); }

  // The profile edits the HTTP stand-in received, as "nickname|signature".
  QStringList edits() {
    QStringList seen;
    for (const auto& fields : rig_.http().forms("/live/user/modifyInfo")) {
      const auto nickname = fields.find("nickName");
      const auto sign = fields.find("sign");
      if (nickname != fields.end() && sign != fields.end())
        seen << QString::fromStdString(nickname->second + "|" + sign->second);
    }
    return seen;
  }
  bool waitForEdits(int count) {
    return waitUntil([&] { return rig_.http().answered("/live/user/modifyInfo") >= size_t(count); });
  }
  static SHOW_USER_INFO card(const QString& nickname, const QString& sign) {
    SHOW_USER_INFO info;
    info.userId = kViewRigUser;
    info.nickName = nickname;
    info.sign = sign;
    return info;
  }
};

// Nickname: blanks refused, line feeds dropped, the same sends nothing, a long one elided and
// whole while edited; signature: empty sent, line feeds kept.
TEST_F(PanelTest, HeadEditsSendWhatChanged) {
  MainHead head;
  head.resize(284, 156);
  head.show();
  head.slot_onGetSelfVcard(card("Alice", "hi"));
  auto* nickname = head.findChild<QLineEdit*>("nicknameLineEdit");
  auto* sign = head.findChild<QLineEdit*>("signLineEdit");
  const QString longName = QStringLiteral("WWWWWWWWWWWWWWWWWWWW");
  const struct {
    QLineEdit* edit;
    QString text;
    QString shown;
  } cases[] = {{nickname, "  ", "Alice"},       {nickname, "a\nb", "ab"}, {nickname, "ab", "ab"},
               {nickname, longName, QString()}, {sign, "", ""},           {sign, "x\ny", "x\ny"}};
  for (const auto& c : cases) {
    c.edit->setText(c.text);
    emit c.edit->editingFinished();
    if (!c.shown.isNull()) {
      EXPECT_EQ(c.edit->text(), c.shown) << c.text;
    }
  }
  EXPECT_NE(nickname->text(), longName);
  EXPECT_TRUE(nickname->text().endsWith(QChar(0x2026)));
  nickname->setFocus();
  QFocusEvent focus(QEvent::FocusIn);
  QApplication::sendEvent(nickname, &focus);
  EXPECT_EQ(nickname->text(), longName);
  ASSERT_TRUE(waitForEdits(4));
  QStringList expected{"ab|hi", longName + "|hi", longName + "|", longName + "|x\ny"};
  QStringList sent = edits();
  std::sort(expected.begin(), expected.end());
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(sent, expected);
}

// A refused edit does not stay shown: the card is read again.
TEST_F(PanelTest, ARefusedEditShowsTheCardAgain) {
  MainHead head;
  head.resize(284, 156);
  head.show();
  SignalRecorder<SHOW_USER_INFO> cards(head.headView(), &MainHeadView::sig_onGetSelfVcard);
  head.getCurUserInfo();
  ASSERT_TRUE(cards.waitFor());
  auto* nickname = head.findChild<QLineEdit*>("nicknameLineEdit");
  const QString stored = nickname->text();
  rig_.http().setFailure(devserver::Route::ProfileEdit, devserver::Failure::ServerError);
  nickname->setText("Mallory");
  emit nickname->editingFinished();
  EXPECT_EQ(nickname->text(), "Mallory");
  ASSERT_TRUE(cards.waitFor(2));
  EXPECT_EQ(nickname->text(), stored);
}

// State 3: the signal, the busy icon and the request; the service's refusal brings back the
// state it kept, icon and signal.
TEST_F(PanelTest, ARefusedStateReturnsToTheAcceptedOne) {
  MainHead head;
  QList<int> states;
  QObject::connect(&head, &MainHead::sig_loginState, &head, [&](OnlineState s) { states << s; });
  head.setLoginState(Online);
  head.slot_loginState(Busy);
  EXPECT_EQ(head.shownState(), Busy);
  ASSERT_TRUE(rig_.waitForRequest("ChangeOnlineState", 2));
  answer("ChangeOnlineState", 1, [&](IKorvoCallBackNotify& server, int cseq) {
    server.RecvMsg_UpdateOnlineStateResponse(bytes(result(0)), cseq);
  });
  answer("ChangeOnlineState", 2, [&](IKorvoCallBackNotify& server, int cseq) {
    server.RecvMsg_UpdateOnlineStateResponse(bytes(result(5)), cseq);
  });
  ASSERT_TRUE(waitUntil([&] { return states.count() == 3; }));
  EXPECT_EQ(states, QList<int>({Online, Busy, Online}));
  EXPECT_EQ(head.shownState(), Online);
  // A state above 4 is signalled and sent but keeps the icon.
  const QImage icon = head.findChild<QPushButton*>("stateButton")->icon().pixmap(16).toImage();
  head.slot_loginState(static_cast<OnlineState>(5));
  EXPECT_EQ(head.findChild<QPushButton*>("stateButton")->icon().pixmap(16).toImage(), icon);
}

// Leaving before the card came shows none; a click while hovering opens the info window only,
// and the card shows with the next own card.
TEST_F(PanelTest, TheCardShowsOnlyWhileHoveredAndAClickOpensTheInfoWindowOnly) {
  MainHead head;
  head.resize(284, 156);
  head.show();
  QList<bool> cardShown;  // at each own card, once the head has taken it
  QObject::connect(head.headView(), &MainHeadView::sig_onGetSelfVcard, &head,
                   [&] { cardShown << head.userCard()->isVisible(); });
  QWidget* picture = head.findChild<QWidget*>("headImageButton");
  hover(picture, true);
  hover(picture, false);
  ASSERT_TRUE(waitUntil([&] { return cardShown.size() == 1; }));
  GlimraCalls::take();
  hover(picture, true);
  click(picture, QPoint(40, 40));
  ASSERT_TRUE(waitUntil([&] { return cardShown.size() == 3; }));
  EXPECT_EQ(cardShown, QList<bool>({false, false, true}));
  EXPECT_EQ(GlimraCalls::take().filter("WindowMgr::openUserInfo"),
            QStringList({QStringLiteral("WindowMgr::openUserInfo %1").arg(kViewRigUser)}));
}

TEST_F(PanelTest, SearchListsLocalHitsAndServerHitsOpenOrList) {
  LocalChannelList::instance()->addChannel([] {
    CHANLLISTCELLINFO c;
    c.channelId = 80001;
    c.shortId = 801;
    c.channelName = "Alice's stage";
    return c;
  }());
  MainHead head;
  head.resize(284, 156);
  head.show();
  auto* search = head.findChild<QLineEdit*>("searchLineEdit");
  search->setText("Alice");
  ASSERT_NE(head.searchPopup(), nullptr);
  EXPECT_TRUE(head.searchPopup()->isVisible());
  EXPECT_EQ(head.searchPopup()->listView()->rowCount(), 1);

  // Return on an empty box asks nothing.
  search->setText("");
  EXPECT_FALSE(head.searchPopup()->isVisible());
  search->setFocus();
  QKeyEvent enterKey(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  QApplication::sendEvent(&head, &enterKey);
  rig_.settle();
  EXPECT_EQ(rig_.http().answered("/live/channel/search"), 0u);

  SignalRecorder<quint64> opened(SharedViewSigSender::instance(), &SharedViewSigSender::sig_openChannel);
  search->setText("Room");
  auto row = [](quint64 id, const char* name) {
    CHANLLISTCELLINFO c;
    c.channelId = id;
    c.shortId = int(id % 1000);
    c.channelName = name;
    return c;
  };
  head.slot_searchChannel({});
  EXPECT_TRUE(head.searchPopup()->findChild<QWidget*>("hintWidget")->isVisible());
  EXPECT_EQ(head.searchPopup()->findChild<QPushButton*>("noResultButton")->text(), "没有找到该频道");
  head.slot_searchChannel({row(70007, "Room A")});
  ASSERT_TRUE(opened.waitFor());
  EXPECT_EQ(std::get<0>(opened.last()), 70007u);
  head.slot_searchChannel({row(70008, "Room B"), row(70009, "Room C")});
  EXPECT_EQ(opened.count(), 1u);
  EXPECT_EQ(head.searchPopup()->listView()->rowCount(), 2);
  EXPECT_TRUE(head.searchPopup()->listView()->isVisible());
}

// An id the local index lacks: the hint says the service can be searched, and once it was, that
// the service has no such channel.
TEST_F(PanelTest, AnIdTheServiceLacksIsSaidToBeNotFound) {
  MainHead head;
  head.resize(284, 156);
  head.show();
  auto* search = head.findChild<QLineEdit*>("searchLineEdit");
  search->setText("424242");
  auto* hint = head.searchPopup()->findChild<QPushButton*>("noResultButton");
  EXPECT_EQ(hint->text(), "没有搜到本地结果，按回车搜索频道");
  head.findChild<QPushButton*>("enterButton")->click();
  EXPECT_FALSE(head.searchPopup()->isVisible());
  ASSERT_TRUE(waitUntil([&] { return head.searchPopup()->isVisible(); }, 5000)) << "the answer shows nothing";
  EXPECT_EQ(hint->text(), "没有找到该频道");
  EXPECT_TRUE(hint->isVisible());
}

// The tab row as drawn: one arrow under the selected tab; the block colours of a selected,
// hovered and resting tab, from the skin once one is chosen.
TEST_F(PanelTest, BodyTabsAsDrawn) {
  MainBody body;
  body.resize(400, 400);
  body.show();
  EXPECT_EQ(body.stack()->currentWidget(), reinterpret_cast<QWidget*>(body.channelPage()));
  auto tabs = body.findChildren<ArrowPushButton*>();
  ASSERT_EQ(tabs.size(), 4);
  auto* channel = body.findChild<ArrowPushButton*>("channelButton");
  auto* friends = body.findChild<ArrowPushButton*>("friendButton");
  int arrows = 0;
  for (ArrowPushButton* tab : tabs) arrows += pixel(tab, QPoint(tab->width() / 2, 38)) != QColor(Qt::white);
  EXPECT_EQ(arrows, 1);
  EXPECT_EQ(pixel(channel, QPoint(2, 2)), QColor("#8C3C63"));
  EXPECT_EQ(pixel(friends, QPoint(2, 2)), QColor("#B16B90"));
  hover(friends, true);
  EXPECT_EQ(pixel(friends, QPoint(2, 2)), QColor("#E8D2DD"));
  hover(friends, false);
  click(friends, QPoint(5, 5));
  EXPECT_EQ(body.stack()->currentWidget(), reinterpret_cast<QWidget*>(body.friendPage()));
  EXPECT_EQ(pixel(friends, QPoint(2, 2)), QColor("#8C3C63"));
  EXPECT_EQ(pixel(channel, QPoint(2, 2)), QColor("#B16B90"));
  EXPECT_EQ(pixel(channel, QPoint(channel->width() / 2, 38)), QColor(Qt::white));

  SkinData skin;
  skin.setBgColor(QColor("#204060"));
  skin.setBgSelColorDark(QColor("#102030"));
  skin.setBgHoverColor(QColor("#a0c0e0"));
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  EXPECT_EQ(pixel(friends, QPoint(2, 2)), QColor("#102030"));
  EXPECT_EQ(pixel(channel, QPoint(2, 2)), QColor("#204060"));
}

// A 100-pixel tab: the arrow spans x 44 to 56, the picture 14 to 85.
TEST_F(PanelTest, ATabsArrowAndPictureAreCentred) {
  ArrowPushButton tab;
  tab.setIconPath(":/mainbody/Resources/mainbody/icon_home_press.png");
  tab.resize(100, 42);
  tab.selectState();
  const QImage shot = tab.grab().toImage();
  const QColor selected("#8C3C63");
  EXPECT_EQ(shot.pixelColor(50, 35), selected);
  EXPECT_EQ(shot.pixelColor(45, 35), selected);
  EXPECT_EQ(shot.pixelColor(55, 35), selected);
  EXPECT_EQ(shot.pixelColor(42, 35), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(58, 35), QColor(Qt::white));
  EXPECT_EQ(shot.pixelColor(50, 41), QColor(Qt::white));
  bool pictureOutside = false;
  bool pictureInside = false;
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool drawn = shot.pixelColor(x, y) != selected;
      (x >= 14 && x <= 85 ? pictureInside : pictureOutside) |= drawn;
    }
  EXPECT_TRUE(pictureInside);
  EXPECT_FALSE(pictureOutside);
}

TEST_F(PanelTest, BottomBarMenuSettingsAndSearch) {
  MainBottom bottom;
  bottom.show();
  bool mainWindowEntry = false;
  for (QAction* action : bottom.menu()->findChildren<QAction*>()) mainWindowEntry |= action->text() == "打开Vy主窗口";
  EXPECT_FALSE(mainWindowEntry);
  bottom.findChild<QPushButton*>("pBtn_set")->click();
  EXPECT_TRUE(bottom.settingsWindow()->isVisible());
  bottom.settingsWindow()->hide();
  emit SharedViewSigSender::instance()->sig_openSysWidget();
  EXPECT_TRUE(bottom.settingsWindow()->isVisible());

  SignalRecorder<QString> popMain(SharedViewSigSender::instance(), &SharedViewSigSender::sig_popMain);
  bottom.settingsWindow()->findChild<QKeySequenceEdit*>("popMainEdit")->setKeySequence(QKeySequence("Ctrl+Alt+M"));
  bottom.settingsWindow()->findChild<QPushButton*>("okButton")->click();
  ASSERT_TRUE(popMain.waitFor());
  EXPECT_EQ(std::get<0>(popMain.last()), "Ctrl+Alt+M");
  EXPECT_EQ(UserSettingsIni::getPopVy(), "Ctrl+Alt+M");

  GlimraCalls::take();
  bottom.findChild<QPushButton*>("pBtn_find")->click();
  EXPECT_TRUE(GlimraCalls::take().contains("QSearchChanel::instance https://api.vy.test/live/Indexroom/searchfriend"));
  EXPECT_FALSE(bottom.findChild<QWidget*>("enterChannelButton")->isVisible());
  EXPECT_FALSE(bottom.findChild<QWidget*>("pBtn_exit")->isVisible());
}

// The main menu's button shows its picture before the pointer comes over it: a good part of it
// stands out of the bar around it.
TEST_F(PanelTest, TheMenuButtonIsDrawnBeforeItIsHovered) {
  MainBottom bottom;
  bottom.resize(285, 42);
  bottom.show();
  auto* button = bottom.findChild<QPushButton*>("pBtn_menu");
  const QImage shot = bottom.grab().toImage();
  const QRect face(button->mapTo(&bottom, QPoint(0, 0)), button->size());
  int standingOut = 0;
  for (int y = face.top(); y <= face.bottom(); ++y) {
    const QColor bar = shot.pixelColor(face.right() + 4, y);
    for (int x = face.left(); x <= face.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      const int difference =
          qMax(qAbs(c.red() - bar.red()), qMax(qAbs(c.green() - bar.green()), qAbs(c.blue() - bar.blue())));
      standingOut += difference > 60;
    }
  }
  EXPECT_GT(standingOut, face.width() * face.height() / 5) << standingOut;
}

// Without a tray (offscreen) the panel minimises instead of hiding, and a close by the window
// manager asks the host once.
TEST_F(PanelTest, PanelWithoutTrayMinimisesAndClosingAsksOnce) {
  QPointer<VyMainPanel> panel = new VyMainPanel();
  ASSERT_EQ(panel->trayIcon(), nullptr);
  EXPECT_EQ(panel->size(), QSize(285, 600));
  panel->show();
  panel->findChild<QPushButton*>("minButton")->click();
  EXPECT_TRUE(panel->isMinimized());
  emit SharedViewSigSender::instance()->showMainPanel();
  EXPECT_FALSE(panel->isMinimized());
  QSignalSpy closing(panel.data(), &VyMainPanel::sig_closeVy);
  panel->findChild<QPushButton*>("closeButton")->click();
  panel->close();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(closing.count(), 1);
  EXPECT_TRUE(panel.isNull());
}

// Offscreen no desktop lends global keys: a key the settings name shows as not taken there, until
// the settings window's news takes another one (here none).
TEST_F(PanelTest, ARefusedHotKeyShowsAsNotTakenInTheSettings) {
  UserSettingsIni::setPopVy(QStringLiteral("Ctrl+Alt+K"));
  VyMainPanel panel;
  auto* edit = panel.bottom()->settingsWindow()->findChild<QKeySequenceEdit*>("popMainEdit");
  auto* hall = panel.bottom()->settingsWindow()->findChild<QKeySequenceEdit*>("popHallEdit");
  EXPECT_EQ(edit->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+K")));
  EXPECT_FALSE(edit->toolTip().isEmpty());
  EXPECT_TRUE(hall->toolTip().isEmpty()) << "no key set";
  emit SharedViewSigSender::instance()->sig_popMain(QString());
  EXPECT_TRUE(edit->toolTip().isEmpty());
}

TEST(PanelTray, PicturesAndTooltipsOfEveryState) {
  const char* tips[] = {"我在线上", "隐身", "离开", "忙碌", "游戏中", "离线"};
  for (int state = 0; state <= 5; ++state) {
    EXPECT_FALSE(QPixmap(VyMainPanel::trayPicture(state)).isNull()) << state;
    EXPECT_EQ(VyMainPanel::trayTooltip(state), QString::fromUtf8(tips[state]));
  }
  EXPECT_TRUE(VyMainPanel::trayPicture(7).isEmpty());
  EXPECT_TRUE(VyMainPanel::trayTooltip(7).isEmpty());
}

}  // namespace
