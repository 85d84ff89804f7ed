// The login and state menus, the base menu and the about box.
#include "centred_on.h"
#include "fronvel/login/user_login_state_menu.h"
#include "fronvel/login/vy_login_menu.h"
#include "fronvel/panel/main_app_widget.h"
#include "fronvel/panel/top_title_bar.h"
#include "fronvel/panel/vy_about_wgt.h"
#include "fronvel/panel/vy_menu.h"
#include "glimra/close_vy_hint.h"
#include "glimra/glimra_calls.h"
#include "glimra/vy_ini.h"
#include "kitvel/vy_label.h"
#include "kitvel/vy_push_button.h"
#include "poolrix/app_lifecycle.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/site_addresses.h"
#include "url_catcher.h"
#include "widget_test_support.h"

#include <QApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Triggers the menus, the about box, the application page and the title bar by object name and
// checks what each one sets off. Effects that would leave the process are diverted: opened pages
// land in a UrlCatcher, quits and restarts in the fixture's counters, and settings in a temporary
// directory. Calls into glimra are read from a log that take hands over and empties. The fixture
// installs these before each test and removes its two AppLifecycle hooks afterwards, while dialogs
// that stay open are deleted so the next count starts from none.
QList<VyAboutWgt*> aboutBoxes() {
  QList<VyAboutWgt*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<VyAboutWgt*>(w)) boxes << box;
  return boxes;
}

// Looks up by object name; a missing action is recorded as a failure, so it suits only actions
// that must be there.
QAction* action(QMenu& menu, const char* name) {
  auto* a = menu.findChild<QAction*>(QString::fromLatin1(name));
  EXPECT_NE(a, nullptr) << name;
  return a;
}

