// The login and state menus, the base menu and the about box.
#include "fronvel/login/user_login_state_menu.h"
#include "fronvel/login/vy_login_menu.h"
#include "fronvel/panel/vy_about_wgt.h"
#include "kitvel/vy_label.h"
#include "poolrix/app_lifecycle.h"
#include "poolrix/shared_view_sig_sender.h"
#include "poolrix/site_addresses.h"
#include "widget_test_support.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Catches the pages the windows open instead of a browser.
class UrlCatcher : public QObject {
  Q_OBJECT
 public:
  UrlCatcher() {
    for (const char* scheme : {"http", "https"}) QDesktopServices::setUrlHandler(scheme, this, "open");
  }
  ~UrlCatcher() override {
    for (const char* scheme : {"http", "https"}) QDesktopServices::unsetUrlHandler(scheme);
  }
  QStringList urls;

 public slots:
  void open(const QUrl& url) { urls << url.toString(); }
};

QList<VyAboutWgt*> aboutBoxes() {
  QList<VyAboutWgt*> boxes;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<VyAboutWgt*>(w)) boxes << box;
  return boxes;
}

QAction* action(QMenu& menu, const char* name) {
  auto* a = menu.findChild<QAction*>(QString::fromLatin1(name));
  EXPECT_NE(a, nullptr) << name;
  return a;
}

class MenuTest : public testing::Test {
 protected:
  MenuTest() {
    SiteAddresses::setBase(SiteAddresses::Security, "https://safe.vy.test");
    SiteAddresses::setBase(SiteAddresses::Help, "https://help.vy.test");
    SiteAddresses::setBase(SiteAddresses::Live, "https://live.vy.test");
    AppLifecycle::setQuitter([this] { ++quits_; });
  }
  ~MenuTest() override {
    AppLifecycle::setQuitter(nullptr);
    qDeleteAll(aboutBoxes());
  }
  int quits_ = 0;
};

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
    catcher.urls.clear();
    action(menu, c.key)->trigger();
    EXPECT_EQ(catcher.urls, c.url ? QStringList{c.url} : QStringList{}) << c.key;
    EXPECT_EQ(panels.count(), c.panels) << c.key;
    EXPECT_EQ(aboutBoxes().size(), c.abouts) << c.key;
    EXPECT_EQ(upgrades.count(), c.upgrades) << c.key;
    EXPECT_EQ(quits_, c.quits) << c.key;
  }
  EXPECT_FALSE(action(menu, "action_onLineUpgrade")->isVisible());
  QAction stray("x");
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
  int expected = 0;
  for (QAction* a : menu.actions()) {
    if (a->isSeparator()) continue;
    a->trigger();
    ASSERT_EQ(states.count(), expected + 1);
    EXPECT_EQ(states.last().at(0).value<OnlineState>(), OnlineState(expected));
    ++expected;
  }
  QAction other("不在表中");
  emit menu.triggered(&other);
  EXPECT_EQ(states.count(), 5);
}

TEST_F(MenuTest, TheAboutBoxReadsTheVersionAndOpensOnlyTheLiveSite) {
  QTemporaryDir dir;
  const QString readme = dir.filePath("readme.txt");
  VyAboutWgt::setReadmePath(readme);
  const QString date = QString::fromLatin1(__DATE__).simplified();
  {
    auto* box = new VyAboutWgt();
    EXPECT_EQ(box->findChild<QLabel*>("label_6")->text(), "Vy (" + date + ")");
    delete box;
  }
  QFile file(readme);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[data]\nversion=2.3.1\n");
  file.close();
  auto* box = new VyAboutWgt();
  EXPECT_EQ(box->findChild<QLabel*>("label_6")->text(), "Vy 2.3.1(" + date + ")");
  EXPECT_TRUE(box->testAttribute(Qt::WA_DeleteOnClose));
  UrlCatcher catcher;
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
  const QPoint band(200, 5);
  SkinData skin;
  skin.backgroundColor = "#2080c0";
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  EXPECT_EQ(widgettest::pixel(&box, band), QColor("#2080c0"));
  skin.backgroundColor = "#40a040";
  emit SharedViewSigSender::instance()->skinChanged(QVariant::fromValue(skin));
  EXPECT_EQ(widgettest::pixel(&box, band), QColor("#40a040"));
}

}  // namespace

#include "menus_test.moc"
