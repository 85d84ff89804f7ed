// The main panel on a desktop with a tray (Xvfb, the fluxbox window manager and its system tray):
// the tray icon sits in the tray with the picture and tooltip of each state, a state outside 0 to
// 5 leaves it as it was; minimising hides the panel into the tray and a click on the icon brings
// it back.
#include "desktop_input.h"
#include "dorvant/vy_client.h"
#include "fronvel/panel/main_head.h"
#include "fronvel/panel/vy_main_panel.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool waitFor(const std::function<bool()>& done, int ms = 60000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QTest::qWait(20);
  }
  return true;
}

QImage picture(const QIcon& icon) { return icon.pixmap(16, 16).toImage(); }

TEST(PanelOnADesktop, TheTrayShowsEachStateAndAClickBringsThePanelBack) {
  // The window manager starts beside the test and takes the tray's selection in its own time.
  ASSERT_TRUE(waitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }));
  VyClient::instance()->initConnect();
  VyMainPanel panel;
  QSystemTrayIcon* tray = panel.trayIcon();
  ASSERT_NE(tray, nullptr);
  panel.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
  EXPECT_TRUE(waitFor([&] { return !tray->geometry().isEmpty(); })) << "the icon is docked in the tray";

  for (const int state : {0, 1, 2, 3, 4, 5}) {
    emit panel.head()->sig_loginState(static_cast<OnlineState>(state));
    EXPECT_EQ(tray->toolTip(), VyMainPanel::trayTooltip(state)) << state;
    EXPECT_EQ(picture(tray->icon()), picture(QIcon(VyMainPanel::trayPicture(state)))) << state;
  }
  emit panel.head()->sig_loginState(static_cast<OnlineState>(7));
  EXPECT_EQ(panel.loginState(), 7);
  EXPECT_EQ(tray->toolTip(), VyMainPanel::trayTooltip(5));
  EXPECT_EQ(picture(tray->icon()), picture(QIcon(VyMainPanel::trayPicture(5))));

  // Minimising hides the panel; a click on the icon, on the X server, brings it back. The tray may
  // still be placing the icon: the click is made again where the icon is now.
  panel.findChild<QPushButton*>("minButton")->click();
  EXPECT_FALSE(panel.isVisible());
  EXPECT_TRUE(waitFor([&] {
    const QPoint centre = tray->geometry().center();
    widgettest::clickAt(centre);
    return waitFor([&] { return panel.isVisible(); }, 1000);
  }));
}

}  // namespace