class MenuTest : public testing::Test {
 protected:
  MenuTest() {
    // Every site gets a host of its own, so an address in a table shows which site the page was
    // built from.
    SiteAddresses::setBase(SiteAddresses::Security, "https://safe.vy.test");
    SiteAddresses::setBase(SiteAddresses::Help, "https://help.vy.test");
    SiteAddresses::setBase(SiteAddresses::Live, "https://live.vy.test");
    SiteAddresses::setBase(SiteAddresses::Home, "https://www.vy.test");
    SiteAddresses::setBase(SiteAddresses::Game, "https://game.vy.test");
    SiteAddresses::setBase(SiteAddresses::UserCentre, "https://my.vy.test");
    SiteAddresses::setBase(SiteAddresses::Pay, "https://pay.vy.test");
    SiteAddresses::setBase(SiteAddresses::Shop, "https://shop.vy.test");
    SiteAddresses::setBase(SiteAddresses::Video, "https://video.example.test");
    // Counts instead of ending the test program. The hooks capture this fixture, so the destructor
    // has to take them out before it is gone.
    AppLifecycle::setQuitter([this] { ++quits_; });
    // Keeps each requested run and answers with startWorks_, which lets a test play a restart that
    // fails.
    AppLifecycle::setRestarter([this](const AppLifecycle::NextRun& run) {
      starts_ << run;
      return startWorks_;
    });
    // Points the configuration directory at a temporary one, so the tests neither read nor change
    // the user's own vy.ini.
    qputenv("XDG_CONFIG_HOME", settings_.path().toUtf8());
    // Empties the log of calls that earlier tests left.
    GlimraCalls::take();
  }
  ~MenuTest() override {
    AppLifecycle::setQuitter(nullptr);
    AppLifecycle::setRestarter(nullptr);
    qDeleteAll(aboutBoxes());
  }
  // Runs events until the quitter was called again; false on time-out.
  bool waitUntilQuit(int ms = 10000) {
    // Compared with the count at entry, so a quit that came before this call does not end the
    // wait.
    const int before = quits_;
    QElapsedTimer elapsed;
    elapsed.start();
    while (quits_ == before && elapsed.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return quits_ > before;
  }
  int quits_ = 0;
  bool startWorks_ = true;
  QList<AppLifecycle::NextRun> starts_;
  QTemporaryDir settings_;
};

// The numbers in the table are running totals, as the spies are not reset between rows: the second
// action_aboutVy expects 2 boxes because each trigger opens another.
TEST_F(MenuTest, TheLoginMenuDispatchesOnItsKeys) {
  QWidget owner;
  VyLoginMenu menu(&owner);
  UrlCatcher catcher;
  QSignalSpy panels(SharedViewSigSender::instance(), &SharedViewSigSender::showMainPanel);
  QSignalSpy upgrades(&menu, &VyLoginMenu::sigUpdateVy);

  struct Case {
    const char* key;
    const char* url;  // the page opened, or null
    int panels, abouts, upgrades, quits;
  };
  const Case cases[] = {
      {"action_Vy", nullptr, 1, 0, 0, 0},
      {"action_safeCenterHomePage", "https://safe.vy.test", 1, 0, 0, 0},
      {"action_applyForAccountProtection", "https://safe.vy.test", 1, 0, 0, 0},
      {"action_helpCenter", "https://help.vy.test", 1, 0, 0, 0},
      {"action_aboutVy", nullptr, 1, 1, 0, 0},
      {"action_aboutVy", nullptr, 1, 2, 0, 0},
      {"action_onLineUpgrade", nullptr, 1, 2, 1, 0},
      {"action_quit", nullptr, 1, 2, 1, 1},
  };
  for (const Case& c : cases) {
    // Unlike the counters, the addresses are cleared for each row, so a row sees just its own
    // page.
    catcher.urls.clear();
    action(menu, c.key)->trigger();
    EXPECT_EQ(catcher.urls, c.url ? QStringList{c.url} : QStringList{}) << c.key;
    EXPECT_EQ(panels.count(), c.panels) << c.key;
    EXPECT_EQ(aboutBoxes().size(), c.abouts) << c.key;
    EXPECT_EQ(upgrades.count(), c.upgrades) << c.key;
    EXPECT_EQ(quits_, c.quits) << c.key;
  }
  // The upgrade entry is hidden, yet its trigger emitted the signal in the table above.
  EXPECT_FALSE(action(menu, "action_onLineUpgrade")->isVisible());
  QAction stray("x");
  // The menu goes by the action's data, not by its object name or text. A key it does not know
  // must do nothing.
  stray.setData("action_wonderfulWord");
  menu.ActionTriggered(&stray);
  EXPECT_EQ(panels.count(), 1);
  EXPECT_EQ(quits_, 1);
}

TEST_F(MenuTest, TheStateMenuGivesTheValueOfEachLabel) {
  QWidget owner;
  UserLoginStateMenu menu(&owner);
  QSignalSpy states(&menu, &UserLoginStateMenu::sig_loginState);
  QStringList labels;
  for (QAction* a : menu.actions())
    if (!a->isSeparator()) labels << a->text();
  ASSERT_EQ(labels, (QStringList{"我在线上", "隐身", "离开", "忙碌", "游戏中"}));
  // The value of an entry is its place among the labels, separators not counted: the first gives
  // 0, the fifth gives 4.
  int expected = 0;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    a->trigger();
    ASSERT_EQ(states.count(), expected + 1);
    EXPECT_EQ(states.last().at(0).value<OnlineState>(), OnlineState(expected));
    ++expected;
  }
  // Emitting the menu's own signal brings in an action that is not one of its entries; its label
  // matches nothing, so no state is sent.
  QAction other("不在表中");
  emit menu.triggered(&other);
  EXPECT_EQ(states.count(), 5);
}

