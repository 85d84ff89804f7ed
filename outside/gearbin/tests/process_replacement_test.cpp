#include "gearbin/process_replacement.h"
#include "process_status.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

TEST(ProcessReplacement, TheProgramRunsInThisProcessWithOnlyTheStandardStreamsAndNoSignalBlocked) {
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    // What a client's run leaves behind: a file opened without close-on-exec, a blocked signal,
    // SIGPIPE ignored and output still in its stream's buffer.
    ::open("/dev/null", O_RDONLY);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::printf("buffered ");
    replaceProcess(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("echo \"pid $$\"; exec sleep 60")});
    ::_exit(99);
  }
  ::close(out[1]);
  QByteArray said;
  char c = 0;
  while (!said.endsWith('\n') && ::read(out[0], &c, 1) == 1) said.append(c);
  // The program runs now, as sleep: what it holds is what the replacement left it.
  QStringList descriptors =
      QDir(QStringLiteral("/proc/%1/fd").arg(child)).entryList(QDir::System | QDir::NoDotAndDotDot);
  const quint64 blockedNow = signalMask(child, "SigBlk");
  const quint64 ignoredNow = signalMask(child, "SigIgn");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(out[0]);
  EXPECT_EQ(said, "buffered pid " + QByteArray::number(child) + "\n");  // written out first, in the same process
  descriptors.sort();
  EXPECT_EQ(descriptors, (QStringList{"0", "1", "2"}));
  EXPECT_EQ(blockedNow, 0ull);
  EXPECT_EQ(ignoredNow & signalBit(SIGPIPE), 0ull);
}

TEST(ProcessReplacement, AProgramThatCannotRunLeavesThisOneRunningWithTheReason) {
  const QString reason = replaceProcess(QStringLiteral("/nonexistent/vy-host"), {QStringLiteral("x")});
  EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

}  // namespace
