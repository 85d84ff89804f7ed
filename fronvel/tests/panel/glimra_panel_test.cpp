// The outside UI library's parts of the main panel: the tray's waiting notices with their flash
// signals and notice box, the user card, the skin chooser, the settings window, the search
// window's links, and where prompts and confirmations stand over their windows.
#include "centred_on.h"
#include "gearbin/file_path_mgr.h"
#include "gearbin/user_settings_ini.h"
#include "glimra/centred_box.h"
#include "glimra/glimra_calls.h"
#include "glimra/prompt_widget.h"
#include "glimra/q_search_chanel.h"
#include "glimra/skin_selector.h"
#include "glimra/system_setting_widget.h"
#include "glimra/system_tray_manager.h"
#include "glimra/tip_msg_box.h"
#include "glimra/user_info_card_widget.h"
#include "widget_test_support.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr quint64 kAnn = (quint64(7) << 32) + 11;
constexpr quint64 kBen = 12;
constexpr quint64 kGroupX = (quint64(5) << 32) + 70001;
constexpr quint64 kGroupY = 70002;

Vy_FriendBaseInfoData person(quint64 id, const char* nick) {
  Vy_FriendBaseInfoData info;
  info.userId = id;
  info.nickName = QString::fromUtf8(nick);
  return info;
}

Vy_RecvMsgData message(quint64 from, const char* text) {
  Vy_RecvMsgData msg;
  msg.fromUserId = from;
  msg.content = QString::fromUtf8(text);
  return msg;
}

RecvGroupMessage_UI groupMessage(quint64 group, const char* text) {
  RecvGroupMessage_UI msg;
  msg.groupId = group;
  msg.content = QString::fromUtf8(text);
  return msg;
}

// Every signal of the tray manager in the order it came, as a line.
class TrayLog : public QObject {
 public:
  explicit TrayLog(SystemTrayManager* tray) {
    connect(tray, &SystemTrayManager::sigStartTimer, this, [this](const QPixmap& picture, int sound) {
      lines << QStringLiteral("flash %1 %2").arg(sound).arg(!picture.isNull());
    });
    connect(tray, &SystemTrayManager::sigStopTimer, this, [this] { lines << QStringLiteral("stop"); });
    connect(tray, &SystemTrayManager::sig_recvFriendMsg, this,
            [this](const Vy_RecvMsgData& msg) { lines << QStringLiteral("friend ") + msg.content; });
    connect(tray, &SystemTrayManager::sig_recvGroupMsg, this,
            [this](const RecvGroupMessage_UI& msg) { lines << QStringLiteral("group ") + msg.content; });
    connect(tray, &SystemTrayManager::sig_addFriendNotify, this,
            [this](const Vy_FriendBaseInfoData& who) { lines << QStringLiteral("allowed %1").arg(who.userId); });
  }
  QStringList take() {
    QStringList taken;
    taken.swap(lines);
    return taken;
  }
  QStringList lines;
};

// Two friends and two groups interleaved: one flash per notice with its sound kind, each
// sender's notices opened together and in order, and the stop once none waits.
QPoint centreOf(const QWidget* window) { return window->frameGeometry().center(); }

// A window manager places a window shown without a place of its own a moment after it shows (the
// main panel just after the sign-in): a prompt raised in that moment stands over the window once it
// is placed, and follows it while both are shown.
TEST(CentredBoxes, APromptStaysCentredOnItsWindowWhereverTheWindowGoes) {
  QWidget window;
  window.setGeometry(200, 60, 285, 500);
  window.show();
  PromptWidget* prompt = PromptWidget::showPrompt(QStringLiteral("提示的内容"), &window);
  EXPECT_TRUE(centredOn(prompt, &window));
  window.move(420, 40);
  EXPECT_TRUE(centredOn(prompt, &window)) << "placed by the window manager";
  window.resize(320, 520);
  EXPECT_TRUE(centredOn(prompt, &window));

  // Kept within the screen where the window stands over an edge.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  window.move(screen.right() - 100, screen.top() + 20);
  EXPECT_EQ(prompt->frameGeometry().right(), screen.right());
  EXPECT_EQ(prompt->frameGeometry().center().y(), centreOf(&window).y());

  // Closed, it follows no window any more; a box shown again over another window follows that one.
  prompt->close();
  QWidget other;
  other.setGeometry(60, 300, 200, 200);
  other.show();
  PromptWidget kept;
  kept.showOver(&window);
  kept.showOver(&other);
  window.move(100, 30);
  EXPECT_TRUE(centredOn(&kept, &other));
}