TEST_F(MenuTest, TheAboutBoxReadsTheVersionAndOpensOnlyTheLiveSite) {
  QTemporaryDir dir;
  const QString readme = dir.filePath("readme.txt");
  // Set before any box is made, as a box takes its text when it is built. The file does not exist
  // yet, which is the first case.
  VyAboutWgt::setReadmePath(readme);
  // The library's build date, as the compiler writes it ("Dec 17 2026"); the test's own may be
  // a day apart when the two were compiled either side of midnight.
  const QString date = QStringLiteral("[A-Z][a-z]{2} \\d{1,2} \\d{4}");
  // Anchored, so the whole label has to match; a stray version or suffix would fail.
  const auto shows = [](QLabel* label, const QString& pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern)).match(label->text()).hasMatch();
  };
  {
    auto* box = new VyAboutWgt();
    EXPECT_TRUE(shows(box->findChild<QLabel*>("label_6"), "Vy \\(" + date + "\\)"))
        << box->findChild<QLabel*>("label_6")->text().toStdString();
    delete box;
  }
  QFile file(readme);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[data]\nversion=2.3.1\n");
  file.close();
  // A second box is needed to see the file. With a version the text is "Vy 2.3.1(date)", without
  // one "Vy (date)".
  auto* box = new VyAboutWgt();
  EXPECT_TRUE(shows(box->findChild<QLabel*>("label_6"), "Vy 2\\.3\\.1\\(" + date + "\\)"))
      << box->findChild<QLabel*>("label_6")->text().toStdString();
  EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));
  UrlCatcher catcher;
  // All three links are clicked and the addresses gathered without clearing, so a single entry at
  // the end shows that two of them open nothing.
  for (const char* name : {"lbl_qtWeb", "lbl_qtPermit", "lbl_VyWeb"}) {
    auto* link = box->findChild<VyLabel*>(name);
    ASSERT_NE(link, nullptr) << name;
    widgettest::click(link, QPoint(3, 3));
  }
  EXPECT_EQ(catcher.urls, QStringList{"https://live.vy.test"});
  delete box;
}

TEST_F(MenuTest, ASkinOnTheHubRecoloursTheAboutBand) {
  VyAboutWgt box;
  box.show();
  // A point near the top edge, inside the coloured band.
  const QPoint band(200, 5);
  SkinData skin;
  skin.setBgColorName("#2080c0");
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  EXPECT_EQ(widgettest::pixel(&box, band), QColor("#2080c0"));
  // A second colour shows that the box follows each change, not just the first.
  skin.setBgColorName("#40a040");
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  EXPECT_EQ(widgettest::pixel(&box, band), QColor("#40a040"));
}

TEST_F(MenuTest, TheMainMenuDispatchesOnItsKeysUnderBothNames) {
  // The name decides which menu is built: empty gives the tray's, vyMenuButton the bottom bar's.
  // Menu and spies are new in each pass, so the counts start again.
  for (const char* name : {"", "vyMenuButton"}) {
    QWidget owner;
    VyMenu menu(&owner, QString::fromLatin1(name));
    UrlCatcher catcher;
    QSignalSpy panels(SharedViewSigSender::instance(), &SharedViewSigSender::showMainPanel);
    QSignalSpy upgrades(&menu, &VyMenu::sigUpdateVy);
    const bool tray = QString::fromLatin1(name).isEmpty();
    // The bottom bar's menu has no "打开Vy主窗口" and begins with "所有服务".
    QStringList captions;
    for (QAction* a : menu.actions())
      if (!a->isSeparator()) captions << a->text();
    EXPECT_EQ(captions.first(), tray ? "打开Vy主窗口" : "所有服务") << name;
    // findChild is used directly here, since the action is meant to be absent in one pass and the
    // helper would report that as a failure.
    EXPECT_EQ(menu.findChild<QAction*>("action_Vy") != nullptr, tray) << name;
    EXPECT_FALSE(action(menu, "action_onLineUpgrade")->isVisible());

    struct Case {
      const char* object;
      const char* url;
    };
    const Case pagesTable[] = {
        {"action_entertainmentLive", "https://live.vy.test/Liveshow/index"},
        {"action_wonderfulMV", "https://video.example.test/"},
        {"action_gameWord", "https://game.vy.test/"},
        {"action_personalCenter", "https://my.vy.test/live/"},
        {"action_VyMainWeb", "https://live.vy.test/"},
        {"action_chargeVyCoin", "https://pay.vy.test/"},
        {"action_phone", "https://live.vy.test/index/appdown"},
        {"action_VyVip_2", "https://shop.vy.test/"},
        {"action_safeCenterHomePage", "https://safe.vy.test"},
        {"action_applyForAccountProtection", "https://safe.vy.test"},
        {"action_helpCenter", "https://help.vy.test"},
        {"action_modifyPassword", "https://safe.vy.test/index/changePassword"},
    };
    for (const Case& c : pagesTable) {
      catcher.urls.clear();
      action(menu, c.object)->trigger();
      EXPECT_EQ(catcher.urls, QStringList{c.url}) << name << " " << c.object;
    }
    // Object name and key differ for this entry; the menu dispatches on the key in the data, so a
    // change to either must keep that in mind.
    EXPECT_EQ(action(menu, "action_wonderfulMV")->data().toString(), "action_wonderfulWord");
    action(menu, "action_aboutVy")->trigger();
    action(menu, "action_aboutVy")->trigger();
    EXPECT_EQ(aboutBoxes().size(), 2);
    // Deleted within the pass, or the second one would count four boxes.
    qDeleteAll(aboutBoxes());
    action(menu, "action_createChannel")->trigger();
    EXPECT_EQ(GlimraCalls::take(), QStringList{"QCreateChanel::QCreateChanel"});
    action(menu, "action_onLineUpgrade")->trigger();
    EXPECT_EQ(upgrades.count(), 1);
    if (tray) {
      action(menu, "action_Vy")->trigger();
      EXPECT_EQ(panels.count(), 1);
    }
    // The last page of the table left one address; the entries triggered since then must not have
    // added another.
    EXPECT_TRUE(catcher.urls.size() <= 1);
  }
  // topLevelWidgets returns a list of its own, so widgets can be deleted while walking it. Both
  // passes left a dialog.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "QCreateChanel") delete w;
}

