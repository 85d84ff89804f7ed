// A process killed while it stores messages leaves a sound database holding every message
// whose insert had committed; one that ends normally stores everything it queued.
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

#include "storage_test_support.h"

namespace {

// Runs the writer program as a separate process on a temporary data folder and afterwards opens
// the database files it left behind. The first test follows the counts the writer prints and kills
// it once 2000 rows are reported; the second lets it exit by itself and checks that nothing queued
// was lost.
TEST(HistoryCrashTest, KilledWriterLeavesEveryCommittedRowIntact) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  QProcess writer;
  writer.start(VY_HISTORY_CRASH_WRITER, {root.path()});
  ASSERT_TRUE(writer.waitForStarted());

  int committed = 0;
  QByteArray pending;
  auto readProgress = [&] {
    pending += writer.readAllStandardOutput();
    // Output may arrive cut anywhere. After "1900\n20" the count is 1900 and "20" stays in pending
    // until the rest of its line comes.
    while (pending.contains('\n')) {
      const int end = pending.indexOf('\n');
      committed = qMax(committed, pending.left(end).toInt());
      pending.remove(0, end + 1);
    }
  };
  // Kill it in the middle of its work.
  while (committed < 2000 && writer.state() == QProcess::Running) {
    writer.waitForReadyRead(20000);
    readProgress();
  }
  writer.kill();  // SIGKILL
  ASSERT_TRUE(writer.waitForFinished(20000));
  // Counts printed just before the kill may still be in the pipe, and they too promise stored
  // rows.
  readProgress();
  ASSERT_GE(committed, 2000);

  RawDb db(root.path() + "/users/7/db/user.db");
  EXPECT_EQ(db.scalar("PRAGMA integrity_check"), "ok");
  // Looks for the reported rows by content, 'row 0' up to committed - 1. A plain total could be
  // higher, as more rows may have been committed after the last count.
  const QString present = db.scalar(QString("SELECT COUNT(*) FROM chatTable WHERE friendID = %1 AND content IN (%2)")
                                        .arg((1ULL << 32) + 7)
                                        .arg([&] {
                                          QStringList rows;
                                          for (int i = 0; i < committed; ++i) rows << QString("'row %1'").arg(i);
                                          return rows.join(',');
                                        }())
                                        .toUtf8()
                                        .constData());
  EXPECT_EQ(present.toInt(), committed);
  std::printf("killed after %d committed rows of 10000\n", committed);
}

TEST(HistoryCrashTest, EndingTheApplicationStoresEveryQueuedWrite) {
  QTemporaryDir root;
  ASSERT_TRUE(root.isValid());
  QProcess writer;
  writer.start(VY_HISTORY_CRASH_WRITER, {root.path(), "quit"});
  ASSERT_TRUE(writer.waitForFinished(60000));
  ASSERT_EQ(writer.exitStatus(), QProcess::NormalExit);
  ASSERT_EQ(writer.exitCode(), 0);

  RawDb history(root.path() + "/users/7/db/user.db");
  EXPECT_EQ(history.scalar("SELECT COUNT(*) FROM chatTable"), "1000");
  RawDb system(root.path() + "/system/vySystem.db");
  EXPECT_EQ(system.scalar("SELECT userId FROM loginRecord WHERE loginId = 'restarted'"), "7");
}

}  // namespace
