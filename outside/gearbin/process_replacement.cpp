#include "gearbin/process_replacement.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Descriptors opened without close-on-exec (glog's files, a library's device or pipe) would
// otherwise live on, unseen, in the next run.
void closeAtExecAboveStandardError() {
  DIR* folder = ::opendir("/proc/self/fd");  // close-on-exec itself
  if (folder == nullptr) return;
  const int own = ::dirfd(folder);
  while (const dirent* entry = ::readdir(folder)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end != '\0' || fd <= STDERR_FILENO || fd == own) continue;
    const int flags = ::fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0) ::fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
  }
  ::closedir(folder);
}

}  // namespace

QString replaceProcess(const QString& program, const QStringList& arguments) {
  std::vector<QByteArray> texts{QFile::encodeName(program)};
  for (const QString& argument : arguments) texts.push_back(QFile::encodeName(argument));
  std::vector<char*> argv;
  for (QByteArray& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);

  std::fflush(nullptr);
  closeAtExecAboveStandardError();
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  std::signal(SIGPIPE, SIG_DFL);
  ::execv(argv.front(), argv.data());
  return QString::fromLocal8Bit(std::strerror(errno));
}
