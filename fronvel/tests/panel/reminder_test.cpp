// Renewal reminders: which keys offer payment, the "不再提示" choice kept across starts, and
// the service's HTML kept inside the bundle.
#include "fronvel/panel/expire_remind.h"
#include "gearbin/file_path_mgr.h"
#include "paneva/expire_remind_view.h"
#include "poolrix/site_addresses.h"
#include "url_catcher.h"
#include "widget_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Every test has its own temporary home, so a stored choice does not leak from one to the next
// through the settings file. The reminder windows are found among the application's top-level
// widgets, as the manager opens them itself.
class ReminderTest : public testing::Test {
 protected:
  ReminderTest() {
    FilePathMgr::instance()->initFileSys(4294967301ull, home_.path());
    SiteAddresses::setBase(SiteAddresses::Shop, "https://shop.vy.test");
  }
  ~ReminderTest() override {
    // A window left open would be counted by the next test. windows() returns a finished list, so
    // deleting does not disturb the search.
    for (SysWarnWgt* w : windows()) delete w;
  }

  static QList<SysWarnWgt*> windows() {
    QList<SysWarnWgt*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* box = qobject_cast<SysWarnWgt*>(w)) found << box;
    return found;
  }
  static void remind(const char* cmd) {
    // The manager has to exist before the emit, since a signal sent with no one connected is lost.
    ExpireRemindMgr::instance();
    emit ExpireRemindView::instance()->vipremindInfo(QStringLiteral("<p>到期</p>"), QString::fromLatin1(cmd));
  }
  static int stored() {
    // The default -1 tells "nothing stored yet" from a stored 0, which means that reminders are
    // wanted.
    return QSettings(ExpireRemindMgr::settingsFile(), QSettings::IniFormat).value("Remind/noRemind", -1).toInt();
  }
  static void tickAndClose(SysWarnWgt* window, bool tick) {
    window->findChild<QCheckBox*>("neveragin_ckb")->setChecked(tick);
    window->findChild<QPushButton*>("m_closeBtn")->click();
    // No event loop runs here, so a closed window waiting for its deferred deletion would still be
    // found by windows(); this carries the deletion out at once.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QTemporaryDir home_;
};

TEST_F(ReminderTest, PayButtonOnlyForMembershipKeys) {
  // The keys are matched whole and with their case: "VIPER" offers no payment. An unknown or empty
  // key still shows its reminder, only without the button.
  const struct {
    const char* cmd;
    bool pay;
  } cases[] = {{"vipER", true},      {"vipBindNumberER", true}, {"vipExpire", true}, {"vipBindNumberExpire", true},
               {"nobleER", false},   {"carER", false},          {"numberER", false}, {"nobleExpire", false},
               {"carExpire", false}, {"numberExpire", false},   {"VIPER", false},    {"", false}};
  for (const auto& c : cases) {
    remind(c.cmd);
    ASSERT_EQ(windows().size(), 1) << c.cmd;
    SysWarnWgt* window = windows().first();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QPushButton*>("m_funcBtn")->isVisibleTo(window), c.pay) << c.cmd;
    EXPECT_EQ(window->findChild<QTextEdit*>("Content_EDT")->toPlainText(), QStringLiteral("到期"));
    // Deleted rather than closed, so that no choice is stored that could drop the next case's
    // reminder.
    delete window;
  }
}

TEST_F(ReminderTest, NeverAgainIsKeptAndDropsLaterReminders) {
  remind("carER");
  tickAndClose(windows().first(), true);
  EXPECT_TRUE(windows().isEmpty());
  EXPECT_EQ(stored(), 1);
  EXPECT_EQ(ExpireRemindMgr::instance()->noRemind(), 1);
  // A different key from the one that was ticked away: the choice holds for all reminders, not per
  // key.
  remind("vipER");
  EXPECT_TRUE(windows().isEmpty());
}

// A new process reads the choice before the first reminder.
TEST_F(ReminderTest, NeverAgainSurvivesARestart) {
  // The temporary QSettings writes its value out when it is destroyed at the end of this
  // statement, before remind() brings in the manager.
  QSettings(ExpireRemindMgr::settingsFile(), QSettings::IniFormat).setValue("Remind/noRemind", 1);
  remind("vipER");
  EXPECT_TRUE(windows().isEmpty());
}

TEST_F(ReminderTest, TheLastClosedOfTwoDecides) {
  remind("vipER");
  remind("carER");
  ASSERT_EQ(windows().size(), 2);
  // The order of top-level widgets is not defined, so these need not be in the order of opening;
  // the test holds either way.
  SysWarnWgt* first = windows().at(0);
  SysWarnWgt* second = windows().at(1);
  tickAndClose(first, true);
  EXPECT_EQ(stored(), 1);
  // Unticked again before closing: reminders come back.
  second->findChild<QCheckBox*>("neveragin_ckb")->setChecked(true);
  // The box is cleared again and the close stores 0 over the 1 left by the other window.
  tickAndClose(second, false);
  EXPECT_EQ(stored(), 0);
  remind("numberER");
  EXPECT_EQ(windows().size(), 1);
}

TEST_F(ReminderTest, PayOpensTheShopsMembershipPageAndStaysOpen) {
  UrlCatcher urls;
  remind("vipExpire");
  windows().first()->findChild<QPushButton*>("m_funcBtn")->click();
  EXPECT_EQ(urls.urls, QStringList{"https://shop.vy.test/vip?biz=1"});
  EXPECT_EQ(windows().size(), 1);
}

// The notice's HTML may name a file of the user's disk: it shows nothing of it.
TEST_F(ReminderTest, PicturesOutsideTheBundleLoadNothing) {
  const QString red = home_.filePath("red.png");
  QImage image(40, 40, QImage::Format_RGB32);
  image.fill(Qt::red);
  // Without the file on disk the test would pass with nothing to load, so a failed save stops it
  // here.
  ASSERT_TRUE(image.save(red));
  SysWarnWgt window(0);
  window.resize(340, 200);
  // The same file is named twice, as a file URL and as a bare path, because the two could be
  // resolved differently; arg() fills both places.
  window.setVipRemindInfo(QStringLiteral("<img src=\"file://%1\" width=40 height=40><img src=\"%1\">").arg(red),
                          QStringLiteral("carER"));
  window.show();
  const QImage shot = window.grab().toImage();
  // One pure red pixel anywhere in the window is enough to fail.
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) ASSERT_NE(shot.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;
  // A picture of the bundle does show.
  window.setVipRemindInfo(QStringLiteral("<img src=\":/vyliveNotify/Resources/vyliveNotify/btn_access_nor.png\">"),
                          QStringLiteral("carER"));
  auto* text = window.findChild<QTextEdit*>("Content_EDT");
  // Asks the document itself, which shows that the limit on pictures does not shut out the
  // bundle's own.
  EXPECT_FALSE(
      text->document()
          ->resource(QTextDocument::ImageResource, QUrl(":/vyliveNotify/Resources/vyliveNotify/btn_access_nor.png"))
          .isNull());
}

}  // namespace