TEST(CentredBoxes, OverAHiddenWindowTheBoxIsOnTheScreenUntilTheWindowShows) {
  QWidget window;
  window.setGeometry(40, 50, 200, 300);
  QWidget box;
  box.resize(180, 90);
  glimra::showCentredOn(&box, &window);
  EXPECT_EQ(centreOf(&box), QGuiApplication::primaryScreen()->availableGeometry().center());
  window.show();
  EXPECT_TRUE(centredOn(&box, &window));

  QWidget alone;
  alone.resize(120, 60);
  glimra::showCentredOn(&alone, nullptr);
  EXPECT_EQ(centreOf(&alone), QGuiApplication::primaryScreen()->availableGeometry().center());
}

TEST(TrayNotices, FriendsAndGroupsInterleavedFlashAndOpenInOrder) {
  SystemTrayManager* tray = SystemTrayManager::instance();
  TrayLog log(tray);
  tray->addRecvFriendMsg(message(kAnn, "a1"), person(kAnn, "Ann"));
  tray->addRecvGroupMsg(groupMessage(kGroupX, "x1"));
  tray->addRecvFriendMsg(message(kBen, "b1"), person(kBen, "Ben"));
  tray->addRecvGroupMsg(groupMessage(kGroupY, "y1"));
  tray->addRecvFriendMsg(message(kAnn, "a2"), person(kAnn, "Ann"));
  tray->addRecvGroupMsg(groupMessage(kGroupX, "x2"));
  tray->addAddFriendNotifyData(person(kBen, "Ben"));
  EXPECT_EQ(log.take(),
            QStringList({"flash 2 1", "flash 4 1", "flash 2 1", "flash 4 1", "flash 2 1", "flash 4 1", "flash 1 1"}));

  // A group's id that equals a friend's opens nothing of the friend's.
  EXPECT_FALSE(tray->openGroupNotices(kBen));
  EXPECT_TRUE(tray->openGroupNotices(kGroupX));
  EXPECT_EQ(log.take(), QStringList({"group x1", "group x2"}));
  EXPECT_TRUE(tray->openNotices(kBen));
  EXPECT_EQ(log.take(), QStringList({"friend b1", "allowed 12"}));
  bool flag = false;
  tray->openFriendChatWindow(kAnn, flag);
  EXPECT_TRUE(flag);
  EXPECT_EQ(log.take(), QStringList({"friend a1", "friend a2"}));
  EXPECT_TRUE(tray->openGroupNotices(kGroupY));
  EXPECT_EQ(log.take(), QStringList({"stop", "group y1"}));
  EXPECT_FALSE(tray->openGroupNotices(kGroupY));
  EXPECT_TRUE(log.take().isEmpty());
}

TEST(TrayNotices, TheNoticeBoxListsWaitingSendersAndOpensTheFirst) {
  SystemTrayManager* tray = SystemTrayManager::instance();
  TipMsgBox* box = tray->getTipMsgBox();
  EXPECT_EQ(box, tray->getTipMsgBox());
  EXPECT_FALSE(box->isHaslistViewItem());
  box->clickFirstListviewItem();  // nothing waits: nothing happens
  TrayLog log(tray);
  Vy_FriendBaseInfoData marked = person(kAnn, "<b>Ann</b>");
  tray->addRecvGroupMsg(groupMessage(kGroupX, "x1"));
  tray->addRecvFriendMsg(message(kAnn, "a1"), marked);
  tray->addRecvGroupMsg(groupMessage(kGroupX, "x2"));
  log.take();
  ASSERT_TRUE(box->isHaslistViewItem());
  EXPECT_EQ(box->rows(), QStringList({QStringLiteral("群 %1 (2)").arg(kGroupX), "<b>Ann</b> (1)"}));
  box->clickFirstListviewItem();
  EXPECT_EQ(log.take(), QStringList({"group x1", "group x2"}));
  EXPECT_EQ(box->rows(), QStringList({"<b>Ann</b> (1)"}));
  box->clickFirstListviewItem();
  EXPECT_EQ(log.take(), QStringList({"stop", "friend a1"}));
  EXPECT_FALSE(box->isHaslistViewItem());
  EXPECT_FALSE(box->isVisible());
}

