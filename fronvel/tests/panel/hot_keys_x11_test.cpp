// The main panel's three global hot keys on a real X server (Xvfb), pressed by xdotool as another
// program would: taken from the user's settings when set there, replaced by the settings window's
// news on the hub, and each doing its job.
#include "desktop_input.h"
#include "fronvel/panel/vy_main_panel.h"
#include "gearbin/user_settings_ini.h"
#include "hall_view_test.h"
#include "kitvel/full_screen_label.h"
#include "kitvel/global_shortcut.h"
#include "poolrix/shared_view_sig_sender.h"

#include <QSignalSpy>

namespace {

using namespace hall_test;

constexpr int kWait = 10000;

void press(const char* keys) { ASSERT_TRUE(widgettest::xdotool({QStringLiteral("key"), QLatin1String(keys)})); }

class PanelHotKeys : public HallViewTest {};

TEST_F(PanelHotKeys, SetFromSettingsReplacedFromTheHubAndEachDoesItsJob) {
  UserSettingsIni::setPopVy(QStringLiteral("Ctrl+Alt+K"));
  UserSettingsIni::setCutScreen(QStringLiteral("Ctrl+Alt+J"));
  VyMainPanel panel;
  ASSERT_NE(panel.popMainShortcut(), nullptr);
  EXPECT_EQ(panel.popMainShortcut()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+K")));
  EXPECT_EQ(panel.popHallShortcut(), nullptr) << "no key in the settings: none made";
  ASSERT_NE(panel.cutScreenShortcut(), nullptr);

  EXPECT_FALSE(panel.isVisible());
  press("ctrl+alt+k");
  EXPECT_TRUE(waitUntil([&] { return panel.isVisible(); }, kWait));

  // The settings window's new key replaces the old one on the same shortcut.
  GlobalShortcut* popMain = panel.popMainShortcut();
  emit SharedViewSigSender::instance()->sig_popMain(QStringLiteral("Ctrl+Alt+L"));
  EXPECT_EQ(panel.popMainShortcut(), popMain);
  EXPECT_EQ(popMain->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+L")));
  panel.hide();
  press("ctrl+alt+k");
  press("ctrl+alt+l");
  EXPECT_TRUE(waitUntil([&] { return panel.isVisible(); }, kWait));

  emit SharedViewSigSender::instance()->sig_popHall(QStringLiteral("Ctrl+Alt+H"));
  ASSERT_NE(panel.popHallShortcut(), nullptr);
  QSignalSpy hall(panel.popHallShortcut(), &GlobalShortcut::activated);
  press("ctrl+alt+h");
  EXPECT_TRUE(hall.wait(kWait));

  press("ctrl+alt+j");
  EXPECT_TRUE(waitUntil([] { return fullScreenLabel::instance()->isVisible(); }, kWait));
  fullScreenLabel::instance()->hide();
}

}  // namespace
