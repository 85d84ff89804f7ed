// The client's command line: its two options read as the bytes the user gave, refused when a
// value is missing or names something Qt would open under another name; and the start a restart
// repeats, every argument as given.
#include "host_settings.h"

#include <gtest/gtest.h>

#include <QTextCodec>

namespace {

// In a UTF-8 locale, as the client's users run it.
class HostSettingsTest : public testing::Test {
 protected:
  HostSettingsTest() { QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8")); }
};

TEST_F(HostSettingsTest, EachOptionNeedsAValueTheSystemCanName) {
  struct Case {
    QList<QByteArray> arguments;
    QString error;  // empty: read
    QString config;
    QString dataDir;
  };
  const Case cases[] = {
      {{}, {}, {}, {}},
      {{"-platform", "xcb", "--config", "vy.ini", "--data-dir", "/home/u/vy 数据"}, {}, "vy.ini", "/home/u/vy 数据"},
      {{"--config"}, "--config needs a value", {}, {}},
      {{"--config", "--data-dir", "x"}, "--config needs a value", {}, {}},
      {{"--data-dir", "-style", "fusion"}, "--data-dir needs a value", {}, {}},
      {{"--data-dir", ""}, "--data-dir needs a value", {}, {}},
      {{"--data-dir", "/home/u/vy-\xff\xfe"},
       QStringLiteral("--data-dir /home/u/vy-\uFFFD\uFFFD: the name cannot be read in this system's encoding (UTF-8)"),
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QByteArrayList(c.arguments).join(' ').toStdString());
    const HostSettings settings = HostSettings::fromArguments(c.arguments);
    EXPECT_EQ(settings.error, c.error);
    if (!c.error.isEmpty()) continue;
    EXPECT_EQ(settings.configPath, c.config);
    EXPECT_EQ(settings.dataDir, c.dataDir);
    EXPECT_FALSE(settings.restarted);
  }
}

// Qt's own options and a session manager's stay as given, in their order (none of them is the
// client's to read: the application takes them out of argv), the client's paths made absolute
// from where it was started, and a restarted run's marker goes, for the restart to put it last.
TEST_F(HostSettingsTest, ARestartRepeatsEveryArgumentAsGivenWithThePathsMadeAbsolute) {
  const HostSettings settings =
      HostSettings::fromArguments({"-platform", "xcb", "-display", ":1", "--config", "vy.ini", "-style", "windows",
                                   "-session", "10\xfe\x61", "--data-dir", "/var/vy", "Vy is a good Application"});
  ASSERT_TRUE(settings.error.isEmpty()) << settings.error.toStdString();
  EXPECT_TRUE(settings.restarted);
  EXPECT_EQ(
      settings.restartOptions("/home/u/\xe5\xb7\xa5\xe4\xbd\x9c"),
      (QList<QByteArray>{"-platform", "xcb", "-display", ":1", "--config", "/home/u/\xe5\xb7\xa5\xe4\xbd\x9c/vy.ini",
                         "-style", "windows", "-session", "10\xfe\x61", "--data-dir", "/var/vy"}));
}

}  // namespace
