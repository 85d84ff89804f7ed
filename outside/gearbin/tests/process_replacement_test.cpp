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
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The program gets its arguments' bytes as given (a name that is not UTF-8 among them), the
// variables asked for over this process's environment, and the working folder asked for.
TEST(ProcessReplacement, TheProgramRunsInThisProcessWithOnlyTheStandardStreamsAndNoSignalBlocked) {
  char folderName[] = "/tmp/vy-replacement-XXXXXX";
  ASSERT_NE(::mkdtemp(folderName), nullptr);
  char* real = ::realpath(folderName, nullptr);
  ASSERT_NE(real, nullptr);
  const QByteArray folder(real);
  std::free(real);
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::dup2(out[1], STDOUT_FILENO);
    ::close(out[0]);
    ::close(out[1]);
    // What a client's run leaves behind: a file opened without close-on-exec, a blocked signal,
    // SIGPIPE ignored, output still in its stream's buffer and a variable of the next run's own.
    ::open("/dev/null", O_RDONLY);
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    ::sigprocmask(SIG_BLOCK, &blocked, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    ::setenv("VY_CAUSE", "left from before", 1);
    std::printf("buffered ");
    replaceProcess("/bin/sh",
                   {"-c", "echo \"pid $$ $(pwd -P) $(env | grep -c '^VY_CAUSE=') $VY_CAUSE $1\"; exec sleep 60", "sh",
                    "a\xff\xfe b"},
                   {"VY_CAUSE=asked"}, folder);
    ::_exit(99);
  }
  ::close(out[1]);
  QByteArray said;
  char c = 0;
  while (!said.endsWith('\n') && ::read(out[0], &c, 1) == 1) said.append(c);
  // Once the program runs as sleep and is done with its start (its locale files), what it holds is
  // what the replacement left it.
  const auto descriptorsOfTheChild = [child] {
    QStringList held = QDir(QStringLiteral("/proc/%1/fd").arg(child)).entryList(QDir::System | QDir::NoDotAndDotDot);
    held.sort();
    return held;
  };
  QStringList descriptors;
  for (int tries = 0; tries < 200; ++tries, ::usleep(10000)) {
    descriptors = descriptorsOfTheChild();
    if (procFile(child, "comm") == "sleep\n" && descriptors == QStringList{"0", "1", "2"}) break;
  }
  const quint64 blockedNow = signalMask(child, "SigBlk");
  const quint64 ignoredNow = signalMask(child, "SigIgn");
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  ::close(out[0]);
  ::rmdir(folder.constData());
  // Written out first, in the same process.
  EXPECT_EQ(said, "buffered pid " + QByteArray::number(child) + " " + folder + " 1 asked a\xff\xfe b\n");
  EXPECT_EQ(descriptors, (QStringList{"0", "1", "2"}));
  EXPECT_EQ(blockedNow, 0ull);
  EXPECT_EQ(ignoredNow & signalBit(SIGPIPE), 0ull);
}

TEST(ProcessReplacement, AProgramThatCannotRunLeavesThisOneRunningWithTheReason) {
  const QString reason = replaceProcess("/nonexistent/vy-host", {"x"});
  EXPECT_EQ(reason, QString::fromLocal8Bit(std::strerror(ENOENT)));
}

}  // namespace
