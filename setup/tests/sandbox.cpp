/*
 * Builds throwaway file trees, runs programs as separate processes and waits for what they write.
 * Sandbox methods return full paths that feed the run, wait and read functions. runProgram passes
 * input and output through files and blocks until the program ends; startProgram returns a pid at
 * once. Both waits share one inotify loop and differ in the condition they hand it.
 */
#include "sandbox.h"

#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

#include "launcher/paths.h"

extern char** environ;

namespace vy::setup::testing {
namespace fs = std::filesystem;

namespace {

// errno must still hold the failed call's code here. posix_spawn returns its code instead of
// setting errno, so its callers store it there first.
void check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what + ": " + std::strerror(errno));
}

// The pointers lead into the strings' own buffers, so `texts` must stay alive and unchanged while
// they are used. The closing null marks the end of argv and envp.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (std::string& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

std::string readBack(FILE* file) {
  std::string text;
  // The child wrote through a descriptor that shares this file's offset, so reading would
  // otherwise begin at the end of its output.
  std::rewind(file);
  char buffer[4096];
  while (const std::size_t got = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, got);
  std::fclose(file);
  return text;
}

std::vector<std::string> finishedEntries(const std::string& folder) {
  std::vector<std::string> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
    if (it->path().extension() != ".tmp") entries.push_back(it->path().string());
  }
  return entries;
}

// Asks `done` again each time `path` sees one of the events in `mask`, until it holds or
// `timeout` has passed; returns its last answer.
bool waitOnChanges(const std::string& path, std::uint32_t mask, std::chrono::milliseconds timeout,
                   const std::function<bool()>& done) {
  const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  check(watch >= 0, "inotify_init1");
  // Watching before the first `done()` keeps a change that falls between that answer and the poll:
  // it is queued and wakes the poll.
  check(::inotify_add_watch(watch, path.c_str(), mask) >= 0, "inotify_add_watch " + path);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool holds = done();
  while (!holds) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd ready{watch, POLLIN, 0};
    if (::poll(&ready, 1, static_cast<int>(left.count())) > 0) {
      char events[4096];
      // Empties the queue, or the next poll would return at once for old events. IN_NONBLOCK makes
      // the read fail rather than hang when nothing is left.
      while (::read(watch, events, sizeof events) > 0) {
      }
    }
    holds = done();
  }
  ::close(watch);
  return holds;
}

}  // namespace

Sandbox::Sandbox() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vy-setup-test-XXXXXX";
  check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  // The kernel's /proc exe links have symbolic links resolved, and runsInside matches them against
  // folders below root_.
  root_ = realPath(pattern);
}

Sandbox::~Sandbox() {
  std::error_code error;
  fs::remove_all(root_, error);  // never follows links out of the sandbox
}

std::string Sandbox::makeFolder(const std::string& relative) const {
  const std::string full = path(relative);
  fs::create_directories(full);
  return full;
}

std::string Sandbox::write(const std::string& relative, const std::string& contents, mode_t mode) const {
  const std::string full = path(relative);
  fs::create_directories(fs::path(full).parent_path());
  std::ofstream(full, std::ios::binary | std::ios::trunc) << contents;
  // Creation modes are cut by the umask and an overwritten file keeps its old mode, so the mode is
  // set explicitly.
  check(::chmod(full.c_str(), mode) == 0, "chmod " + full);
  return full;
}

std::string Sandbox::copyProgram(const std::string& source, const std::string& relative) const {
  const std::string full = path(relative);
  fs::create_directories(fs::path(full).parent_path());
  fs::copy_file(source, full, fs::copy_options::overwrite_existing);
  check(::chmod(full.c_str(), 0755) == 0, "chmod " + full);
  return full;
}

std::string Sandbox::link(const std::string& relative, const std::string& target) const {
  const std::string full = path(relative);
  fs::create_directories(fs::path(full).parent_path());
  // The target is stored as given and need not exist; a relative one counts from the link's own
  // folder.
  check(::symlink(target.c_str(), full.c_str()) == 0, "symlink " + full);
  return full;
}

