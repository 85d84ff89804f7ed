/*
 * Picks the log folder from the environment and makes folders by mkdir, one path part at a time.
 * An existing name is no failure there, so a check of what the name holds follows.
 * MakeOwnPrivateFolder leaves the parents to MakePrivateFolder and judges the last folder through
 * an open descriptor.
 */
#include "paths/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vy {

namespace {

std::string FromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string PrivateLogFolder() {
  const std::string overridden = FromEnvironment("VY_LOG_DIR");
  if (!overridden.empty()) return overridden;
  const std::string state = FromEnvironment("XDG_STATE_HOME");
  if (!state.empty() && state[0] == '/') return state + "/vy/log";
  return FromEnvironment("HOME") + "/.local/state/vy/log";
}

bool MakePrivateFolder(const std::string& folder) {
  if (folder.empty()) return false;
  // The search starts at 1 so that a leading slash gives no empty part: "/a/b" makes "/a", then,
  // with slash at npos, the whole "/a/b".
  for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool MakeOwnPrivateFolder(const std::string& folder) {
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.empty() || path == "/") return false;
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !MakePrivateFolder(path.substr(0, slash))) return false;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  // Opened without following a link, so that what is checked and changed is the folder itself.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  // The owner is checked before the mode is touched; 0755 becomes 0700, while 0500 has no group or
  // other bits and stays.
  const bool own = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
                   ((info.st_mode & 077) == 0 || ::fchmod(fd, 0700) == 0);
  ::close(fd);
  return own;
}

}  // namespace vy
