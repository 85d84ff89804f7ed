// Without X11 there are no global keys: the shortcut refuses at once.
#include <gtest/gtest.h>

#include "gearbin/logger.h"
#include "kitvel/global_shortcut.h"
#include "widget_test_support.h"

TEST(GlobalShortcut, RefusesOnAPlatformWithoutGlobalKeysAndSaysSoOnce) {
  QStringList lines;
  Logger::instance()->setSink([&lines](Logger::Level, const QString& line) { lines << line; });
  QxtGlobalShortcut shortcut;
  EXPECT_FALSE(shortcut.setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+A"))));
  EXPECT_TRUE(shortcut.shortcut().isEmpty());
  Logger::instance()->setSink(nullptr);
  EXPECT_EQ(lines.size(), 1);
}
