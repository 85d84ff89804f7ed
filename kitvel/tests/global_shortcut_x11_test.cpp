// Global hot keys on a real X server (Xvfb), pressed by xdotool as another program would.
#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <QSignalSpy>

#include <cstdlib>
#include <memory>

#include "desktop_input.h"
#include "gearbin/logger.h"
#include "kitvel/global_shortcut.h"
#include "widget_test_support.h"

namespace {

// Registers shortcuts with a real X server, then either sends key presses through xdotool and
// counts the activated signals, or tries to grab the same keys from a second X connection. That
// second connection is the probe for ownership: a refused grab means a shortcut still holds the
// key, a granted one that it has been given back. The fixture remaps the function keys before each
// test, because the presses would otherwise stay with the server. Signal waits are bounded by
// kWait, in milliseconds.
constexpr int kWait = 10000;
constexpr uint32_t kF8 = 0xffc5;
constexpr uint32_t kF9 = 0xffc6;
constexpr uint32_t kF12 = 0xffc9;

void press(const char* keys) { ASSERT_TRUE(widgettest::xdotool({QStringLiteral("key"), keys})); }

// Another X client with a connection of its own.
class OtherClient {
 public:
  OtherClient() : connection_(xcb_connect(nullptr, nullptr)) {
    root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
  }
  ~OtherClient() { xcb_disconnect(connection_); }

  // Grabs Ctrl+Alt with the key of this keysym; true when the server allows it.
  bool grab(uint32_t keysym) {
    const uint16_t ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    // The checked form lets this call collect the server's verdict on exactly this request. A null
    // error means the grab was granted, and freeing null is harmless.
    xcb_generic_error_t* error =
        xcb_request_check(connection_, xcb_grab_key_checked(connection_, 1, root_, ctrlAlt, keycodeOf(keysym),
                                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    const bool granted = error == nullptr;
    std::free(error);
    return granted;
  }

  // X servers bind Ctrl+Alt with F1 to F12 to switching consoles and keep those presses for
  // themselves; mapped again as plain keys, the presses reach the clients as on a desktop.
  void plainFunctionKeys() {
    // The keysyms of F8 to F12 are consecutive, 0xffc5 to 0xffc9, so counting up covers the five
    // keys. Each gets a mapping of a single keysym, which leaves no room for the console switching
    // ones.
    for (xcb_keysym_t keysym = kF8; keysym <= kF12; ++keysym) {
      xcb_change_keyboard_mapping(connection_, 1, keycodeOf(keysym), 1, &keysym);
    }
    // xcb only queues the mapping requests. Waiting for the reply to a later request makes sure
    // the server has handled them before the connection closes; the caller owns the reply and
    // frees it.
    std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
  }

  xcb_keycode_t keycodeOf(uint32_t keysym) {
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection_);
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(symbols, keysym);
    // Several keys may carry the keysym; the first is taken, and 0 stands for none.
    const xcb_keycode_t code = codes ? *codes : 0;
    std::free(codes);
    xcb_key_symbols_free(symbols);
    return code;
  }

 private:
  xcb_connection_t* connection_;
  xcb_window_t root_;
};

}  // namespace

class GlobalShortcutOnX11 : public ::testing::Test {
 protected:
  // The temporary client disconnects at the end of this statement, but the key mapping belongs to
  // the server and stays.
  void SetUp() override { OtherClient().plainFunctionKeys(); }
};

TEST_F(GlobalShortcutOnX11, FiresOnceForEachPressAlsoWithNumLockOn) {
  GlobalShortcut shortcut;
  ASSERT_TRUE(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F12"))));
  QSignalSpy fired(&shortcut, &GlobalShortcut::activated);
  // Presses reach the server in order: once the sentinel fired, every earlier press has too.
  GlobalShortcut sentinel;
  ASSERT_TRUE(sentinel.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F10"))));
  QSignalSpy sentinelFired(&sentinel, &GlobalShortcut::activated);

  press("ctrl+alt+F12");
  press("ctrl+alt+F10");
  ASSERT_TRUE(sentinelFired.wait(kWait));
  EXPECT_EQ(fired.count(), 1);

  // X counts Num Lock as a modifier, so a grab for Ctrl+Alt alone does not match a press made
  // while it is on.
  press("Num_Lock");
  press("ctrl+alt+F12");
  press("ctrl+alt+F10");
  // QSignalSpy::wait notices only signals that arrive during the wait, so the count is looked at
  // first in case the second one is already in.
  ASSERT_TRUE(fired.count() == 2 || fired.wait(kWait));
  EXPECT_EQ(fired.count(), 2);
  // The lock state lives in the server and would carry over into later tests.
  press("Num_Lock");
}

TEST_F(GlobalShortcutOnX11, ANewKeyReplacesTheOldOne) {
  GlobalShortcut shortcut;
  ASSERT_TRUE(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F12"))));
  ASSERT_TRUE(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F11"))));
  QSignalSpy fired(&shortcut, &GlobalShortcut::activated);
  press("ctrl+alt+F12");
  press("ctrl+alt+F11");
  ASSERT_TRUE(fired.wait(kWait));
  EXPECT_EQ(fired.count(), 1);
  // The signal count cannot show whether the server still reserves F12; a grab by another client
  // can.
  EXPECT_TRUE(OtherClient().grab(kF12)) << "F12 was given back";
}

TEST_F(GlobalShortcutOnX11, RefusesAKeyAnotherProgramHoldsAndGivesItsKeyBackWhenDestroyed) {
  OtherClient other;
  // The server drops a client's grabs when it disconnects, so this client has to stay alive during
  // the refused attempt.
  ASSERT_TRUE(other.grab(kF9));
  GlobalShortcut refused;
  QStringList logged;
  Logger::instance()->setSink([&logged](Logger::Level, const QString& line) { logged << line; });
  EXPECT_FALSE(refused.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F9"))));
  // The sink refers to the local list, so it is removed before a failed assertion can end the
  // test.
  Logger::instance()->setSink(nullptr);
  EXPECT_TRUE(refused.shortcut().isEmpty());
  ASSERT_EQ(logged.size(), 1);
  EXPECT_TRUE(logged.first().contains(QStringLiteral("Ctrl+Alt+F9"))) << logged.first().toStdString();

  {
    GlobalShortcut held;
    ASSERT_TRUE(held.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F8"))));
    // The probe disconnects with the statement, so it leaves no grab behind to disturb the next
    // one.
    EXPECT_FALSE(OtherClient().grab(kF8));
  }
  EXPECT_TRUE(OtherClient().grab(kF8));
}

TEST_F(GlobalShortcutOnX11, TwoShortcutsShareAKeyUntilTheLastLetsGo) {
  auto first = std::make_unique<GlobalShortcut>();
  GlobalShortcut second;
  ASSERT_TRUE(first->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F8"))));
  ASSERT_TRUE(second.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+F8"))));
  // One owner goes while the other still uses the key, so the grab must survive; clearing the
  // second one's sequence below then releases it.
  first.reset();
  EXPECT_FALSE(OtherClient().grab(kF8));
  QSignalSpy fired(&second, &GlobalShortcut::activated);
  press("ctrl+alt+F8");
  EXPECT_TRUE(fired.wait(kWait));
  EXPECT_TRUE(second.setShortcut(QKeySequence()));
  EXPECT_TRUE(OtherClient().grab(kF8));
}
