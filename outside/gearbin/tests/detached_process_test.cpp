#include "gearbin/detached_process.h"
#include "process_status.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <memory>
#include <thread>
#include <vector>

#include <pthread.h>

namespace {

// Polls the condition until it holds; false when it still fails after the time-out.
template <typename Condition>
bool eventually(Condition condition, int milliseconds = 30000) {
  QElapsedTimer elapsed;
  elapsed.start();
  while (!condition()) {
    if (elapsed.elapsed() > milliseconds) return false;
    QThread::msleep(5);
  }
  return true;
}

// Gone entirely: ended and collected, not a zombie (which kill() still finds).
bool gone(qint64 pid) { return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

TEST(DetachedProcess, RunsFromThePathWithItsArgumentsEnvironmentSessionAndSignalsReset) {
  // What a Qt program's thread may hold: SIGPIPE ignored (QProcess does that), a signal blocked.
  struct sigaction ignore = {};
  struct sigaction before = {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &before), 0);
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &previous), 0);

  QProcessEnvironment environment;
  environment.insert(QStringLiteral("VY_PROBE"), QStringLiteral("on"));
  qint64 pid = 0;
  const bool started = startDetachedProcess(QStringLiteral("sleep"), {QStringLiteral("30")}, environment, &pid);
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  ::sigaction(SIGPIPE, &before, nullptr);
  ASSERT_TRUE(started);
  ASSERT_GT(pid, 0);

  // The starter goes on while the kernel still sets up the new program's arguments.
  eventually([pid] { return !procFile(pid, "cmdline").isEmpty(); });
  EXPECT_EQ(procFile(pid, "cmdline").split('\0'), QList<QByteArray>({"sleep", "30", ""}));
  EXPECT_EQ(procFile(pid, "environ"), QByteArray("VY_PROBE=on\0", 12));
  // Field 6 of stat is the session; its leader's is its own id.
  EXPECT_EQ(procFile(pid, "stat").split(')').last().split(' ').value(4).toLongLong(), pid);
  EXPECT_EQ(signalMask(pid, "SigIgn") & signalBit(SIGPIPE), 0u);
  EXPECT_EQ(signalMask(pid, "SigBlk") & signalBit(SIGUSR1), 0u);

  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
  EXPECT_TRUE(eventually([pid] { return gone(pid); }));
}

TEST(DetachedProcess, AProgramThatCannotRunIsReportedAndNothingStarts) {
  QTemporaryDir folder;
  const QString plain = folder.filePath(QStringLiteral("not-executable"));
  {
    QFile file(plain);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
  }
  for (const QString& program : {QString(), QStringLiteral("/nonexistent/program"),
                                 QStringLiteral("vy-no-such-program-anywhere"), plain, folder.path()}) {
    qint64 pid = -1;
    EXPECT_FALSE(startDetachedProcess(program, {}, QProcessEnvironment(), &pid)) << program.toStdString();
    EXPECT_EQ(pid, -1) << program.toStdString();
  }
}

// Many starts from a thread that is not the main one while other threads allocate all the
// time: the child never runs this process's allocator, so no start waits on a lock that an
// allocating thread held when the child was made, and every child ends and is collected.
TEST(DetachedProcess, StartsFromAWorkerThreadWhileOthersAllocateNeverHang) {
  std::atomic<bool> stop{false};
  std::vector<std::thread> allocators;
  for (int i = 0; i < 4; ++i) {
    allocators.emplace_back([&stop, i] {
      std::vector<std::unique_ptr<char[]>> kept(64);
      for (size_t n = 0; !stop.load(std::memory_order_relaxed); ++n)
        kept[n % kept.size()] = std::make_unique<char[]>(16 + (n * 7 + static_cast<size_t>(i)) % 4096);
    });
  }
  std::vector<qint64> children;
  std::thread starter([&children] {
    for (int i = 0; i < 200; ++i) {
      qint64 pid = 0;
      if (!startDetachedProcess(QStringLiteral("/bin/true"), {}, QProcessEnvironment(), &pid)) return;
      children.push_back(pid);
    }
  });
  starter.join();
  stop = true;
  for (std::thread& allocator : allocators) allocator.join();

  ASSERT_EQ(children.size(), 200u);
  for (const qint64 pid : children) EXPECT_TRUE(eventually([pid] { return gone(pid); })) << pid;
}

}  // namespace