TEST(UserCard, ShowsMarkupLiterally) {
  UserInfoCardWidget card;
  SHOW_USER_INFO info;
  info.userId = kAnn;
  info.vyNum = 4294967396ull;
  info.nickName = QStringLiteral("<b>Ann</b>");
  info.sign = QStringLiteral("<a href='http://x'>x</a>");
  card.setUserCardInfo(info);
  QStringList texts;
  for (QLabel* label : card.findChildren<QLabel*>()) {
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName();
    texts << label->text();
  }
  EXPECT_TRUE(texts.contains("<b>Ann</b>"));
  EXPECT_TRUE(texts.contains("<a href='http://x'>x</a>"));
  EXPECT_TRUE(texts.join(' ').contains("4294967396"));
}

TEST(SkinChooser, AClickChoosesOnceAndNamesStayText) {
  SkinSelector* selector = SkinSelector::instance();
  selector->setSkins({{1, "<i>Rose</i>", QColor("#b16b90")}, {7, "Sea", QColor("#3d8fd1")}}, 1);
  QSignalSpy chosen(selector, &SkinSelector::sig_skinChosen);
  selector->findChild<QPushButton*>("skin_1")->click();
  EXPECT_EQ(chosen.count(), 0);  // already the current one
  selector->findChild<QPushButton*>("skin_7")->click();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.takeFirst().at(0).toULongLong(), 7u);
  EXPECT_TRUE(selector->findChild<QPushButton*>("skin_7")->isChecked());
  EXPECT_FALSE(selector->findChild<QPushButton*>("skin_1")->isChecked());
  bool literal = false;
  for (QLabel* name : selector->findChildren<QLabel*>("skinName"))
    literal |= name->textFormat() == Qt::PlainText && name->text() == "<i>Rose</i>";
  EXPECT_TRUE(literal);
}

// The settings window stores the hot keys and says which changed, with the new text.
TEST(SettingsWindow, HotKeysAreStoredAndAnnounced) {
  QTemporaryDir home;
  FilePathMgr::instance()->initFileSys(4294967301ull, home.path());
  UserSettingsIni::setPopHall(QStringLiteral("Ctrl+Alt+H"));
  SystemSettingWidget settings;
  settings.show();
  QSignalSpy popMain(&settings, &SystemSettingWidget::sig_popMain);
  QSignalSpy popHall(&settings, &SystemSettingWidget::sig_popHall);
  QSignalSpy cut(&settings, &SystemSettingWidget::sig_shortCutScreen);
  auto* main = settings.findChild<QKeySequenceEdit*>("popMainEdit");
  auto* hall = settings.findChild<QKeySequenceEdit*>("popHallEdit");
  EXPECT_EQ(hall->keySequence().toString(), "Ctrl+Alt+H");
  EXPECT_TRUE(main->keySequence().isEmpty());
  main->setKeySequence(QKeySequence("Ctrl+Alt+Z"));
  hall->clear();
  settings.findChild<QPushButton*>("okButton")->click();
  EXPECT_FALSE(settings.isVisible());
  ASSERT_EQ(popMain.count(), 1);
  EXPECT_EQ(popMain.takeFirst().at(0).toString(), "Ctrl+Alt+Z");
  ASSERT_EQ(popHall.count(), 1);
  EXPECT_EQ(popHall.takeFirst().at(0).toString(), "");
  EXPECT_EQ(cut.count(), 0);
  EXPECT_EQ(UserSettingsIni::getPopVy(), "Ctrl+Alt+Z");
  EXPECT_TRUE(UserSettingsIni::getPopHall().isEmpty());
}

// The search window shows the service's page and goes nowhere else: http(s) on the page's own
// host and port only, so neither a file, another program's scheme nor another site.
TEST(SearchWindow, FollowsOnlyWebLinksOfItsPagesHost) {
  const QUrl page("https://api.vy.test/live/Indexroom/searchfriend");
  const struct {
    const char* link;
    bool followed;
  } cases[] = {
      {"https://api.vy.test/live/room/80001", true},
      {"http://API.vy.test/live/Indexroom/seek?keyes=a", true},
      {"file:///etc/passwd", false},
      {"vyapp://open/5", false},
      {"javascript:alert(1)", false},
      {"https://other.example/page", false},
      {"https://api.vy.test:8443/live", false},
      {"https://api.vy.test.evil.example/live", false},
  };
  for (const auto& c : cases) EXPECT_EQ(QSearchChanel::follows(QUrl(c.link), page), c.followed) << c.link;

  // A page address that is no web page is not loaded at all.
  GlimraCalls::take();
  QSearchChanel::instance("file:///etc/passwd");
  EXPECT_TRUE(GlimraCalls::take().contains("QSearchChanel::refused file:///etc/passwd"));
}

}  // namespace
