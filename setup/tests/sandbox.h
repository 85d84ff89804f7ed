#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

// Test helpers of the starter and the remover: a private temporary folder, programs run as
// separate processes with a chosen environment, and waits on files that other processes write.
namespace vy::setup::testing {

// A fresh folder under the temporary folder, removed with everything in it at the end.
class Sandbox {
 public:
  Sandbox();
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  const std::string& root() const { return root_; }
  std::string path(const std::string& relative) const { return root_ + "/" + relative; }
  // Each creates the folders above the file as needed and returns the full path.
  std::string makeFolder(const std::string& relative) const;
  std::string write(const std::string& relative, const std::string& contents, mode_t mode = 0644) const;
  std::string copyProgram(const std::string& source, const std::string& relative) const;
  std::string link(const std::string& relative, const std::string& target) const;

 private:
  std::string root_;
};

// A user's environment whose home and XDG folders lie in the sandbox ("home", "run"), with
// no display: programs speak on the terminal.
std::vector<std::string> userEnvironment(const Sandbox& sandbox);

std::string readFile(const std::string& path);
bool exists(const std::string& path);  // without following a final link

struct RunResult {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// How a program is run: its arguments, exactly this environment (NAME=value entries), its
// working folder and what it reads on its standard input.
struct Run {
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  std::string workingFolder = "/";
  std::string input;
  bool errorsWithOutput = false;  // its standard error goes where its standard output goes
};

// Runs a program and waits for it to end. With `outputFile`, its standard output is appended to
// that file instead of RunResult::out, where programs it starts and that outlive it go on writing.
RunResult runProgram(const std::string& program, const Run& run, const std::string& outputFile = {});

// Starts a program with arguments in the background; the caller ends and reaps it.
// With `ignoringTerm` it starts with SIGTERM ignored, as a program that will not end when asked.
pid_t startProgram(const std::string& program, const std::vector<std::string>& arguments, bool ignoringTerm = false);

// The entries of `folder` without a ".tmp" suffix, once there is at least one, or none after
// `timeout`. Waits on the folder's change notifications.
std::vector<std::string> waitForEntries(const std::string& folder, std::chrono::milliseconds timeout);

// Whether the file holds the line `line`, waiting up to `timeout` for it to be written. Waits on
// the file's change notifications.
bool waitForLine(const std::string& file, const std::string& line, std::chrono::milliseconds timeout);

// Whether `pid` is alive and runs a program inside `folder` (so ending it is ours to do).
bool runsInside(pid_t pid, const std::string& folder);

}  // namespace vy::setup::testing
