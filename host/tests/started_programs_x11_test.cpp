// The programs the client starts, on the X display (where Qt opens a browser; the test runs under
// Xvfb): they have the umask the client was started with, the user's, whatever the client keeps its
// own files with.
#include "host_client.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

// The child of `parent` whose command is `name`; 0 when there is none.
qint64 childNamed(qint64 parent, const QByteArray& name) {
  for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
    if (entry.toLongLong() == 0 || !stat.open(QIODevice::ReadOnly)) continue;
    // "<pid> (<command>) <state> <parent> ...": the command may hold blanks, not the ")" that ends it.
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    const QList<QByteArray> after = line.mid(close + 2).split(' ');
    if (line.mid(line.indexOf('(') + 1, close - line.indexOf('(') - 1) == name && after.size() > 1 &&
        after.at(1).toLongLong() == parent)
      return entry.toLongLong();
  }
  return 0;
}

// The umask /proc tells of a process, as "0022".
QByteArray umaskOf(qint64 pid) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return QByteArray();
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("Umask:")) return line.mid(6).trimmed();
  return QByteArray();
}

// The programs the client starts have the umask it was started with (the user's), not the one it
// keeps its own files with: the hall program, and a browser opened from the panel's menu.
TEST(ProgramsStartedOnX, TheProgramsTheClientStartsHaveTheUmaskItWasStartedWith) {
  QTemporaryDir home;
  DemoService demo(home.path());
  const QString browser = home.path() + "/browser";
  {
    QFile script(browser);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write(QStringLiteral("#!/bin/sh\numask > '%1.part' && mv '%1.part' '%1.umask'\n").arg(browser).toUtf8());
  }
  QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment env;
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.insert("DEFAULT_BROWSER", browser);
  const mode_t before = ::umask(022);
  Client client(home.path(), demo.config, false, env, SecretStore::None);
  ::umask(before);
  ASSERT_FALSE(client.waitLine("login window shown", kStartMs).isEmpty()) << client.lines().join("\n");
  signIn(client, "alice", "alice123", false, false);
  ASSERT_FALSE(client.waitLine("signed in as", kAnswerMs).isEmpty()) << client.lines().join("\n");
  qint64 hall = 0;
  ASSERT_TRUE(waitUntil([&] { return (hall = childNamed(client.pid(), "Harbel")) != 0; }, kAnswerMs));
  client.send("tray-menu action_VyMainWeb");
  ASSERT_TRUE(waitUntil([&] { return QFile::exists(browser + ".umask"); }, kStartMs));
  QFile browsers(browser + ".umask");
  ASSERT_TRUE(browsers.open(QIODevice::ReadOnly));
  EXPECT_EQ(umaskOf(hall), "0022") << "the hall program";
  EXPECT_EQ(browsers.readAll().trimmed(), "0022") << "the browser";
}

}  // namespace
