// A process killed while it rewrites the launcher file always leaves a file that parses and
// names a whole version: the old one or the new one.
#include "test_archives.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

TEST(LauncherCrashTest, AKilledRewriteLeavesTheOldOrTheNewFileWhole) {
  QTemporaryDir home;
  const QString path = home.filePath("Launcher.xml");
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Launcher><VersionInfo vyPath=\"v0\"/>"
        "<Padding>" +
        QByteArray(64 * 1024, 'x') + "</Padding></Launcher>\n");
  }
  int last = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    QProcess child;
    child.start(VY_LAUNCHER_REWRITE_CHILD, {path});
    ASSERT_TRUE(child.waitForStarted());
    // Killed after a random number of whole rewrites, so somewhere inside the next one.
    const int stopAfter = static_cast<int>(QRandomGenerator::global()->bounded(1, 40));
    int done = 0;
    QByteArray pending;
    while (done < stopAfter && child.state() == QProcess::Running) {
      child.waitForReadyRead(20000);
      pending += child.readAllStandardOutput();
      const int end = pending.lastIndexOf('\n');
      if (end >= 0) done = pending.left(end).split('\n').last().toInt();
    }
    child.kill();
    ASSERT_TRUE(child.waitForFinished(20000));
    pending += child.readAllStandardOutput();
    if (pending.contains('\n')) done = pending.left(pending.lastIndexOf('\n')).split('\n').last().toInt();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(&file));
    const QString named = document.documentElement().firstChildElement("VersionInfo").attribute("vyPath");
    // The rewrite it finished last, or the one it was killed in.
    EXPECT_TRUE(named == QString("v%1").arg(done) || named == QString("v%1").arg(done + 1) ||
                (done == 0 && named == QString("v%1").arg(last)))
        << named.toStdString() << " after " << done;
    EXPECT_EQ(document.documentElement().firstChildElement("Padding").text().size(), 64 * 1024);
    last = named.mid(1).toInt();
  }
}

}  // namespace
