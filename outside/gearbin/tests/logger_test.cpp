/*
 * Checks two helpers: the Logger, and the conversion of local time to text and back. A logged line
 * goes to the sink when one is set; the file tests steer it by environment, to VY_LOG_DIR or else
 * to vy/log under XDG_STATE_HOME. Logger is one shared instance, so a test that sets a sink or
 * VY_LOG_DIR takes it away again. The time tests set TZ and call tzset() before converting,
 * because the C library keeps the zone it last read.
 */
#include "gearbin/logger.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Only the value is masked: the key keeps its spelling, and the text after the value stays,
// whether that ends at an ampersand, a space or a quote. The key matches in either case, as
// "Token=ZZZ" shows.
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
  // The sink writes to the local list, so it has to go before the test can return, and that
  // includes an early return from the assertion below.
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
  // In Qt's layout 0x7000 is the owner, 0x0070 the group and 0x0007 the others. The mask leaves
  // out 0x0700, which repeats the rights of the current user. The folder must come to 0x7000 and
  // the file to 0x6000.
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
  // Grows the file to exactly the cap without writing its content; at that size the next line must
  // already start a new file.
  ASSERT_TRUE(full.resize(qint64(Logger::kRotateAtBytes)));
  full.close();
  Logger::instance()->LogInfo("the next line");
  qunsetenv("VY_LOG_DIR");
  EXPECT_EQ(QFileInfo(logs.path() + "/vy.log.1").size(), qint64(Logger::kRotateAtBytes));
  QFile next(logs.path() + "/vy.log");
  ASSERT_TRUE(next.open(QIODevice::ReadOnly));
  const QByteArray text = next.readAll();
  EXPECT_TRUE(text.endsWith("[INFO] the next line\n")) << text.constData();
  // One short line stays below 100 bytes, so none of the old content was carried over.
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
  // The step is not a whole number of seconds, so the millisecond field takes many values (000,
  // 123, 246 and so on) over the two hours on each side.
  for (qint64 t = change - 7200000; t <= change + 7200000; t += 419123)
    EXPECT_EQ(localTimeText(t, format), QDateTime::fromMSecsSinceEpoch(t).toString(format)) << t;
  EXPECT_EQ(localTimeText(change - 1, format), "2026-03-29 01:59:59.999");
  EXPECT_EQ(localTimeText(change, format), "2026-03-29 03:00:00.000");
  // A time before 1970: one second before the epoch is 00:59:59 in Berlin, an hour ahead of UTC.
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
      // Compared as text and not with t: in autumn the second pass through 02:00-03:00 reads back
      // as the first, one hour before t.
      EXPECT_EQ(read.toString(format), text);
      // The hour the clocks go back comes twice: it is read as QDateTime::fromString reads it
      // (the earlier), as the history stored before was read.
      EXPECT_EQ(read, QDateTime::fromString(text, format)) << text.toStdString();
    }
  }
}

TEST(LocalTime, ReadsAWallTimeTheClocksSkippedForwardAndRefusesWhatIsNoTime) {
  qputenv("TZ", "Europe/Berlin");
  ::tzset();
  const struct {
    const char* text;
    qint64 utcSeconds;  // -1: no time
    // What the instant shows when written again. For the skipped 02:30, the winter offset of one
    // hour gives 01:30 UTC, 1774746000 + 1800 = 1774747800, and summer time shows that as 03:30.
    const char* reads;
  } cases[] = {
      // Skipped from 02:00 to 03:00: read as if the offset before still held, an hour on.
      {"2026-03-29 02:30:00", 1774747800, "2026-03-29 03:30:00"},
      {"2026-03-29 02:00:00", 1774746000, "2026-03-29 03:00:00"},
      {"2026-03-29 03:00:00", 1774746000, "2026-03-29 03:00:00"},
      {"2026-03-29 01:59:59", 1774745999, "2026-03-29 01:59:59"},
      // Passed twice: the earlier.
      {"2026-10-25 02:30:00", 1792888200, "2026-10-25 02:30:00"},
      {"2026-10-25 03:00:00", 1792893600, "2026-10-25 03:00:00"},
      {"", -1, ""},
      {"2026-13-01 00:00:00", -1, ""},
      {"2026-01-01T00:00:00", -1, ""},
      {"2026-01-01 24:00:00", -1, ""},
      {"202v-03-29 02:30:00", -1, ""},
      {"+026-03-29 02:30:00", -1, ""},
      {"-001-03-29 02:30:00", -1, ""},
      {"2026-03-29 02:3x:00", -1, ""},
      {"2026-03-29 02:30:00 ", -1, ""},
      {"2026-3-29 02:30:00", -1, ""},
  };
  for (const auto& c : cases) {
    const QDateTime read = localTimeFromText(QString::fromUtf8(c.text));
    // The refused texts hold the parser to the exact form: two-digit fields, a space in the
    // middle, nothing after the seconds. "+026" and "-001" have the right length but a sign where
    // a digit belongs, which a lenient number parser would accept.
    if (c.utcSeconds < 0) {
      EXPECT_FALSE(read.isValid()) << c.text << " reads " << read.toString(Qt::ISODate).toStdString();
      continue;
    }
    ASSERT_TRUE(read.isValid()) << c.text;
    EXPECT_EQ(read.toSecsSinceEpoch(), c.utcSeconds) << c.text;
    EXPECT_EQ(read.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), c.reads) << c.text;
  }
}

}  // namespace
