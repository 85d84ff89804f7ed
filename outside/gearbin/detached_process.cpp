#include "gearbin/detached_process.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <thread>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

// The texts stay owned here; the pointers end with the null the exec family wants.
class NativeList {
 public:
  explicit NativeList(std::vector<QByteArray> texts) : texts_(std::move(texts)) {
    for (QByteArray& text : texts_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  char* const* data() { return pointers_.data(); }

 private:
  std::vector<QByteArray> texts_;
  std::vector<char*> pointers_;
};

// posix_spawn's attributes and their release.
class SpawnAttributes {
 public:
  SpawnAttributes() {
    posix_spawnattr_init(&attributes_);
    sigset_t none;
    sigemptyset(&none);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes_, &none);
    posix_spawnattr_setsigdefault(&attributes_, &pipe);
    posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  const posix_spawnattr_t* get() const { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

// Waits for the child's end on a thread of its own: nobody else waits for a detached program.
void collectWhenEnded(pid_t child) {
  std::thread([child] {
    while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

}  // namespace

bool startDetachedProcess(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
                          qint64* pid) {
  if (program.isEmpty()) return false;
  std::vector<QByteArray> argv{QFile::encodeName(program)};
  for (const QString& argument : arguments) argv.push_back(QFile::encodeName(argument));
  NativeList nativeArguments(std::move(argv));
  std::vector<QByteArray> variables;
  for (const QString& variable : environment.toStringList()) variables.push_back(variable.toLocal8Bit());
  NativeList nativeEnvironment(std::move(variables));

  // glibc starts the child with clone(CLONE_VM | CLONE_VFORK) and runs only system calls in it
  // before the exec; an exec that fails comes back here as the error.
  const SpawnAttributes attributes;
  pid_t child = 0;
  const int error = ::posix_spawnp(&child, nativeArguments.data()[0], nullptr, attributes.get(), nativeArguments.data(),
                                   environment.isEmpty() ? environ : nativeEnvironment.data());
  if (error != 0) return false;
  collectWhenEnded(child);
  if (pid != nullptr) *pid = child;
  return true;
}
