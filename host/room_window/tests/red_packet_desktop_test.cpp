// The room window's red-packet dialog on a desktop (Xvfb and the fluxbox window manager): it is
// the room window's own, kept above it, and takes no taskbar entry of its own.
#include "red_packet_dialog.h"
#include "window_manager_hints.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

TEST(RedPacketDialogOnADesktop, BelongsToItsRoomWindowAndTakesNoTaskbarEntry) {
  QWidget room;
  room.resize(400, 300);
  room.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&room));
  RedPacketDialog dialog(&room);
  dialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  const widgettest::WindowManagerHints hints = widgettest::windowManagerHints(&dialog);
  EXPECT_EQ(hints.transientFor, room.winId());
  EXPECT_TRUE(hints.states.contains(QStringLiteral("_NET_WM_STATE_SKIP_TASKBAR")))
      << hints.states.join(' ').toStdString();
}

}  // namespace
