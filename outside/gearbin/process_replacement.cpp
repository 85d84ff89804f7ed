#include "gearbin/process_replacement.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

extern char** environ;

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

// This process's environment with the variables set over it; the texts stay owned by the caller
// and by the environment.
std::vector<char*> environmentWith(const QList<QByteArray>& variables) {
  std::vector<char*> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const QByteArray held = QByteArray::fromRawData(*entry, static_cast<int>(std::strlen(*entry)));
    const bool replaced = std::any_of(variables.begin(), variables.end(), [&held](const QByteArray& variable) {
      const int name = variable.indexOf('=');
      return name > 0 && held.startsWith(variable.left(name + 1));
    });
    if (!replaced) entries.push_back(*entry);
  }
  for (const QByteArray& variable : variables) entries.push_back(const_cast<char*>(variable.constData()));
  entries.push_back(nullptr);
  return entries;
}

}  // namespace

QString replaceProcess(const QByteArray& program, const QList<QByteArray>& arguments,
                       const QList<QByteArray>& variables, const QByteArray& folder) {
  std::vector<QByteArray> texts{program};
  for (const QByteArray& argument : arguments) texts.push_back(argument);
  std::vector<char*> argv;
  for (QByteArray& text : texts) argv.push_back(text.data());
  argv.push_back(nullptr);
  const std::vector<char*> envp = environmentWith(variables);

  std::fflush(nullptr);
  closeAtExecAboveStandardError();
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  std::signal(SIGPIPE, SIG_DFL);
  // A folder that cannot be entered leaves the program where this run is: its own options name
  // its files absolutely.
  if (!folder.isEmpty() && ::chdir(folder.constData()) != 0) errno = 0;
  ::execve(argv.front(), argv.data(), envp.data());
  return QString::fromLocal8Bit(std::strerror(errno));
}
