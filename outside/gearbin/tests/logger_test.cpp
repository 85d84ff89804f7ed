#include "gearbin/logger.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace {

TEST(LoggerRedact, SecretsNeverReachTheLog) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"GET /api?uid=5&token=abc123&x=1", "GET /api?uid=5&token=***&x=1"},
      {"login password=hunter2 ok", "login password=*** ok"},
      {"{\"token\": \"abc\"}", "{\"token\": \"***\"}"},
      {"Token=ZZZ", "Token=***"},
      {"nothing secret here", "nothing secret here"},
  };
  for (const auto& c : cases) EXPECT_EQ(Logger::redact(c.in).toStdString(), c.out) << c.in;
}

TEST(Logger, EveryLevelReachesTheSinkRedacted) {
  QStringList lines;
  Logger::instance()->setSink([&](Logger::Level, const QString& line) { lines << line; });
  Logger::instance()->LogInfo("a token=secret");
  Logger::instance()->LogDebug("b");
  Logger::instance()->LogError("c");
  Logger::instance()->LogNetErr("d");
  Logger::instance()->setSink(nullptr);
  ASSERT_EQ(lines.size(), 4);
  EXPECT_TRUE(lines[0].endsWith("[INFO] a token=***"));
  EXPECT_TRUE(lines[1].endsWith("[DEBUG] b"));
  EXPECT_TRUE(lines[2].endsWith("[ERROR] c"));
  EXPECT_TRUE(lines[3].endsWith("[NETERR] d"));
  EXPECT_FALSE(lines.join(' ').contains("secret"));
}

TEST(Logger, LinesGoToTheUsersPrivateStateFolderOwnerOnly) {
  QTemporaryDir state;
  ASSERT_TRUE(state.isValid());
  qunsetenv("VY_LOG_DIR");
  qputenv("XDG_STATE_HOME", state.path().toUtf8());
  Logger::instance()->LogInfo("into the file");

  const QString folder = state.path() + "/vy/log";
  EXPECT_EQ(QFileInfo(folder).permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QFile file(folder + "/vy.log");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("[INFO] into the file"));
  EXPECT_EQ(file.permissions() & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
}

// A client left running keeps at most two files of the cap's size.
TEST(Logger, AFullFileMovesAsideAndTheNextLineBeginsANewOne) {
  QTemporaryDir logs;
  ASSERT_TRUE(logs.isValid());
  qputenv("VY_LOG_DIR", logs.path().toUtf8());
  QFile full(logs.path() + "/vy.log");
  ASSERT_TRUE(full.open(QIODevice::WriteOnly));
  ASSERT_TRUE(full.resize(qint64(Logger::kRotateAtBytes)));
  full.close();
  Logger::instance()->LogInfo("the next line");
  qunsetenv("VY_LOG_DIR");
  EXPECT_EQ(QFileInfo(logs.path() + "/vy.log.1").size(), qint64(Logger::kRotateAtBytes));
  QFile next(logs.path() + "/vy.log");
  ASSERT_TRUE(next.open(QIODevice::ReadOnly));
  const QByteArray text = next.readAll();
  EXPECT_TRUE(text.endsWith("[INFO] the next line\n")) << text.constData();
  EXPECT_LT(text.size(), 100);
}

}  // namespace

#include "gearbin/local_time.h"

#include <QDateTime>

#include <ctime>

namespace {

TEST(LocalTime, MatchesTheTimeZoneAcrossADaylightSavingChange) {
  qputenv("TZ", "Europe/Berlin");
  ::tzset();
  const qint64 change = 1774746000000;  // 2026-03-29 01:00 UTC: clocks go from 02:00 to 03:00
  const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz");
  for (qint64 t = change - 7200000; t <= change + 7200000; t += 419123)
    EXPECT_EQ(localTimeText(t, format), QDateTime::fromMSecsSinceEpoch(t).toString(format)) << t;
  EXPECT_EQ(localTimeText(change - 1, format), "2026-03-29 01:59:59.999");
  EXPECT_EQ(localTimeText(change, format), "2026-03-29 03:00:00.000");
  EXPECT_EQ(localTimeText(-1000, QStringLiteral("yyyy-MM-dd hh:mm:ss")), "1970-01-01 00:59:59");
}

TEST(LocalTime, ReadsLocalTimeTextBackAcrossBothDaylightSavingChanges) {
  qputenv("TZ", "Europe/Berlin");
  ::tzset();
  const QString format = QStringLiteral("yyyy-MM-dd hh:mm:ss");
  const qint64 spring = 1774746000000;  // 2026-03-29 01:00 UTC: 02:00 local is skipped
  const qint64 autumn = 1792890000000;  // 2026-10-25 01:00 UTC: 02:00-03:00 local comes twice
  for (qint64 change : {spring, autumn}) {
    for (qint64 t = change - 7200000; t <= change + 7200000; t += 419000) {
      const QString text = localTimeText(t, format);
      const QDateTime read = localTimeFromText(text);
      ASSERT_TRUE(read.isValid()) << text.toStdString();
      EXPECT_EQ(read.toString(format), text);
      const bool twice = change == autumn && text.mid(11, 2) == QLatin1String("02");
      if (!twice) {
        EXPECT_EQ(read, QDateTime::fromString(text, format)) << text.toStdString();
      }
    }
  }
  for (const char* text : {"", "2026-13-01 00:00:00", "2026-01-01T00:00:00", "2026-01-01 24:00:00"})
    EXPECT_FALSE(localTimeFromText(QString::fromUtf8(text)).isValid()) << text;
}

}  // namespace