std::vector<std::string> userEnvironment(const Sandbox& sandbox) {
  const std::string home = sandbox.makeFolder("home");
  const std::string runtime = sandbox.makeFolder("run");
  check(::chmod(runtime.c_str(), 0700) == 0, "chmod " + runtime);
  return {"HOME=" + home,
          "XDG_DATA_HOME=" + home + "/.local/share",
          "XDG_CONFIG_HOME=" + home + "/.config",
          "XDG_CACHE_HOME=" + home + "/.cache",
          "XDG_STATE_HOME=" + home + "/.local/state",
          "XDG_RUNTIME_DIR=" + runtime,
          "PATH=/usr/bin:/bin",
          "LANG=C.UTF-8",
          "QT_QPA_PLATFORM=offscreen"};
}

std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

// Files instead of pipes let the program write more than a pipe holds before it is read, and a
// process it leaves behind holding the output does not delay the return.
RunResult runProgram(const std::string& program, const Run& run, const std::string& outputFile) {
  FILE* in = std::tmpfile();
  FILE* out = outputFile.empty() ? std::tmpfile() : std::fopen(outputFile.c_str(), "a+");
  FILE* err = std::tmpfile();
  check(in && out && err, "tmpfile");
  std::fwrite(run.input.data(), 1, run.input.size(), in);
  std::fflush(in);
  // The child shares this offset; left at the end of the input, it would read end of file at once.
  std::rewind(in);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(in), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(out), STDOUT_FILENO);
  // Sharing `out` means sharing its offset, so the two streams follow each other in the order
  // written; `err` then stays empty.
  posix_spawn_file_actions_adddup2(&actions, fileno(run.errorsWithOutput ? out : err), STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, run.workingFolder.c_str());
  std::vector<std::string> arguments = {program};
  arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
  std::vector<std::string> variables = run.environment;
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, pointers(arguments).data(), pointers(variables).data());
  posix_spawn_file_actions_destroy(&actions);
  std::fclose(in);
  errno = spawned;
  check(spawned == 0, "spawn " + program);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  RunResult result;
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // With an output file this is the file's whole text so far, including what was there before the
  // run.
  result.out = readBack(out);
  result.err = readBack(err);
  return result;
}

pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments, bool ignoringTerm) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  // An ignored signal stays ignored across exec; the test process is single-threaded here.
  const sighandler_t previous = ::signal(SIGTERM, ignoringTerm ? SIG_IGN : SIG_DFL);
  pid_t pid = 0;
  errno = posix_spawn(&pid, program.c_str(), nullptr, nullptr, pointers(argv).data(), environ);
  ::signal(SIGTERM, previous);
  // SIGTERM's old disposition is back before this can throw.
  check(errno == 0, "spawn " + program);
  return pid;
}

std::vector<std::string> waitForEntries(const std::string& folder, std::chrono::milliseconds timeout) {
  std::vector<std::string> entries;
  // IN_MOVED_TO catches a ".tmp" entry renamed to its final name. `entries` keeps the last scan,
  // so it is empty after a timeout. The folder must exist, or adding the watch throws.
  waitOnChanges(folder, IN_CREATE | IN_MOVED_TO | IN_CLOSE_WRITE, timeout, [&] {
    entries = finishedEntries(folder);
    return !entries.empty();
  });
  return entries;
}

bool waitForLine(const std::string& file, const std::string& line, std::chrono::milliseconds timeout) {
  return waitOnChanges(file, IN_MODIFY | IN_CLOSE_WRITE, timeout, [&] {
    std::istringstream lines(readFile(file));
    // Whole lines are compared, and a last line without a newline counts too.
    for (std::string read; std::getline(lines, read);)
      if (read == line) return true;
    return false;
  });
}

bool runsInside(pid_t pid, const std::string& folder) {
  return isInside(readLink("/proc/" + std::to_string(pid) + "/exe"), folder);
}

}  // namespace vy::setup::testing
