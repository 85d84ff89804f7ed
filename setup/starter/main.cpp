// The starter: reads which version the launcher file names and starts that version's host
// program detached, in the caller's working folder and environment, without arguments.
#include <spawn.h>

#include <cstring>
#include <iostream>

#include "launcher/install_names.h"
#include "launcher/launcher_file.h"
#include "launcher/paths.h"
#include "launcher/version_path.h"

extern char** environ;

namespace {

using namespace vy::setup;

enum ExitStatus {
  Started = 0,
  NoVersion = 1,    // launcher file missing, malformed or naming no version
  PathRefused = 2,  // the named version leads outside the installation or back to the starter
  HostMissing = 3,  // no host program there, not executable, or it could not be started
};

int fail(ExitStatus status, const std::string& reason) {
  std::cerr << "Vy: " << reason << '\n';
  return status;
}

// A new session, so the host outlives whatever terminal or menu started the starter.
int spawnDetached(const std::string& program) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  return error;
}

}  // namespace

int main() {
  const std::string self = ownExecutable();
  if (self.empty()) return fail(NoVersion, "cannot find the installation folder");
  const std::string installFolder = parentFolder(self);

  const LauncherFile launcher = readLauncherFile(installFolder + "/" + kLauncherName);
  if (launcher.status != LauncherStatus::Ok) return fail(NoVersion, launcher.error);

  const ResolvedPath host = resolveHostProgram(installFolder, launcher.vyPath);
  if (host.verdict == PathVerdict::Refused) return fail(PathRefused, host.reason);
  if (host.verdict == PathVerdict::Missing) return fail(HostMissing, host.reason);

  if (const int error = spawnDetached(host.path))
    return fail(HostMissing, "cannot start " + host.path + ": " + std::strerror(error));
  return Started;
}
