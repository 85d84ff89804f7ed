/*
 * Finds the processes started from the installation through /proc and ends them in two stages,
 * first politely and then by force. A process is recognised by the resolved path of its
 * executable, not by its name. The same test later tells whether it has ended, so waiting needs no
 * parent relation to the process.
 */
#include "running_clients.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <thread>

#include "launcher/paths.h"

namespace vy::setup {
namespace {

// A program replaced or deleted while it runs still counts as the file it was started from.
std::string executableOf(pid_t pid) {
  static const std::string deleted = " (deleted)";
  std::string exe = readLink("/proc/" + std::to_string(pid) + "/exe");
  // For a removed file the kernel appends this suffix: "/opt/vy/host (deleted)" is cut back to
  // "/opt/vy/host".
  if (exe.size() > deleted.size() && exe.compare(exe.size() - deleted.size(), deleted.size(), deleted) == 0)
    exe.resize(exe.size() - deleted.size());
  return exe;
}

// An ended process that its parent has not reaped yet has no executable any more.
bool runsFrom(pid_t pid, const std::string& installFolder) { return isInside(executableOf(pid), installFolder); }

bool ownedByUs(pid_t pid) {
  struct stat info {};
  return ::stat(("/proc/" + std::to_string(pid)).c_str(), &info) == 0 && info.st_uid == ::geteuid();
}

std::vector<pid_t> stillRunning(const std::vector<pid_t>& pids, const std::string& installFolder,
                                std::chrono::milliseconds within) {
  const auto deadline = std::chrono::steady_clock::now() + within;
  std::vector<pid_t> running = pids;
  for (;;) {
    running.erase(
        std::remove_if(running.begin(), running.end(), [&](pid_t pid) { return !runsFrom(pid, installFolder); }),
        running.end());
    // The test comes before the sleep, so an empty list returns at once and even a zero wait
    // checks each process one time. The wait can overrun by about one sleep of 50 ms.
    if (running.empty() || std::chrono::steady_clock::now() >= deadline) return running;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

}  // namespace

std::vector<pid_t> findRunningClients(const std::string& installFolder) {
  std::vector<pid_t> clients;
  DIR* proc = ::opendir("/proc");
  if (!proc) return clients;
  while (const dirent* entry = ::readdir(proc)) {
    const std::string name = entry->d_name;
    // Only the all-digit names in /proc are processes. This check also keeps std::stol below from
    // throwing on other names.
    if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
      continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    // The remover runs from the same folder and would otherwise end itself.
    if (pid != ::getpid() && ownedByUs(pid) && runsFrom(pid, installFolder)) clients.push_back(pid);
  }
  ::closedir(proc);
  return clients;
}

std::vector<std::string> endClients(const std::vector<pid_t>& clients, const std::string& installFolder,
                                    std::chrono::milliseconds grace) {
  std::vector<std::string> failures;
  for (const pid_t pid : clients) ::kill(pid, SIGTERM);
  // Returns as soon as all clients are gone, so the full grace is spent only when one of them
  // hangs.
  const std::vector<pid_t> stubborn = stillRunning(clients, installFolder, grace);
  for (const pid_t pid : stubborn) ::kill(pid, SIGKILL);
  // SIGKILL takes effect with a short delay, so the killed ones get up to a second to disappear
  // before they are reported.
  for (const pid_t pid : stillRunning(stubborn, installFolder, std::chrono::seconds(1)))
    failures.push_back("process " + std::to_string(pid) + " (" + executableOf(pid) + ") is still running");
  return failures;
}

}  // namespace vy::setup