TEST_F(MenuTest, SwitchingAccountRestartsOrPromptsAndStays) {
  QWidget owner;
  VyMenu menu(&owner, QString());
  action(menu, "action_switchAccount")->trigger();
  ASSERT_EQ(starts_.size(), 1);
  EXPECT_EQ(starts_.at(0).arguments, QList<QByteArray>{"Vy is a good Application"});
  EXPECT_EQ(starts_.at(0).cause, AppLifecycle::Cause::AccountSwitched);
  // The quit does not have to come during the trigger; events are run until it arrives.
  EXPECT_TRUE(waitUntilQuit());
  startWorks_ = false;
  action(menu, "action_switchAccount")->trigger();
  // The restart was tried again and refused, so the user gets a prompt and the program stays.
  EXPECT_EQ(starts_.size(), 2);
  EXPECT_EQ(GlimraCalls::take(), (QStringList{"PromptWidget::setTitle 提示",
                                              "PromptWidget::setPromptContent 无法重新启动Vy，请稍后再试。"}));
  // Nothing signals that a quit will not come, so the test gives it 300 ms to turn up.
  EXPECT_FALSE(waitUntilQuit(300));
  action(menu, "action_quit")->trigger();
  // One quit from the account switch that worked and one from the quit entry; the refused switch
  // added none.
  EXPECT_EQ(quits_, 2);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "PromptWidget") delete w;
}

// Each tile says what it opens, under its picture and as its tooltip, and opens it on a click.
TEST_F(MenuTest, TheApplicationPageOpensItsSixPages) {
  MainAppWidget page;
  UrlCatcher catcher;
  const struct {
    const char* name;
    const char* caption;
    const char* url;
  } tiles[] = {{"vyLiveButton", "娱乐直播", "https://live.vy.test/Liveshow/index"},
               {"channelRankButton", "排行榜", "https://live.vy.test/Order/index"},
               {"myVyButton", "我的Vy", "https://my.vy.test/live/"},
               {"gameCenterButton", "游戏世界", "https://game.vy.test/"},
               {"payCenterButton", "充值Vy币", "https://pay.vy.test/index/pay/"},
               {"vyVideoButton", "Vy视频", "https://www.vy.test/"}};
  for (const auto& tile : tiles) {
    auto* button = page.findChild<QPushButton*>(tile.name);
    ASSERT_NE(button, nullptr) << tile.name;
    EXPECT_EQ(button->size(), QSize(72, 82));
    EXPECT_EQ(button->text(), QString::fromUtf8(tile.caption)) << tile.name;
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(tile.caption)) << tile.name;
    // Cleared for each tile, so the list must hold exactly the page of the tile just clicked.
    catcher.urls.clear();
    button->click();
    EXPECT_EQ(catcher.urls, QStringList{tile.url}) << tile.name;
  }
}

// Takes the close button through the answers kept in vy.ini. With noHint unset or false the dialog
// asks; with noHint true minVy decides, and a missing minVy counts as quit.
TEST_F(MenuTest, TheTitleBarsCloseButtonFollowsTheKeptAnswer) {
  struct Case {
    const char* name;
    // An invalid QVariant stands for a key that is not written at all, which differs from one
    // written as false.
    QVariant noHint, minVy;
    bool dialogShown;
    int quits;
  };
  const Case cases[] = {
      {"absent", QVariant(), QVariant(), true, 0},     {"ask again", false, true, true, 0},
      {"kept: minimise", true, true, false, 0},        {"kept: quit", true, false, false, 1},
      {"kept, no answer", true, QVariant(), false, 1},
  };
  for (const Case& c : cases) {
    {
      auto ini = glimra::vyIni();
      // Removes the keys of the previous case; without it "kept, no answer" would still find its
      // minVy.
      ini->clear();
      if (c.noHint.isValid()) ini->setValue("closeVy/noHint", c.noHint);
      if (c.minVy.isValid()) ini->setValue("closeVy/minVy", c.minVy);
    }
    // Set back so that each case counts its own quits.
    quits_ = 0;
    TopTitleBar bar;
    // Placed away from the screen's corner, so that a dialog centred on the bar can be told from
    // one at a default place.
    bar.setGeometry(250, 100, 300, 40);
    bar.show();
    bar.findChild<VyPushButton*>("pbtn_close")->click();
    EXPECT_EQ(bar.closeHint()->isVisible(), c.dialogShown) << c.name;
    if (c.dialogShown) {
      EXPECT_TRUE(centredOn(bar.closeHint(), &bar)) << c.name;
    }
    EXPECT_EQ(quits_, c.quits) << c.name;
    // Makes sure the settings file is the one in the temporary directory.
    EXPECT_TRUE(glimra::vyIni()->fileName().startsWith(settings_.path())) << c.name;
  }
}

TEST_F(MenuTest, TheCloseDialogKeepsItsAnswerInVyIni) {
  TopTitleBar bar;
  bar.findChild<VyPushButton*>("pbtn_close")->click();
  ASSERT_TRUE(bar.closeHint()->isVisible());
  // Sets both answers to true; they reach vy.ini with the accept below, and as they mean minimise,
  // nothing quits.
  bar.closeHint()->choose(true, true);
  bar.closeHint()->accept();
  EXPECT_FALSE(bar.closeHint()->isVisible());
  EXPECT_EQ(quits_, 0);
  EXPECT_TRUE(glimra::vyIni()->value("closeVy/noHint").toBool());
  EXPECT_TRUE(glimra::vyIni()->value("closeVy/minVy").toBool());
  bar.findChild<VyPushButton*>("pbtn_close")->click();  // answered from vy.ini now
  EXPECT_FALSE(bar.closeHint()->isVisible());
}

TEST_F(MenuTest, TheTitleBarTypeHidesItsButtons) {
  struct Case {
    int type;
    QStringList visible;
  };
  const Case cases[] = {
      {0, {"pbtn_min", "pbtn_close"}}, {1, {"pbtn_min", "pbtn_close"}}, {5, {"pbtn_medal", "pbtn_min", "pbtn_close"}}};
  for (const Case& c : cases) {
    TopTitleBar bar;
    // A child is visible only if its parents are, so the bar has to be shown before the buttons
    // are read.
    bar.show();
    bar.SetType(TopTitleBar::TitleType(c.type));
    QStringList visible;
    // The fixed order of the names gives the order of the list compared. The feedback and skin
    // buttons are in none of the expected lists, so they must be hidden for all three types.
    for (const char* name : {"pbtn_medal", "pbtn_feedback", "pbtn_skin", "pbtn_min", "pbtn_close"})
      if (bar.findChild<VyPushButton*>(name)->isVisible()) visible << name;
    EXPECT_EQ(visible, c.visible) << c.type;
  }
}

}  // namespace

#include "menus_test.moc"
